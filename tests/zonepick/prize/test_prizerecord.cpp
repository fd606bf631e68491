// The prize record file: its name, its lines, its bets two a line, and a
// write that never replaces another record nor leaves half a file.
#include "zonepick/prize/prizerecord.h"

#include "common/betlist/betlist.h"
#include "common/platform/textio.h"
#include "common/prize/prizerecords.h"
#include "tests/zonepick/prize/record_support.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using namespace common::prize;
using namespace zonepick::prize;
using betlist::Packed;

namespace {

// August and five past the hour are one-digit values. The file name shows them bare (8, 5) while
// the header line pads the minutes (14:05:33), so this one moment tells the two formats apart.
const QDateTime kWhen(QDate(2016, 8, 10), QTime(14, 5, 33));

// Prizes in the tests that use this draw follow from front 3 7 15 22 31 and back 4 11. Changing a
// number changes the expected levels, incomes and sort orders below.
DrawNumbers theDraw() {
    DrawNumbers d;
    d.issue = 2016093;
    d.front = {3, 7, 15, 22, 31};
    d.back = {4, 11};
    return d;
}

// Builds an in-memory list and then marks bets as filtered through one edit. The numbers in
// `excluded` count from 1 over the whole list, so {4} filters the fourth bet. The list keeps
// duplicates and the given order.
std::shared_ptr<betlist::BetList> listOf(const std::vector<std::array<int, 7>>& bets,
                                         const std::vector<long long>& excluded = {}) {
    std::vector<Packed> packed;
    for (const auto& b : bets) packed.push_back(betlist::pack(b));
    auto l = betlist::BetList::fromBets("zuhe", zonepick::lists::shape(), packed);
    betlist::Edit e(*l);
    // The pass hands over the list chunk by chunk, and the whole `excluded` vector is gone through
    // again for each chunk. A number that belongs to another chunk falls outside 0..count-1 and is
    // skipped there.
    e.pass([&](betlist::ChunkCursor& cur) {
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (long long idx : excluded) {
            const long long at = idx - cur.firstIdx;  // excluded holds list-wide bet numbers
            if (at < 0 || at >= cur.count) continue;
            // One bit per bet, 64 to a word, counted from the start of the chunk. In a chunk whose
            // firstIdx is 1, bet 71 gives at = 70, which is bit 6 of word 1.
            ex[at / 64] |= std::uint64_t{1} << (at % 64);
        }
    });
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The list is returned even when the commit failed.
    EXPECT_TRUE(l->commit(e).ok());
    return l;
}

// The bytes of a record once its save ended.
QByteArray fileBytes(const QString& path) {
    // The wait takes the folder, not the file, and has to come before the open. Read earlier, the
    // file could still be missing or short.
    common::waitForPendingRecords(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

}  // namespace

// The year keeps two digits (2009 gives 09), while month, day, hour, minute and second are written
// without padding, so midnight becomes 0.0.0. Copy 1 has no suffix and a higher copy puts "-n"
// after the seconds.
TEST(PrizeRecordName, DateAndTimeWithoutLeadingZeros) {
    EXPECT_EQ(common::prizeRecordFileName(kWhen), QStringLiteral("16-8-10日14.5.33秒兑奖.txt"));
    EXPECT_EQ(common::prizeRecordFileName(QDateTime(QDate(2009, 12, 1), QTime(0, 0, 0))),
              QStringLiteral("09-12-1日0.0.0秒兑奖.txt"));
    EXPECT_EQ(common::prizeRecordFileName(kWhen, 2), QStringLiteral("16-8-10日14.5.33秒-2兑奖.txt"));
    // The profit report reads the moment back from either name.
    for (int copy : {1, 2, 17}) {
        // Copy 1 has to come back as 1 although its name carries no number. Copy 17 shows that a
        // suffix of two digits is read whole.
        const auto stamp = common::recordStampOf(common::prizeRecordFileName(kWhen, copy));
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->when, kWhen);
        EXPECT_EQ(stamp->copy, copy);
    }
}

// Against the draw, bet 1 hits 5+2 and wins level 1. Bets 2 and 3 hit 1+0 and win nothing. Bet 4
// hits 4+2, which would be level 4, but it is filtered and so must add neither to the counts nor
// to the money.
TEST(PrizeRecordLines, HeaderAndBetsOfACheck) {
    // Three remaining bets, one filtered.
    const auto list = listOf(
        {{3, 7, 15, 22, 31, 4, 11}, {1, 2, 3, 4, 5, 1, 2}, {3, 8, 9, 10, 12, 5, 12}, {3, 7, 15, 22, 30, 4, 11}}, {4});
    const auto check = PrizeCheck::run(*list, theDraw(), defaultRules());
    ASSERT_TRUE(check);
    const QStringList header = recordHeader(kWhen, QStringLiteral("zuhe"), theDraw(), check->summary());
    // Eighteen lines: five on the check, eight levels, four totals and the heading of the bets.
    // Three remaining bets at 2 cost 6, and 5000000 - 6 leaves 4999994.
    const QStringList expected{"兑奖日期:2016-8-10",
                               "兑奖时间:14:05:33",
                               "组号方式:复选/胆拖组合缩水",
                               "开奖期数:2016093",
                               "开奖结果3 7 15 22 31  +  4 11",
                               "1等奖中出1注",
                               "2等奖中出0注",
                               "3等奖中出0注",
                               "4等奖中出0注",
                               "5等奖中出0注",
                               "6等奖中出0注",
                               "7等奖中出0注",
                               "8等奖中出0注",
                               "购买3注",
                               "支出6圆",
                               "收入5000000圆",
                               "盈亏4999994圆",
                               "个人购买情况如下:"};
    EXPECT_EQ(header, expected);

    std::vector<Packed> kept;
    check->hits().forEach(Side::Remaining, zonepick::prize::Order::List, [&](long long, Packed b) {
        kept.push_back(b);
        return true;
    });
    // A bet is written as four blanks, its two-digit numbers and five blanks, so two bets on a
    // line stand nine blanks apart. An odd last bet has a line to itself and keeps its trailing
    // blanks.
    EXPECT_EQ(
        zonepick_test::betLines(list->shape(), kept),
        (QStringList{"    03 07 15 22 31 04 11         01 02 03 04 05 01 02     ", "    03 08 09 10 12 05 12     "}));
}

// Table names are matched exactly and with their case: "ZUHE" and "zuhef" give an empty text just
// as an empty name does.
TEST(PrizeRecordLines, SourcesLossesAndEmptyLists) {
    const struct {
        const char* table;
        const char* line;
    } sources[] = {{"zuhe", "组号方式:复选/胆拖组合缩水"},
                   {"zuheRote", "组号方式:旋转矩阵组合缩水"},
                   {"zuheRead", "组号方式:调用文本组合缩水"},
                   {"zuheMoban", "组号方式:组号模版组合缩水"},
                   {"ZUHE", ""},
                   {"zuhef", ""},
                   {"", ""}};
    for (const auto& s : sources)
        EXPECT_EQ(sourceLine(QString::fromUtf8(s.table)), QString::fromUtf8(s.line)) << s.table;

    // This bet shares no number with the draw, so the income is 0, the cost 2 and the balance -2,
    // written with a plain minus sign.
    const auto check = PrizeCheck::run(*listOf({{1, 2, 4, 5, 6, 1, 2}}), theDraw(), defaultRules());
    ASSERT_TRUE(check);
    const QStringList loss = recordHeader(kWhen, QStringLiteral("other"), theDraw(), check->summary());
    // A table without a source text drops the line altogether and leaves no blank one. The lines
    // after it move up by one, so the issue stands at index 2 and not 3.
    EXPECT_EQ(loss[2], QStringLiteral("开奖期数:2016093"));  // no source line
    EXPECT_EQ(loss[loss.size() - 2], QStringLiteral("盈亏-2圆"));

    // A list without bets still gives a result. Its header shows zero bets and zero cost and still
    // ends with the heading of the bets, though none follow.
    const auto none = PrizeCheck::run(*listOf({}), theDraw(), defaultRules());
    ASSERT_TRUE(none);
    const QStringList empty = recordHeader(kWhen, QStringLiteral("zuheRead"), theDraw(), none->summary());
    EXPECT_TRUE(empty.contains(QStringLiteral("购买0注")));
    EXPECT_TRUE(empty.contains(QStringLiteral("支出0圆")));
    EXPECT_EQ(empty.last(), QStringLiteral("个人购买情况如下:"));
}

// Gives each test a temporary home that is removed with the fixture. The user folder inside it is
// not made here, so a test that needs it calls mkpath first.
class PrizeRecordFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes below an
    // invalid path.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    // A test that failed while it had switched the ways leaves the usual ones.
    void TearDown() override { common::setRecordFileWays({}); }
    // The folder name is Chinese, so the writer and the reader both have to cope with a path
    // outside ASCII.
    QString folder() const { return QDir(home.path()).filePath(QStringLiteral("王五")); }
    QTemporaryDir home;
};

// The three bets hit 0+0, 5+2 and 3+0. List order is therefore 1, 2, 3 and the order by hits is 2,
// 3, 1, which makes the two records differ in their bet lines.
TEST_F(PrizeRecordFile, WrittenInUtf8WithCrLfSortedWhenAskedAndNeverReplaced) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    const auto list = listOf({{1, 2, 4, 5, 6, 1, 2}, {3, 7, 15, 22, 31, 4, 11}, {3, 7, 15, 1, 2, 1, 2}});
    const auto check = PrizeCheck::run(*list, theDraw(), defaultRules());
    ASSERT_TRUE(check);

    const RecordWrite first =
        writePrizeRecord(folder(), kWhen, QStringLiteral("zuheRote"), *check, zonepick::prize::Order::List);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(QFileInfo(first.path).fileName(), QStringLiteral("16-8-10日14.5.33秒兑奖.txt"));
    // The test made just the user folder; the writer has to add the "duijiang" folder below it.
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), QDir(folder()).filePath(QStringLiteral("duijiang")));
    // The bytes are kept for a second comparison after the next write, to show that the first
    // record was left untouched.
    const QByteArray bytes = fileBytes(first.path);
    EXPECT_TRUE(QUtf8StringView(bytes).isValidUtf8());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = plat::splitLines(QString::fromUtf8(bytes));
    // Eighteen header lines and two lines for three bets. The line end after the last bet must not
    // show up as an extra empty line.
    ASSERT_EQ(lines.size(), 18 + 2);
    EXPECT_EQ(lines[2], QStringLiteral("组号方式:旋转矩阵组合缩水"));
    EXPECT_EQ(lines[18], QStringLiteral("    01 02 04 05 06 01 02         03 07 15 22 31 04 11     "));
    EXPECT_EQ(lines[19], QStringLiteral("    03 07 15 01 02 01 02     "));

    // A second record of the same second gets a name of its own; sorted by hits.
    const RecordWrite second =
        writePrizeRecord(folder(), kWhen, QStringLiteral("zuheRote"), *check, zonepick::prize::Order::ByHits);
    // The moment is the same as before, so the plain name is taken and the record has to move on
    // to copy 2.
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(QFileInfo(second.path).fileName(), QStringLiteral("16-8-10日14.5.33秒-2兑奖.txt"));
    EXPECT_EQ(fileBytes(first.path), bytes);
    const QStringList sorted = plat::splitLines(QString::fromUtf8(fileBytes(second.path)));
    EXPECT_EQ(sorted[18], QStringLiteral("    03 07 15 22 31 04 11         03 07 15 01 02 01 02     "));
    EXPECT_EQ(sorted[19], QStringLiteral("    01 02 04 05 06 01 02     "));
    // Both listed by the profit report, the first first.
    EXPECT_EQ(common::listPrizeRecordFiles(QDir(folder()).filePath("duijiang")),
              (QStringList{first.path, second.path}));
}

// The 300000 equal bets make the record long enough to be stopped on the way: the callback answers
// false once 100000 or more are done, and that answer ends the write as Cancelled.
TEST_F(PrizeRecordFile, CancelAndFailureLeaveNoFileAndSayWhy) {
    const auto list = listOf(std::vector<std::array<int, 7>>(300000, {1, 2, 3, 4, 5, 1, 2}));
    const auto check = PrizeCheck::run(*list, theDraw(), defaultRules());
    ASSERT_TRUE(check);
    ASSERT_TRUE(QDir().mkpath(folder()));
    const RecordWrite cancelled =
        writePrizeRecord(folder(), kWhen, QStringLiteral("zuhe"), *check, zonepick::prize::Order::List,
                         [](long long done, long long) { return done < 100000; });
    EXPECT_EQ(cancelled.outcome, RecordWrite::Cancelled);
    // Hidden files are listed too, so a half-written file under a hidden name would also fail the
    // test.
    EXPECT_TRUE(QDir(QDir(folder()).filePath("duijiang")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The user folder is a file: no folder for the records can be made.
    const QString blocked = QDir(home.path()).filePath(QStringLiteral("blocked"));
    // Opening for writing and closing leaves an empty file at the path where the writer needs a
    // folder, so making the records folder below it fails.
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const RecordWrite failed =
        writePrizeRecord(blocked, kWhen, QStringLiteral("zuhe"), *check, zonepick::prize::Order::List);
    EXPECT_EQ(failed.outcome, RecordWrite::Failed);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("盈亏报告的记录没有写成")));
}

// A record of many bets holds exactly what the plain writer makes of its
// remaining bets (the header, then betLines, CRLF after each line), in list
// order and by hits (class after class, list order within), written either
// way: mapped or streamed. Filtered bets run across the ends of the first
// two chunks and take the third chunk's last bet; the last chunk has none;
// some numbers have three digits.
TEST_F(PrizeRecordFile, BytesEqualThePlainWriterAcrossChunkEnds) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    std::vector<std::array<int, 7>> bets;
    // A fixed start value gives the same bets on each run, so a difference can be reproduced. The
    // generator needs a state other than zero, since shifts and xors of zero stay zero.
    std::uint64_t r = 0x2545F4914F6CDD1DULL;
    auto next = [&r](int n) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        return int(r % std::uint64_t(n));
    };
    const long long chunk = betlist::ChunkBets;
    const long long count = 3 * chunk + 1001;
    for (long long i = 0; i < count; ++i) {
        std::array<int, 7> b{};
        for (int k = 0; k < 7; ++k) b[size_t(k)] = 1 + next(k < 5 ? 35 : 12);
        // Every 997th bet gets a third number from 100 to 255. It takes one byte more than a
        // two-digit number, so places in the file can't be worked out from a fixed width per bet.
        if (i % 997 == 0) b[2] = 100 + next(156);
        bets.push_back(b);
    }
    std::vector<long long> excluded;
    for (long long idx = 5; idx <= 4000; idx += 7) excluded.push_back(idx);
    // Twelve numbers around each end: the last seven bets of one chunk (end - 6 to end) and the
    // first five of the next.
    for (long long end : {chunk, 2 * chunk})
        for (long long idx = end - 6; idx <= end + 5; ++idx) excluded.push_back(idx);
    excluded.push_back(3 * chunk);
    const auto list = listOf(bets, excluded);
    const auto check = PrizeCheck::run(*list, theDraw(), defaultRules());
    ASSERT_TRUE(check);

    std::vector<Packed> kept;
    for (long long idx = 1; idx <= count; ++idx)
        if (!list->excluded(idx)) kept.push_back(list->bet(idx));
    // Also proves that `excluded` names no bet twice. A repeated number would mark one bet but
    // count as two, and the sum would exceed `count`.
    ASSERT_EQ(kept.size() + excluded.size(), std::size_t(count));
    ASSERT_EQ(kept.size() % 2, 1u);  // the last line holds one bet
    std::vector<Packed> byHits = kept;
    // The sort must be stable: bets of the same class have to stay in list order, as the record by
    // hits has them. The greater class comes first.
    std::stable_sort(byHits.begin(), byHits.end(), [&](Packed a, Packed b) {
        return HitCheck::classOf(check->hits().hits(a)) > HitCheck::classOf(check->hits().hits(b));
    });
    const QStringList header = recordHeader(kWhen, QStringLiteral("zuhe"), theDraw(), check->summary());
    for (bool mapped : {true, false}) {
        // Sets the way for the writes that follow until it is set again. If an assertion leaves
        // the loop early, TearDown puts the usual ways back.
        common::setRecordFileWays({true, mapped});
        for (const auto& [order, expected] :
             {std::pair{zonepick::prize::Order::List, kept}, std::pair{zonepick::prize::Order::ByHits, byHits}}) {
            const RecordWrite w = writePrizeRecord(folder(), kWhen, QStringLiteral("zuhe"), *check, order);
            ASSERT_TRUE(w.ok()) << w.error.toStdString();
            const QByteArray plain =
                ((header + zonepick_test::betLines(zonepick::lists::shape(), expected)).join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n"))
                    .toUtf8();
            const QByteArray got = fileBytes(w.path);
            // Fatal, because the loop below indexes both arrays up to the size of `got` and would
            // run past the end of a shorter `plain`.
            ASSERT_EQ(got.size(), plain.size()) << "mapped " << mapped << " order " << int(order);
            // The first byte that differs, with the line around it.
            qsizetype at = 0;
            while (at < got.size() && got[at] == plain[at]) ++at;
            EXPECT_EQ(at, got.size()) << "mapped " << mapped << " order " << int(order) << ": "
                                      << plain.mid(std::max<qsizetype>(0, at - 40), 80).toStdString();
            // Clears the folder for the next of the four writes, which would otherwise become copy
            // 2. The save has ended by now, since fileBytes waited for it.
            QFile::remove(w.path);
        }
    }
    common::setRecordFileWays({});
}

// A record as the earlier program left one (GB18030, CRLF): checking its bets
// again against its draw gives the same lines, figure for figure.
TEST(PrizeRecordFixture, RecheckingItsBetsGivesItsFigures) {
    const QString path = QStringLiteral(TEST_DATA_DIR "/prize/16-8-10日14.5.33秒兑奖.txt");
    bool ok = false;
    const QStringList lines = plat::readLines(path, &ok);
    ASSERT_TRUE(ok);
    // indexOf gives -1 when the heading is missing, which makes betsFrom 0 and fails the next
    // assertion. Otherwise it is the index of the first bet line and also the number of header
    // lines.
    const int betsFrom = int(lines.indexOf(QStringLiteral("个人购买情况如下:"))) + 1;
    ASSERT_GT(betsFrom, 0);

    std::vector<std::array<int, 7>> bets;
    for (int i = betsFrom; i < lines.size(); ++i) {
        // Skipping empty parts removes the padding, so a line with two bets yields 14 numbers and
        // a line with one yields 7.
        const QStringList numbers = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(numbers.size() % 7, 0) << lines[i].toStdString();
        for (int k = 0; k < numbers.size(); k += 7) {
            std::array<int, 7> b{};
            for (int j = 0; j < 7; ++j) b[size_t(j)] = numbers[k + j].toInt();
            bets.push_back(b);
        }
    }
    ASSERT_EQ(bets.size(), 3u);
    DrawNumbers d;
    d.issue = lines[3].section(QLatin1Char(':'), 1).toInt();
    // The result line has no colon after its four-character label, so the label is cut off by
    // length.
    const QStringList drawn = lines[4].mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(drawn.size(), 8);  // five, "+", two
    for (int k = 0; k < 5; ++k) d.front[size_t(k)] = drawn[k].toInt();
    // Index 5 is the "+", so the back numbers start at 6.
    for (int k = 0; k < 2; ++k) d.back[size_t(k)] = drawn[6 + k].toInt();

    const auto check = PrizeCheck::run(*listOf(bets), d, defaultRules());
    ASSERT_TRUE(check);
    const auto stamp = common::recordStampOf(QFileInfo(path).fileName());
    ASSERT_TRUE(stamp);
    // Date and time are taken from the file name, so this also shows that the name and the first
    // two header lines agree.
    EXPECT_EQ(recordHeader(stamp->when, QStringLiteral("zuhe"), d, check->summary()), lines.mid(0, betsFrom));
    std::vector<Packed> packed;
    for (const auto& b : bets) packed.push_back(betlist::pack(b));
    EXPECT_EQ(zonepick_test::betLines(zonepick::lists::shape(), packed), lines.mid(betsFrom));
}
