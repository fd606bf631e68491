#include "common/lists/bettext.h"
#include "common/platform/db.h"
#include "tests/support/stored_list.h"
#include "zonepick/picking/betstext.h"

#include <QDir>
#include <QTemporaryDir>

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zonepick::picking;

namespace {

TEST(BetLine, EdgeCases) {
    struct Case {
        QString line;
        int col;
        std::optional<TextBet> bet;
    };
    const TextBet b1to7{1, 2, 3, 4, 5, 6, 7};
    const Case cases[] = {
        {QStringLiteral("01 02 03 04 05 06 07"), 1, b1to7},
        {QStringLiteral("01,02,03,04,05,06,07,08"), 1, b1to7},
        {QStringLiteral("1 2 3 4 5 6 7"), 1, std::nullopt},
        {QStringLiteral("0102030405 0607"), 1, std::nullopt},
        {QStringLiteral("12 01 02 03 04 05 06 07"), 1, TextBet{12, 1, 2, 3, 4, 5, 6}},
        {QStringLiteral("12 01 02 03 04 05 06 07"), 4, b1to7},
        {QStringLiteral("1、01 02 03 04 05 06 07"), 1, b1to7},
        {QStringLiteral("2004001 01 02 03 04 05 06 07"), 1, TextBet{1, 1, 2, 3, 4, 5, 6}},
        {QStringLiteral("2004001 01 02 03 04 05 06 07"), 9, b1to7},
        {QStringLiteral("00 99 05 05 05 12 12"), 1, TextBet{0, 99, 5, 5, 5, 12, 12}},
        {QStringLiteral("0102030"), 1, std::nullopt},
        {QStringLiteral("01 02 03 04 05 06 07"), 40, std::nullopt},
        {QStringLiteral("01 02 03 04 05 06 07"), 0, std::nullopt},
        {QStringLiteral("abc123 01 02 03 04 05 06"), 1, TextBet{23, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseBetLine(c.line, c.col), c.bet) << c.line.toStdString() << " @" << c.col;
}

TEST(BetText, LineEndsAndEncodings) {
    // A file written on this system ends its lines with a lone LF: each is a bet.
    EXPECT_EQ(common::splitBetLines(QStringLiteral("a\r\nb\rc\nd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(readBetText(QStringLiteral("01 02 03 04 05 06 07\n11 12 13 14 15 01 02\n"), 1, 35, 12).bets.size(), 2u);
    EXPECT_EQ(common::splitBetLines(QStringLiteral("a\r\nb\rc\nd\r\n\ne")), (QStringList{"a", "b", "c", "d", "", "e"}));
    const QString text = QStringLiteral("第1注：01 02 03 04 05 06 07\r\n无效\r11 12 13 14 15 01 02");
    QStringEncoder gbk("GB18030");
    const QByteArray bytes = gbk.encode(text);
    EXPECT_EQ(common::decodeBetText(bytes), text);
    EXPECT_EQ(common::decodeBetText(text.toUtf8()), text);
    const auto bets = readBetText(common::decodeBetText(bytes), 1, 35, 12).bets;
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(bets[1], (TextBet{11, 12, 13, 14, 15, 1, 2}));
}

// Lines that give no bet of the game are skipped and counted; the bets of
// the other lines keep their order and their numbers as read.
TEST(BetText, MalformedLinesAreSkippedAndCounted) {
    const QString text = QStringLiteral(
        "01 02 03 04 05 06 07\n"    // 1: a bet
        "\n"                        // 2: blank, not counted
        "01 02 03 04 05 06\n"       // 3: six numbers
        "00 02 03 04 05 06 07\n"    // 4: 00
        "01 02 03 04 36 06 07\n"    // 5: front above 35
        "01 02 03 04 05 06 13\n"    // 6: back above 12
        "01 02 02 04 05 06 07\n"    // 7: a front number twice
        "01 02 03 04 05 07 07\n"    // 8: a back number twice
        "   \t \r\n"                // 9: blank
        "12 35 01 09 20 12 03\r\n"  // 10: unsorted, kept as read
        "第3注 abc\r"               // 11: no numbers
        "1 2 3 4 5 6 7");           // 12: one-digit numbers
    const BetTextRead r = readBetText(text, 1, 35, 12);
    ASSERT_EQ(r.bets.size(), 2u);
    EXPECT_EQ(r.bets[0], (TextBet{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.bets[1], (TextBet{12, 35, 1, 9, 20, 12, 3}));
    EXPECT_EQ(r.skipped, 8);
    EXPECT_EQ(r.skippedLines, (std::vector<int>{3, 4, 5, 6, 7}));  // the first five
    const QString report = betTextReport(r, 1, 35, 12);
    EXPECT_TRUE(report.startsWith(QStringLiteral("读入2注。另有8行没有读出一注号码（第3、4、5、6、7、…行）")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("前区5个（01至35），后区2个（01至12）")));
    // The zone sizes of the user's game decide.
    EXPECT_EQ(readBetText(QStringLiteral("01 02 03 04 36 06 13"), 1, 36, 16).bets.size(), 1u);

    // Nothing to skip: nothing to tell. No bet: the old list stays, and that is told.
    EXPECT_TRUE(betTextReport(readBetText(QStringLiteral("01 02 03 04 05 06 07\r\n"), 1, 35, 12), 1, 35, 12).isEmpty());
    const BetTextRead none = readBetText(QStringLiteral("1 2 3\r\nabc"), 3, 35, 12);
    EXPECT_TRUE(none.bets.empty());
    EXPECT_EQ(none.skipped, 2);
    EXPECT_TRUE(betTextReport(none, 3, 35, 12)
                    .startsWith(QStringLiteral("这个文本里没有读到一注号码，原有的文本组号保持不变。")));
    EXPECT_TRUE(betTextReport(none, 3, 35, 12).contains(QStringLiteral("从第3个字符起")));
}

TEST(BetText, StoreReplacesTheListOnlyWithBets) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    plat::Database::create(path);
    const QString read = QStringLiteral("zuheRead");
    EXPECT_EQ(storeBets(path, {}), 0);
    EXPECT_FALSE(testing_support::readStoredList(path, read));
    std::vector<TextBet> bets(40000, TextBet{1, 2, 3, 4, 5, 6, 7});
    bets[32767] = TextBet{9, 8, 7, 6, 5, 4, 3};
    EXPECT_EQ(storeBets(path, bets), 40000);
    {
        const auto stored = testing_support::readStoredList(path, read);
        ASSERT_TRUE(stored) << stored.result.error.toStdString();
        EXPECT_EQ(stored.size(), 40000);
        // idx runs on past 32767, in the order of the lines.
        EXPECT_EQ(stored.bets(), bets);
        EXPECT_EQ(stored.remaining(), 40000);
    }
    // A file without bets leaves the last list.
    EXPECT_EQ(storeBets(path, {}), 0);
    EXPECT_EQ(testing_support::readStoredList(path, read).size(), 40000);
    EXPECT_EQ(storeBets(path, {TextBet{9, 8, 7, 6, 5, 4, 3}}), 1);
    EXPECT_EQ(testing_support::readStoredList(path, read).size(), 1);
    // A file that refuses the write: told, and the last list stays.
    auto db = plat::Database::open(path);
    testing_support::failListWrites(*db);
    EXPECT_THROW(storeBets(path, bets), plat::DbError);
    testing_support::allowListWrites(*db);
    EXPECT_EQ(testing_support::readStoredList(path, read).size(), 1);
}

}  // namespace
