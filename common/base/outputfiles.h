#pragma once
// The files a print or an export writes for the user to open: a new name
// each time ("Print-20260304-050607.odt"), so the desktop's application
// shows the new sheet instead of staying on the one it has open under the
// same name. The newest few of each kind are kept, older ones removed.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace common {
inline namespace base {

// Copies of one kind kept in the folder (the new one included).
constexpr int kOutputCopiesKept = 10;

// "<folder>/<base>-<yyyyMMdd-HHmmss>.<ext>", with "-2", "-3", ... added while
// taken. Removes the oldest of `base` and `ext` so that with the new one at
// most `keep` remain. Empty when `folder` is empty.
QString freshOutputPath(const QString& folder, const QString& base, const QString& ext,
                        const QDateTime& now = QDateTime::currentDateTime(), int keep = kOutputCopiesKept);

// The copies of `base` and `ext` in `folder` (names as freshOutputPath
// makes them), oldest first.
QStringList outputCopies(const QString& folder, const QString& base, const QString& ext);

// The newest copy; empty when there is none.
QString latestOutput(const QString& folder, const QString& base, const QString& ext);

// The prefix every copy of `base` starts with ("Print-"), for the files a
// user's folder holds.
QString outputPrefix(const QString& base);

}  // namespace base
}  // namespace common
