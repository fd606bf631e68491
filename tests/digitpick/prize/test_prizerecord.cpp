// The digit prize record: its name, its lines and bets, two records in one
// second, a record of an empty list and a write that fails.
#include "digitpick/prize/prizerecord.h"

#include "common/platform/textio.h"
#include "digitpick/lists/digitlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common::prize;
using namespace digitpick::prize;
using betlist::Packed;

namespace {

// Each character becomes one digit and the leftmost is position 1, so "00000" keeps its leading
// zeros as five places. Only the characters 0 to 9 make sense here, since each is just lowered by
// '0'.
Packed betOf(const char* digits) {
    std::vector<int> v;
    for (const char* c = digits; *c; ++c) v.push_back(*c - '0');
    return betlist::pack(v);
}

DigitDraw draw12345() {
    DigitDraw d;
    d.issue = 2026246;
    d.positions = 5;
    d.digits = {1, 2, 3, 4, 5, 0, 0};
    return d;
}

// The list handle ends with this function while callers go on using the check, so the check itself
// has to keep whatever it still needs of the bets.
std::shared_ptr<const DigitPrizeCheck> checkOf(const std::vector<Packed>& bets) {
    auto l = betlist::BetList::fromBets("zuhe", digitpick::lists::digitKind(5).shape, bets, false);
    return DigitPrizeCheck::run(*l, draw12345(), false, defaultRules(RuleKind::Run));
}

// The lines of a record once its save ended.
QStringList linesOf(const QString& path) {
    common::waitForPendingRecords(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    // The last line ends in CRLF too, so the split yields one empty string after it, which is
    // dropped here: two lines split into three parts. An empty file gives a single empty part and
    // ends as an empty list.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The record's bet lines written plainly: each bet four blanks, its digits,
// five blanks; four bets a line, the last line holding what is left.
QStringList plainBetLines(const std::vector<Packed>& bets, int positions) {
    QStringList lines;
    QString line;
    for (std::size_t i = 0; i < bets.size(); ++i) {
        line += QStringLiteral("    ");
        for (int p = 0; p < positions; ++p) line += QChar(u'0' + betlist::place(bets[i], p));
        line += QStringLiteral("     ");
        // Nine bets are flushed after the 4th, the 8th and the 9th. Without the second condition
        // the ninth would be lost; with eight bets both conditions hold at once and no empty line
        // follows.
        if ((i + 1) % 4 == 0 || i + 1 == bets.size()) {
            lines << line;
            line.clear();
        }
    }
    return lines;
}

// Month, day, hour, minute and second all have one digit, so the tests see where zeros are padded:
// the file name has 9.5.7, the header 9:05:07.
const QDateTime kWhen(QDate(2016, 8, 5), QTime(9, 5, 7));

}  // namespace

TEST(DigitPrizeRecord, NameFollowsTheMoment) {
    EXPECT_EQ(common::prizeRecordFileName(kWhen), QStringLiteral("16-8-5日9.5.7秒兑奖.txt"));
    EXPECT_EQ(common::prizeRecordFileName(kWhen, 2), QStringLiteral("16-8-5日9.5.7秒-2兑奖.txt"));
    const auto stamp = common::recordStampOf(common::prizeRecordFileName(kWhen, 3));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->when, kWhen);
    EXPECT_EQ(stamp->copy, 3);
}

// Nine bets in the prize order, four a line; the header counts every
// remaining bet; a second record of the same second keeps the first.
TEST(DigitPrizeRecord, LinesBetsAndASecondRecordOfTheSameSecond) {
    QTemporaryDir user;
    // Against 12345 the longest runs are 5 for 12345, 4 for 92345 and 2 for 12945, whose 9 splits
    // the match into 12 and 45. They pay 5000, 500 and 5, which makes 5505; nine bets at 2 yuan
    // cost 18, leaving 5487. The bets 11111 to 55555 match one place and 00000 none.
    const std::vector<Packed> bets = {betOf("00000"), betOf("12345"), betOf("92345"), betOf("11111"), betOf("22222"),
                                      betOf("33333"), betOf("44444"), betOf("55555"), betOf("12945")};
    auto check = checkOf(bets);
    const common::RecordWrite w = writeDigitPrizeRecord(user.path(), kWhen, *check, Order::BestFirst);
    ASSERT_TRUE(w.ok()) << w.error.toStdString();
    EXPECT_EQ(QFileInfo(w.path).fileName(), QStringLiteral("16-8-5日9.5.7秒兑奖.txt"));
    EXPECT_EQ(QFileInfo(w.path).dir().dirName(), QStringLiteral("duijiang"));
    // Best first sorts by run, not only by prize: 11111 to 55555 win nothing but match one place
    // and stay in list order among themselves, while 00000, first in the list, goes last.
    const QStringList want = {"兑奖日期:2016-8-5",
                              "兑奖时间:9:05:07",
                              "组号方式:组合缩水",
                              "开奖期数:2026246",
                              "开奖结果1 2 3 4 5",
                              "1等奖中出0注",
                              "2等奖中出0注",
                              "3等奖中出1注",
                              "4等奖中出1注",
                              "5等奖中出0注",
                              "6等奖中出1注",
                              "购买9注",
                              "支出18圆",
                              "收入5505圆",
                              "盈亏5487圆",
                              "个人购买情况如下:",
                              "    12345         92345         12945         11111     ",
                              "    22222         33333         44444         55555     ",
                              "    00000     "};
    EXPECT_EQ(linesOf(w.path), want);

    const common::RecordWrite again = writeDigitPrizeRecord(user.path(), kWhen, *check, Order::List);
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again.path, w.path);
    EXPECT_EQ(linesOf(w.path), want);
    // Sixteen header lines take the indexes 0 to 15, so index 16 is the first bet line, here in
    // list order and starting with 00000.
    EXPECT_EQ(linesOf(again.path)[16], QStringLiteral("    00000         12345         92345         11111     "));
    EXPECT_EQ(common::listPrizeRecordFiles(common::prizeRecordFolder(user.path())), (QStringList{w.path, again.path}));
    EXPECT_EQ(common::recordCaption(w.path), QStringLiteral("兑奖日期:2016-8-5     兑奖时间:9:05:07"));
}

TEST(DigitPrizeRecord, EmptyListAndNoWin) {
    QTemporaryDir user;
    const common::RecordWrite empty = writeDigitPrizeRecord(user.path(), kWhen, *checkOf({}), Order::List);
    ASSERT_TRUE(empty.ok());
    const QStringList lines = linesOf(empty.path);
    EXPECT_EQ(lines.last(), QStringLiteral("个人购买情况如下:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("购买0注")));
    EXPECT_TRUE(lines.contains(QStringLiteral("盈亏0圆")));

    // Neither bet matches a place of 12345, so two bets at 2 yuan lose 4. Both records carry the
    // same second, so this one is a further copy beside the empty one.
    const common::RecordWrite lost =
        writeDigitPrizeRecord(user.path(), kWhen, *checkOf({betOf("00000"), betOf("99999")}), Order::List);
    ASSERT_TRUE(lost.ok());
    const QStringList l2 = linesOf(lost.path);
    EXPECT_TRUE(l2.contains(QStringLiteral("收入0圆")));
    EXPECT_TRUE(l2.contains(QStringLiteral("盈亏-4圆")));
}

// A folder that cannot be made is told, and no file is left half written.
TEST(DigitPrizeRecord, FailedWriteIsTold) {
    QTemporaryDir user;
    // A plain file takes the name of the record folder, so the folder cannot be created and the
    // write has to report failure.
    QFile blocker(QDir(user.path()).filePath("duijiang"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const common::RecordWrite w = writeDigitPrizeRecord(user.path(), kWhen, *checkOf({betOf("12345")}), Order::List);
    EXPECT_EQ(w.outcome, common::RecordWrite::Failed);
    EXPECT_TRUE(w.error.contains(QStringLiteral("没有写成")));

    QTemporaryDir user2;
    int calls = 0;
    std::vector<Packed> many(70000, betOf("12345"));
    // The callback answers false on its very first call, as 1 < 1 does not hold; the write must
    // ask it at least once for the outcome to be Cancelled.
    const common::RecordWrite c = writeDigitPrizeRecord(user2.path(), kWhen, *checkOf(many), Order::List,
                                                        [&](long long, long long) { return ++calls < 1; });
    EXPECT_EQ(c.outcome, common::RecordWrite::Cancelled);
    EXPECT_TRUE(common::listPrizeRecordFiles(common::prizeRecordFolder(user2.path())).isEmpty());
}

// A list of several chunks, filtered bets across the chunk ends and none in
// the last chunk: the record holds exactly the header and the plain bet lines of
// the remaining bets in the order the check shows them, in both orders.
TEST(DigitPrizeRecord, BytesEqualThePlainWriterAcrossChunkEnds) {
    QTemporaryDir user;
    const long long chunk = betlist::ChunkBets;
    const long long count = 2 * chunk + 777;
    std::vector<Packed> bets;
    std::uint64_t r = 0x9E3779B97F4A7C15ULL;
    for (long long i = 0; i < count; ++i) {
        // A xorshift generator with a fixed start gives the same bets on each run; its state must
        // not be zero, or it would stay zero.
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        std::vector<int> d;
        for (int p = 0; p < 5; ++p) d.push_back(int((r >> (8 * p)) % 10));
        bets.push_back(betlist::pack(d));
    }
    auto l = betlist::BetList::fromBets("zuhe", digitpick::lists::digitKind(5).shape, bets, false);
    betlist::Edit e(*l);
    e.pass([&](betlist::ChunkCursor& cur) {
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i) {
            const long long idx = cur.firstIdx + i;
            // The remainders 0 to 3 and chunk - 3 to chunk - 1 are seven neighbours around a chunk
            // end, so the excluded bets straddle it; every fifth bet is added in between.
            const bool nearEnd = (idx % chunk) < 4 || (idx % chunk) > chunk - 4;
            if (idx <= 2 * chunk && (nearEnd || idx % 5 == 0)) ex[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    });
    ASSERT_TRUE(l->commit(e).ok());
    const auto check = DigitPrizeCheck::run(*l, draw12345(), false, defaultRules(RuleKind::Run));
    ASSERT_TRUE(check);
    // The wording of the header is not proven here, as it comes from recordHeader; the literal
    // lines in the test of nine bets do that.
    const QStringList header = recordHeader(kWhen, draw12345(), check->summary());
    for (Order order : {Order::List, Order::BestFirst}) {
        std::vector<Packed> shown;
        check->classes().forEach({Side::Remaining, order, std::nullopt}, [&](long long, Packed b) {
            shown.push_back(b);
            return true;
        });
        // If the chunk size or the filter changes so that the count divides by four, this stops
        // the test rather than let the short last line go untested.
        ASSERT_GT(shown.size() % 4, 0u);  // a last line of fewer bets
        const common::RecordWrite w = writeDigitPrizeRecord(user.path(), kWhen, *check, order);
        ASSERT_TRUE(w.ok()) << w.error.toStdString();
        common::waitForPendingRecords(QFileInfo(w.path).absolutePath());
        QFile f(w.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray want =
            ((header + plainBetLines(shown, 5)).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        EXPECT_TRUE(f.readAll() == want) << "order " << int(order);
    }
}
