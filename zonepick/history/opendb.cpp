#include "zonepick/history/opendb.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/state/loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace zonepick {

DbCondition conditionFor(int number) {
    switch (number) {
    case plat::dberr::FolderMissing: return DbCondition::FolderMissing;
    case plat::dberr::FileMissing: return DbCondition::FileMissing;
    case plat::dberr::TableMissing: return DbCondition::TableMissing;
    case plat::dberr::Locked: return DbCondition::Locked;
    case plat::dberr::Permission: return DbCondition::Permission;
    default: break;
    }
    if (plat::dberr::isDamage(number)) return DbCondition::Damaged;
    return DbCondition::Other;
}

RepairAction repairAction(OpenStage stage, DbCondition c) {
    if (c == DbCondition::Ok) return RepairAction::None;
    if (stage == OpenStage::Working) return RepairAction::LeaveUnset;
    switch (c) {
    case DbCondition::FolderMissing: return RepairAction::CreateFolder;
    case DbCondition::FileMissing: return RepairAction::CopyTemplate;
    // Saved picks are the user's too: a damaged file is kept like the history.
    case DbCondition::Damaged: return RepairAction::BackupAndReplace;
    default: return RepairAction::ReportAndStop;
    }
}

FileOps::~FileOps() = default;
bool FileOps::exists(const QString& path) { return QFileInfo::exists(path); }
bool FileOps::makeFolder(const QString& path) { return QDir().mkpath(path); }
bool FileOps::copyTemplate(const QString& name, const QString& dest) { return plat::copyTemplate(name, dest); }
bool FileOps::rename(const QString& from, const QString& to) { return QFile::rename(from, to); }
QDateTime FileOps::now() { return QDateTime::currentDateTime(); }

FileOps& realFileOps() {
    static FileOps ops;
    return ops;
}

bool moveDatabaseFile(const QString& from, const QString& to, FileOps& ops) {
    static const char* const kSidecars[] = {"-wal", "-shm", "-journal"};
    if (!ops.rename(from, to)) return false;
    QStringList moved;
    for (const char* side : kSidecars) {
        const QString suffix = QLatin1String(side);
        if (!ops.exists(from + suffix)) continue;
        if (ops.rename(from + suffix, to + suffix)) {
            moved << suffix;
            continue;
        }
        for (const QString& m : moved) ops.rename(to + m, from + m);
        ops.rename(to, from);
        return false;
    }
    return true;
}

QString damagedBackupName(const QString& path, const QDateTime& when, FileOps& ops) {
    const QString base = path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int k = 2; ops.exists(name); ++k) name = base + QStringLiteral("-%1").arg(k);
    return name;
}

Form1Databases::Form1Databases() = default;
Form1Databases::~Form1Databases() = default;
Form1Databases::Form1Databases(Form1Databases&&) noexcept = default;
Form1Databases& Form1Databases::operator=(Form1Databases&&) noexcept = default;

void Form1Databases::dropFrequencyRecordsets() {
    GailvRecordset.reset();
    GailvHouRecordset.reset();
    GailvQuanRecordset.reset();
}

void Form1Databases::dropSaved() {
    SaveRecordset.reset();
    SaveHouRecordset.reset();
    SaveDanRecordset.reset();
    SaveHouDanRecordset.reset();
    dbSave.reset();
}

namespace {

struct Failure {
    DbCondition condition = DbCondition::Ok;
    QString detail;
};

// Reads omission figures 1..last from the last row of an omission table;
// a missing column or a NULL leaves its figure as it was.
void readOmission(plat::Recordset& rs, Slots<int>& target, int last) {
    if (rs.recordCount() == 0) return;
    rs.moveLast();
    for (int n = 1; n <= last && target.contains(n); ++n) {
        const QString col = QStringLiteral("ylqs%1").arg(n);
        if (!rs.hasField(col)) continue;
        const QVariant v = rs.field(col);
        bool ok = false;
        const int x = v.toInt(&ok);
        if (v.isValid() && !v.isNull() && ok && x >= -32768 && x <= 32767) target[n] = x;
    }
}

std::unique_ptr<plat::Recordset> openIfPresent(plat::Database& db, const char* table) {
    try {
        if (!db.tableExists(QLatin1String(table))) return {};
        return plat::Recordset::openTable(db, QLatin1String(table));
    } catch (const plat::DbError&) {
        return {};
    }
}

Failure openHistory(State& s, Form1Databases& own) {
    own.dropFrequencyRecordsets();
    s.db.closeHistory();
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;
    try {
        auto db = plat::Database::open(s.user.UserDbPath);
        for (const char* t : {"Ylqs", "YlqsHou", "YlqsQuan"})
            if (!db->tableExists(QLatin1String(t)))
                return {DbCondition::TableMissing, QLatin1String(t)};
        const QString check = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return {DbCondition::Damaged, check};
        s.db.HistoryDb = std::move(db);
        plat::Database& h = *s.db.HistoryDb;
        s.db.YlqsRecordset = plat::Recordset::openTable(h, QStringLiteral("Ylqs"));
        s.db.YlqsHouRecordset = plat::Recordset::openTable(h, QStringLiteral("YlqsHou"));
        s.db.YlqsQuanRecordset = plat::Recordset::openTable(h, QStringLiteral("YlqsQuan"));
    } catch (const plat::DbError& e) {
        s.db.closeHistory();
        return {conditionFor(e.number()), e.message()};
    }
    // From here on a failing step is skipped.
    auto guarded = [](auto&& step) {
        try {
            step();
        } catch (const plat::DbError&) {
        }
    };
    plat::Database& h = *s.db.HistoryDb;
    guarded([&] { readOmission(*s.db.YlqsRecordset, s.figures.Omission, s.shape.Bitnum); });
    own.GailvRecordset = openIfPresent(h, "Gailv");
    guarded([&] { readOmission(*s.db.YlqsHouRecordset, s.figures.OmissionHou, s.shape.BitnumHou); });
    own.GailvHouRecordset = openIfPresent(h, "GailvHou");
    guarded([&] { readOmission(*s.db.YlqsQuanRecordset, s.figures.OmissionQuan, s.shape.Bitnum); });
    own.GailvQuanRecordset = openIfPresent(h, "GailvQuan");
    return {};
}

Failure openSaved(State& s, Form1Databases& own) {
    own.dropSaved();
    const QString path = QDir(s.user.userFolder()).filePath(QLatin1String(kSavedPicksTemplate));
    try {
        own.dbSave = plat::Database::open(path);
        plat::Database& d = *own.dbSave;
        own.SaveRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVE"));
        own.SaveHouRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEHOU"));
        own.SaveDanRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEdan"));
        own.SaveHouDanRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEHOUdan"));
    } catch (const plat::DbError& e) {
        own.dropSaved();
        return {conditionFor(e.number()), e.message()};
    }
    plat::Database& h = *s.db.HistoryDb;
    Status st;
    if (!s.history.HistoryLoaded) st = loadFigInto(s, h);
    if (st && !s.history.HistoryLoadedHou) st = loadFigHouInto(s, h);
    if (st && !s.history.HistoryLoadedQuan) st = loadFigQuanInto(s, h);
    if (!st) return {DbCondition::LoadFailed, st.message};
    return {};
}

void openWorking(State& s) {
    const QString path = QDir(s.user.userFolder()).filePath(QLatin1String(kWorkingTemplate));
    try {
        s.db.CombinationDb = plat::Database::open(path);
    } catch (const plat::DbError&) {
        // The list windows open it themselves when they load.
    }
}

QString reasonText(DbCondition c, const QString& file, const QString& detail) {
    switch (c) {
    case DbCondition::Locked:
        return QStringLiteral("数据库文件 %1 正被其他程序占用,无法打开.请关闭占用它的程序后再进入.您的历史数据没有改动.").arg(file);
    case DbCondition::Permission:
        return QStringLiteral("没有读写数据库文件 %1 的权限,无法打开.请检查该文件的权限后再进入.您的历史数据没有改动.").arg(file);
    case DbCondition::TableMissing:
        return QStringLiteral("数据库文件 %1 中缺少数据表 %2,无法打开.该文件没有改动,请从备份恢复或重新下载历史数据.").arg(file, detail);
    default:
        return QStringLiteral("数据库文件 %1 无法打开: %2\n该文件没有改动.").arg(file, detail);
    }
}

struct Repairer {
    State& s;
    Form1Databases& own;
    FileOps& ops;
    OpenOutcome& out;

    QString folder() const { return s.user.userFolder(); }
    QString fileIn(const char* name) const { return QDir(folder()).filePath(QLatin1String(name)); }

    bool createFolder() {
        if (!ops.makeFolder(folder())) return false;
        bool ok = ops.copyTemplate(QLatin1String(kHistoryTemplate), s.user.UserDbPath);
        ok = ops.copyTemplate(QLatin1String(kSavedPicksTemplate), fileIn(kSavedPicksTemplate)) && ok;
        ok = ops.copyTemplate(QLatin1String(kWorkingTemplate), fileIn(kWorkingTemplate)) && ok;
        return ok;
    }

    bool backupAndReplace(const QString& path, const char* templ) {
        const QString backup = damagedBackupName(path, ops.now(), ops);
        if (!moveDatabaseFile(path, backup, ops)) return false;
        out.backups << backup;
        out.notices << QStringLiteral(
                           "数据库文件 %1 已损坏,无法读取.原文件已保留为 %2,程序已用空白模板重建该数据库.")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup));
        return ops.copyTemplate(QLatin1String(templ), path);
    }

    // Repairs what `f` found for the file at `path`; false when the stage must stop.
    bool repair(OpenStage stage, const Failure& f, const QString& path, const char* templ) {
        switch (repairAction(stage, f.condition)) {
        case RepairAction::CreateFolder: return createFolder();
        case RepairAction::CopyTemplate:
            if (!ops.exists(folder()) && !ops.makeFolder(folder())) return false;
            return ops.copyTemplate(QLatin1String(templ), path);
        case RepairAction::BackupAndReplace:
            if (stage == OpenStage::History) {
                own.dropFrequencyRecordsets();
                s.db.closeHistory();
            } else {
                own.dropSaved();
            }
            return backupAndReplace(path, templ);
        default: return false;
        }
    }

    void stop(const QString& text) {
        out.fatal = true;
        out.fatalText = text;
    }
};

}  // namespace

OpenOutcome openUserDatabases(State& s, Form1Databases& own, FileOps& ops) {
    OpenOutcome out;
    Repairer r{s, own, ops, out};
    own.dropSaved();

    // History stage.
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;
    Failure f = openHistory(s, own);
    if (f.condition != DbCondition::Ok) {
        const QString path = s.user.UserDbPath;
        const RepairAction act = repairAction(OpenStage::History, f.condition);
        if (act == RepairAction::ReportAndStop) {
            r.stop(reasonText(f.condition, QDir::toNativeSeparators(path), f.detail));
            return out;
        }
        if (!r.repair(OpenStage::History, f, path, kHistoryTemplate)) {
            r.stop(QString::fromUtf8(kFatalDbText));
            return out;
        }
        // The other two files must exist after a history repair; existing ones are kept.
        ops.copyTemplate(QLatin1String(kSavedPicksTemplate), r.fileIn(kSavedPicksTemplate));
        ops.copyTemplate(QLatin1String(kWorkingTemplate), r.fileIn(kWorkingTemplate));
        f = openHistory(s, own);
        if (f.condition != DbCondition::Ok) {
            r.stop(QString::fromUtf8(kFatalDbText));
            return out;
        }
    }

    // Saved-picks stage.
    f = openSaved(s, own);
    if (f.condition != DbCondition::Ok) {
        const QString path = r.fileIn(kSavedPicksTemplate);
        if (f.condition == DbCondition::LoadFailed || !r.repair(OpenStage::SavedPicks, f, path, kSavedPicksTemplate)) {
            QString text = QString::fromUtf8(kFatalDbText);
            if (f.condition == DbCondition::LoadFailed && !f.detail.isEmpty()) text = f.detail + QLatin1Char('\n') + text;
            r.stop(text);
            return out;
        }
        f = openSaved(s, own);
        if (f.condition != DbCondition::Ok) {
            r.stop(QString::fromUtf8(kFatalDbText));
            return out;
        }
    }

    // Working stage: silent.
    openWorking(s);
    return out;
}

}  // namespace zonepick
