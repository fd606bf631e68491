/*
 * Sorts database errors into conditions, carries out the file side of a repair and words what the
 * user is told. The repairs reach the disk through a FileOps, apart from the one look
 * historyRestoreHint takes itself. Where a file is replaced, the old one and its journals leave
 * the path before the template is copied there, so that the new database never meets journals
 * written for another. Each failure text describes the state the files are in at the step that
 * failed, so texts and steps must change together.
 */
#include "common/history/dbrepair.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace common {
inline namespace history {

// Ok, Empty, LoadFailed and Incomplete never come from here, as no error number stands for them; a
// caller has to find those out by other means.
DbCondition conditionFor(int number) {
    switch (number) {
    case plat::dberr::FolderMissing: return DbCondition::FolderMissing;
    case plat::dberr::FileMissing: return DbCondition::FileMissing;
    case plat::dberr::TableMissing: return DbCondition::TableMissing;
    case plat::dberr::Locked: return DbCondition::Locked;
    case plat::dberr::Permission: return DbCondition::Permission;
    case plat::dberr::DiskFull: return DbCondition::DiskFull;
    case plat::dberr::NewerVersion: return DbCondition::Newer;
    case plat::dberr::UpgradeFailed: return DbCondition::UpgradeFailed;
    default: break;
    }
    if (plat::dberr::isDamage(number)) return DbCondition::Damaged;
    return DbCondition::Other;
}

FileOps::~FileOps() = default;
bool FileOps::exists(const QString& path) { return QFileInfo::exists(path); }
bool FileOps::makeFolder(const QString& path) { return QDir().mkpath(path); }
bool FileOps::copyTemplate(const QString& name, const QString& dest) { return plat::copyTemplate(name, dest); }
bool FileOps::rename(const QString& from, const QString& to) { return QFile::rename(from, to); }
bool FileOps::remove(const QString& path) { return QFile::remove(path); }
// The -1 keeps a missing file apart from an empty one, which isEmptyDatabaseFile relies on.
qint64 FileOps::size(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}
QDateTime FileOps::now() { return QDateTime::currentDateTime(); }

FileOps& realFileOps() {
    static FileOps ops;
    return ops;
}

// The database goes first, so a refusal there returns with nothing to undo. QFile::rename does not
// overwrite, so with the real operations a name already taken at the target also counts as a
// failure.
bool moveDatabaseFile(const QString& from, const QString& to, FileOps& ops) {
    if (!ops.rename(from, to)) return false;
    QStringList moved;
    for (const char* side : kDatabaseSidecars) {
        const QString suffix = QLatin1String(side);
        if (!ops.exists(from + suffix)) continue;
        if (ops.rename(from + suffix, to + suffix)) {
            moved << suffix;
            continue;
        }
        // Undo what was done: if -wal has moved and -shm is refused, -wal goes back first and then
        // the database itself.
        for (const QString& m : moved) ops.rename(to + m, from + m);
        ops.rename(to, from);
        return false;
    }
    return true;
}

QString backupName(const QString& path, const QString& tag, const QDateTime& when, FileOps& ops) {
    const QString base =
        path + QLatin1Char('.') + tag + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // The stamp is only exact to the second, so two backups within one second would share a name;
    // the second one gets "-2".
    for (int k = 2; ops.exists(name); ++k) name = base + QStringLiteral("-%1").arg(k);
    return name;
}

QString damagedBackupName(const QString& path, const QDateTime& when, FileOps& ops) {
    return backupName(path, QStringLiteral("damaged"), when, ops);
}

bool isEmptyDatabaseFile(const QString& path, FileOps& ops) {
    // A missing file has size -1 and so is not empty. Below, a missing journal gives -1 too and
    // counts as holding nothing. -shm is not asked, since it is only an index to the -wal file and
    // holds no data of its own.
    if (ops.size(path) != 0) return false;
    // A journal with content may still hold the file's data.
    for (const char* side : {"-wal", "-journal"})
        if (ops.size(path + QLatin1String(side)) > 0) return false;
    return true;
}

}  // namespace history
}  // namespace common

namespace common {
inline namespace history {

namespace {
// For display only; the file operations get the path as it was passed in.
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

QString templateMissing(const QString& templ) {
    return QStringLiteral("无法用程序文件夹中的模板 %1 建立数据库，程序即将退出。请重新安装本程序后再进入。")
        .arg(templ);
}

QString folderFailure(const QString& folder) {
    return QStringLiteral("无法建立用户文件夹 %1，程序即将退出。请检查程序文件夹的权限。").arg(native(folder));
}
}  // namespace

QString repairCreateFolder(FileOps& ops, const QString& folder,
                           const std::vector<std::pair<QString, QString>>& copies) {
    if (!ops.makeFolder(folder)) return folderFailure(folder);
    QString missing;
    // The copy stands before the test of missing, so the remaining templates are still copied
    // after one fails; the text names the first failure.
    for (const auto& [templ, dest] : copies)
        if (!ops.copyTemplate(templ, dest) && missing.isEmpty()) missing = templ;
    return missing.isEmpty() ? QString() : templateMissing(missing);
}

QString repairCopyTemplate(FileOps& ops, const QString& folder, const QString& path, const QString& templ) {
    if (!ops.exists(folder) && !ops.makeFolder(folder)) return folderFailure(folder);
    return ops.copyTemplate(templ, path) ? QString() : templateMissing(templ);
}

// The move must come before the copy, because copyTemplate does not replace an existing file. If
// the move fails, the damaged file is still in its place, and the text says so.
QString repairBackupAndReplace(FileOps& ops, const QString& path, const QString& templ, RepairLog& log) {
    const QString backup = damagedBackupName(path, ops.now(), ops);
    if (!moveDatabaseFile(path, backup, ops))
        return QStringLiteral(
                   "数据库文件 %1 "
                   "已损坏，无法读取；也无法把它改名保留，程序即将退出。该文件仍在原处。请检查文件夹的权限。")
            .arg(native(path));
    // Logged before the copy, so the backup is on record even when the template cannot be copied;
    // the notice is added only after the whole repair went well.
    log.backups << backup;
    if (!ops.copyTemplate(templ, path))
        return QStringLiteral(
                   "数据库文件 %1 已损坏，无法读取。原文件已保留为 %2，但无法用模板 %3 重建该数据库，程序即将退出。"
                   "请重新安装本程序后再进入。")
            .arg(native(path), native(backup), templ);
    // Both paths go into a single arg() call, which fills the places in one pass; with chained
    // calls, a path containing "%2" would itself be filled in.
    log.notices << QStringLiteral("数据库文件 %1 已损坏，无法读取。原文件已保留为 %2，程序已用空白模板重建该数据库。")
                       .arg(native(path), native(backup));
    return {};
}

// Deletes without a backup and without checking the size, so call it only for a file that
// isEmptyDatabaseFile has accepted.
QString repairReplaceEmpty(FileOps& ops, const QString& path, const QString& templ) {
    if (!ops.remove(path))
        return QStringLiteral(
                   "数据库文件 %1 "
                   "是空文件(0字节)，无法删除它来重建，程序即将退出。该文件没有改动。请检查文件夹的权限。")
            .arg(native(path));
    // Leftover journals belong to the removed file and must not be paired with the new one.
    for (const char* side : kDatabaseSidecars)
        if (ops.exists(path + QLatin1String(side))) ops.remove(path + QLatin1String(side));
    if (!ops.copyTemplate(templ, path))
        return QStringLiteral(
                   "数据库文件 %1 是空文件(0字节)，其中没有数据，已删除；但无法用模板 %2 重建，程序即将退出。"
                   "请重新安装本程序后再进入。")
            .arg(native(path), templ);
    return {};
}

// Looks at the real disk rather than through a FileOps, and only at whether the text exists, not
// at what it holds.
QString historyRestoreHint(const QString& historyTextPath) {
    if (QFileInfo::exists(historyTextPath))
        return QStringLiteral(
                   "您的历史号码文本 %1 保存着原有的历史号码，没有改动；用“历史管理 → 整体读取历史号码文本”"
                   "读入这个文本，即可恢复历史号码。")
            .arg(native(historyTextPath));
    return QStringLiteral("如果您有历史号码文本，用“历史管理 → 整体读取历史号码文本”读入它，即可恢复历史号码。");
}

// Except for a version refusal, each text states that the data is unchanged, so use it only where
// nothing has been written to the file.
QString openFailureText(DbCondition condition, const QString& path, const QString& detail) {
    const QString file = native(path);
    // Has to come before the switch, whose default would wrap this finished text in the general
    // one.
    if (isVersionRefusal(condition)) return detail;
    switch (condition) {
    case DbCondition::Locked:
        return plat::withDetails(
            QStringLiteral(
                "数据库文件 %1 "
                "正被其他程序占用，无法打开，程序即将退出。请关闭占用它的程序后再进入。该文件中的数据没有改动。")
                .arg(file),
            detail);
    case DbCondition::Permission:
        return plat::withDetails(
            QStringLiteral(
                "没有读写数据库文件 %1 "
                "的权限，无法打开，程序即将退出。请检查该文件和所在文件夹的权限后再进入。该文件中的数据没有改动。")
                .arg(file),
            detail);
    case DbCondition::DiskFull:
        return plat::withDetails(
            QStringLiteral("磁盘空间不足，无法打开数据库文件 "
                           "%1，程序即将退出。该文件中的数据没有改动。请在该文件所在的磁盘上腾出空间后再进入。")
                .arg(file),
            detail);
    default:
        return plat::withDetails(
            QStringLiteral("数据库文件 %1 无法打开，程序即将退出。文件中的数据没有改动，请检查磁盘后再进入。")
                .arg(file),
            detail);
    }
}

bool isVersionRefusal(DbCondition condition) {
    return condition == DbCondition::Newer || condition == DbCondition::UpgradeFailed;
}

// These three conditions each have their own text in openFailureText, which tells the user what to
// put right outside the file.
bool isOutsideTheFile(DbCondition condition) {
    return condition == DbCondition::Locked || condition == DbCondition::Permission ||
           condition == DbCondition::DiskFull;
}

}  // namespace history
}  // namespace common
