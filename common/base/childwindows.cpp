/*
 * Keeps two tables from window name to function, one that opens a window and one that closes it,
 * and runs the entry a command asks for. Registration fills or clears an entry; openWindow and
 * closeWindow look it up and report by their result whether one was found. A missing opener is
 * told to the user, a missing closer is not.
 */
#include "common/base/childwindows.h"

#include "common/platform/prompter.h"

#include <map>

namespace common {
inline namespace base {

namespace {
std::map<QString, WindowOpener>& openers() {
    static std::map<QString, WindowOpener> table;
    return table;
}
}  // namespace

void setWindowOpener(const QString& window, WindowOpener opener) {
    if (opener)
        openers()[window] = std::move(opener);
    else
        openers().erase(window);
}

namespace {
std::map<QString, WindowCloser>& closers() {
    static std::map<QString, WindowCloser> table;
    return table;
}
}  // namespace

void setWindowCloser(const QString& window, WindowCloser closer) {
    if (closer)
        closers()[window] = std::move(closer);
    else
        closers().erase(window);
}

bool closeWindow(const QString& window) {
    const auto it = closers().find(window);
    if (it == closers().end()) return false;
    // Copied before the call, so the function being run stays alive even if it replaces or removes
    // its own entry.
    const WindowCloser closer = it->second;
    closer();
    return true;
}

const char* const kNotAvailableText = "本版本还没有提供这项功能。";

void tellNotAvailable() {
    plat::prompter().message(QString::fromUtf8(kNotAvailableText), plat::mb::OKOnly | plat::mb::Information,
                             QStringLiteral("通告"));
}

bool hasWindowOpener(const QString& window) { return openers().count(window) != 0; }

bool openWindow(const QString& window, OpenMode mode) {
    const auto it = openers().find(window);
    if (it == openers().end()) {
        tellNotAvailable();
        return false;
    }
    // A copy: the opener may replace itself.
    const WindowOpener opener = it->second;
    opener(mode);
    return true;
}

}  // namespace base
}  // namespace common
