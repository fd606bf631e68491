/*
 * Keeps a growing list of marks and paints it through a cached image, so an ordinary repaint on
 * screen only copies pixels and puts the labels on top. While bufferValid_ is true, buffer_
 * already holds every mark in marks_, and addMarks paints just the new ones into it. A new scale,
 * a clear or a resize drops the flag, and the next raster paint rebuilds the image through
 * ensureBuffer. Labels never enter the image; their places are worked out at each paint.
 */
#include "common/platform/charts/chartcanvas.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace common::platform {

ChartCanvas::ChartCanvas(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setMouseTracking(true);
    // The classic button face: white grid lines and yellow means still show on it.
    background_ = QColor(212, 208, 200);
    labelFont_ = font();
    labelFont_.setPixelSize(10);
}

void ChartCanvas::setScale(const ChartScale& scale) {
    if (scale == scale_) return;
    scale_ = scale;
    bufferValid_ = false;  // the marks land elsewhere now
    update();
}

void ChartCanvas::setScaleHeight(double height) {
    ChartScale s = scale_;
    s.height = height;
    setScale(s);
}

void ChartCanvas::Cls() {
    marks_.clear();
    bufferValid_ = false;
    update();
}

void ChartCanvas::draw(const ChartPicture& picture) {
    addMarks(picture.marks);
    setLabels(picture.labels);
}

void ChartCanvas::addMarks(const std::vector<ChartMark>& marks) {
    if (marks.empty()) return;
    // Taken before the insert, which may reallocate marks_. With 40 marks held and 3 added,
    // painting starts at index 40.
    const std::size_t first = marks_.size();
    marks_.insert(marks_.end(), marks.begin(), marks.end());
    if (bufferValid_) paintMarks(marks_.data() + first, marks.size());
    update();
}

void ChartCanvas::setLabels(std::vector<ChartLabel> labels) {
    labels_ = std::move(labels);
    update();
}

void ChartCanvas::hideLabels() { setLabels({}); }

QSize ChartCanvas::drawingSize() const { return contentsRect().size(); }

void ChartCanvas::ShowChartCursor() {
    if (chartCursor_) setCursor(*chartCursor_);
}

QPointF ChartCanvas::toPixels(QPointF p) const {
    const QSize s = drawingSize();
    return scale_.toPixels(p, s.width(), s.height());
}

void ChartCanvas::ensureBuffer() {
    // An area squeezed to nothing still gets a 1 x 1 image, because a QImage without pixels is
    // null and cannot be painted on.
    const QSize s = drawingSize().expandedTo(QSize(1, 1));
    if (bufferValid_ && buffer_.size() == s) return;
    buffer_ = QImage(s, QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(background_);
    bufferValid_ = true;
    paintMarks(marks_.data(), marks_.size());
}

void ChartCanvas::paintMarks(const ChartMark* first, std::size_t count) {
    if (count == 0 || buffer_.isNull()) return;
    QPainter p(&buffer_);
    paintMarks(p, QSizeF(buffer_.size()), first, count);
}

void ChartCanvas::paintMarks(QPainter& p, QSizeF size, const ChartMark* first, std::size_t count) const {
    // Crisp one-pixel lines and dots, as the picture box draws them.
    p.setRenderHint(QPainter::Antialiasing, false);
    auto px = [&](QPointF v) { return scale_.toPixels(v, size.width(), size.height()); };
    for (const ChartMark* m = first; m != first + count; ++m) {
        switch (m->kind) {
        case ChartMark::Line:
            p.setPen(QPen(m->colour, std::max(1, m->width), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(px(m->a), px(m->b));
            break;
        case ChartMark::Dot: {
            const int w = std::max(1, m->width);
            const QPointF c = px(m->a);
            if (w <= 1) {
                // Floor picks the pixel containing the point: (12.7, 8.2) fills (12, 8), and -0.3
                // goes to -1, outside the picture, where truncation would give 0.
                p.fillRect(QRectF(std::floor(c.x()), std::floor(c.y()), 1, 1), m->colour);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(m->colour);
                // Smoothing is on for the disc alone; left on, it would blur the lines that
                // follow.
                p.setRenderHint(QPainter::Antialiasing, true);
                p.drawEllipse(c, w / 2.0, w / 2.0);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            break;
        }
        }
    }
}

void ChartCanvas::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect cr = contentsRect();
    if (p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster) {
        // A printer or PDF gets the marks themselves: sharp at any resolution, and small.
        p.save();
        // The buffer's edges cut marks on screen; here the clip must do it. The restore below also
        // undoes the translate, since the labels add the frame offset themselves.
        p.setClipRect(cr);
        p.fillRect(cr, background_);
        p.translate(cr.topLeft());
        paintMarks(p, QSizeF(cr.size()), marks_.data(), marks_.size());
        p.restore();
    } else {
        ensureBuffer();
        p.drawImage(cr.topLeft(), buffer_);
    }
    if (labels_.empty()) return;
    p.setClipRect(cr);
    p.setFont(labelFont_);
    for (const ChartLabel& l : labels_) {
        const QPointF at = toPixels(l.topLeft) + QPointF(cr.topLeft());
        p.setPen(l.colour);
        // The box only anchors the top-left corner: longer text runs past 200 x 100 and is cut by
        // the clip on the contents rectangle.
        p.drawText(QRectF(at, QSizeF(200, 100)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, l.text);
    }
}

void ChartCanvas::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    bufferValid_ = false;
}

// QWidget's own handler is not called, as it would ignore the event and let it travel on to the
// parent.
void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Taken here: the window decides what a release on its picture does.
    event->accept();
    emit mouseReleased(event->button());
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    emit mouseMoved();
}

}  // namespace common::platform
