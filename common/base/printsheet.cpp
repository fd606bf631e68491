/*
 * Builds the numbered bet sheet as lines of text and puts it before the user. buildPrintSheet
 * makes the issue line, the grouped entries and the time line; printSheet relies on that order and
 * tries a document, then a text file, then the preview, going on when one cannot be opened.
 * wholeBetsLine shapes lines for display and plainBetsLine undoes it, while the text file keeps
 * the lines as they came. A function set through setPrintPreviewShower replaces the built-in
 * preview window.
 */
#include "common/base/printsheet.h"

#include "common/base/frmPrint.h"
#include "common/base/outputfiles.h"
#include "common/platform/desktop.h"
#include "common/platform/document.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace common {
inline namespace base {

namespace {

std::function<void()>& previewShower() {
    static std::function<void()> shower;
    return shower;
}

// The work area of the program's frame: the area of a visible main window
// whose central widget is one.
QMdiArea* frameArea() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (!main || !main->isVisible()) continue;
        if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget())) return area;
    }
    return nullptr;
}

void showPreviewDefault(const QString& path) {
    // Becomes null by itself when closing deletes the window, so a later call makes a new one;
    // while it lives, the same window is reloaded.
    static QPointer<frmPrint> window;
    if (window) {
        window->reload(path);
    } else {
        window = new frmPrint(path);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (QMdiArea* area = frameArea()) {
            QMdiSubWindow* sub = area->addSubWindow(window);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        window->show();
        sub->show();
        sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// Numbers from 1000000 up are read as year times 1000 plus a count; smaller positive ones just go
// up by one. In 2026, 2025150 gives 2026001 and 2026012 gives 2026013; 2025999 while it is still
// 2025 also gives 2026001. With no last issue the result is the year's first, or 1 when the date
// is invalid.
std::int32_t nextIssue(std::int32_t lastIssue, const QDate& today) {
    const int thisYear = today.isValid() ? today.year() : 0;
    if (lastIssue <= 0) return thisYear > 0 ? thisYear * 1000 + 1 : 1;
    if (lastIssue < 1000000) return lastIssue + 1;
    const int year = lastIssue / 1000;
    if (thisYear > year) return thisYear * 1000 + 1;
    if (lastIssue % 1000 >= 999) return (year + 1) * 1000 + 1;
    return lastIssue + 1;
}

QString issueLine(std::int32_t lastIssue, const QDate& today) {
    return QStringLiteral("购买期数:") + QString::number(nextIssue(lastIssue, today));
}

QString timeLine(const QDateTime& now) {
    return QStringLiteral("打印时间:") + now.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString serialText(long long serial, long long total) {
    // Padded to the digits of the total, so 7 of 120 becomes 007.
    const int width = static_cast<int>(QString::number(std::max(total, 1LL)).size());
    return QString::number(serial).rightJustified(width, QLatin1Char('0'));
}

QStringList groupLines(const QStringList& entries, int perLine) {
    const int per = std::max(perLine, 1);
    const int total = static_cast<int>(entries.size());
    QStringList lines;
    QString pending;
    for (int i = 1; i <= total; ++i) {
        pending += QLatin1Char('<') + serialText(i, total) + QLatin1Char('>') + entries.at(i - 1);
        // The second test sends out a short last line: entries a, b, c at two per line give
        // "<1>a<2>b" and "<3>c". No entries give no lines.
        if (i % per == 0 || i == total) {
            lines << pending;
            pending.clear();
        }
    }
    return lines;
}

QStringList buildPrintSheet(const QStringList& entries, int perLine, std::int32_t lastIssue, const QDateTime& now) {
    QStringList lines;
    lines << issueLine(lastIssue, now.date());
    lines << groupLines(entries, perLine);
    lines << timeLine(now);
    return lines;
}

// In "<1>a b <2>c" the blank inside the first bet becomes a no-break space, while the one before
// <2> stays as a place to wrap. A line that does not start with < passes unchanged. Run it once
// per line: a second pass would add another zero-width space between bets that touch.
QString wholeBetsLine(const QString& line) {
    if (!line.startsWith(u'<')) return line;
    QString out = line;
    qsizetype start = 0;
    while (start < out.size()) {
        qsizetype next = out.indexOf(u'<', start + 1);
        if (next < 0) next = out.size();
        // The blanks that end the bet part the bets; those before them belong to it.
        qsizetype end = next;
        while (end > start && out[end - 1] == u' ') --end;
        for (qsizetype i = start; i < end; ++i)
            if (out[i] == u' ') out[i] = QChar::Nbsp;
        if (end == next && next < out.size()) {
            // Bets with nothing between them may still part there.
            out.insert(next, QChar(0x200B));
            // Steps over the inserted character to the bracket; otherwise the search would find
            // the same bracket again and insert without end.
            ++next;
        }
        start = next;
    }
    return out;
}

QString plainBetsLine(const QString& text) {
    QString out = text;
    out.replace(QChar::Nbsp, u' ');
    out.remove(QChar(0x200B));
    return out;
}

namespace {
const QString kPrintBase = QStringLiteral("Print");

QString latestOr(const QString& userFolder, const QString& ext) {
    const QString latest = latestOutput(userFolder, kPrintBase, ext);
    return latest.isEmpty() ? QDir(userFolder).filePath(kPrintBase + QLatin1Char('.') + ext) : latest;
}
}  // namespace

QString printTextPath(const QString& userFolder) { return latestOr(userFolder, QStringLiteral("txt")); }
QString printDocumentPath(const QString& userFolder) { return latestOr(userFolder, QStringLiteral("odt")); }

namespace {

void showPreview(const QString& textPath) {
    // The custom function gets no path; the text has been written by now, so printTextPath can
    // find it as the newest copy.
    if (previewShower())
        previewShower()();
    else
        showPreviewDefault(textPath);
}

bool writeSheetText(const QString& path, const QStringList& lines) {
    return !path.isEmpty() && plat::writeText(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void tellSheetNotWritten(const QString& path) {
    plat::prompter().message(
        QStringLiteral("无法写入打印文件%1，请检查用户文件夹。").arg(QDir::toNativeSeparators(path)),
        plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("错误！"));
}

}  // namespace

PrintRoad printSheet(const QStringList& lines, const QString& userFolder) {
    if (!userFolder.isEmpty() && QDir(userFolder).exists()) {
        // The document leads with the time, as the word-processor sheet always did.
        plat::Document doc;
        if (lines.size() >= 2) {
            doc.addParagraph(lines.last(), 6);
            doc.addParagraph(lines.first() + QStringLiteral("\n"), 6);
            // Of four lines the document gets 3, 0, 1, 2: the test i + 1 < size leaves out the
            // time line, which was already placed first.
            for (int i = 1; i + 1 < lines.size(); ++i) doc.addParagraph(wholeBetsLine(lines.at(i)), 6);
        }
        // An opener that starts and then finds no application for the
        // document leaves the sheet in the preview.
        auto previewInstead = [lines, userFolder](const QString&) {
            // This road has written no text file yet, so one is made here for the preview. Lines
            // and folder are held by value, since this may run after printSheet has returned.
            const QString path = freshOutputPath(userFolder, kPrintBase, QStringLiteral("txt"));
            if (writeSheetText(path, lines))
                showPreview(path);
            else
                tellSheetNotWritten(path);
        };
        if (doc.saveAndOpen(freshOutputPath(userFolder, kPrintBase, QStringLiteral("odt")), nullptr, previewInstead))
            return PrintRoad::Document;
    }

    const QString path =
        userFolder.isEmpty() ? QString() : freshOutputPath(userFolder, kPrintBase, QStringLiteral("txt"));
    if (!writeSheetText(path, lines)) {
        tellSheetNotWritten(path);
        return PrintRoad::Failed;
    }
    // The text is on disk before anything tries to open it, so the preview can read it whether
    // opening fails at once or later.
    if (plat::openFile(path, [path](const QString&) { showPreview(path); })) return PrintRoad::TextFile;
    showPreview(path);
    return PrintRoad::Preview;
}

void setPrintPreviewShower(std::function<void()> shower) { previewShower() = std::move(shower); }

}  // namespace base
}  // namespace common
