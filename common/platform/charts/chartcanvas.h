#pragma once
// The picture box of the chart windows: a sunken frame with a user scale
// (y downwards), on which lines and dots are drawn in the scale's units and
// stay until the picture is cleared, with value labels placed over it in the
// same units. What is drawn is kept as marks and painted into a back buffer;
// a resize paints the kept marks again at the new size, so the drawing always
// fills the picture. Marks beyond the scale are cut at the picture's edges.

#include "common/platform/alias.h"
#include "common/platform/charts/chartpicture.h"

#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QImage>

class QPainter;

#include <optional>

namespace common::platform {

class ChartCanvas : public QFrame {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    void setScale(const ChartScale& scale);
    // Keeps left, top and width.
    void setScaleHeight(double height);
    const ChartScale& scale() const { return scale_; }

    // Clears the drawing to the background; the labels stay as they are.
    void Cls();
    // Adds the picture's marks to the drawing and shows its labels in place
    // of the ones shown.
    void draw(const ChartPicture& picture);
    void addMarks(const std::vector<ChartMark>& marks);
    void setLabels(std::vector<ChartLabel> labels);
    void hideLabels();

    const std::vector<ChartMark>& marks() const { return marks_; }
    const std::vector<ChartLabel>& labels() const { return labels_; }
    // The drawing area (inside the border) in pixels.
    QSize drawingSize() const;

    // The picture's own cursor image, shown by ShowChartCursor.
    void setChartCursor(const QCursor& cursor) { chartCursor_ = cursor; }
    // Shows the picture's own cursor while the pointer is over it.
    void ShowChartCursor();

signals:
    void mouseReleased(Qt::MouseButton button);
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ensureBuffer();
    void paintMarks(const ChartMark* first, std::size_t count);
    void paintMarks(QPainter& p, QSizeF size, const ChartMark* first, std::size_t count) const;
    QPointF toPixels(QPointF p) const;

    ChartScale scale_;
    std::vector<ChartMark> marks_;
    std::vector<ChartLabel> labels_;
    QImage buffer_;
    bool bufferValid_ = false;
    QFont labelFont_;
    QColor background_;
    std::optional<QCursor> chartCursor_;
};

}  // namespace common::platform
