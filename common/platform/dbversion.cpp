/*
 * Brings an open database up to the version its kind expects. upgradeDatabase compares the stored
 * number with the step count, refuses what it cannot handle, writes a full copy beside the file,
 * then runs the pending steps. The copy must come before the transaction, because SQLite refuses
 * VACUUM inside one.
 */
#include "common/platform/dbversion.h"

#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common::platform {

namespace {
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Picks a name no file has yet, so an earlier copy is kept: with "-v1" taken it tries "-v1-2",
// then "-v1-3".
QString asideName(const QString& path, int from) {
    const QString base = path + QStringLiteral(".before-upgrade-v%1").arg(from);
    QString name = base;
    for (int k = 2; QFileInfo::exists(name); ++k) name = base + QStringLiteral("-%1").arg(k);
    return name;
}

void setVersion(Database& db, int version) {
    // A pragma takes no bound value; the number is ours.
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
}  // namespace

void unversionedToFirst(Database&) {}

int storedVersion(Database& db) { return db.scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

QString upgradeDatabase(Database& db, const DatabaseKind& kind) {
    const int from = storedVersion(db);
    const int to = kind.version();
    if (from == to) return {};
    const QString file = native(db.path());
    // The header number is signed; a negative one would index before the first step below.
    if (from > to || from < 0)
        throw DbError(dberr::NewerVersion,
                      QStringLiteral("数据库文件 %1 的版本为%2，本程序能打开的版本最高为%3：它是较新版本的程序写的，"
                                     "本程序无法打开它，程序即将退出。该文件没有改动，请安装新版的本程序后再进入。")
                          .arg(file, QString::number(from), QString::number(to)));
    const QString aside = asideName(db.path(), from);
    try {
        // The copy holds what the log holds too, whole at one commit.
        db.execute(QStringLiteral("VACUUM INTO ?1"), {aside});
    } catch (const DbError& e) {
        // A failed VACUUM INTO can leave a partial file, which could pass for a good copy and take
        // the name from the next attempt.
        QFile::remove(aside);
        throw DbError(dberr::UpgradeFailed,
                      withDetails(QStringLiteral("无法把数据库文件 %1 复制保留为 %2，所以没有把它从版本%3升级到版本%4，"
                                                 "程序即将退出。该文件没有改动。")
                                      .arg(file, native(aside), QString::number(from), QString::number(to)),
                                  e.message()),
                      e.sqliteCode());
    }
    try {
        Transaction t(db);
        // From 0 to 2 this runs steps[0], then steps[1]; the checks above keep v within the list.
        for (int v = from; v < to; ++v) kind.steps[static_cast<std::size_t>(v)].apply(db);
        setVersion(db, to);
        t.commit();
    } catch (const std::exception& e) {
        // A step may throw something other than DbError; the SQLite code is then 0. The
        // transaction has already rolled back during unwinding.
        const auto* dbe = dynamic_cast<const DbError*>(&e);
        const int code = dbe ? dbe->sqliteCode() : 0;
        throw DbError(dberr::UpgradeFailed,
                      withDetails(QStringLiteral("数据库文件 %1 无法从版本%2升级到版本%3，程序即将退出。"
                                                 "该文件没有改动，升级前的副本保留为 %4。")
                                      .arg(file, QString::number(from), QString::number(to), native(aside)),
                                  QString::fromUtf8(e.what())),
                      code);
    }
    return aside;
}

}  // namespace common::platform
