#pragma once
// Windows of their own that a program opens over its frame (a report, the
// rules, the usage notes, the about box) stay above the frame, as a window
// manager keeps a window above the one it belongs to: a click on the frame
// does not bury them. On X11 a window manager learns that only of a dialog
// window that names the window it belongs to.

#include <QObject>

class QWidget;

namespace common {
inline namespace base {

// Makes `window` (a window of its own, not yet shown) a dialog window with
// the title bar's buttons of a main window: minimise, maximise and close.
// It stays modeless unless its opener makes it modal.
void makeOwnedWindow(QWidget* window);

// While it lives, every dialog window shown without a parent belongs to
// `owner` (the frame); one that already belongs to a window keeps it.
class WindowOwner : public QObject {
public:
    explicit WindowOwner(QWidget* owner);
    ~WindowOwner() override;
    WindowOwner(const WindowOwner&) = delete;
    WindowOwner& operator=(const WindowOwner&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void own(QWidget* window) const;

    QWidget* owner_;
};

}  // namespace base
}  // namespace common
