#pragma once
// Small services of both programs' shells: the orderly end of the process,
// pages and mail of the service site with a word to the user when the
// desktop cannot open them, and the print-width setting.

#include <QString>

#include <functional>
#include <optional>

namespace common {
inline namespace shell {

struct UserProgram;

// Ends the process at once, saving nothing: every event loop is left and
// main() returns without any window's own closing. Tests replace the ending.
void EndProcess();
void setProcessEnder(std::function<void()> ender);  // empty restores the default

// The end of a session, once the frame is gone: the top-level windows that
// would go when closed go now as well (the loaded-once dialogs, kept on
// close, hold no connection).
void deleteClosableTopLevels();
// Then, with the databases closed, a user rename left pending is finished;
// a failure is told under "用户名设置".
void finishPendingRenameOrTell(const UserProgram& program);

// A page of the service site (`listApp`'s setting) or mail to the maker;
// when the desktop cannot open it, the user is told the address to use
// instead: at once with the result false, or when the desktop's opener
// started and then failed, once it has ended.
bool openPageOrTell(const QString& listApp, const QString& path);
bool mailMakerOrTell(const QString& listApp);
// Mail to the maker, else the message page of the service site; when
// neither opens, both failures are told at once, each with what to do.
void mailOrMessagePageOrTell(const QString& listApp);

// The bets-per-line answer: a number rounded half to even within 16 bits and
// at least 1; anything else (Cancel included) keeps `previous`.
int parsePerLine(const std::optional<QString>& answer, int previous);

// The print-width question: reads setup/dayin of `userApp` (a stored value
// below 1 or not a number gives `def`), asks with it offered, saves the
// result back (also when unchanged) and returns it.
int askPrintPerLine(const QString& userApp, int def);

}  // namespace shell
}  // namespace common
