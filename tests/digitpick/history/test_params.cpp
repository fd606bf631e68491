/*
 * Checks the parameters computed for a single draw, apart from any database. A draw written as
 * text becomes a digit array, computeDraw gets it with the draw before, the omission table and the
 * game shape, and the results are looked up by column name, so that expectations can be written as
 * name and number. Short worked examples fix the meaning of the parameters, and a run over real
 * draws compares them with a second reckoning. The omission table must describe the state before
 * the draw being computed, so it is advanced only afterwards.
 */
#include "digitpick/history/params.h"
#include "tests/digitpick/history/history_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace digitpick::history;
using namespace digitpick::state;

namespace {

// Position p is kept at index p. Index 0 and the positions past the end of the text stay 0, so
// "123" leaves 4 to 7 at zero and the shape has to say how many count.
Digits digits(const char* text) {
    Digits d{};
    for (int p = 1; text[p - 1]; ++p) d[static_cast<std::size_t>(p)] = text[p - 1] - '0';
    return d;
}

// Fields not set here keep the defaults of GameShape, so a test that depends on one of them, such
// as FirstPositionMax, sets it itself.
GameShape shapeOf(int positions, int lowest = 0, int special = 9) {
    GameShape g;
    g.PositionCount = positions;
    g.LowestDigit = lowest;
    g.SpecialPositionMax = special;
    return g;
}

// The named values of a computed draw.
double valueOf(const DrawParams& x, const QString& name) {
    // The plain integer columns are found through their shared list. What follows handles the
    // parameters of other types and those with an index.
    if (const auto* c = findParamColumn<std::int16_t>(name)) return x.*c->values;
    if (name == QLatin1String("Sumjonum")) return x.Sumjonum;
    // The index is the last character of the name: "Div53" reads Div5 at 3 and "Lcz7" reads Lcz at
    // 7. For a name that does not end in a digit the value is -1, which at() rejects after the
    // cast instead of reading elsewhere.
    const QChar last = name.back();
    const int k = last.digitValue();
    if (name.startsWith(QLatin1String("Div3"))) return x.Div3.at(static_cast<std::size_t>(k));
    if (name.startsWith(QLatin1String("Div5"))) return x.Div5.at(static_cast<std::size_t>(k));
    if (name.startsWith(QLatin1String("Lcz"))) return x.Lcz.at(static_cast<std::size_t>(k));
    if (name.startsWith(QLatin1String("Bitsml"))) return x.Bitsml.at(static_cast<std::size_t>(k));
    if (name.startsWith(QLatin1String("Bitj"))) return x.Bitj.at(static_cast<std::size_t>(k));
    // A misspelt name in a table of expectations must not pass unnoticed. The failure is recorded
    // here, and the NaN returned equals nothing, so the comparison fails too.
    ADD_FAILURE() << "no value " << name.toStdString();
    return NAN;
}

// One example. The map lists just the parameters the example is about; the others are not checked
// for it.
struct Case {
    const char* what;
    const char* draw;
    const char* prev;  // nullptr: the first draw of a history
    GameShape shape;
    std::map<QString, double> expected;
};

}  // namespace

TEST(ComputeDraw, WorkedExamples) {
    // Cpxnum counts the different values of later digit minus earlier digit over all pairs. 13245
    // gives 1, 2, 3, 4 and -1, hence 5; without signs it would be 4. Hisequnum counts equal
    // neighbouring pairs, so 33333 gives 4, while HiEqulnum counts positions. 12745 after 12345
    // repeats positions 1, 2, 4 and 5: Equlnum is 4 and the longest run 2. Lcz5 is the last digit
    // less the middle of the range: 7 - 4.5 = 2.5, or 9 - 5 = 4 when digits start at 1.
    const Case cases[] = {
        {"signed differences, not absolute ones", "13245", nullptr, shapeOf(5), {{"Cpxnum", 5}}},
        {"a run up by one",
         "12345",
         nullptr,
         shapeOf(5),
         {{"Cpxnum", 4},   {"Arrnum", 4},  {"Hiarrnum", 4}, {"Farrnum", 0},  {"Casenum", 5}, {"Thsnum", 0},
          {"intZfnum", 4}, {"Sumnum", 15}, {"Sumgwnum", 5}, {"Sumjonum", 0}, {"Jnum", 3},    {"ZnumJ", 9},
          {"Onum", 2},     {"ZnumO", 6},   {"Smlnum", 4},   {"ZnumX", 10},   {"Bignum", 1},  {"ZnumD", 5},
          {"Div30", 1},    {"Div31", 2},   {"Div32", 2},    {"Div50", 1},    {"Div51", 1},   {"Div52", 1},
          {"Div53", 1},    {"Div54", 1}}},
        {"one digit five times",
         "33333",
         nullptr,
         shapeOf(5),
         {{"Casenum", 1}, {"Thsnum", 1}, {"Seqnum", 4}, {"Hisequnum", 4}, {"Cpxnum", 1}, {"intZfnum", 0}}},
        {"two repeated digits",
         "11222",
         nullptr,
         shapeOf(5),
         {{"Thsnum", 2}, {"Casenum", 2}, {"Seqnum", 3}, {"Hisequnum", 2}, {"Arrnum", 1}}},
        {"zeros are even and small",
         "00000",
         nullptr,
         shapeOf(5),
         {{"Sumnum", 0}, {"Sumgwnum", 0}, {"Sumjonum", 1}, {"Onum", 5}, {"Jnum", 0}, {"Smlnum", 5}}},
        {"steps the same way as before", "04409", "13325", shapeOf(5), {{"CnumSj", 4}, {"Equlnum", 0}}},
        {"repeats of the draw before",
         "12745",
         "12345",
         shapeOf(5),
         {{"Equlnum", 4}, {"HiEqulnum", 2}, {"CnumJo", 5}, {"CnumDx", 4}, {"CnumSj", 3}}},
        {"the first draw compares with nothing",
         "12745",
         nullptr,
         shapeOf(5),
         {{"Equlnum", 0}, {"HiEqulnum", 0}, {"CnumJo", 0}, {"CnumDx", 0}, {"CnumSj", 0}}},
        {"deviations of the last position",
         "12347",
         nullptr,
         shapeOf(5, 0, 9),
         {{"Lcz5", 2.5}, {"Lcz7", 2.5}, {"Lcz6", 0}}},
        {"the special range decides Lcz7", "12347", nullptr, shapeOf(5, 0, 5), {{"Lcz5", 2.5}, {"Lcz7", 4.5}}},
        {"last digit 9, digit 0 used", "12349", nullptr, shapeOf(5, 0, 9), {{"Lcz5", 4.5}, {"Lcz7", 4.5}}},
        {"last digit 9, digit 0 not used", "12349", nullptr, shapeOf(5, 1, 9), {{"Lcz5", 4.0}, {"Lcz7", 4.5}}},
        {"seven positions: Lcz7 against the special range",
         "1234563",
         nullptr,
         shapeOf(7, 0, 5),
         {{"Lcz6", 1.5}, {"Lcz7", 0.5}, {"Bitsml7", 1}, {"Bitj7", 1}}},
        {"AC of three: 1 2 3", "123", nullptr, shapeOf(3), {{"Cpxnum", 2}}},
        {"AC of three: 1 3 1", "131", nullptr, shapeOf(3), {{"Cpxnum", 3}}},
        {"AC of three: 5 5 5", "555", nullptr, shapeOf(3), {{"Cpxnum", 1}}},
        {"AC of three: 3 2 1", "321", nullptr, shapeOf(3), {{"Cpxnum", 2}}},
        {"runs: 1 1 1 2 2",
         "11122",
         nullptr,
         shapeOf(5),
         {{"Seqnum", 3}, {"Hisequnum", 2}, {"Thsnum", 2}, {"Casenum", 2}, {"intZfnum", 1}}},
        {"runs: 1 2 3 5 6", "12356", nullptr, shapeOf(5), {{"Arrnum", 3}, {"Hiarrnum", 2}, {"Farrnum", 0}}},
        {"runs: 3 2 1 0 9", "32109", nullptr, shapeOf(5), {{"Farrnum", 3}, {"Hifarrnum", 3}}},
        {"three positions against the draw before",
         "470",
         "132",
         shapeOf(3),
         {{"CnumSj", 2}, {"CnumJo", 2}, {"CnumDx", 2}, {"Equlnum", 0}, {"HiEqulnum", 0}}},
        {"odd sum", "124", nullptr, shapeOf(3), {{"Sumjonum", 0}, {"Sumgwnum", 7}}},
        {"even sum", "123", nullptr, shapeOf(3), {{"Sumjonum", 1}, {"Sumgwnum", 6}}},
        {"positions past n stay empty",
         "123",
         nullptr,
         shapeOf(3, 0, 9),
         {{"Lcz4", 0}, {"Lcz6", 0}, {"Bitsml4", 0}, {"Bitj5", 0}, {"Bitsml7", 0}, {"Lcz7", -1.5}}},
        {"a broken run of repeats keeps only the longest",
         "12005",
         "12305",
         shapeOf(5),
         {{"Equlnum", 4}, {"HiEqulnum", 2}}},
    };
    // The omissions are all zero because none of these examples looks at ZnumY, which has its own
    // test below.
    const OmissionTable none{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Digits d = digits(c.draw);
        const Digits prev = c.prev ? digits(c.prev) : Digits{};
        // A null pointer is what marks the first draw. Passing the empty array instead would mean
        // a draw of 00000 before it, and zeros in the new draw would count as repeats.
        const DrawParams x = computeDraw(d, c.prev ? &prev : nullptr, none, c.shape);
        for (const auto& [name, want] : c.expected) EXPECT_DOUBLE_EQ(valueOf(x, name), want) << name.toStdString();
    }
}

// The special range 0-4 and the first range 0-6 have their middles at 2 and 3, so a split taken
// from the shape would call 4 big. With the fixed split the three fives give 3 and 15, the four
// fours 4 and 16.
TEST(ComputeDraw, BigMeansFiveOrMoreAtEveryPositionWhateverTheShape) {
    GameShape narrowFirst = shapeOf(7, 0, 4);
    narrowFirst.FirstPositionMax = 6;
    narrowFirst.HasSpecialNumber = true;
    const DrawParams x = computeDraw(digits("4545454"), nullptr, OmissionTable{}, narrowFirst);
    EXPECT_EQ(x.Bignum, 3);
    EXPECT_EQ(x.ZnumD, 15);
    EXPECT_EQ(x.Smlnum, 4);
    EXPECT_EQ(x.ZnumX, 16);
    EXPECT_TRUE(isBigDigit(5));
    EXPECT_FALSE(isBigDigit(4));
}

TEST(ComputeDraw, AgreesWithTheReckoningOverTheRealHistory) {
    // Every parameter of every real draw, against the column definitions.
    for (int n : {3, 5}) {
        const GameShape shape = shapeOf(n, 0, 9);
        const auto draws = testing_support::realDraws(n, 600);
        OmissionTable om{};
        for (std::size_t i = 0; i < draws.size(); ++i) {
            // The first draw has no predecessor; each later one is compared with the draw directly
            // before it.
            const Digits* prev = i > 0 ? &draws[i - 1].digits : nullptr;
            const DrawParams x = computeDraw(draws[i].digits, prev, om, shape);
            const auto want = testing_support::reckonDraw(draws[i].digits, prev, om, shape);
            for (const auto& [name, value] : want) {
                // Entries whose names begin with fig are passed over, which leaves the computed
                // parameters to compare.
                if (name.startsWith(QLatin1String("fig"))) continue;
                ASSERT_DOUBLE_EQ(valueOf(x, name), value)
                    << "n " << n << " draw " << draws[i].issue << " " << name.toStdString();
            }
            // This has to come after both calculations. Advanced earlier, the table would already
            // hold 0 for the digits just drawn and every omission sum would come out as 0.
            advanceOmission(om, draws[i].digits, n);
        }
    }
}

// ZnumY adds up, over the positions, how long the drawn digit had been absent there. For 029 that
// is om[1][0] = 4, om[2][2] = 7 and om[3][9] = 2, together 13.
TEST(ComputeDraw, OmissionSumAndItsUpdate) {
    const GameShape shape = shapeOf(3);
    OmissionTable om{};
    om[1] = {4, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    om[2] = {0, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    om[3] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    om[4][3] = 11;  // a position past n is never read nor counted
    // Digit 2 at position 2 stood there in the draw before: it adds 0 there.
    EXPECT_EQ(computeDraw(digits("029"), nullptr, om, shape).ZnumY, 4 + 7 + 2);
    om[2][2] = 0;
    EXPECT_EQ(computeDraw(digits("029"), nullptr, om, shape).ZnumY, 4 + 0 + 2);

    // A copy is needed because advanceOmission changes the table in place.
    const OmissionTable before = om;
    advanceOmission(om, digits("029"), 3);
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) {
            // A drawn digit goes back to 0 and the other nine at that position grow by one:
            // om[1][0] goes from 4 to 0 and om[1][1] from 1 to 2.
            const bool drawn = digits("029")[static_cast<std::size_t>(p)] == d;
            EXPECT_EQ(om[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)],
                      drawn ? 0 : before[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] + 1)
                << p << "," << d;
        }
    // With three positions in the game the fourth row must be neither reset nor counted up.
    EXPECT_EQ(om[4][3], 11);
}

TEST(ComputeDraw, ADigitOutsideTheRangeIsRefusedNotCounted) {
    Digits d = digits("12345");
    // Set by hand, since one character of text cannot give a 10. The call must throw and not
    // return parameters with that digit left out or miscounted.
    d[3] = 10;
    EXPECT_THROW(computeDraw(d, nullptr, OmissionTable{}, shapeOf(5)), std::out_of_range);
}

// Position 1 follows FirstPositionMax and position 7, the last one here, the special maximum of 5.
// So 7 is refused at position 1 when its maximum is 6, while 9 is still fine at position 2. Values
// outside 0 to 9 are refused at a position without a limit of its own.
TEST(DigitAllowed, FollowsTheGameShape) {
    GameShape g = shapeOf(7, 0, 5);
    g.HasSpecialNumber = true;
    struct Row {
        int firstMax, position, digit;
        bool allowed;
    } rows[] = {
        {9, 1, 9, true},  {6, 1, 6, true},   {6, 1, 7, false},  {6, 2, 9, true}, {9, 7, 5, true},
        {9, 7, 6, false}, {9, 3, 10, false}, {9, 3, -1, false}, {9, 4, 0, true},
    };
    for (const Row& r : rows) {
        g.FirstPositionMax = r.firstMax;
        EXPECT_EQ(digitAllowed(g, r.position, r.digit), r.allowed) << r.firstMax << " " << r.position << " " << r.digit;
    }
}
