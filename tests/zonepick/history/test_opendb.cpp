/*
 * Checks how a user's database files are repaired and opened, first as two plain mappings and then
 * on files on disk. An error number becomes a condition, and the condition together with the stage
 * of the opening picks a repair action. The fixture tests copy the templates into a user folder,
 * spoil one file, call openUserDatabases and then look at the outcome, the handles and the files
 * left behind. Handles land partly in the shared state() and partly in the fixture's own, so both
 * have to be emptied before a test spoils or removes files for another round. Answers to prompts
 * are queued before the call that shows them.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "tests/support/full_disk.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/zone_user.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/opendb.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <set>

using namespace common::history;
using namespace zonepick::history;
using namespace zonepick::state;

namespace {

// The stage matters as much as the condition: a damaged history or saved picks file is backed up
// and replaced, while a damaged working file is just left unset. A missing table leads to an
// offered rebuild for the history but ends the program for the saved picks.
TEST(RepairAction, DecisionTable) {
    struct Row {
        OpenStage stage;
        DbCondition condition;
        RepairAction action;
    };
    const Row rows[] = {
        {OpenStage::History, DbCondition::Ok, RepairAction::None},
        {OpenStage::History, DbCondition::FolderMissing, RepairAction::CreateFolder},
        {OpenStage::History, DbCondition::FileMissing, RepairAction::CopyTemplate},
        {OpenStage::History, DbCondition::Damaged, RepairAction::BackupAndReplace},
        // An empty file holds nothing: as good as missing.
        {OpenStage::History, DbCondition::Empty, RepairAction::ReplaceEmpty},
        // Tables missing or disagreeing: rebuilt from the draws, only when the user agrees.
        {OpenStage::History, DbCondition::TableMissing, RepairAction::OfferRebuild},
        {OpenStage::History, DbCondition::Incomplete, RepairAction::OfferRebuild},
        // Never answered by replacing the history:
        {OpenStage::History, DbCondition::Locked, RepairAction::ReportAndStop},
        {OpenStage::History, DbCondition::Permission, RepairAction::ReportAndStop},
        {OpenStage::History, DbCondition::Other, RepairAction::ReportAndStop},
        {OpenStage::SavedPicks, DbCondition::FolderMissing, RepairAction::CreateFolder},
        {OpenStage::SavedPicks, DbCondition::FileMissing, RepairAction::CopyTemplate},
        {OpenStage::SavedPicks, DbCondition::Empty, RepairAction::ReplaceEmpty},
        {OpenStage::SavedPicks, DbCondition::Damaged, RepairAction::BackupAndReplace},
        {OpenStage::SavedPicks, DbCondition::TableMissing, RepairAction::ReportAndStop},
        {OpenStage::SavedPicks, DbCondition::LoadFailed, RepairAction::ReportAndStop},
        {OpenStage::SavedPicks, DbCondition::Locked, RepairAction::ReportAndStop},
        {OpenStage::Working, DbCondition::Ok, RepairAction::None},
        {OpenStage::Working, DbCondition::FileMissing, RepairAction::LeaveUnset},
        {OpenStage::Working, DbCondition::Empty, RepairAction::ReplaceEmpty},
        {OpenStage::Working, DbCondition::Damaged, RepairAction::LeaveUnset},
        // A file of a later version, or one whose upgrade failed, in every
        // stage: left exactly as it is, the program ends.
        {OpenStage::History, DbCondition::Newer, RepairAction::ReportAndStop},
        {OpenStage::History, DbCondition::UpgradeFailed, RepairAction::ReportAndStop},
        {OpenStage::SavedPicks, DbCondition::Newer, RepairAction::ReportAndStop},
        {OpenStage::SavedPicks, DbCondition::UpgradeFailed, RepairAction::ReportAndStop},
        {OpenStage::Working, DbCondition::Newer, RepairAction::ReportAndStop},
        {OpenStage::Working, DbCondition::UpgradeFailed, RepairAction::ReportAndStop},
    };
    // EXPECT keeps the loop going after a mismatch, so one run lists all the wrong rows; the two
    // integers tell which row it was, as the enums have no text form here.
    for (const Row& r : rows)
        EXPECT_EQ(repairAction(r.stage, r.condition), r.action)
            << "stage " << int(r.stage) << " condition " << int(r.condition);
}

// The conditions found here are the input of the table above. For example NewerVersion becomes
// Newer, and Newer gives ReportAndStop in all three stages.
TEST(RepairAction, ConditionsOfErrorNumbers) {
    EXPECT_EQ(conditionFor(plat::dberr::FolderMissing), DbCondition::FolderMissing);
    EXPECT_EQ(conditionFor(plat::dberr::FileMissing), DbCondition::FileMissing);
    EXPECT_EQ(conditionFor(plat::dberr::Damaged), DbCondition::Damaged);
    EXPECT_EQ(conditionFor(plat::dberr::Locked), DbCondition::Locked);
    EXPECT_EQ(conditionFor(plat::dberr::Permission), DbCondition::Permission);
    EXPECT_EQ(conditionFor(plat::dberr::TableMissing), DbCondition::TableMissing);
    EXPECT_EQ(conditionFor(plat::dberr::NewerVersion), DbCondition::Newer);
    EXPECT_EQ(conditionFor(plat::dberr::UpgradeFailed), DbCondition::UpgradeFailed);
    // Any other engine failure is not damage.
    EXPECT_EQ(conditionFor(plat::dberr::Engine), DbCondition::Other);
}

// Records what the repairs do; files "exist" when listed.
class FakeOps : public common::FileOps {
public:
    // Nothing in the test that uses this class fills the set, so exists() answers false for
    // whatever path it is asked about.
    std::set<QString> files;
    // Entries stand in call order, which lets a test check the sequence of repairs by index.
    QStringList log;
    bool exists(const QString& p) override { return files.count(p) != 0; }
    bool makeFolder(const QString& p) override {
        log << QStringLiteral("mkdir ") + p;
        return true;
    }
    // Reports success without creating a file, so an opening that goes on to open the real path
    // finds nothing there.
    bool copyTemplate(const QString& name, const QString& dest) override {
        log << QStringLiteral("copy %1 %2").arg(name, dest);
        return true;
    }
    bool rename(const QString& a, const QString& b) override {
        log << QStringLiteral("rename %1 %2").arg(a, b);
        return true;
    }
    // A fixed time keeps any name built from it the same from run to run.
    QDateTime now() override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
};

// ---- opening real files made from the templates ----

// The first `n` draws of the real two-zone history.
std::vector<TextDraw> firstRealDraws(int n) {
    const auto& real = testing_support::realTwoZoneHistory();
    std::vector<TextDraw> draws;
    // There is no bounds check, so n must not exceed the length of the real history; the tests ask
    // for six draws at most.
    for (int i = 0; i < n; ++i) draws.push_back({real[size_t(i)].issue, real[size_t(i)].numbers});
    return draws;
}

// Gives a test a signed-in user and the paths of that user's files, but creates neither the folder
// nor the files. A test that needs them calls makeUser(); one that leaves it out starts with the
// folder missing.
class OpenDbTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Start from a fresh state and then sign in; tests that loop over several cases repeat
        // these two calls in the same order for each round.
        resetState();
        testing_support::signInZoneUser();
        folder = appPath(QStringLiteral("u"));
        history = appPath(QStringLiteral("u/u.mdb"));
        saved = appPath(QStringLiteral("u/numsave.mdb"));
        working = appPath(QStringLiteral("u/filnum.mdb"));
    }
    void TearDown() override {
        // The recordsets and the saved picks database are let go first, then those in the state,
        // before the base fixture does its own cleaning up.
        own = Form1Databases();
        resetState();
        AppFixture::TearDown();
    }

    // The history template changes its name on the way, from Lishihaoma.mdb to u.mdb; the other
    // two keep theirs. A failed ASSERT_TRUE leaves this helper but not the test that called it.
    void makeUser() {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), history));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("numsave.mdb"), saved));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), working));
    }
    // One stored draw, so a replaced history would show.
    void storeOneDraw() {
        // Needs the file from makeUser(), so it is called after that.
        auto db = plat::Database::open(history);
        testing_support::storeZoneDrawNumbers(*db);
        // The three counters differ on purpose: a reader that mixes up columns, or stops before
        // column 36, gives a wrong value for number 7 or 36 in the healthy case.
        db->execute(QStringLiteral("INSERT INTO Ylqs (qihao, ylqs1, ylqs7, ylqs36) VALUES (2004001, 0, 1, 9)"));
    }
    // A file that is missing or cannot be read gives an empty array, so comparing it with known
    // non-empty content fails instead of passing unnoticed.
    QByteArray bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Finds the backups of damaged files alone; the copy kept before a rebuild is named
    // "before-rebuild" and does not match.
    QStringList backupsIn(const QString& dir) {
        return QDir(dir).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    }
    // Leaves out CombinationDb, because the opening may succeed with the working database unset.
    // Tests that care about it check it separately.
    bool allOpen() {
        const State& s = state();
        return s.db.HistoryDb && s.db.YlqsRecordset && s.db.YlqsHouRecordset && s.db.YlqsQuanRecordset &&
               own.GailvRecordset && own.GailvHouRecordset && own.GailvQuanRecordset && own.dbSave &&
               own.SaveRecordset && own.SaveHouRecordset && own.SaveDanRecordset && own.SaveHouDanRecordset &&
               s.history.HistoryLoaded && s.history.HistoryLoadedHou && s.history.HistoryLoadedQuan;
    }

    QString folder, history, saved, working;
    // Receives the handles that do not belong to the shared state: the probability recordsets and
    // those of the saved picks.
    Form1Databases own;
};

TEST_F(OpenDbTest, HealthyUserOpensEverythingAndReadsOmission) {
    makeUser();
    storeOneDraw();
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_TRUE(allOpen());
    EXPECT_TRUE(state().db.CombinationDb);
    EXPECT_EQ(state().history.DrawCount, 1);
    EXPECT_EQ(state().user.UserDbPath, history);
    EXPECT_EQ(state().figures.Omission[7], 1);
    // Beyond Bitnum 35 too: the counter goes on from the table, so the next
    // draw's omission row continues it.
    EXPECT_EQ(state().figures.Omission[36], 9);
}

TEST_F(OpenDbTest, MissingFolderIsMadeWithThreeTemplatesSilently) {
    // makeUser() is left out, so even the folder is absent and the opening has to create it before
    // it can copy anything.
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    for (const QString& p : {history, saved, working}) EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(allOpen());
    // The history template holds no draws, so a history made from it loads as zero.
    EXPECT_EQ(state().history.DrawCount, 0);
}

TEST_F(OpenDbTest, MissingHistoryFileComesFromTheTemplateAndKeepsTheOthers) {
    makeUser();
    {
        auto db = plat::Database::open(saved);
        // A marker row: the saved picks template has no rows in SAVE, so a count of 1 after the
        // opening proves that this file was not copied over again.
        db->execute(QStringLiteral("INSERT INTO SAVE (Name, Bit, Idx) VALUES ('mine', 3, 1)"));
    }
    ASSERT_TRUE(QFile::remove(history));
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal);
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(history));
    EXPECT_EQ(own.dbSave->rowCount(QStringLiteral("SAVE")), 1);
}

TEST_F(OpenDbTest, MissingSavedPicksAreCopiedAndHistoryKept) {
    makeUser();
    storeOneDraw();
    ASSERT_TRUE(QFile::remove(saved));
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal);
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_TRUE(allOpen());
    // The stored draw would be gone if the repair of the saved picks had also renewed the history.
    EXPECT_EQ(state().history.DrawCount, 1);
    EXPECT_EQ(state().db.HistoryDb->rowCount(QStringLiteral("fig")), 1);
}

TEST_F(OpenDbTest, SavedPicksWithoutATableEndTheProgram) {
    makeUser();
    // The file is still a readable database, so this is a missing table and not damage: the answer
    // is to stop, not to replace the file.
    plat::Database::open(saved)->execute(QStringLiteral("DROP TABLE SAVEdan"));
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_TRUE(out.fatal);
    // With no draw stored, the general text is expected. The next test differs by having a draw,
    // and there the text must not be the same advice.
    EXPECT_EQ(out.fatalText, QString::fromUtf8(kFatalDbText));
    EXPECT_TRUE(QFileInfo::exists(saved));
}

TEST_F(OpenDbTest, SavedPicksWithoutATableNeverAdviseDeletingAUserWithAHistory) {
    makeUser();
    storeOneDraw();
    plat::Database::open(saved)->execute(QStringLiteral("DROP TABLE SAVEdan"));
    // Taken after the draw is stored and before the opening, so the later comparison shows whether
    // the opening wrote to the history file.
    const QByteArray before = bytes(history);
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_TRUE(out.fatal);
    // The word that must not appear means "delete"; the sentence required next says that the
    // user's history numbers were not changed.
    EXPECT_FALSE(out.fatalText.contains(QStringLiteral("删除"))) << out.fatalText.toStdString();
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("您的历史号码没有改动"))) << out.fatalText.toStdString();
    EXPECT_TRUE(out.fatalText.contains(QDir::toNativeSeparators(saved)));
    EXPECT_EQ(bytes(history), before);
    EXPECT_TRUE(QFileInfo::exists(saved));
}

TEST_F(OpenDbTest, MissingWorkingDatabaseStaysUnsetSilently) {
    makeUser();
    ASSERT_TRUE(QFile::remove(working));
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal);
    EXPECT_TRUE(out.notices.isEmpty());
    // Unset is an accepted result here, and allOpen() still holds because it does not look at this
    // handle.
    EXPECT_FALSE(state().db.CombinationDb);
    EXPECT_TRUE(allOpen());
}

TEST_F(OpenDbTest, DamagedHistoryIsKeptAsABackupAndReported) {
    makeUser();
    // The history text holds the draws; the notice names it as the way back.
    const QString text = historyTextPath(QStringLiteral("u"));
    // The folder of the history text need not exist yet, and opening a file for writing does not
    // create folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(text).absolutePath()));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One draw in the text format: the issue, five front numbers, two back numbers.
        f.write("2025001 01 02 03 04 05 01 02 \r\n");
    }
    // An SQLite file begins with a fixed header that this text lacks, so the engine refuses it.
    // The same bytes later identify the backup as the user's original file.
    const QByteArray garbage = QByteArray("this is not a database, but it was the user's history ").repeated(200);
    {
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    // ASSERT rather than EXPECT, since the lines below index the first backup and would read past
    // an empty list.
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_EQ(bytes(out.backups[0]), garbage);
    EXPECT_TRUE(QFileInfo(out.backups[0]).fileName().startsWith(QStringLiteral("u.mdb.damaged-")));
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].contains(QDir::toNativeSeparators(out.backups[0])));
    EXPECT_TRUE(out.notices[0].contains(
        QStringLiteral("您的历史号码文本 %1 保存着原有的历史号码").arg(QDir::toNativeSeparators(text))))
        << out.notices[0].toStdString();
    EXPECT_TRUE(allOpen());
    // The import reports how many draws it read, here one, and the expected answer has to be
    // queued before the call.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入1期历史号码"));
    // Proves that the way back named in the notice works: the text can be read into the fresh
    // history and changes it.
    EXPECT_TRUE(importHistoryFile(state(), *state().db.HistoryDb, text).changed);
}

TEST_F(OpenDbTest, DamagedHistoryTakesItsSidecarsIntoTheBackup) {
    makeUser();
    const QByteArray garbage = QByteArray("not a database ").repeated(300);
    {
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    // Journal files that outlive the failed open (another process left them
    // behind) appear just before the repair.
    class SidecarsAppear : public common::FileOps {
    public:
        QString path;
        QByteArray wal = QByteArray("latest commits of the damaged file ").repeated(40);
        QByteArray journal = QByteArray("rollback journal of the damaged file ").repeated(40);
        // The clock serves as a hook: the opening asks for the time while it makes the backup, so
        // the sidecars appear after the failed open and before the files are moved. A repair that
        // took the time only after the move would break this test.
        QDateTime now() override {
            for (const auto& [suffix, content] : {std::pair{"-wal", wal}, std::pair{"-journal", journal}}) {
                QFile f(path + QLatin1String(suffix));
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
            }
            // Hands on the real time, so the backup gets its usual kind of name.
            return common::FileOps::now();
        }
    } ops;
    // Must be set before the opening, as now() builds the sidecar names from it.
    ops.path = history;
    const OpenOutcome out = openUserDatabases(state(), own, ops);
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_EQ(bytes(out.backups[0]), garbage);
    // They belong to the damaged file: never paired with the fresh template.
    EXPECT_EQ(bytes(out.backups[0] + "-wal"), ops.wal);
    // SQLite finds these files by adding the suffix to the full database name, so the backup's
    // sidecars must be named after the backup to stay paired with it.
    EXPECT_EQ(bytes(out.backups[0] + "-journal"), ops.journal);
    // The new history may have a -wal file of its own once it is open, so its content is compared
    // and not its existence. A -journal file is not expected at all.
    EXPECT_NE(bytes(history + "-wal"), ops.wal);
    EXPECT_FALSE(QFileInfo::exists(history + "-journal"));
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(state().db.HistoryDb->rowCount(QStringLiteral("fig")), 0);
}

TEST_F(OpenDbTest, EmptyFilesComeFromTheTemplatesAndKeepTheOthers) {
    // A 0-byte file holds nothing: it is recovered like a missing one, and
    // the other files of the user stay as they were.
    struct Case {
        const char* name;
        QString emptied;
    };
    for (const Case& c : {Case{"history", history}, Case{"saved picks", saved}, Case{"working", working}}) {
        SCOPED_TRACE(c.name);
        // Handles from the previous round are dropped before the folder is removed, because some
        // platforms refuse to delete an open file.
        own = Form1Databases();
        resetState();
        testing_support::signInZoneUser();
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeUser();
        // A draw is stored in the rounds where the history must survive; it explains the expected
        // count of 1 there and 0 when the history itself is emptied.
        if (c.emptied != history) storeOneDraw();
        {
            auto db = plat::Database::open(saved);
            db->execute(QStringLiteral("INSERT INTO SAVE (Name, Bit, Idx) VALUES ('mine', 3, 1)"));
        }
        {
            QFile f(c.emptied);
            // Truncating and writing nothing leaves exactly 0 bytes.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        // Sidecars from the earlier writes would otherwise stay beside the emptied file, and the
        // case would no longer be that of an empty file alone.
        for (const char* side : {"-wal", "-shm"}) QFile::remove(c.emptied + QLatin1String(side));
        ASSERT_EQ(QFileInfo(c.emptied).size(), 0);

        const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
        EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
        EXPECT_TRUE(out.notices.isEmpty());
        EXPECT_GT(QFileInfo(c.emptied).size(), 0);
        // An empty file has no content worth keeping, so its replacement leaves no backup, unlike
        // a damaged one.
        EXPECT_TRUE(backupsIn(folder).isEmpty());
        EXPECT_TRUE(allOpen());
        ASSERT_TRUE(state().db.CombinationDb);
        // A table of the working template: finding it shows that the emptied file was filled from
        // that template and not merely created.
        EXPECT_TRUE(state().db.CombinationDb->tableExists(QStringLiteral("moban")));
        EXPECT_EQ(state().history.DrawCount, c.emptied == history ? 0 : 1);
        EXPECT_EQ(own.dbSave->rowCount(QStringLiteral("SAVE")), c.emptied == saved ? 0 : 1);
    }
}

TEST_F(OpenDbTest, HistoryMissingATableIsRebuiltOnlyWhenTheUserAgrees) {
    makeUser();
    storeOneDraw();
    plat::Database::open(history)->execute(QStringLiteral("DROP TABLE YlqsHou"));
    const QByteArray before = bytes(history);

    // Declined: nothing changes and the program ends, without advising to delete the user.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("缺少数据表YlqsHou"));
    // Not const, because the second opening below reuses it after the user agrees.
    OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    // The question tells the user what can be recovered: one draw, whose first and last issue are
    // both 2004001.
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("1期历史号码(第2004001期至第2004001期)")))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_TRUE(out.fatal);
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("没有重建，其中的数据没有改动"))) << out.fatalText.toStdString();
    EXPECT_FALSE(out.fatalText.contains(QStringLiteral("删除")));
    // A refused rebuild must leave the history closed as well as unchanged; the second opening
    // then starts from the same file.
    EXPECT_FALSE(state().db.HistoryDb);
    EXPECT_EQ(bytes(history), before);
    // The pattern needs a dot after u.mdb, so it catches both kinds of backup but not the history
    // itself or its -wal file.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("u.mdb.*")}, QDir::Files).isEmpty());

    // Agreed: a copy is kept, the table comes back and every table holds the draw.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("缺少数据表YlqsHou"));
    out = openUserDatabases(state(), own, common::realFileOps());
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_TRUE(QFileInfo(out.backups[0]).fileName().startsWith(QStringLiteral("u.mdb.before-rebuild-")));
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].contains(QDir::toNativeSeparators(out.backups[0])));
    EXPECT_TRUE(allOpen());
    plat::Database& h = *state().db.HistoryDb;
    for (const char* t : {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"})
        EXPECT_EQ(h.rowCount(QLatin1String(t)), 1) << t;
    // The recreated table has to hold computed counters and not just a row: after this single
    // draw, number 6 stands at 0 and number 1 at 1.
    EXPECT_EQ(h.scalar(QStringLiteral("SELECT ylqs6 FROM YlqsHou")).toInt(), 0);
    EXPECT_EQ(h.scalar(QStringLiteral("SELECT ylqs1 FROM YlqsHou")).toInt(), 1);
    EXPECT_EQ(state().figures.OmissionHou[7], 0);
    // Opened read-only so that looking at the copy cannot alter it. The table is still missing
    // there, which shows that the copy was taken before the rebuild.
    auto copy = plat::Database::open(out.backups[0], plat::Database::Mode::ReadOnly);
    EXPECT_FALSE(copy->tableExists(QStringLiteral("YlqsHou")));
    EXPECT_EQ(copy->rowCount(QStringLiteral("fig")), 1);
}

TEST_F(OpenDbTest, DisagreeingTablesAreRebuiltFromTheDrawsTheyHold) {
    makeUser();
    const std::vector<TextDraw> six = firstRealDraws(6);
    {
        // A throwaway state with the user's shape lets replaceHistory fill the file without
        // loading anything into the shared state that the opening is to fill.
        State tmp;
        tmp.shape = state().shape;
        auto db = plat::Database::open(history);
        ASSERT_TRUE(replaceHistory(tmp, *db, six));
        // Draw 6 lost its whole-draw row, draw 3 its back row (figQuan still
        // has its numbers), draw 4 its front numbers everywhere.
        db->executeScript(
            QStringLiteral("DELETE FROM figQuan WHERE Idx = 6; DELETE FROM figHou WHERE Idx = 3;"
                           "DELETE FROM fig WHERE Idx = 4; DELETE FROM figQuan WHERE Idx = 4;"));
    }
    // What a sound history of the five recoverable draws holds.
    std::vector<TextDraw> five = six;
    // Index 3 is draw 4, the one that cannot be recovered: its front numbers are gone from both
    // fig and figQuan. Draw 3 can be taken from figQuan, and draw 6 from fig and figHou together.
    five.erase(five.begin() + 3);
    const QString refPath = appPath(QStringLiteral("ref.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), refPath));
    // The reference is built by replaceHistory too, so its derived tables show what a history that
    // had held these five draws from the start would contain.
    auto ref = plat::Database::open(refPath);
    {
        State tmp;
        tmp.shape = state().shape;
        ASSERT_TRUE(replaceHistory(tmp, *ref, five));
    }

    prompts.expectMessage(plat::mb::OK, QStringLiteral("期数不一致"));
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    const QString question = testing_support::lastMessage(prompts);
    // The question must give both figures: five draws to be rebuilt and one more that is
    // incomplete.
    EXPECT_TRUE(question.contains(QStringLiteral("5期历史号码"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("另有1期"))) << question.toStdString();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(state().history.DrawCount, 5);
    // Draw 6 lacked its figQuan row but must survive, so the last issue is still that of the sixth
    // draw.
    EXPECT_EQ(state().history.lastIssue(), six.back().issue);
    plat::Database& h = *state().db.HistoryDb;
    for (const char* t :
         {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv", "GailvHou", "GailvQuan"}) {
        // Sorting by rowid compares order as well as content, so a draw rebuilt in the wrong place
        // shows up even when all the rows are present.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t));
        EXPECT_EQ(h.rows(sql), ref->rows(sql)) << t;
    }
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].contains(QStringLiteral("有1期的号码不全"))) << out.notices[0].toStdString();
    // The file as it was stays beside it.
    ASSERT_EQ(out.backups.size(), 1);
    auto copy = plat::Database::open(out.backups[0], plat::Database::Mode::ReadOnly);
    // These counts are those of the spoiled file: fig lacks draw 4, figHou lacks draw 3, and
    // figQuan lacks draws 4 and 6, which leaves 5, 5 and 4 of six.
    EXPECT_EQ(copy->rowCount(QStringLiteral("fig")), 5);
    EXPECT_EQ(copy->rowCount(QStringLiteral("figHou")), 5);
    EXPECT_EQ(copy->rowCount(QStringLiteral("figQuan")), 4);
}

// A draw whose numbers the loaders would take as they stand although they
// are missing or outside the game is no draw to load: the opening offers the
// rebuild, which takes a number fig or figHou lacks from the whole-draw
// table and leaves out (in the copy kept) a draw it cannot recover; the
// history in memory holds the other draws as they were stored.
TEST_F(OpenDbTest, DrawsTheLoadersCannotTakeAreRebuiltFromTheOtherTables) {
    const std::vector<TextDraw> three = firstRealDraws(3);
    struct Case {
        const char* damage;
        std::vector<int> kept;  // draws (0-based) the rebuilt history holds
    };
    // A NULL is filled from figQuan, so all three draws stay. The 99 and the 40 lie outside the
    // game, and their draws are dropped: draw 2, then draw 3. The last case swaps the first and
    // fifth numbers, since SQL reads both right-hand sides before assigning; the draw is kept with
    // its numbers in rising order again.
    const Case cases[] = {
        {"UPDATE fig SET fig3 = NULL WHERE Idx = 1", {0, 1, 2}},
        {"UPDATE figHou SET fig2 = 99 WHERE Idx = 2", {0, 2}},
        {"UPDATE fig SET fig1 = 40 WHERE Idx = 3", {0, 1}},
        {"UPDATE fig SET fig1 = fig5, fig5 = fig1 WHERE Idx = 2", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        own = Form1Databases();
        resetState();
        testing_support::signInZoneUser();
        QDir(folder).removeRecursively();
        makeUser();
        {
            State tmp;
            tmp.shape = state().shape;
            auto db = plat::Database::open(history);
            ASSERT_TRUE(replaceHistory(tmp, *db, three));
            db->execute(QString::fromLatin1(c.damage));
        }
        // The expected part of the question says that numbers are incomplete, out of range or not
        // in ascending order; one text covers all four cases.
        prompts.expectMessage(plat::mb::OK, QStringLiteral("号码不全、超出选号范围或没有按照由小到大的顺序排列"));
        const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
        ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
        EXPECT_TRUE(allOpen());
        // Has to stop the test on a mismatch, because the loop below uses DrawCount to index kept.
        ASSERT_EQ(state().history.DrawCount, int(c.kept.size()));
        for (int r = 1; r <= state().history.DrawCount; ++r) {
            // Rows in memory count from 1 and kept from 0. With kept {0, 2}, row 2 reads kept[1],
            // which is 2, and so is compared with the third draw.
            const TextDraw& d = three[size_t(c.kept[size_t(r - 1)])];
            // Column 0 holds the issue, and columns 1 to 7 the five front and two back numbers.
            EXPECT_EQ(state().history.HistoryDraws(r, 0), d.issue);
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(state().history.HistoryDraws(r, k + 1), d.numbers[size_t(k)])
                    << "draw " << r << " place " << k + 1;
        }
        EXPECT_EQ(out.backups.size(), 1u);
    }
}

// A number above the user's zone size is one of a size chosen before: the
// history opens as stored, nothing asked.
TEST_F(OpenDbTest, NumbersOfALargerZoneChosenBeforeOpenAsStored) {
    makeUser();
    const std::vector<TextDraw> two = firstRealDraws(2);
    {
        State tmp;
        // A shape larger than the signed-in user's stands for the earlier choice of zones; the
        // shared state keeps its own shape.
        tmp.shape.Bitnum = 36;
        tmp.shape.BitnumHou = 24;
        auto db = plat::Database::open(history);
        ASSERT_TRUE(replaceHistory(tmp, *db, two));
        // Just fig and figHou are changed, while figQuan keeps the old numbers. The values 36 and
        // 24 read back below show that the zone tables are what gets loaded.
        db->execute(QStringLiteral("UPDATE fig SET fig5 = 36 WHERE Idx = 1"));
        db->execute(QStringLiteral("UPDATE figHou SET fig2 = 24 WHERE Idx = 1"));
    }
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.backups.isEmpty());
    ASSERT_EQ(state().history.DrawCount, 2);
    EXPECT_EQ(state().history.HistoryDraws(1, 5), 36);
    // Column 7 is the second back number, after five front columns and the first back one.
    EXPECT_EQ(state().history.HistoryDraws(1, 7), 24);
}

TEST_F(OpenDbTest, LockedHistoryIsReportedAndLeftAlone) {
    makeUser();
    storeOneDraw();
    // Another connection holds the file exclusively.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(history).constData(), &other), SQLITE_OK);
    // Leaving WAL mode matters: under WAL an exclusive transaction still lets others read, whereas
    // in DELETE mode it shuts them out, so the opening really meets a locked file.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    // The lock is released before the checks, as the last of them opens the history again to count
    // its draws.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(out.fatal);
    // The word looked for means that the file is in use.
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("占用"))) << out.fatalText.toStdString();
    EXPECT_TRUE(backupsIn(folder).isEmpty());
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), 1);
}

// The disk is full: the saved picks cannot be opened, and the user is told
// to free space, never to restore or rename a file that is sound.
TEST_F(OpenDbTest, SavedPicksOnAFullDiskAdviseFreeingSpace) {
    makeUser();
    storeOneDraw();
    plat::Database::open(saved);  // in WAL mode, as every file the program has opened
    // The history's shared memory is there already; the saved picks' needs room.
    auto holder = plat::Database::open(history);
    // Reading through this connection brings the shared memory into being, and keeping holder open
    // to the end of the test keeps it there. The shortage of space then strikes the saved picks
    // and not the history.
    holder->scalar(QStringLiteral("SELECT count(*) FROM fig"));
    OpenOutcome out;
    {
        testing_support::FullDisk disk(0);
        out = openUserDatabases(state(), own, common::realFileOps());
        // The handles are dropped while the disk still counts as full, so none of them outlives
        // the simulated condition; out is declared outside the block because the checks need it
        // afterwards.
        own = Form1Databases();
        resetState();
    }
    EXPECT_TRUE(out.fatal);
    // The required texts say that disk space is short and that space should be freed. The two that
    // must be absent speak of restoring from a backup and of renaming.
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("磁盘空间不足"))) << out.fatalText.toStdString();
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("腾出空间")));
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("numsave.mdb")));
    EXPECT_FALSE(out.fatalText.contains(QStringLiteral("备份恢复")));
    EXPECT_FALSE(out.fatalText.contains(QStringLiteral("改名")));
    EXPECT_TRUE(backupsIn(folder).isEmpty());
    EXPECT_TRUE(plat::Database::open(saved)->tableExists(QStringLiteral("SAVE")));  // sound, untouched
}

TEST_F(OpenDbTest, RepairsWithFakeFilesFollowTheTable) {
    // Folder missing: folder, then the three templates, nothing deleted.
    FakeOps ops;
    // The user folder does not exist on disk either, so the real open fails both before and after
    // the repairs that the fake merely logs.
    const OpenOutcome out = openUserDatabases(state(), own, ops);
    EXPECT_TRUE(out.fatal);  // the fake copies nothing, so the reopen fails
    // Guards the four indexes below; further entries are allowed, since only the first four are
    // fixed in order.
    ASSERT_GE(ops.log.size(), 4);
    EXPECT_TRUE(ops.log[0].startsWith(QStringLiteral("mkdir ")));
    EXPECT_TRUE(ops.log[1].startsWith(QStringLiteral("copy Lishihaoma.mdb")));
    EXPECT_TRUE(ops.log[2].startsWith(QStringLiteral("copy numsave.mdb")));
    EXPECT_TRUE(ops.log[3].startsWith(QStringLiteral("copy filnum.mdb")));
    for (const QString& step : ops.log) EXPECT_FALSE(step.startsWith(QStringLiteral("rename"))) << step.toStdString();
}

}  // namespace
