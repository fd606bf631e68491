/*
 * Pins down how text becomes numbers and numbers become text, mostly through tables of input and
 * expected result walked in a loop. Reading comes in a lenient form, leadingNumber(), which takes
 * the front of a string and falls back to 0, and in strict forms, which want the whole string to
 * be a number. askNumber() is driven through a ScriptedPrompter, whose answers have to be queued
 * before the call.
 */
#include "common/platform/numbers.h"
#include "common/platform/prompter_scripted.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

namespace {

TEST(LeadingNumber, ReadsAsValDoes) {
    // Blanks are skipped even between digits, so "1615 198th Street" reads as 1615198, and an
    // exponent without digits is dropped, so "1e+" is 1. Hex values that fit in 16 bits are
    // signed: "&HFFFF" is -1, while a closing "&" makes it 65535 and "&H10000" is 65536.
    const std::vector<std::pair<QString, double>> cases = {
        {"", 0},
        {"42", 42},
        {"  42", 42},
        {"42abc", 42},
        {"007", 7},
        {"1 2 3", 123},
        {"1615 198th Street", 1615198},
        {"\t7\n8", 78},
        {"-5", -5},
        {"+5", 5},
        {"- 5", -5},
        {"3.14.15", 3.14},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"2d2", 200},
        {"1 e 2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1,000", 1},
        {"12%", 12},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"+.e5", 0},
        {"\r5", 0},   // a carriage return is not a blank to Val
        {"０１", 0},  // full-width digits are not digits
        {"0x10", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&H 1 0", 16},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&HFFFF&", 65535},
        {"&H10000", 65536},
        {"&H7FFFFFFF", 2147483647},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&o777", 511},
        {"&H", 0},
        {"&HG", 0},
        {"&X1", 0},
        {"&O8", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(text), value) << '"' << text.toStdString() << '"';
}

TEST(IsNumeric, WholeStringMustBeANumber) {
    const QStringList yes = {"1",    " 1 ", "\t3\t", "-1",   "+1.5", ".5",   "5.",        "1e5",
                             "1E-5", "1d2", "&HFF",  "&o17", "0",    "-0.0", "&HFFFFFFFF"};
    // Several of these have a leading number and are still refused, such as "1 2", "12"-like
    // prefixes as in "1a", and "1e". "&H100000000" needs more than 32 bits, whereas "&HFFFFFFFF"
    // above just fits.
    const QStringList no = {"",      " ",  "abc", "1a",  "1 2",  "1.2.3",       "1e", "e5",  "-",     ".",   "+-1",
                            "1,000", "&H", "&HG", "&O9", "0x10", "&H100000000", "5-", "(5)", "1e5.0", "--1", "１"};
    for (const QString& s : yes) EXPECT_TRUE(isNumeric(s)) << '"' << s.toStdString() << '"';
    for (const QString& s : no) EXPECT_FALSE(isNumeric(s)) << '"' << s.toStdString() << '"';
}

TEST(Rounding, HalvesGoToEven) {
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values outside int are
    // held at its ends, and NaN gives 0.
    const std::vector<std::pair<double, int>> cases = {
        {2.5, 2},    {3.5, 4},    {-2.5, -2},    {-3.5, -4}, {0.5, 0},        {1.5, 2},         {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7},   {1e20, INT_MAX}, {-1e20, INT_MIN},
    };
    for (const auto& [v, r] : cases) EXPECT_EQ(roundHalfEven(v), r) << v;
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Rounding, SixteenBitRangeIsCheckedAfterRounding) {
    // The order matters at the edges: 32767.5 rounds to the even 32768 and is out of range, while
    // -32768.5 rounds to -32768 and is still in.
    const std::vector<std::pair<double, std::optional<int>>> cases = {
        {32767.0, 32767},      {32767.4, 32767},   {32767.5, std::nullopt},
        {-32768.0, -32768},    {-32768.5, -32768}, {-32769.0, std::nullopt},
        {40000, std::nullopt}, {2.5, 2},           {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [v, r] : cases) EXPECT_EQ(toInt16(v), r) << v;

    const std::vector<std::pair<QString, std::optional<int>>> strings = {
        {" 12.5 ", 12},        {"13.5", 14},       {"&HFFFF", -1},          {"40000", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& [s, r] : strings) EXPECT_EQ(toInt16(s), r) << s.toStdString();
}

TEST(Rounding, WholeNumbersFromText) {
    // Same rounding as toInt16() but with the range of int, so 40000 is accepted here.
    const std::vector<std::pair<QString, std::optional<int>>> cases = {
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-2147483649", std::nullopt},
        {"2.5", 2},
        {" 40000 ", 40000},
        {"1e3", 1000},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [s, r] : cases) EXPECT_EQ(toWhole(s), r) << s.toStdString();
}

TEST(AskNumber, EmptyCancelsAndTextIsRefused) {
    struct Case {
        const char* name;
        // No value means the box was cancelled, an empty string that it was confirmed with nothing
        // in it. Both end quietly, but blanks count as text and bring the complaint.
        std::optional<QString> typed;
        std::optional<double> result;
        bool complains;
    };
    const std::vector<Case> cases = {
        {"a number", QString("12"), 12.0, false},
        {"a number with blanks", QString(" 3.5 "), 3.5, false},
        {"a negative number", QString("-7"), -7.0, false},
        {"empty answer", QString(""), std::nullopt, false},
        {"cancel", std::nullopt, std::nullopt, false},
        {"text", QString("abc"), std::nullopt, true},
        {"number then text", QString("12abc"), std::nullopt, true},
        {"only blanks", QString("  "), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter sp;
        // Turns a prompt that the script does not expect into a test failure; allConsumed() below
        // covers the opposite case, an expected prompt that never came.
        sp.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        sp.expectInput(c.typed, "注数");
        if (c.complains) sp.expectMessage(mb::OK, "请输入数字");
        EXPECT_EQ(askNumber(sp, "请输入注数", "输入错误", "5"), c.result);
        EXPECT_TRUE(sp.allConsumed());
        const auto& shown = sp.shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].title, "输入错误");
        EXPECT_EQ(shown[0].def, "5");
        if (c.complains) {
            // Fatal because shown[1] is read next. Exactly two entries also means that the
            // question is not asked again after the complaint.
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1].text, "请输入数字");
            EXPECT_EQ(shown[1].title, "输入错误");
            EXPECT_EQ(shown[1].buttons, mb::OKOnly | mb::Exclamation);
        }
    }
}

}  // namespace

namespace {

TEST(NumberText, FifteenSignificantDigitsWithoutTrailingZeros) {
    // 0.1 + 0.2 loses its error beyond the 15th digit and prints as 0.3. The exponent form starts
    // at 1e15 and below 0.0001.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {3, "3"},
        {-3, "-3"},
        {100.0 / 7.0, "14.2857142857143"},
        {2.0 / 70.0 * 100.0, "2.85714285714286"},
        {0.1 + 0.2, "0.3"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.v).toStdString(), c.text) << c.v;
}

TEST(NumberText, SignedFormHasABlankForZeroAndUpAndNoLeadingZero) {
    struct Case {
        double v;
        const char* text;
    };
    // The first character is the place of the sign, a blank for zero and above, and negative zero
    // counts as zero. The 0 before the point is dropped, so -0.5 becomes "-.5".
    const Case cases[] = {
        {107.0 / (std::sqrt(668.0) * std::sqrt(17.5)), " .989638362718891"},
        {-240.0 / 105.0, "-2.28571428571429"},
        {642.0 / 105.0, " 6.11428571428571"},
        {7, " 7"},
        {0, " 0"},
        {-0.0, " 0"},
        {1, " 1"},
        {-0.5, "-.5"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1e15, " 1E+15"},
    };
    for (const auto& c : cases) EXPECT_EQ(signedNumberText(c.v).toStdString(), c.text) << c.v;
}

}  // namespace
