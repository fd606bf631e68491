#include "common/platform/charts/chartwindow.h"

#include "common/platform/prompter.h"

#include <QAction>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace common::platform {

const char* const kChartPrintFailedText = "抱歉！发生错误，图形不能打印！";

namespace {

// The window recorded as drawing commands and played onto the page, scaled
// to fit: the charts stay lines and text at the printer's resolution, where
// rendering the window straight onto a printer would make one page-sized
// bitmap of it.
bool printWindow(QPrinter& printer, QWidget* window) {
    if (!window) return false;
    window->ensurePolished();
    const QSize size = window->size().isEmpty() ? window->sizeHint() : window->size();
    if (size.isEmpty()) return false;
    QPicture picture;
    window->render(&picture, QPoint(), QRegion(QRect(QPoint(), size)),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // A picture plays at the printer's resolution scaled from its own.
    const qreal rx = qreal(printer.logicalDpiX()) / picture.logicalDpiX();
    const qreal ry = qreal(printer.logicalDpiY()) / picture.logicalDpiY();
    const qreal scale = std::min(printer.width() / (size.width() * rx), printer.height() / (size.height() * ry));
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace

bool printChartForm(QWidget* window, QPrinter& printer) {
    if (printWindow(printer, window)) return true;
    prompter().message(QString::fromUtf8(kChartPrintFailedText), mb::OKOnly);
    return false;
}

QCursor chartCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The opaque checkered square.
    for (int y = 0; y < 32; y += 4)
        for (int x = 0; x < 32; x += 4)
            p.fillRect(x, y, 4, 4, ((x + y) / 4) % 2 ? QColor(0, 255, 255) : QColor(0, 128, 128));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(0, 0, 31, 31);
    const QPointF zig[] = {{3, 27}, {10, 18}, {15, 22}, {22, 10}, {26, 14}, {29, 4}};
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.translate(1.5, 1.5);
    p.drawPolyline(zig, 6);
    p.resetTransform();
    p.setPen(QPen(QColor(255, 0, 255), 3));
    p.drawPolyline(zig, 6);
    p.end();
    return QCursor(pm, 16, 16);
}

ChartWindow::ChartWindow(QWidget* parent) : QWidget(parent) {
    // Hidden: never part of a menu bar, only popped up.
    mnuPt = new QMenu(QStringLiteral("打印图形窗体(&P)"), this);
    mnuPt->setObjectName(QStringLiteral("mnuPt"));
    mnuPrint = mnuPt->addAction(QStringLiteral("打印图形窗体(&P)"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    connect(mnuPrint, &QAction::triggered, this, &ChartWindow::mnuPrint_Click);
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    choosePrinter = [](QPrinter& printer) { return prompter().printer(printer); };
}

void ChartWindow::PopupPrintMenu(Qt::MouseButton button) {
    if (button != Qt::RightButton || !popupMenu) return;
    popupMenu(mnuPt);
}

void ChartWindow::PrintChartForm() {
    QPrinter printer(QPrinter::HighResolution);
    // A wide window fills a page turned on its side (the user may turn it back).
    if (width() > height()) printer.setPageOrientation(QPageLayout::Landscape);
    if (choosePrinter && !choosePrinter(printer)) return;
    printChartForm(this, printer);
}

void ChartWindow::setDesignSize(int width, int height) {
    design_ = QSize(std::max(1, width), std::max(1, height));
    resize(design_ / 15);
}

QSize ChartWindow::sizeHint() const { return design_ / 15; }

QSize ChartWindow::minimumSizeHint() const { return design_ / 30; }

void ChartWindow::place(QWidget* control, int left, int top, int width, int height) {
    placed_.push_back({control, QRect(left, top, width, height)});
    layOut();
}

void ChartWindow::layOut() {
    const double sx = width() / double(design_.width());
    const double sy = height() / double(design_.height());
    for (const Placed& p : placed_) {
        const QRect& t = p.twips;
        const int l = int(std::lround(t.left() * sx)), r = int(std::lround((t.left() + t.width()) * sx));
        const int top = int(std::lround(t.top() * sy)), b = int(std::lround((t.top() + t.height()) * sy));
        p.control->setGeometry(l, top, std::max(1, r - l), std::max(1, b - top));
    }
    laidOut();
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

bool ChartWindow::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) watchSubWindow();
    return QWidget::event(event);
}

void ChartWindow::watchSubWindow() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub == watched_) return;
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = sub;
    if (!sub) return;
    // A child of the frame is activated by the frame's area, not by the window system.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) Form_Activate();
    });
    connect(sub, &QObject::destroyed, this, [this] { watched_ = nullptr; });
}

void ChartWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !watched_ && isWindow() && isActiveWindow()) Form_Activate();
}

void ChartWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releases that a child passed on (a button's right click) are not the background's.
    if (printMenuOnBackground_ && !childAt(event->position().toPoint())) PopupPrintMenu(event->button());
}

}  // namespace common::platform
