// Bets from a text file: which lines give which bet, and the list zuheRead
// they replace, read back from the working database.
#include "common/betlist/store.h"
#include "common/lists/bettext.h"
#include "common/platform/db.h"
#include "digitpick/picking/betstext.h"
#include "tests/support/real_history.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace digitpick::picking;

namespace {

using Digits = std::optional<std::vector<int>>;

// Columns count from 1, and a line must pass two checks: at least as many characters from the
// start column on as the game has positions, then at least as many digits among them. The first
// digits found make the bet and the rest are dropped, so "001 1 2 3 4 5" gives 0 0 1 1 2 from
// column 1 and 1 2 3 4 5 from column 4.
TEST(BetLines, TheStartColumnTheLengthAndTheDigits) {
    struct Case {
        const char* what;
        const char* line;
        int start;
        int positions;
        // nullopt stands for a line that gives no bet, whether its length, its digits or the start
        // column rules it out.
        Digits bet;
    };
    const Case cases[] = {
        {"a serial passed over", "001 1 2 3 4 5", 4, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"the serial read as digits", "001 1 2 3 4 5", 1, 5, std::vector<int>{0, 0, 1, 1, 2}},
        {"digits run together", "12345", 1, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"more digits than positions", "1234567", 1, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"three positions of seven digits", "9876543", 1, 3, std::vector<int>{9, 8, 7}},
        {"other characters passed over", "a1,b2;c3-4x5", 1, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"full-width digits", "１２３４５", 1, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"too few digits", "1 2 3 4 a", 1, 5, std::nullopt},
        // Length before digits: four characters from column 2 are too few, digits or not.
        {"too short from the start column", "12345", 2, 5, std::nullopt},
        {"long enough, exactly", "x12345", 2, 5, std::vector<int>{1, 2, 3, 4, 5}},
        {"start beyond the end", "12345", 9, 5, std::nullopt},
        {"start column 0", "12345", 0, 5, std::nullopt},
        {"an empty line", "", 1, 3, std::nullopt},
    };
    // A full-width digit takes three bytes in UTF-8, so the literals are decoded before columns
    // and lengths are counted in characters.
    for (const Case& c : cases)
        EXPECT_EQ(parseBetLine(QString::fromUtf8(c.line), c.start, c.positions), c.bet) << c.what;
}

// CR LF has to count as one line end; taken as two, it would put an empty line between a and b.
TEST(BetLines, LinesEndAtCrLfCrOrLf) {
    EXPECT_EQ(common::splitBetLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    // A blank line inside the text stays as an empty entry, while the line end after b opens no
    // further one.
    EXPECT_EQ(common::splitBetLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(common::splitBetLines(QString()).isEmpty());
    // GB18030 when the bytes are not UTF-8.
    const QByteArray gb("\xD7\xE9\xBA\xC5 12345");  // "组号" in GB18030
    // 0xD7 opens a two-byte UTF-8 sequence that 0xE9 cannot continue, so these bytes are not valid
    // UTF-8 and the GB18030 reading applies.
    EXPECT_EQ(common::decodeBetText(gb), QStringLiteral("组号 12345"));
}

// "no bet here" has no digits and "1234" is one character short, which makes two skipped lines.
// Bets are numbered without gaps: 54321 stands on the fifth line but is the second bet.
TEST(BetLines, SkippedLinesAreCountedAndTakeNoNumber) {
    const BetsRead read = readBets(QStringLiteral("no bet here\r\n12345\r\n\r\n1234\r\n54321 extra 9\r\n"), 1,
                                   digitpick::state::GameShape{5});
    ASSERT_EQ(read.bets.size(), 2u);
    EXPECT_EQ(betlist::unpack(read.bets[0], 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(betlist::unpack(read.bets[1], 5), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(read.skipped, 2);  // the blank line is not counted
    EXPECT_TRUE(readMessage(2, 2).contains(QStringLiteral("2注")));
    EXPECT_TRUE(readMessage(2, 2).contains(QStringLiteral("2行")));
    EXPECT_FALSE(readMessage(2, 0).contains(QStringLiteral("略过")));
    EXPECT_TRUE(readMessage(0, 3).contains(QStringLiteral("保持不变")));
}

// Each test writes to its own copy of the built database in a temporary directory, so no test sees
// a list stored by another.
class StoredBets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("filnum.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), path));
        // QFile::copy carries the source's permissions over, so a read-only template would
        // otherwise give a copy that cannot be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = plat::Database::open(path);
    }
    // Reads the list back from the database, so the tests check what was stored and not what was
    // passed in. EXPECT is used because ASSERT cannot return from a function with a result.
    std::shared_ptr<betlist::BetList> stored() {
        auto r = betlist::Store::load(*db, betsListName());
        EXPECT_EQ(r.status, betlist::Store::LoadResult::Loaded) << r.error.toStdString();
        return r.list;
    }
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed first: the database is closed before its
    // directory is removed.
    std::unique_ptr<plat::Database> db;
};

TEST_F(StoredBets, TheRealHistoryReadFromColumn20GivesEveryDrawInFileOrder) {
    QFile f(testing_support::realDigitHistoryPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const BetsRead read = readBets(common::decodeBetText(f.readAll()), 20, digitpick::state::GameShape{5});
    const auto& draws = testing_support::realDigitHistory();
    ASSERT_EQ(draws.size(), 7721u);
    EXPECT_EQ(read.skipped, 1);  // the header line
    ASSERT_TRUE(storeBets(*db, read.bets, 5).ok());
    const auto list = stored();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 7721);
    EXPECT_EQ(list->remaining(), 7721);
    // Bets are numbered from 1 and draws from 0, hence idx - 1. The size checks above keep both
    // lookups in range.
    for (long long idx = 1; idx <= list->size(); ++idx)
        ASSERT_EQ(betlist::unpack(list->bet(idx), 5), draws[static_cast<std::size_t>(idx - 1)].digits) << idx;
}

TEST_F(StoredBets, FortyThousandBetsAreNumberedOneTo40000) {
    const QString file = dir.filePath(QStringLiteral("bets.txt"));
    {
        // The inner block closes the file at its end, so buffered lines are written out before the
        // same file is opened for reading.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Each line is a five-digit serial, a space and a five-digit bet, so the bets start at
        // column 7. The first line is "00001 00000".
        for (int k = 0; k < 40000; ++k)
            out.write(QStringLiteral("%1 %2\r\n")
                          .arg(k + 1, 5, 10, QLatin1Char('0'))
                          .arg(k, 5, 10, QLatin1Char('0'))
                          .toLatin1());
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const BetsRead read = readBets(common::decodeBetText(in.readAll()), 7, digitpick::state::GameShape{5});
    ASSERT_EQ(read.bets.size(), 40000u);
    const auto built = storeBets(*db, read.bets, 5);
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built.count, 40000);
    const auto list = stored();
    ASSERT_EQ(list->size(), 40000);
    // The numbers around 32767, the largest signed 16-bit value, would show a bet number that
    // wraps or is cut. Bet 32768 has k = 32767 and so the digits 3 2 7 6 7.
    for (long long idx : {1LL, 2LL, 32767LL, 32768LL, 32769LL, 40000LL}) {
        const int k = static_cast<int>(idx - 1);
        EXPECT_EQ(betlist::unpack(list->bet(idx), 5),
                  (std::vector<int>{k / 10000, k / 1000 % 10, k / 100 % 10, k / 10 % 10, k % 10}))
            << idx;
    }
}

// The second store changes both length and shape, from two bets of seven positions to one of
// three, so leftovers of the first would show in either.
TEST_F(StoredBets, ANewReadingReplacesTheOldAndNoBetKeepsIt) {
    ASSERT_TRUE(
        storeBets(*db, readBets(QStringLiteral("1234567\r\n7654321"), 1, digitpick::state::GameShape{7}).bets, 7).ok());
    EXPECT_EQ(stored()->size(), 2);
    ASSERT_TRUE(storeBets(*db, readBets(QStringLiteral("9 9 9"), 1, digitpick::state::GameShape{3}).bets, 3).ok());
    auto list = stored();
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->shape(), betlist::Shape::digits(3));
    EXPECT_EQ(betlist::unpack(list->bet(1), 3), (std::vector<int>{9, 9, 9}));
    // Nothing read: the list stays.
    EXPECT_TRUE(storeBets(*db, {}, 3).ok());
    EXPECT_EQ(stored()->size(), 1);
}

TEST_F(StoredBets, ACancelledStoreLeavesTheOldList) {
    ASSERT_TRUE(storeBets(*db, readBets(QStringLiteral("12345"), 1, digitpick::state::GameShape{5}).bets, 5).ok());
    QString text;
    for (int k = 0; k < 200000; ++k) text += QStringLiteral("54321\n");
    // The callback returns false whenever it is asked, which stops the store. The new bets differ
    // from the old one in digits and number, so a partly written list could not pass the checks
    // below.
    const auto r = storeBets(*db, readBets(text, 1, digitpick::state::GameShape{5}).bets, 5,
                             [](long long, long long) { return false; });
    EXPECT_EQ(r.outcome, betlist::BuildResult::Cancelled);
    const auto list = stored();
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(betlist::unpack(list->bet(1), 5), (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
