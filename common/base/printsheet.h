#pragma once
// Numbered purchase sheets of a bet list, in both programs. The sheet goes
// first to a word-processor document (OpenDocument text opened with the
// default application); when that fails, to Print.txt in the user folder
// (UTF-8, CRLF) opened with the default application; when that cannot be
// opened, to the preview window frmPrint. Nothing goes through the clipboard.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace common {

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
QStringList buildPrintSheet(const QStringList& entries, int perLine, std::int32_t lastIssue,
                            const QDateTime& now);

// File names used in the user folder.
QString printTextPath(const QString& userFolder);
QString printDocumentPath(const QString& userFolder);

// Sends a built sheet down the roads above. A text file that cannot be
// written is told to the user and gives Failed.
PrintRoad printSheet(const QStringList& lines, const QString& userFolder);

// How the preview window is shown. By default frmPrint on the user folder's
// Print.txt, a child window of the program's frame when there is one
// (top-level otherwise), brought forward when already open.
void setPrintPreviewShower(std::function<void()> shower);

}  // namespace common
