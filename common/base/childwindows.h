#pragma once
// The registry of the work windows a program's frame, toolbar and main window
// open. A window belongs to a later part of the program, which registers how
// it is opened; until then a command that opens it tells the user it is not
// available yet. Windows are named by their class names ("GAgan").

#include <QString>

#include <functional>

namespace common {
inline namespace base {

// Show: bring an open window to the front (load it when closed).
// Rebuild: close it when open, then load and show it anew.
enum class OpenMode { Show, Rebuild };

using WindowOpener = std::function<void(OpenMode)>;

// Replaces the opener of `window`; an empty function removes it.
void setWindowOpener(const QString& window, WindowOpener opener);
// Runs the opener; false when none is registered, after telling the user.
bool openWindow(const QString& window, OpenMode mode);
bool hasWindowOpener(const QString& window);

// How an open window is closed, for a command that must replace what the
// window holds (a list table rebuilt under it). Registered with the opener.
using WindowCloser = std::function<void()>;
void setWindowCloser(const QString& window, WindowCloser closer);
// Closes the window when it is open; false when no closer is registered.
bool closeWindow(const QString& window);

// The answer of a command whose window this version does not have yet.
extern const char* const kNotAvailableText;
void tellNotAvailable();

}  // namespace base
}  // namespace common
