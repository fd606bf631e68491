#pragma once
// What every chart window has: the hidden print menu `mnuPt` with its one
// item `mnuPrint`, popped up by the right mouse button; the print of the
// window on one page; and the window's activation, which the chart windows
// redraw on. Chart windows of both programs derive from it.

#include <QCursor>
#include <QWidget>

#include <functional>
#include <vector>

#include "common/platform/alias.h"

class QAction;
class QMenu;
class QMdiSubWindow;
class QPrinter;

namespace common::platform {

// The message of a print that failed.
extern const char* const kChartPrintFailedText;

// Prints the window's client area as shown (its children included) on one
// page of `printer`, scaled to fit. A failure shows kChartPrintFailedText
// (OK only, no icon, the program's title) and returns false; the window is
// left as it was.
bool printChartForm(QWidget* window, QPrinter& printer);

// The chart cursor: a rising zig-zag line in magenta with a dark-blue shadow
// on an opaque cyan checkered square, 32 x 32, its hot spot at the centre.
QCursor chartCursor();

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget* parent = nullptr);

    // The right button pops mnuPt at the pointer; the chosen item has run
    // when this returns. Any other button does nothing.
    void PopupPrintMenu(Qt::MouseButton button);
    void mnuPrint_Click() { PrintChartForm(); }
    // Asks for the printer (Cancel ends quietly), then prints the window on one page.
    void PrintChartForm();

    // The designed size; half of it at least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Runs every time the window becomes the active window, the first
    // showing included.
    virtual void Form_Activate() {}

    QMenu* mnuPt = nullptr;
    QAction* mnuPrint = nullptr;

    // How the print menu is popped up and how the printer is chosen; tests replace them.
    std::function<void(QMenu*)> popupMenu;
    std::function<bool(QPrinter&)> choosePrinter;

protected:
    // The designed client size and the controls' designed places, in twips
    // (15 to a pixel). The window opens at its designed size, and a resize
    // keeps every placed control in proportion.
    void setDesignSize(int width, int height);
    void place(QWidget* control, int left, int top, int width, int height);
    void layOut();
    // Runs after every layout, for controls placed by what others show.
    virtual void laidOut() {}

    // True: a right-button release on the window's own background pops the print menu.
    void setPrintMenuOnBackground(bool on) { printMenuOnBackground_ = on; }

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QWidget* control;
        QRect twips;
    };
    void watchSubWindow();

    QMdiSubWindow* watched_ = nullptr;
    QSize design_{11880, 8490};
    std::vector<Placed> placed_;
    bool printMenuOnBackground_ = true;
};

}  // namespace common::platform
