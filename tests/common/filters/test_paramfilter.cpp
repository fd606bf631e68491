/*
 * Checks the pieces a value filter is built from, then the pass that applies them to a list. Text
 * for a bound or a value list is read, refused with a message naming its box, or guarded key by
 * key; the numbers that come out build a ValueTest, whose fails(v) says whether a value breaks the
 * condition. The run tests share a ten-bet list in which bet idx holds the value idx - 1, and read
 * back what remains, the reasons and the misses. Messages are compared as text, so a change of
 * wording has to be made here too.
 */
#include "common/filters/paramfilter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common::filters;

namespace {

// The text is read as UTF-8, so the row of full-width digits reaches the reader as two characters.
// A nullopt value stands for a text that gives no number.
struct BoundCase {
    const char* text;
    std::optional<double> value;
};

// Blanks are dropped wherever they stand, so "1 0" is the one number 10, while the same text in a
// value list would be two entries. A sign or a point needs a digit beside it, and exponents, hex
// prefixes and full-width digits are refused.
TEST(ParamFilterPieces, BoundsSkipBlanksAndRefuseAnyOtherCharacter) {
    const BoundCase cases[] = {
        {"3", 3},
        {" 12 ", 12},
        {"1 0", 10},
        {"1 2", 12},
        {"1\t2\n", 12},
        {"1.5", 1.5},
        {".5", 0.5},
        {"5.", 5},
        {"-2", -2},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"x", std::nullopt},
        {"3x", std::nullopt},
        {"1e2", std::nullopt},
        {"3.5.1", std::nullopt},
        {"&H10", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"１２", std::nullopt},
    };
    // Comparing the optionals checks presence and value together, so a refused text matches
    // nothing but nullopt. The doubles can be compared exactly because 0.5 and 1.5 have exact
    // binary forms.
    for (const BoundCase& c : cases) EXPECT_EQ(boundNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // The refusal names the box, and says so of an empty one.
    EXPECT_EQ(boundRefusal(QStringLiteral("和值"), QStringLiteral("下限"), QStringLiteral("1 0")), std::nullopt);
    // Blanks alone are told as an empty box, not as text that is no number.
    const auto empty = boundRefusal(QStringLiteral("和值"), QStringLiteral("下限"), QStringLiteral("  "));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->contains(QStringLiteral("“和值”的下限是空的"))) << empty->toStdString();
    const auto exponent = boundRefusal(QStringLiteral("和值"), QStringLiteral("上限"), QStringLiteral("1e2"));
    ASSERT_TRUE(exponent);
    EXPECT_TRUE(exponent->contains(QStringLiteral("“和值”的上限“1e2”不是数字"))) << exponent->toStdString();
}

// With digitsApart each digit is an entry of its own, so "12" gives 1 and 2 and "03" gives 0 and
// 3. Without it an entry has to be a whole number in its plain form, which is why "03", "3.0" and
// "-0" are refused. The first bad entry ends the list: "1 2 x 3" gives 1 and 2, names x, and the 3
// is not taken.
TEST(ParamFilterPieces, ValueListsTakeTheSeparatorsAPlayerTypesAndNameAnyOtherEntry) {
    const struct {
        const char* text;
        bool digitsApart;
        std::vector<int> numbers;
        const char* bad;  // null: none
    } cases[] = {
        {" 1 2 ", false, {1, 2}, nullptr},
        {"21,22,23", false, {21, 22, 23}, nullptr},
        {"21，22、23；24;25　26", false, {21, 22, 23, 24, 25, 26}, nullptr},
        {"  ", false, {}, nullptr},
        {"12", false, {12}, nullptr},
        {"-3 0", false, {-3, 0}, nullptr},
        {"1 2 x 3", false, {1, 2}, "x"},
        {"03", false, {}, "03"},
        {"3.0", false, {}, "3.0"},
        {"-0", false, {}, "-0"},
        {"' OR 1=1 --", false, {}, "'"},
        {"357", true, {3, 5, 7}, nullptr},
        {"3 5 7", true, {3, 5, 7}, nullptr},
        {"12", true, {1, 2}, nullptr},
        {"1 23", true, {1, 2, 3}, nullptr},
        {"03", true, {0, 3}, nullptr},
        {"-1", true, {}, "-1"},
    };
    for (const auto& c : cases) {
        const ValueListEntries e = readValueList(QString::fromUtf8(c.text), c.digitsApart);
        EXPECT_EQ(e.numbers, c.numbers) << c.text;
        EXPECT_EQ(e.ok(), c.bad == nullptr) << c.text;
        if (c.bad) {
            EXPECT_EQ(e.bad, QString::fromUtf8(c.bad)) << c.text;
        }
    }
    EXPECT_TRUE(valueListRefusal(QStringLiteral("和值"), QStringLiteral("x")).contains(QStringLiteral("“x”")));
}

// A list runs only when every entry is a value the member can take: the
// first entry that is none is named, and an empty list is named as empty.
TEST(ParamFilterPieces, AValueListIsRefusedEmptyOrWithAValueOutOfRange) {
    // The form of the entries is judged before their range: "99 x" names x, although 99 comes
    // first and is itself above 27. Among well-formed entries the first one out of range is named,
    // so "3 28 99" names 28.
    const struct {
        const char* text;
        bool digitsApart;
        const char* refusal;  // null: it runs
    } cases[] = {
        {"0 27", false, nullptr},
        {"21,22、23", false, nullptr},
        {"212223", false, "“和值”的数值列表中“212223”超出范围：“和值”只能是0到27。没有过滤，列表保持原样。"},
        {"3 28 99", false, "“和值”的数值列表中“28”超出范围：“和值”只能是0到27。没有过滤，列表保持原样。"},
        {"-1", false, "“和值”的数值列表中“-1”超出范围：“和值”只能是0到27。没有过滤，列表保持原样。"},
        {"", false, "“和值”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"},
        {" ，、； ", false, "“和值”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"},
        {"99 x", false, "“和值”的数值列表中“x”不是可以比较的数字。"},
        {"212223", true, nullptr},  // digits apart: 2 1 2 2 2 3
        {"", true, "“和值”的数值列表是空的"},
    };
    for (const auto& c : cases) {
        const auto why = valueListRefusal(QStringLiteral("和值"), QString::fromUtf8(c.text), c.digitsApart, 0, 27);
        EXPECT_EQ(why.has_value(), c.refusal != nullptr) << c.text;
        // EXPECT_EQ lets the test go on after a mismatch, so both pointers are checked before use.
        // Comparing only the start lets a row give a shortened message, as the last one does.
        if (why && c.refusal) {
            EXPECT_TRUE(why->startsWith(QString::fromUtf8(c.refusal))) << c.text << ": " << why->toStdString();
        }
    }
}

// The keys a box lets through: a bound box digits, point, blank and
// backspace; a value list also each separator its reader takes.
TEST(ParamFilterPieces, ListBoxesTakeTheSeparatorsBoundBoxesDoNot) {
    for (int k : {int('0'), int('9'), int('.'), int(' '), 8}) {
        EXPECT_TRUE(acceptsNumericKey(k)) << k;
        EXPECT_TRUE(acceptsNumericKey(k, true)) << k;
    }
    // These are separators that the reader test above takes in a list, in ASCII and full-width
    // form.
    for (int k : {int(','), int(';'), 0x3000, 0xFF0C, 0x3001, 0xFF1B}) {
        EXPECT_FALSE(acceptsNumericKey(k)) << k;
        EXPECT_TRUE(acceptsNumericKey(k, true)) << k;
    }
    // The guard is narrower than the readers: the minus is refused as a key, although boundNumber
    // reads "-2" and readValueList takes "-3".
    for (int k : {int('-'), int('x'), int('e'), 13, 0xFF11, 0x3002, int(':')}) {
        EXPECT_FALSE(acceptsNumericKey(k)) << k;
        EXPECT_FALSE(acceptsNumericKey(k, true)) << k;
    }
    // Line breaks pass inside a whole text, although 13 is refused as a single key.
    EXPECT_TRUE(acceptsNumericText(QStringLiteral("1.5\t2\r\n3 ")));
    EXPECT_FALSE(acceptsNumericText(QStringLiteral("1,2")));
    EXPECT_TRUE(acceptsNumericText(QStringLiteral("1,2、3；4\n5"), true));
    EXPECT_FALSE(acceptsNumericText(QStringLiteral("1,2x"), true));
    // Every text the guard takes in a list box reads without a refusal of its characters.
    EXPECT_TRUE(readValueList(QStringLiteral("1,2、3；4\n5\t6;7　8，9")).ok());
}

// A test that keeps fails every value not listed, so 12 fails against "1 2" although both its
// digits are there. One that excludes fails just the listed values, so listing 12 leaves 1 and 2
// alone.
TEST(ParamFilterPieces, ValueListsMatchWholeItems) {
    const ValueTest keep = listTest(true, listedNumbers(QStringLiteral("1 2")), 0, 20);
    EXPECT_FALSE(keep.fails(1));
    EXPECT_FALSE(keep.fails(2));
    EXPECT_TRUE(keep.fails(12));
    const ValueTest twelve = listTest(false, listedNumbers(QStringLiteral("12")), 0, 20);
    EXPECT_FALSE(twelve.fails(1));
    EXPECT_FALSE(twelve.fails(2));
    EXPECT_TRUE(twelve.fails(12));
    // Listed values outside what can occur are never held.
    const ValueTest wide = listTest(true, {-5, 99}, 0, 9);
    for (int v = 0; v <= 9; ++v) EXPECT_TRUE(wide.fails(v));
}

TEST(ParamFilterPieces, BoundsAreInclusive) {
    const ValueTest keep = boundsTest(true, 2, 5), exclude = boundsTest(false, 2, 5);
    for (int v = 0; v <= 9; ++v) {
        const bool inside = v >= 2 && v <= 5;
        EXPECT_EQ(keep.fails(v), !inside) << v;
        EXPECT_EQ(exclude.fails(v), inside) << v;
    }
    // lo > hi: keep fails everything, exclude nothing.
    for (int v = 0; v <= 9; ++v) {
        EXPECT_TRUE(boundsTest(true, 5, 2).fails(v));
        EXPECT_FALSE(boundsTest(false, 5, 2).fails(v));
    }
    // The bounds are written in their shortest form, 2 and 5.5. The list in the next reason is
    // quoted as typed, outer blanks included, hence the blank at its end.
    EXPECT_EQ(reasonText(QStringLiteral("和值"), 7, true, 2, 5.5), QStringLiteral("和值大小:7 保留2~5.5"));
    EXPECT_EQ(listReasonText(QStringLiteral("和值"), 7, false, QStringLiteral(" 1 2 ")),
              QStringLiteral("和值大小:7 排除 1 2 "));
}

// A list of one place holding 0..9, the value the place itself.
std::shared_ptr<betlist::BetList> tenBets() {
    std::vector<betlist::Packed> bets;
    // The first place sits in the lowest bits of a packed bet, so Packed(d) sets it to d and
    // place(b, 0) reads d back.
    for (int d = 0; d <= 9; ++d) bets.push_back(betlist::Packed(d));
    return betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), bets, true);
}

// Gives values, not idx: the list counts from 1, so idx - 1 is the bet's value. This holds only
// for lists made by tenBets.
std::vector<int> remainingValues(const betlist::BetList& l) {
    std::vector<int> out;
    for (long long i = 1; i <= l.size(); ++i)
        if (!l.excluded(i)) out.push_back(int(i - 1));
    return out;
}

// Runs one pass as a command of its own, so two calls on one list act like two presses, the second
// starting from what the first left.
betlist::CommandResult runOn(betlist::BetList& l, ValueTest test, bool counting = false) {
    ValuePass p;
    p.test = std::make_shared<const ValueTest>(std::move(test));
    p.min = 0;
    p.max = 9;
    p.counting = counting;
    p.reason = [](int v) { return QStringLiteral("值%1").arg(v); };
    return runAsCommand(l, [&](betlist::Edit& e) {
        return applyValuePass(
            e, [](betlist::Packed b) { return betlist::place(b, 0); }, p);
    });
}

TEST(ParamFilterRun, KeepsAndExcludesRemainingBetsWithReasons) {
    auto l = tenBets();
    ASSERT_TRUE(runOn(*l, boundsTest(true, 2, 7)).ok());
    EXPECT_EQ(remainingValues(*l), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(l->reason(1), QStringLiteral("值0"));
    // The second run tests only what remains, and its undo copy is the first run's result.
    const auto r = runOn(*l, listTest(false, {3, 9}, 0, 9));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(remainingValues(*l), (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(l->reason(10), QStringLiteral("值9"));
}

TEST(ParamFilterRun, CountingMarksMissesAndExcludesNothing) {
    auto l = tenBets();
    // The edit is opened here rather than through runAsCommand because the misses are read from
    // the edit itself after the pass.
    betlist::Edit e(*l);
    ValuePass p;
    p.test = std::make_shared<const ValueTest>(boundsTest(true, 0, 4));
    p.max = 9;
    p.counting = true;
    p.reason = [](int v) { return QString::number(v); };
    ASSERT_TRUE(applyValuePass(
        e, [](betlist::Packed b) { return betlist::place(b, 0); }, p));
    // The misses count from 0 in list order, so bet idx v + 1 has its count at v. The values 5 to
    // 9 fail the kept range 0..4 and get 1 each, yet all ten bets remain.
    for (int v = 0; v <= 9; ++v) EXPECT_EQ(e.misses()[size_t(v)], v > 4 ? 1 : 0) << v;
    EXPECT_EQ(e.remaining(), 10);
}

TEST(ParamFilterRun, EmptyListAndExceptionsFailCleanly) {
    auto empty = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), {}, true);
    // Nothing to test is a success with nothing remaining, not a failure.
    const auto r = runOn(*empty, boundsTest(true, 0, 9));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining, 0);

    auto l = tenBets();
    // The body only throws, so its bool return type has to be written out, or it would be deduced
    // as void. The exception must not leave runAsCommand: its text becomes the error and the list
    // stays whole.
    const auto failed = runAsCommand(*l, [](betlist::Edit&) -> bool { throw std::runtime_error("boom"); });
    EXPECT_EQ(failed.outcome, betlist::CommandResult::Failed);
    EXPECT_EQ(failed.error, QStringLiteral("boom"));
    EXPECT_EQ(l->remaining(), 10);
}

}  // namespace
