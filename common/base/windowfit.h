#pragma once
// Every window opens wholly in the room it has (the available part of its
// screen; for a child of a frame, the frame's area) and at a size that shows
// its content: what its layout needs at least, every column of its tables,
// its whole title; as far as the room allows. One filter on the application
// does this for every window as it shows, so no opener can place one
// otherwise.

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace common {
inline namespace base {

// The room of a window: the viewport of the frame area that holds it as a
// child, else the available geometry of its screen (empty when unknown).
QRect windowRoom(const QWidget* window);

// The size a window's content needs, decorations of a frame's child included.
QSize contentSize(const QWidget* window);

// Makes `window` (a window of its own or a frame's child) at least as large
// as its content needs and at most as large as its room, and moves it wholly
// into the room. A maximised, minimised or full-screen window is left alone.
void fitWindow(QWidget* window);

// While it lives, every window and frame child is fitted as it shows.
class WindowFitter : public QObject {
public:
    WindowFitter();
    ~WindowFitter() override;
    WindowFitter(const WindowFitter&) = delete;
    WindowFitter& operator=(const WindowFitter&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace base
}  // namespace common
