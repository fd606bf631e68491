// The shared text import over a small fake game and store, the steps both
// programs' readers share, the report's figures, the take-over of the chosen
// text, and the store frame that keeps a failed store from leaving anything
// half-written.
#include "common/history/historyimport.h"
#include "common/history/importcommand.h"
#include "common/history/onlineupdate.h"
#include "common/history/storeframe.h"
#include "tests/common/history/fake_history.h"
#include "tests/support/fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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
    const QString appended =
        common::importReport(r, true, 2025999, 12, QStringLiteral("坏行7。"), 40, QStringLiteral("去了5期。"));
    EXPECT_EQ(
        appended.split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("已追加2期历史号码(第2026001期至第2026003期)。"), QStringLiteral("去了5期。"),
                     QStringLiteral("文本中的各期不是按期号从旧到新排列的(例如从新到旧)，已按期号从旧到新存入。"),
                     QStringLiteral("文本开头的6期与已有的最后6期号码相同，已跳过。"),
                     QStringLiteral("有4行的期号不晚于已有的最后一期(第2025999期)，已跳过。"),
                     QStringLiteral("有2行与前面一行的期号和号码都相同，只读入一次。"), QStringLiteral("坏行7。")}));

    common::TextRead whole;
    whole.draws = fakeDraws({"1 1"});
    whole.numbered = true;
    whole.droppedOldest = 3;
    EXPECT_EQ(common::importReport(whole, false, 12, 3, {}, 40),
              QStringLiteral(
                  "已读入1期历史号码(第1期)，原有的历史号码已被替换。\n文本中较早的3期没有读入(历史号码最多40期)。\n"
                  "文本中没有期号，各期按顺序从1开始编号。"));
    // Into an empty history nothing was replaced.
    EXPECT_EQ(common::importReport(whole, false, 0, 0, {}, 40),
              QStringLiteral("已读入1期历史号码(第1期)。\n文本中较早的3期没有读入(历史号码最多40期)。\n"
                             "文本中没有期号，各期按顺序从1开始编号。"));
    EXPECT_EQ(common::importReport(common::TextRead{}, true, 12, 3, {}, 40),
              QStringLiteral("文本中没有比已有的最后一期(第12期)更新的历史号码，没有追加。"));
    EXPECT_EQ(common::importReport(common::TextRead{}, false, 12, 3, {}, 40),
              QStringLiteral("文本中没有可以读入的历史号码，原有历史号码保持不变。"));
}

TEST_F(ImportCommandTest, WholeAndAppendedTextsAreStoredAndTold) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第2026001期至第2026003期)。\n"
                                                       "文本中的各期不是按期号从旧到新排列的"));
    common::ImportOutcome out = import("2026003 3\r\n2026001 1\r\n\r\n2026002 2\r\n", false);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.firstIssue, 2026001);
    EXPECT_EQ(out.lastIssue, 2026003);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002, 2026003}));
    EXPECT_EQ(store->textsSaved, 1);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));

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
    EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, plat::mb::Exclamation);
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
        EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(c.title));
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
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入3期历史号码(第2026003期至第2026005期)。\n"
                                                       "文本中较早的2期没有读入(历史号码最多3期)。"));
    EXPECT_TRUE(import(five, false).changed);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026003, 2026004, 2026005}));

    // An append past it: the question and the report say what the store does
    // with the draws that leave the history, and which new ones it leaves out.
    struct Case {
        const char* what;
        bool keeps;
        QByteArray text;
        const char* asked;
        const char* told;
        std::vector<std::int32_t> shown;
        long long rows;  // of fig
    };
    const Case cases[] = {
        {"gone",
         false,
         "2026006 6\r\n",
         "点击“确定”去掉最早的1期(第2026003期)，保留最新的3期(第2026004期至第2026006期)；",
         "已追加1期历史号码(第2026006期)。\n历史号码最多3期，最早的1期(第2026003期)已去掉。",
         {2026004, 2026005, 2026006},
         3},
        {"kept, unread",
         true,
         "2026006 6\r\n",
         "点击“确定”加入，最早的1期(第2026003期)不再显示和统计，仍保存在历史号码数据库中，显示最新的3期(第2026004期"
         "至第2026006期)；",
         "已追加1期历史号码(第2026006期)。\n历史号码最多3期，最早的1期(第2026003期)不再显示和统计，仍保存在历史号码"
         "数据库中。",
         {2026004, 2026005, 2026006},
         4},
        {"kept, and more new ones than fit",
         true,
         "2026006 6\r\n2026007 7\r\n2026008 8\r\n2026009 9\r\n2026010 10\r\n",
         "点击“确定”加入，最早的3期(第2026003期至第2026005期)不再显示和统计，仍保存在历史号码数据库中；新的历史号码中"
         "较早的2期(第2026006期至第2026007期)不存入，显示最新的3期(第2026008期至第2026010期)；",
         "已追加5期历史号码(第2026006期至第2026010期)。\n历史号码最多3期，最早的3期(第2026003期至第2026005期)"
         "不再显示和统计，仍保存在历史号码数据库中；新的历史号码中较早的2期(第2026006期至第2026007期)没有存入。",
         {2026008, 2026009, 2026010},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->keepsLeaving = c.keeps;
        store->seed(fakeDraws({"2026003 3", "2026004 4", "2026005 5"}));
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.asked));
        prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.told));
        EXPECT_TRUE(import(c.text, true).changed);
        EXPECT_EQ(prompts.messages().last(), QString::fromUtf8(c.told));
        EXPECT_EQ(issuesOf(store->draws), c.shown);
        EXPECT_EQ(store->db->rowCount(QStringLiteral("fig")), c.rows);
    }
    store->keepsLeaving = false;
    store->seed(fakeDraws({"2026004 4", "2026005 5", "2026006 6"}));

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
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(
        QStringLiteral("\n历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
            .arg(QDir::toNativeSeparators(store->text))));
}

TEST_F(ImportCommandTest, TheCommandAsksAndEndsQuietlyWithoutATextFile) {
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    EXPECT_FALSE(common::runImportCommand(game, *store, false).changed);
    const QString csv = appPath(QStringLiteral("in1.csv"));
    QFile(csv).open(QIODevice::WriteOnly);
    for (const QString& chosen : {QString(), csv}) {
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗")).expectOpenFile(chosen);
        EXPECT_FALSE(common::runImportCommand(game, *store, true).changed);
    }
    // Nothing taken over: no copy made, nothing renamed.
    EXPECT_EQ(QDir(appDir.path()).entryList({QStringLiteral("in1*"), QStringLiteral("*.TXT")}, QDir::Files),
              QStringList{QStringLiteral("in1.csv")});
    EXPECT_EQ(store->stores, 0);
}

namespace {

// The chosen texts of the take-over, in a folder of their own, the dates
// and times in the Chinese forms a user of the programs has.
class TakeOverTest : public ImportCommandTest {
protected:
    void SetUp() override {
        ImportCommandTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        ImportCommandTest::TearDown();
    }
    QString folder() const { return appPath(QStringLiteral("texts")); }
    QString in(const QString& name) const { return QDir(folder()).filePath(name); }
    QString put(const QString& name, const QByteArray& bytes) {
        QFile f(in(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return in(name);
    }
    QByteArray bytesOf(const QString& name) const {
        QFile f(in(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList names() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // The command with its question answered and `chosen` chosen, then the
    // messages `then` (answer, text it holds).
    bool run(const QString& chosen, bool append, std::initializer_list<std::pair<int, QString>> then) {
        prompts
            .expectMessage(plat::mb::OK,
                           append ? QStringLiteral("确实要读入追加历史号码吗") : QStringLiteral("确实要读入历史号码吗"))
            .expectOpenFile(chosen);
        for (const auto& [answer, text] : then) prompts.expectMessage(answer, text);
        return common::runImportCommand(game, *store, append).changed;
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-M-d")); }
    // Today's name k for 张三's earlier text: the plain one for 1, then "(k)".
    static QString datedName(int k) {
        return QStringLiteral("张三 ") + today() + QStringLiteral("日前 假号码 ") +
               (k == 1 ? QString() : QStringLiteral("(%1)").arg(k)) + QStringLiteral(".TXT");
    }
    // The offer to put the earlier text aside under `name`, word for word.
    static QString offerText(const QString& name) {
        return QStringLiteral(
                   "读取的历史号码将保存为名为: 张三 假号码.TXT 的文本文件,张三 假号码.TXT的文本已经存在,将要张三 "
                   "假号码.TXT改名为:") +
               name +
               QStringLiteral(
                   "再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?张三 假号码.TXT的历史号码文本吗?");
    }
};

const QByteArray kTwo = "2026001 1\r\n2026002 2\r\n";

}  // namespace

// Whole or appended, the chosen text is copied beside itself and renamed in
// its folder to the user's name; that file is what is read.
TEST_F(TakeOverTest, TheChosenTextTakesTheUsersNameBesideItsBackup) {
    const QString chosen = put(QStringLiteral("chosen.txt"), kTwo);
    EXPECT_TRUE(run(chosen, false, {{plat::mb::OK, QStringLiteral("已读入2期历史号码(第2026001期至第2026002期)")}}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("chosen.txt By 张三.TXT"), QStringLiteral("张三 假号码.TXT")}));
    EXPECT_EQ(bytesOf(QStringLiteral("chosen.txt By 张三.TXT")), kTwo);
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT")), kTwo);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002}));

    // The user's own text chosen again: read where it lies, its backup
    // made, no question.
    put(QStringLiteral("张三 假号码.TXT"), kTwo + "2026003 3\r\n");
    EXPECT_TRUE(run(in(QStringLiteral("张三 假号码.TXT")), true,
                    {{plat::mb::OK, QStringLiteral("已追加1期历史号码(第2026003期)")}}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("chosen.txt By 张三.TXT"), QStringLiteral("张三 假号码.TXT"),
                                    QStringLiteral("张三 假号码.TXT By 张三.TXT")}));
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT By 张三.TXT")), kTwo + "2026003 3\r\n");
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001, 2026002, 2026003}));

    // A backup of that name from before is replaced by the chosen file's copy.
    const QString next = put(QStringLiteral("next.TXT"), "2026004 4\r\n");
    put(QStringLiteral("next.TXT By 张三.TXT"), "older");
    QFile::remove(in(QStringLiteral("张三 假号码.TXT")));
    EXPECT_TRUE(run(next, true, {{plat::mb::OK, QStringLiteral("已追加1期历史号码(第2026004期)")}}));
    EXPECT_EQ(bytesOf(QStringLiteral("next.TXT By 张三.TXT")), "2026004 4\r\n");
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT")), "2026004 4\r\n");
    EXPECT_FALSE(QFile::exists(next));
}

// Another text chosen while the user's text is in its folder: the offer to
// rename that one, naming the name it will take, and nothing read in that
// run, whatever the answer.
TEST_F(TakeOverTest, TheUsersEarlierTextIsPutAsideUnderTodaysNameFirst) {
    put(QStringLiteral("张三 假号码.TXT"), kTwo);
    const QString chosen = put(QStringLiteral("new.txt"), "2026003 3\r\n");
    const QString dated = datedName(1);
    auto expectOffer = [&](const QString& name) {
        const plat::PromptRecord& offer = testing_support::lastShown(prompts);
        EXPECT_EQ(offer.buttons, plat::mb::OKCancel);  // no icon
        EXPECT_EQ(offer.title, QString());             // the program's own title
        EXPECT_EQ(offer.text, offerText(name));
    };

    EXPECT_FALSE(run(chosen, true, {{plat::mb::Cancel, offerText(dated)}}));
    expectOffer(dated);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("new.txt"), QStringLiteral("new.txt By 张三.TXT"),
                                    QStringLiteral("张三 假号码.TXT")}));
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT")), kTwo);

    // OK: what holds today's names already stays (a text put aside earlier
    // today, a folder); the earlier text takes the first free one, which the
    // question named.
    put(dated, "put aside before");
    const QString second = datedName(2);
    const QString third = datedName(3);
    ASSERT_TRUE(QDir().mkpath(in(second)));
    EXPECT_FALSE(run(chosen, true, {{plat::mb::OK, offerText(third)}}));
    expectOffer(third);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("new.txt"), QStringLiteral("new.txt By 张三.TXT"), third, dated}));
    EXPECT_EQ(bytesOf(dated), "put aside before");
    EXPECT_EQ(bytesOf(third), kTwo);
    EXPECT_EQ(store->stores, 0);

    // Run again, the same file is taken over and read.
    EXPECT_TRUE(run(chosen, true, {{plat::mb::OK, QStringLiteral("已追加1期历史号码(第2026003期)")}}));
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("new.txt By 张三.TXT"), third, dated, QStringLiteral("张三 假号码.TXT")}));
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT")), "2026003 3\r\n");
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026003}));
}

// Today's plain name and "(2)" to "(99)" taken: the last numbered name,
// "(100)", is the one free, and the earlier text takes it.
TEST_F(TakeOverTest, TheLastOfTodaysNamesIsTakenWhenOnlyItIsFree) {
    put(QStringLiteral("张三 假号码.TXT"), "earlier");
    const QString chosen = put(QStringLiteral("new.txt"), kTwo);
    put(datedName(1), "put aside before");
    for (int k = 2; k <= 99; ++k) ASSERT_TRUE(QDir().mkpath(in(datedName(k))));
    const QString last = datedName(100);
    EXPECT_FALSE(run(chosen, false, {{plat::mb::OK, offerText(last)}}));
    EXPECT_EQ(testing_support::lastShown(prompts).text, offerText(last));
    EXPECT_EQ(bytesOf(last), "earlier");
    EXPECT_FALSE(QFile::exists(in(QStringLiteral("张三 假号码.TXT"))));
    EXPECT_EQ(bytesOf(datedName(1)), "put aside before");
    EXPECT_EQ(store->stores, 0);
}

// A copy or rename of the take-over that the disk refuses (here for the
// length of the name) is told with both names, and nothing is read: the
// read would find no file, and the same question would come back on every
// later import.
TEST_F(TakeOverTest, ACopyOrRenameThatFailsIsTold) {
    const QString chinese(80, QChar(0x5F20));  // 240 bytes
    const QString date = today();
    struct Case {
        const char* what;
        QString user;
        QString chosen;
        bool putAside;   // the user's earlier text is there
        QString from;    // the file the failed call names first
        QString to;      // and the name it was to take
        QString advice;  // what the user is told to do
        QStringList left;
    };
    const QString u242 = chinese + QStringLiteral("ab");  // its text's name, 256 bytes, is one too long
    const QString u231 = QString(77, QChar(0x5F20));      // its dated name is too long
    const QString u300 = QString(100, QChar(0x5F20));     // even the backup's name is too long
    const std::vector<Case> cases = {
        {"the backup copy",
         u300,
         QStringLiteral("chosen.txt"),
         false,
         QStringLiteral("chosen.txt"),
         QStringLiteral("chosen.txt By ") + u300 + QStringLiteral(".TXT"),
         QStringLiteral("请检查该文件是否存在、文件夹的权限、磁盘空间和文件名的长度后再试。"),
         {QStringLiteral("chosen.txt")}},
        {"the rename to the user's name",
         u242,
         QStringLiteral("a.txt"),
         false,
         QStringLiteral("a.txt"),
         u242 + QStringLiteral(" 假号码.TXT"),
         QStringLiteral("请检查该文件是否存在、文件夹的权限和文件名的长度后再试。"),
         {QStringLiteral("a.txt"), QStringLiteral("a.txt By ") + u242 + QStringLiteral(".TXT")}},
        {"the rename to today's name",
         u231,
         QStringLiteral("new.txt"),
         true,
         u231 + QStringLiteral(" 假号码.TXT"),
         u231 + QLatin1Char(' ') + date + QStringLiteral("日前 假号码 .TXT"),
         QStringLiteral("请检查文件夹的权限和文件名的长度后再试，或者把 %1 移到别处后再读入。")
             .arg(QDir::toNativeSeparators(in(u231 + QStringLiteral(" 假号码.TXT")))),
         {QStringLiteral("new.txt"), QStringLiteral("new.txt By ") + u231 + QStringLiteral(".TXT"),
          u231 + QStringLiteral(" 假号码.TXT")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        game.user = c.user;
        const QString chosen = put(c.chosen, kTwo);
        if (c.putAside) put(c.user + QStringLiteral(" 假号码.TXT"), "earlier");
        const QString verb =
            c.to.contains(QStringLiteral(" By ")) ? QStringLiteral("复制为") : QStringLiteral("改名为");
        const QString told = QStringLiteral("无法把文本 %1 %2 %3，没有读入。原有历史号码保持不变。\n")
                                 .arg(QDir::toNativeSeparators(in(c.from)), verb, QDir::toNativeSeparators(in(c.to))) +
                             c.advice;
        if (c.putAside)
            EXPECT_FALSE(run(chosen, false,
                             {{plat::mb::OK, QStringLiteral("读取的历史号码将保存为名为")}, {plat::mb::OK, told}}));
        else
            EXPECT_FALSE(run(chosen, false, {{plat::mb::OK, told}}));
        EXPECT_EQ(testing_support::lastShown(prompts).text, told);
        EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Critical);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));
        QStringList left = c.left;
        left.sort();
        EXPECT_EQ(names(), left);
        EXPECT_EQ(store->stores, 0);
    }

    // Every name of today's taken: told, the earlier text where it was.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder()));
    game.user = QStringLiteral("张三");
    put(QStringLiteral("张三 假号码.TXT"), "earlier");
    const QString chosen = put(QStringLiteral("new.txt"), kTwo);
    const QString dated = QStringLiteral("张三 ") + date + QStringLiteral("日前 假号码 .TXT");
    put(dated, "put aside before");
    for (int k = 2; k <= 100; ++k)
        ASSERT_TRUE(QDir().mkpath(in(QStringLiteral("张三 ") + date + QStringLiteral("日前 假号码 (%1).TXT").arg(k))));
    const QString told = QStringLiteral(
                             "无法把文本 %1 改名为 %2，没有读入。原有历史号码保持不变。\n"
                             "今天改名保留的文本已经占用了从 %3 起的100个名字。请把其中不再需要的移到别处后再读入。")
                             .arg(QDir::toNativeSeparators(in(QStringLiteral("张三 假号码.TXT"))),
                                  QDir::toNativeSeparators(in(dated)), dated);
    // No name to offer: told at once, without the question.
    EXPECT_FALSE(run(chosen, false, {{plat::mb::OK, told}}));
    EXPECT_EQ(testing_support::lastShown(prompts).text, told);
    EXPECT_EQ(bytesOf(QStringLiteral("张三 假号码.TXT")), "earlier");
    EXPECT_EQ(bytesOf(dated), "put aside before");
}

// The update lets events run while it waits for a page; an import clicked
// meanwhile does nothing at all, not even its question.
TEST_F(ImportCommandTest, TheCommandDoesNothingWhileAnUpdateRuns) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    game.results = server.url(QString());
    server.setRoute(QStringLiteral("/page/2026"), "TABLE\n2026001 1\n", "text/plain");
    for (int year : {2024, 2025}) server.setRoute(QStringLiteral("/page/%1").arg(year), "TABLE\n", "text/plain");
    const QString chosen = writeText("2026005 5\r\n");
    common::UpdateOptions options;
    options.thisYear = 2026;
    options.timeoutMs = 5000;
    int calls = 0;
    options.progress = [&](int, int) {
        ++calls;
        const std::size_t shownBefore = prompts.shown().size();
        EXPECT_FALSE(common::runImportCommand(game, *store, false).changed);
        EXPECT_FALSE(common::runImportCommand(game, *store, true).changed);
        EXPECT_EQ(prompts.shown().size(), shownBefore);
        return true;
    };
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新1期历史号码(第2026001期)。"));
    EXPECT_TRUE(common::runOnlineUpdate(game, *store, options).changed);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(issuesOf(store->draws), (std::vector<std::int32_t>{2026001}));
    EXPECT_TRUE(QFile::exists(chosen));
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
        const common::Status st = common::storeInOneTransaction(s, *db, [&]() -> common::Status {
            db->execute(QStringLiteral("DELETE FROM fig"));
            db->execute(QStringLiteral("INSERT INTO fig VALUES (7)"));
            s.history = {7};
            s.figures = 0;
            if (c.how == 1) db->execute(QStringLiteral("INSERT INTO missing VALUES (1)"));
            if (c.how == 2) throw std::runtime_error("boom");
            return common::Status::refused(QStringLiteral("不行"));
        });
        EXPECT_FALSE(st);
        EXPECT_TRUE(st.message.contains(QString::fromUtf8(c.told))) << st.message.toStdString();
        EXPECT_EQ(db->rows(QStringLiteral("SELECT fig0 FROM fig ORDER BY fig0")),
                  (std::vector<QVariantList>{{1}, {2}}));
        EXPECT_EQ(s.history, (std::vector<int>{1, 2}));
        EXPECT_EQ(s.figures, 3);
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
