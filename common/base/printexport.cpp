/*
 * Saves a workbook as a new time-stamped file, then opens it or tells the user what happened.
 * savePrintExport puts the outcome into a PrintExport and shows no message itself; tellPrintExport
 * turns that result into an opened file or a message, so it is called after the save.
 */
#include "common/base/printexport.h"

#include "common/base/outputfiles.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/workbook.h"

#include <QDir>

namespace common {
inline namespace base {

QString printExportPath(const QString& folder) {
    if (folder.isEmpty()) return {};
    const QString base = QString::fromLatin1(kPrintFileBase);
    const QString latest = latestOutput(folder, base, QStringLiteral("xlsx"));
    // The fallback name is not looked up on disk, so the path returned may not exist.
    return latest.isEmpty() ? QDir(folder).filePath(base + QStringLiteral(".xlsx")) : latest;
}

PrintExport savePrintExport(plat::Workbook& book, const QString& folder) {
    PrintExport r;
    r.path = freshOutputPath(folder, QString::fromLatin1(kPrintFileBase), QStringLiteral("xlsx"));
    // An empty path marks a missing folder; tellPrintExport uses it to choose between asking for a
    // login and naming the file that failed.
    if (r.path.isEmpty()) {
        r.error = QStringLiteral("no user folder");
        return r;
    }
    r.ok = book.saveAs(r.path, &r.error);
    if (r.ok) r.path = book.savedPath();
    return r;
}

void tellPrintExport(const PrintExport& r) {
    const QString title = QString::fromUtf8(kPrintExportTitle);
    if (!r.ok) {
        const QString text = r.path.isEmpty()
                                 ? QStringLiteral("没有打开用户，表格无法复制到电子表格文件。请先登录用户再试。")
                                 : QStringLiteral(
                                       "表格没有复制到电子表格文件%1，原来的文件保持不变。\n"
                                       "请确认用户文件夹存在并可以写入、磁盘还有空间后再试。")
                                       .arg(QDir::toNativeSeparators(r.path));
        plat::prompter().message(plat::withDetails(text, r.error), plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    // Told when nothing starts, and when the desktop's opener starts but
    // finds no application for the file.
    const auto tellWhere = [path = r.path](const QString& why) {
        // The path is the lambda's own copy, since the opener may call this after tellPrintExport
        // has returned and r is gone.
        plat::prompter().message(
            plat::withDetails(
                QStringLiteral("表格已复制到%1，但没有找到能打开电子表格文件的程序。请用电子表格程序打开这个文件。")
                    .arg(QDir::toNativeSeparators(path)),
                why),
            plat::mb::OKOnly | plat::mb::Information, QString::fromUtf8(kPrintExportSavedTitle));
    };
    if (!plat::openWithDefaultApp(r.path, tellWhere)) tellWhere({});
}

}  // namespace base
}  // namespace common
