#pragma once
// Every window opens wholly in the room it has (the available part of its
// screen; for a child of a frame, the frame's area) and at a size that shows
// its content: what its layout needs at least, every column of its tables,
// its whole title; as far as the room allows. One filter on the application
// does this for every window as it shows, so no opener can place one
// otherwise.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace common {
inline namespace base {

// The room of a window: the viewport of the frame area that holds it as a
// child, else the available geometry of its screen (empty when unknown).
QRect windowRoom(const QWidget* window);

// The size a window's content needs, decorations of a frame's child included.
QSize contentSize(const QWidget* window);

// The frame a window manager puts around a window of its own (left, top,
// right, bottom), as the platform reports it; null until it reports one,
// which on X11 is only once the window manager has taken the window.
using DecorationOf = std::function<QMargins(const QWidget*)>;
QMargins reportedDecoration(const QWidget* window);

// What is reserved around a window of its own while its window manager has
// reported no frame yet: a title bar and borders as large as common window
// managers draw them (their own are 20 to 32 px and 1 to 5 px).
inline constexpr QMargins kUnreportedDecoration{5, 32, 5, 5};

// Makes `window` (a window of its own or a frame's child) at least as large
// as its content needs and at most as large as its room, and moves it wholly
// into the room, its window manager's frame (`decorationOf`, else as
// reported) included. A maximised, minimised or full-screen window is left
// alone.
void fitWindow(QWidget* window, const DecorationOf& decorationOf = {});

// While it lives, every window and frame child is fitted as it shows, and a
// window of its own once more when its window manager's frame comes (or
// changes) after it showed. `decorationOf` stands in for the platform's
// report of that frame.
class WindowFitter : public QObject {
public:
    explicit WindowFitter(DecorationOf decorationOf = {});
    ~WindowFitter() override;
    WindowFitter(const WindowFitter&) = delete;
    WindowFitter& operator=(const WindowFitter&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DecorationOf decorationOf_;
};

}  // namespace base
}  // namespace common
