#pragma once
// Numbered purchase sheets of a bet list, in both programs. The sheet goes
// first to a word-processor document (OpenDocument text opened with the
// default application); when that fails, to a text file in the user folder
// (UTF-8, CRLF) opened with the default application; when that cannot be
// opened, to the preview window frmPrint. Each print writes files of new
// names, so the application shows the new sheet, never the one it has open.
// Nothing goes through the clipboard.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace common {
inline namespace base {

enum class PrintRoad { Document, TextFile, Preview, Failed };

// The issue after lastIssue (year * 1000 + draw of the year). A new year
// starts at draw 1 when today's year is later than the last issue's year, or
// when the draw number would pass 999; otherwise the last issue plus one.
// With no history (0) it is the first draw of today's year; an issue that is
// not seven digits is simply counted on.
std::int32_t nextIssue(std::int32_t lastIssue, const QDate& today);

QString issueLine(std::int32_t lastIssue, const QDate& today);
QString timeLine(const QDateTime& now);

// The serial of bet `serial` among `total`: zero-padded to the width of
// `total` ("03" of 20, "1" of 1).
QString serialText(long long serial, long long total);

// The bet lines: "<serial>" + entry, perLine entries a line (perLine below 1
// counts as 1), a line closing after every multiple of perLine and after the
// last entry.
QStringList groupLines(const QStringList& entries, int perLine);

// The sheet as lines: the issue line, the bet lines ("<serial>" + entry,
// perLine entries a line, serials zero-padded to the width of the entry
// count), the time line. perLine below 1 counts as 1.
QStringList buildPrintSheet(const QStringList& entries, int perLine, std::int32_t lastIssue, const QDateTime& now);

// A bet line laid out on a page: the blanks inside each bet ("<05>01 02 03
// 04 05 + 06 07") become no-break spaces, the blanks between bets stay, so a
// line longer than the page wraps between whole bets. Other lines are left
// as they are. plainBetsLine() turns such a line back into plain text.
QString wholeBetsLine(const QString& line);
QString plainBetsLine(const QString& text);

// The sheet last written to the user folder, as a document and as text
// (each print writes a new "Print-<time>.odt" or ".txt"); "Print.odt" and
// "Print.txt" while there is none.
QString printTextPath(const QString& userFolder);
QString printDocumentPath(const QString& userFolder);

// Sends a built sheet down the roads above. A text file that cannot be
// written is told to the user and gives Failed.
PrintRoad printSheet(const QStringList& lines, const QString& userFolder);

// How the preview window is shown. By default frmPrint on the user folder's
// Print.txt, a child window of the program's frame when there is one
// (top-level otherwise), brought forward when already open.
void setPrintPreviewShower(std::function<void()> shower);

}  // namespace base
}  // namespace common
