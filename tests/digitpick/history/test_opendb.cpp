/*
 * Checks how a user's three databases (history, saved picks, working) are opened and what is done
 * when one of them cannot be. A plain table test fixes the action for a stage and condition. The
 * fixture tests then bring real files into such a state, call open() and look at the outcome's
 * fatal flag, notices and backups, at the open handles and at the bytes left on disk. The last
 * tests compare what a new process loads from a long history with figures reckoned from the draws
 * themselves.
 */
#include "common/history/importcommand.h"
#include "common/platform/db.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/import.h"
#include "digitpick/history/opendb.h"
#include "digitpick/session/useraccount.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/child_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

// gtest finds this printer through the argument's namespace, so it stands in the global one beside
// QString and outside the unnamed namespace below. Failed comparisons then show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace common::history;
using namespace digitpick::history;
using namespace digitpick::state;

namespace {

TEST(DigitRecovery, DecisionTable) {
    using S = OpenStage;
    using C = DbCondition;
    using A = RepairAction;
    struct Row {
        S stage;
        C condition;
        A action;
    };
    // One condition can call for different actions by stage. A missing table has a history backed
    // up and replaced, but for the saved picks it is reported and the start stops.
    const Row rows[] = {
        {S::History, C::Ok, A::None},
        {S::History, C::FolderMissing, A::CreateFolder},
        {S::History, C::FileMissing, A::CopyTemplate},
        {S::History, C::Empty, A::ReplaceEmpty},
        // Real damage, and a history without its tables: kept aside, never overwritten.
        {S::History, C::Damaged, A::BackupAndReplace},
        {S::History, C::TableMissing, A::BackupAndReplace},
        // A lock or a missing right is not damage: reported, the file untouched.
        {S::History, C::Locked, A::ReportAndStop},
        {S::History, C::Permission, A::ReportAndStop},
        {S::History, C::Other, A::ReportAndStop},
        {S::SavedPicks, C::FolderMissing, A::CopyTemplate},
        {S::SavedPicks, C::FileMissing, A::CopyTemplate},
        {S::SavedPicks, C::Empty, A::ReplaceEmpty},
        {S::SavedPicks, C::Damaged, A::BackupAndReplace},
        {S::SavedPicks, C::TableMissing, A::ReportAndStop},
        {S::SavedPicks, C::Locked, A::ReportAndStop},
        {S::Working, C::FileMissing, A::CopyTemplate},
        {S::Working, C::Damaged, A::BackupAndReplace},
        {S::Working, C::Permission, A::ReportAndStop},
        // A file of a later version, or one whose upgrade failed: left exactly as it is.
        {S::History, C::Newer, A::ReportAndStop},
        {S::History, C::UpgradeFailed, A::ReportAndStop},
        {S::SavedPicks, C::Newer, A::ReportAndStop},
        {S::Working, C::Newer, A::ReportAndStop},
        {S::Working, C::UpgradeFailed, A::ReportAndStop},
    };
    // The message prints stage and condition as numbers, which identifies the row that failed,
    // since the loop gives every row the same source line.
    for (const Row& r : rows)
        EXPECT_EQ(recoveryAction(r.stage, r.condition), r.action)
            << "stage " << int(r.stage) << " condition " << int(r.condition);
}

TEST(DigitRecovery, OmissionOfEveryPositionComesBack) {
    std::map<QString, QVariant> row;
    // A column's number is ten times the position plus the digit, and its value here is 100 times
    // the position plus the digit. Position 6, digit 4 is therefore ylqs64 with 604, and a
    // mixed-up cell would show by its value.
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) row[QStringLiteral("ylqs%1").arg(10 * p + d)] = 100 * p + d;
    row[QStringLiteral("ylqs63")] = QVariant();  // NULL: kept
    row.erase(QStringLiteral("ylqs79"));         // missing: kept
    row[QStringLiteral("ylqs70")] = 40000;       // not 16-bit: kept
    PositionDigits<int> omission(8);
    // The three cells that must be kept start with negative marks. The row's own values begin at
    // 100, so a mark found afterwards can only mean that the cell was not written.
    omission(6, 3) = -1;
    omission(7, 9) = -2;
    omission(7, 0) = -3;
    // A column that is absent gives an empty QVariant, just as a NULL one does, so both reach
    // restoreOmission in the same form.
    restoreOmission([&](const QString& c) { return row.count(c) ? row[c] : QVariant(); }, omission);
    EXPECT_EQ(omission(1, 0), 100);
    EXPECT_EQ(omission(5, 9), 509);
    EXPECT_EQ(omission(6, 4), 604);  // positions 6 and 7 as well
    EXPECT_EQ(omission(7, 5), 705);
    EXPECT_EQ(omission(6, 3), -1);
    EXPECT_EQ(omission(7, 9), -2);
    EXPECT_EQ(omission(7, 0), -3);
}

// Gives the tests a user's folder with its three databases, together with the handles that
// openUserDatabases fills.
class DigitOpen : public testing_support::DigitUserFixture {
protected:
    void TearDown() override {
        // The handles are dropped before the base class tears down, so these databases are no
        // longer held open while it does its part.
        own = MainDatabases();
        DigitUserFixture::TearDown();
    }
    OpenOutcome open() { return openUserDatabases(state(), own, common::realFileOps()); }
    bool allOpen() const {
        // The open handles are spread over two owners: the state has the history and combination
        // databases, and own has the saved picks and the two record sets. All must be there, and
        // the history must be loaded as well.
        const State& s = state();
        return s.db.HistoryDb && own.GailvRecordset && own.dbSave && own.SaveRecordset && s.db.CombinationDb &&
               s.history.HistoryLoaded;
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void put(const QString& path, const QByteArray& data) {
        QFile f(path);
        // Truncate makes put replace the whole content, so putting an empty array leaves a file of
        // zero length.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    void storeOneDraw() {
        // The draw is 12345, so reckoning would give digit 1 in first place an omission of 0. The
        // table is set to 1 instead, and position 6 lies beyond the five digits drawn. Finding 1
        // and 7 after opening thus proves that the figures were read from the table.
        testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3, 4, 5}}});
        auto db = plat::Database::open(history);
        db->execute(QStringLiteral("UPDATE Ylqs SET ylqs13 = 0, ylqs11 = 1, ylqs64 = 7"));
    }
    // Sorted by name, so a comparison with a fixed list does not depend on the order the folder
    // returns.
    QStringList userFiles() const { return QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name); }
    MainDatabases own;
};

TEST_F(DigitOpen, AHealthyUserOpensEverythingAndReadsTheOmission) {
    makeUser();
    storeOneDraw();
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(state().history.DrawCount, 1);
    EXPECT_EQ(state().figures.Omission(1, 1), 1);
    EXPECT_EQ(state().figures.Omission(6, 4), 7);
    EXPECT_EQ(state().user.UserDbPath, history);
    // Opened again (as after a download), everything is opened anew.
    state().history.HistoryLoaded = false;
    EXPECT_FALSE(open().fatal);
    EXPECT_TRUE(allOpen());
}

TEST_F(DigitOpen, AMissingFolderIsMadeWithTheThreeTemplatesSilently) {
    // makeUser() is not called, so the user's folder does not exist yet when the databases are
    // opened.
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_TRUE(allOpen());
    EXPECT_EQ(userFiles(), (QStringList{"filnum.mdb", "numsave.mdb", "u.mdb"}));
    EXPECT_EQ(state().history.DrawCount, 0);
}

TEST_F(DigitOpen, AMissingFileComesFromItsTemplateAndTheOthersKeepTheirData) {
    makeUser();
    storeOneDraw();
    // A row in SAVE, next to the stored draw, marks the user's own data; a file fresh from its
    // template has neither.
    plat::Database::open(saved)->execute(QStringLiteral("INSERT INTO SAVE (Name) VALUES ('mine')"));
    for (const QString& missing : {history, saved, working}) {
        // Each round starts with no open handles and a new state for the same user, so nothing
        // loaded in the round before can hide a file that was not read.
        own = MainDatabases();
        resetState();
        digitpick::session::enterUser(QStringLiteral("u"));
        const QByteArray before = bytes(missing);
        // The file is moved aside and not deleted, so that the next round finds the user's data
        // complete again.
        ASSERT_TRUE(QFile::rename(missing, missing + ".away"));
        const OpenOutcome out = open();
        EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
        EXPECT_TRUE(allOpen());
        // Just the file that was missing comes back empty: without the history there are 0 draws,
        // and in the other two rounds the one stored draw is still there. The saved picks follow
        // the same rule.
        EXPECT_EQ(state().history.DrawCount, missing == history ? 0 : 1);
        EXPECT_EQ(own.dbSave->rowCount(QStringLiteral("SAVE")), missing == saved ? 0 : 1);
        // All databases are closed before the file made from the template is removed and the
        // user's own is moved back over its name.
        own = MainDatabases();
        state().db.closeAll();
        ASSERT_TRUE(QFile::remove(missing));
        ASSERT_TRUE(QFile::rename(missing + ".away", missing));
        EXPECT_EQ(bytes(missing), before);
    }
}

TEST_F(DigitOpen, ADamagedHistoryIsKeptAsABackupAndTheUserTold) {
    makeUser();
    // 300 repeats of 15 bytes make 4500 bytes. The file is thus plainly not empty, and the case
    // stays apart from that of an empty file, which needs no backup.
    const QByteArray garbage = QByteArray("not a database ").repeated(300);
    put(history, garbage);
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    // Asserted, because the checks after it index the first backup.
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_TRUE(out.backups[0].startsWith(history + ".damaged-"));
    EXPECT_EQ(bytes(out.backups[0]), garbage);
    ASSERT_EQ(out.notices.size(), 1);
    // The notice shows the path as the platform writes it, so the test converts the backup's path
    // the same way.
    EXPECT_TRUE(out.notices[0].contains(QDir::toNativeSeparators(out.backups[0])));
    EXPECT_TRUE(
        out.notices[0].contains(QStringLiteral("如果您有历史号码文本，用“历史管理 → 整体读取历史号码文本”读入它")));
    EXPECT_TRUE(allOpen());
    // The history that takes the damaged one's place comes up with no draws, which is why the
    // notice tells the user how to read them in again.
    EXPECT_EQ(state().history.DrawCount, 0);
}

// A damaged working database is kept aside too, and the notice says what
// the new one lacks: everything the user stored in it.
TEST_F(DigitOpen, ADamagedWorkingDatabaseIsKeptAndTheNoticeSaysWhatItHeld) {
    makeUser();
    storeOneDraw();
    const QByteArray garbage = QByteArray("not a database ").repeated(300);
    put(working, garbage);
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_TRUE(out.backups[0].startsWith(working + ".damaged-"));
    EXPECT_EQ(bytes(out.backups[0]), garbage);
    ASSERT_EQ(out.notices.size(), 1);
    const QString& n = out.notices[0];
    EXPECT_TRUE(n.contains(QDir::toNativeSeparators(out.backups[0]))) << n.toStdString();
    // The four kinds of settings and lists that the notice must name; each is looked for
    // separately, so a failure says which one is absent.
    for (const char* lost : {"命名过滤设置", "过滤模板", "组号模板", "上次的组号排列"})
        EXPECT_TRUE(n.contains(QString::fromUtf8(lost))) << lost << ": " << n.toStdString();
    EXPECT_TRUE(allOpen());
    // The history was not the damaged file, so its draw is still loaded.
    EXPECT_EQ(state().history.DrawCount, 1);
}

// The notice names the user's history text, which holds the draws: read in
// whole, it brings them back.
TEST_F(DigitOpen, ADamagedHistoryNamesTheTextThatRestoresItsDraws) {
    makeUser();
    const QString text = historyTextPath(QStringLiteral("u"));
    // The history text lies in a folder of its own, which put() does not create.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(text).absolutePath()));
    put(text, "2026001 12345\r\n2026002 54321\r\n");
    put(history, QByteArray("not a database ").repeated(300));
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    ASSERT_EQ(out.notices.size(), 1);
    // With a history text present the notice gives its path and says that it holds the draws. The
    // earlier test had no such text, and its notice spoke only of a text the user might have.
    EXPECT_TRUE(out.notices[0].contains(
        QStringLiteral("您的历史号码文本 %1 保存着原有的历史号码").arg(QDir::toNativeSeparators(text))))
        << out.notices[0].toStdString();
    EXPECT_TRUE(out.notices[0].contains(QStringLiteral("整体读取历史号码文本")));

    // The advice in the notice is now followed: the text is read into the databases just opened,
    // and the two draws are back.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入2期历史号码"));
    {
        const digitpick::history::HistoryGame game(state());
        // The store works on plain pointers to databases that the state owns, so it lives in a
        // block of its own, while those are open.
        digitpick::history::HistoryStore store(state(), state().db.HistoryDb.get(), state().db.CombinationDb.get());
        ASSERT_TRUE(common::importText(game, store, text, false).changed);
    }
    EXPECT_EQ(state().history.DrawCount, 2);
    EXPECT_EQ(state().history.lastIssue(), 2026002);
}

TEST_F(DigitOpen, AHistoryWithoutItsTablesIsKeptAsideNotOverwritten) {
    makeUser();
    storeOneDraw();
    // The file stays a readable database and still holds the draw in fig; just one of its tables
    // is gone.
    plat::Database::open(history)->execute(QStringLiteral("DROP TABLE Gailv"));
    // Taken after the table was dropped, since the backup must equal the file as the opening found
    // it.
    const QByteArray before = bytes(history);
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    ASSERT_EQ(out.backups.size(), 1);
    EXPECT_EQ(bytes(out.backups[0]), before);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].contains(QStringLiteral("Gailv")));
    // Opened read-only, as looking into the backup should not alter it.
    auto kept = plat::Database::open(out.backups[0], plat::Database::Mode::ReadOnly);
    EXPECT_EQ(kept->rowCount(QStringLiteral("fig")), 1);
    EXPECT_TRUE(allOpen());
}

TEST_F(DigitOpen, EmptyFilesAreMadeAgain) {
    makeUser();
    put(history, {});
    put(working, {});
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    // An empty file holds nothing worth keeping, so both are replaced without a backup.
    EXPECT_TRUE(out.backups.isEmpty());
    EXPECT_TRUE(allOpen());
}

TEST_F(DigitOpen, SavedPicksWithoutTheirTableEndTheProgramAndAdviseOnlyAUserWithoutHistory) {
    makeUser();
    plat::Database::open(saved)->execute(QStringLiteral("DROP TABLE SAVE"));
    // The first run is a user without any draws. The second, further down, has one draw stored,
    // and the fatal text has to differ.
    OpenOutcome out = open();
    EXPECT_TRUE(out.fatal);
    EXPECT_TRUE(out.fatalText.startsWith(QString::fromUtf8(kFatalDbText)));

    own = MainDatabases();
    resetState();
    digitpick::session::enterUser(QStringLiteral("u"));
    storeOneDraw();
    out = open();
    EXPECT_TRUE(out.fatal);
    // Deleting the user name would cost this user the stored draw, so that advice must be absent,
    // and the text says instead that the history was not changed.
    EXPECT_FALSE(out.fatalText.contains(QStringLiteral("删除该用户名")));
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("历史号码没有改动")));
}

TEST_F(DigitOpen, ALockedHistoryIsReportedAndLeftExactlyAsItWas) {
    makeUser();
    storeOneDraw();
    // A second connection takes the exclusive lock and holds it while open() runs, as another
    // program using the file would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(history.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const OpenOutcome out = open();
    // The lock is given up before the checks, because the last of them opens the history again to
    // count its rows.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(out.fatal);
    EXPECT_TRUE(out.fatalText.contains(QStringLiteral("占用"))) << out.fatalText.toStdString();
    // A lock is no damage: no backup is made, and below the same three files and the one stored
    // draw are still there.
    EXPECT_TRUE(out.backups.isEmpty());
    EXPECT_EQ(userFiles(), (QStringList{"filnum.mdb", "numsave.mdb", "u.mdb"}));
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), 1);
}

// What a fresh start of the program reads of the user's history: the draws
// loaded, the first and last issue, the omission of every digit.
QString openedHistory(const State& s) {
    // Everything goes into one line of text, so that a child can print it and the parent can
    // compare it as a single string.
    QStringList out{QStringLiteral("draws %1 first %2 last %3")
                        .arg(s.history.DrawCount)
                        .arg(s.history.HistoryDraws(1, 0))
                        .arg(s.history.lastIssue())};
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) out << QString::number(s.figures.Omission(p, d));
    return out.join(QLatin1Char(' '));
}

// The same reckoned from the draws themselves.
QString reckonedHistory(const std::vector<testing_support::RealDigitDraw>& draws) {
    // The draws must not be empty, since the first and last are read directly.
    QStringList out{
        QStringLiteral("draws %1 first %2 last %3").arg(draws.size()).arg(draws.front().issue).arg(draws.back().issue)};
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) {
            int since = 0;
            // Counts back from the newest draw to the last one with digit d at position p. If that
            // position ends in 7, 3, then 3 gets 0 and 7 gets 1; a digit that was not drawn gets
            // the number of all draws. The digits are indexed from 0 here, hence p - 1.
            for (auto it = draws.rbegin(); it != draws.rend() && it->digits[static_cast<std::size_t>(p - 1)] != d; ++it)
                ++since;
            out << QString::number(since);
        }
    return out.join(QLatin1Char(' '));
}

// The child: the program's start on the parent's folders, nothing run before.
TEST(DigitOpenChild, Child) {
    if (!testing_support::useChildFolders("DIGIT_OPEN_APP", "DIGIT_OPEN_SETTINGS", QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the fresh-start tests only";
    // No prompt is queued, so the child merely counts what is shown and leaves it to the parent to
    // check that the number is 0.
    plat::ScriptedPrompter prompts;
    const plat::ScopedPrompter scoped(prompts);
    digitpick::session::enterUser(QStringLiteral("u"));
    MainDatabases own;
    const OpenOutcome out = openUserDatabases(state(), own, common::realFileOps());
    // The parent reads line by line, and simplified() turns the line breaks of a fatal text into
    // blanks so that it stays on one line.
    std::printf("CHILD OPENED %s\n", out.fatal ? qPrintable(QStringLiteral("fatal ") + out.fatalText.simplified())
                                               : qPrintable(openedHistory(state())));
    std::printf("CHILD PROMPTS %d\n", static_cast<int>(prompts.shown().size()));
    std::fflush(stdout);
}

QStringList openInFreshProcess(const QString& app, const QString& settings) {
    return testing_support::childLines(
        QStringLiteral("DigitOpenChild.Child"),
        {{QStringLiteral("DIGIT_OPEN_APP"), app}, {QStringLiteral("DIGIT_OPEN_SETTINGS"), settings}}, "CHILD ");
}

// A history of more than 4096 draws opens its newest 4096 without a word,
// with the omission they give; the stored rows stay as they are, and every
// fresh start reads the same.
TEST_F(DigitOpen, AHistoryOfAllTheRealDrawsOpensItsNewest4096) {
    makeUser();
    const auto& all = testing_support::realDigitHistory();
    // More than 4097 are needed because the test later deletes the newest draw and still expects
    // 4096 shown, with a further one left in the table.
    ASSERT_GT(all.size(), 4097u);
    testing_support::storeDigitDraws(history, all);
    const std::vector<testing_support::RealDigitDraw> newest(all.end() - 4096, all.end());
    const QString want = QStringLiteral("OPENED ") + reckonedHistory(newest);
    // The second start must read the same as the first, which shows that opening did not change
    // what is stored.
    for (int start = 0; start < 2; ++start)
        EXPECT_EQ(openInFreshProcess(appDir.path(), settingsDir.path()),
                  (QStringList{want, QStringLiteral("PROMPTS 0")}))
            << start;
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), static_cast<long long>(all.size()));

    // The last draw deleted is the newest stored one: the draw before the
    // history comes back into it, as the next start reads it.
    const OpenOutcome out = open();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_EQ(QStringLiteral("OPENED ") + openedHistory(state()), want);
    ASSERT_TRUE(deleteLastDraw(state(), *state().db.HistoryDb, state().db.CombinationDb.get()));
    // From 4097 before the end up to, but not including, the last draw: again 4096 draws, one
    // older at the front and without the deleted one at the back.
    const std::vector<testing_support::RealDigitDraw> after(all.end() - 4097, all.end() - 1);
    EXPECT_EQ(QStringLiteral("OPENED ") + openedHistory(state()), QStringLiteral("OPENED ") + reckonedHistory(after));
    // The handles held here are released before another process opens the same history file.
    own = MainDatabases();
    state().db.closeHistory();
    EXPECT_EQ(openInFreshProcess(appDir.path(), settingsDir.path()),
              (QStringList{QStringLiteral("OPENED ") + reckonedHistory(after), QStringLiteral("PROMPTS 0")}));
    // The deletion removed exactly one row, the newest; the older rows that are not shown are
    // still stored.
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), static_cast<long long>(all.size()) - 1);
}

TEST_F(DigitOpen, TheNewest4096RealDrawsOpen) {
    makeUser();
    // A history of exactly 4096 draws is the largest that is shown whole, with no older row left
    // over.
    testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(4096));
    const OpenOutcome out = open();
    EXPECT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_EQ(state().history.DrawCount, 4096);
    EXPECT_EQ(state().history.lastIssue(), 2026246);
}

}  // namespace
