// The shared text import over a small fake game and store, the steps both
// programs' readers share, the report's figures, and the store frame that
// keeps a failed store from leaving anything half-written.
#include "common/history/historyimport.h"
#include "common/history/importcommand.h"
#include "common/history/onlineupdate.h"
#include "common/history/storeframe.h"
#include "tests/common/history/fake_history.h"
#include "tests/support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::fakeDraws;
using testing_support::FakeGame;
using testing_support::FakeStore;
using testing_support::issuesOf;

namespace {

QStringList linesOf(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromUtf8(s);
    return out;
}

bool sameNumbers(const common::Draw& a, const common::Draw& b) { return a.numbers == b.numbers; }

class ImportCommandTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        game.textFolder = appPath(QStringLiteral("texts"));
        store = std::make_unique<FakeStore>(appPath(QStringLiteral("h.db")));
    }
    void TearDown() override {
        store.reset();
        AppFixture::TearDown();
    }
    QString writeText(const QByteArray& text) {
        const QString path = appPath(QStringLiteral("in%1.txt").arg(++written));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    common::ImportOutcome import(const QByteArray& text, bool append) {
        return common::importText(game, *store, writeText(text), append);
    }

    FakeGame game;
    std::unique_ptr<FakeStore> store;
    int written = 0;
};

}  // namespace

TEST(TakeAppended, TheDrawsAnAppendTakes) {
    const std::vector<common::Draw> stored = fakeDraws({"1 10", "2 20", "3 30"});
    struct Case {
        const char* what;
        std::vector<common::Draw> taken;
        bool anyIssue;
        std::vector<std::int32_t> issues;
        int older, merged, already;
        bool reordered, numbered, ok;
    };
    const Case cases[] = {
        {"newer issues in issue order, older ones counted",
         fakeDraws({"5 50", "2 20", "4 40"}),
         true,
         {4, 5},
         1,
         0,
         0,
         true,
         false,
         true},
        {"a repeat taken once", fakeDraws({"4 40", "4 40"}), true, {4}, 0, 1, 0, false, false, true},
        {"one issue, two draws", fakeDraws({"4 40", "4 41"}), true, {}, 0, 0, 0, false, false, false},
        {"no issue: past what the store holds, numbered on",
         fakeDraws({"0 20", "0 30", "0 40", "0 50"}),
         false,
         {4, 5},
         0,
         0,
         2,
         false,
         true,
         true},
        {"no issue, nothing new", fakeDraws({"0 30"}), false, {}, 0, 0, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::TextRead r;
        const bool ok = common::takeAppended(r, c.taken, c.anyIssue, 3, stored, linesOf({"a", "b", "c", "d"}),
                                             sameNumbers, sameNumbers);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(issuesOf(r.draws), c.issues);
        EXPECT_EQ(r.olderLines, c.older);
        EXPECT_EQ(r.mergedLines, c.merged);
        EXPECT_EQ(r.alreadyStored, c.already);
        EXPECT_EQ(r.reordered, c.reordered);
        EXPECT_EQ(r.numbered, c.numbered);
    }
}

// Each figure of a read appears in the report in its own sentence, and a
// sentence only when there is something to tell.
TEST(ImportReport, EveryFigureIsTold) {
    common::TextRead r;
    r.draws = fakeDraws({"2026001 1", "2026003 3"});
    r.reordered = true;
    r.mergedLines = 2;
    r.olderLines = 4;
    r.droppedOldest = 5;
    r.alreadyStored = 6;
    const QString appended = common::importReport(r, true, 2025999, QStringLiteral("坏行7。"), 40);
    EXPECT_EQ(
        appended.split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("已追加2期历史号码(第2026001期至第2026003期)。"),
                     QStringLiteral("历史号码最多40期，最早的5期已去掉。"),
                     QStringLiteral("文本中的各期不是按期号从旧到新排列的(例如从新到旧)，已按期号从旧到新存入。"),
                     QStringLiteral("文本开头的6期与已有的最后6期号码相同，已跳过。"),
                     QStringLiteral("有4行的期号不晚于已有的最后一期(第2025999期)，已跳过。"),
                     QStringLiteral("有2行与前面一行的期号和号码都相同，只读入一次。"), QStringLiteral("坏行7。")}));

    common::TextRead whole;
    whole.draws = fakeDraws({"1 1"});
    whole.numbered = true;
    whole.droppedOldest = 3;
    EXPECT_EQ(common::importReport(whole, false, 0, {}, 40),
              QStringLiteral(
                  "已读入1期历史号码(第1期)，原有的历史号码已被替换。\n文本中较早的3期没有读入(历史号码最多40期)。\n"
                  "文本中没有期号，各期按顺序从1开始编号。"));
    EXPECT_EQ(common::importReport(common::TextRead{}, true, 12, {}, 40),
              QStringLiteral("文本中没有比已有的最后一期(第12期)更新的历史号码，没有追加。"));
    EXPECT_EQ(common::importReport(common::TextRead{}, false, 12, {}, 40),
              QStringLiteral("文本中没有可以读入的历史号码，原有历史号码保持不变。"));
}

TEST_F(ImportCommandTest, WholeAndAppendedTextsAreStoredAndTold) {
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("已读入3期历史号码(第2026001期至第2026003期)，原有的历史号码已被替换。\n"
                                         "文本中的各期不是按期号从旧到新排列的"));
    common::ImportOutcome out = import("2026003 3\r\n2026001 1\r\n\r\n2026002 2\r\n", false);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.firstIssue, 2026001);
    EXPECT_EQ(out.lastIssue, 2026003);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002, 2026003}));
    EXPECT_EQ(store->textsSaved, 1);
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("读入历史"));

    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral(
            "已追加1期历史号码(第2026004期)。\n有2行的期号不晚于已有的最后一期(第2026003期)，已跳过。\n坏行1。"));
    out = import("2026002 2\r\n2026003 3\r\nbad\r\n2026004 4\r\n", true);
    EXPECT_EQ(out.badLines, 1);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002, 2026003, 2026004}));

    // Nothing new: said so, nothing stored, the text not rewritten.
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("文本中没有比已有的最后一期(第2026004期)更新的历史号码，没有追加。"));
    EXPECT_FALSE(import("2026004 4\r\n", true).changed);
    EXPECT_EQ(prompts.shown().back().buttons & 0xF0, plat::mb::Exclamation);
    EXPECT_EQ(store->stores, 2);
    EXPECT_EQ(store->textsSaved, 2);
}

// A text that cannot be read, that the game refuses, or that the store
// cannot take, leaves the history, its table and its text as they were.
TEST_F(ImportCommandTest, ARefusedTextOrAFailingStoreChangesNothing) {
    store->seed(fakeDraws({"2026001 1", "2026002 2"}));
    game.refusedNumber = 9;
    struct Case {
        const char* what;
        QByteArray text;
        bool failStore;
        const char* told;
        const char* title;
    };
    const Case cases[] = {
        {"one issue, two draws", "2026005 5\r\n2026005 6\r\n", false, "文本中第2026005期出现了两次，号码却不同",
         "假错误"},
        {"a draw the game does not take", "2026005 5\r\n2026006 9\r\n", false,
         "文本第2行有9，没有读入。\n原有历史号码保持不变。", "输入错误"},
        {"the store refuses", "2026005 5\r\n", true, "历史号码未能保存，原有历史号码保持不变。\n假存储失败",
         "数据库错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->failStore = c.failStore;
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.told));
        EXPECT_FALSE(import(c.text, false).changed);
        EXPECT_EQ(prompts.shown().back().title, QString::fromUtf8(c.title));
        EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002}));
        EXPECT_EQ(store->db->rowCount(QStringLiteral("fig")), 2);
        EXPECT_EQ(store->textsSaved, 0);
    }
    store->failStore = false;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("读不了"));
    EXPECT_FALSE(common::importText(game, *store, appPath(QStringLiteral("missing.txt")), false).changed);
}

TEST_F(ImportCommandTest, PastTheCapacityTheNewestAreKeptOnlyWhenTheUserAgrees) {
    game.policy.capacity = common::Capacity::KeepNewest;
    game.policy.maxDraws = 3;
    const QByteArray five = "2026001 1\r\n2026002 2\r\n2026003 3\r\n2026004 4\r\n2026005 5\r\n";
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("文本中有5期历史号码，超过了本程序最多能容纳的3期"));
    EXPECT_FALSE(import(five, false).changed);
    EXPECT_EQ(store->stores, 0);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("只读入最新的3期(第2026003期至第2026005期)，较早的2期不读入"));
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("已读入3期历史号码(第2026003期至第2026005期)，原有的历史号码已被替换。\n"
                                         "文本中较早的2期没有读入(历史号码最多3期)。"));
    EXPECT_TRUE(import(five, false).changed);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026003, 2026004, 2026005}));

    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("去掉最早的1期(第2026003期)，保留最新的3期(第2026004期至第2026006期)"));
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("已追加1期历史号码(第2026006期)。\n历史号码最多3期，最早的1期已去掉。"));
    EXPECT_TRUE(import("2026006 6\r\n", true).changed);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026004, 2026005, 2026006}));

    // Refused whole under the other policy: the store is handed them all and refuses.
    game.policy.capacity = common::Capacity::Refuse;
    store->failStore = true;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码未能保存"));
    EXPECT_FALSE(import("2026007 7\r\n", true).changed);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026004, 2026005, 2026006}));
}

TEST_F(ImportCommandTest, AHistoryTextThatCouldNotBeWrittenIsTold) {
    store->failText = true;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入1期"));
    EXPECT_TRUE(import("2026001 1\r\n", false).changed);
    EXPECT_TRUE(prompts.messages().last().endsWith(
        QStringLiteral("\n历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
            .arg(QDir::toNativeSeparators(store->text))));
}

TEST_F(ImportCommandTest, TheCommandAsksThenReadsTheChosenFileWhereItLies) {
    const QString path = writeText("2026001 1\r\n");
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    EXPECT_FALSE(common::runImportCommand(game, *store, false).changed);
    for (const QString& chosen : {QString(), appPath(QStringLiteral("in1.csv"))}) {
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗")).expectOpenFile(chosen);
        EXPECT_FALSE(common::runImportCommand(game, *store, true).changed);
    }
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"))
        .expectOpenFile(path)
        .expectMessage(plat::mb::OK, QStringLiteral("已读入1期"));
    EXPECT_TRUE(common::runImportCommand(game, *store, false).changed);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(store->stores, 1);
}

namespace {

// What a program's state holds for the store frame: a history and its figures.
struct FrameState {
    std::vector<int> history;
    int figures = 0;
};

}  // namespace

// Whatever fails inside the frame (a refusal, an engine error, any other
// exception), the table and the state are as they were and the tables are
// read again once the transaction is gone.
TEST_F(ImportCommandTest, TheStoreFrameLeavesNothingHalfWritten) {
    auto db = plat::Database::create(appPath(QStringLiteral("frame.db")));
    db->execute(QStringLiteral("CREATE TABLE fig (fig0 INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO fig VALUES (1), (2)"));
    FrameState s{{1, 2}, 3};
    struct Case {
        const char* what;
        int how;  // 0 refuses, 1 an engine error, 2 another exception
        const char* told;
    };
    const Case cases[] = {
        {"a refusal", 0, "不行"},
        {"an engine error", 1, "详细信息"},
        {"another exception", 2, "保存历史号码时出错。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long long rowsWhenReread = -1;
        const common::Status st = common::storeInOneTransaction(
            s, *db,
            [&]() -> common::Status {
                db->execute(QStringLiteral("DELETE FROM fig"));
                db->execute(QStringLiteral("INSERT INTO fig VALUES (7)"));
                s.history = {7};
                s.figures = 0;
                if (c.how == 1) db->execute(QStringLiteral("INSERT INTO missing VALUES (1)"));
                if (c.how == 2) throw std::runtime_error("boom");
                return common::Status::refused(QStringLiteral("不行"));
            },
            [&] { rowsWhenReread = db->rowCount(QStringLiteral("fig")); });
        EXPECT_FALSE(st);
        EXPECT_TRUE(st.message.contains(QString::fromUtf8(c.told))) << st.message.toStdString();
        EXPECT_EQ(db->rows(QStringLiteral("SELECT fig0 FROM fig ORDER BY fig0")),
                  (std::vector<QVariantList>{{1}, {2}}));
        EXPECT_EQ(s.history, (std::vector<int>{1, 2}));
        EXPECT_EQ(s.figures, 3);
        EXPECT_EQ(rowsWhenReread, 2);
    }
    const common::Status ok = common::storeInOneTransaction(s, *db, [&] {
        db->execute(QStringLiteral("INSERT INTO fig VALUES (3)"));
        s.history.push_back(3);
        return common::Status::success();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(db->rowCount(QStringLiteral("fig")), 3);
    EXPECT_EQ(s.history, (std::vector<int>{1, 2, 3}));
}
