/*
 * Grades each bet of a list against one draw and adds up what the remaining bets cost and win. The
 * draw is packed like a bet, so one XOR shows which digits differ, and a table turns the matching
 * places into a run length. The pass over the list only sorts bets into 16 classes. The rules are
 * applied afterwards, once per class, and income, row counts and later questions about a bet's
 * level all go through that small table. A finished check holds its own copy of draw and rules, so
 * later rule edits do not change its answers.
 */
#include "digitpick/prize/prizecheck.h"

#include "common/lists/listtable.h"
#include "digitpick/state/state.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace digitpick::prize {

namespace {

// Longest run of set bits of each byte value.
constexpr std::array<std::uint8_t, 256> runTable() {
    // Evaluated at compile time. For m = 0b1011 the bits from the low end are 1, 1, 0, 1, so cur
    // goes 1, 2, 0, 1 and the entry is 2.
    std::array<std::uint8_t, 256> t{};
    for (int m = 0; m < 256; ++m) {
        int best = 0, cur = 0;
        for (int b = 0; b < 8; ++b) {
            cur = (m >> b) & 1 ? cur + 1 : 0;
            best = std::max(best, cur);
        }
        t[size_t(m)] = std::uint8_t(best);
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kRun = runTable();

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// What the pass needs of a draw: the draw packed, the high bits of the
// compared places and the shift of the special place (64: none).
struct Grader {
    std::uint64_t draw = 0;
    std::uint64_t compared = 0;
    int specialShift = 64;

    int classOf(betlist::Packed bet) const {
        // Equal digits give a zero byte. Adding 0x7F to a byte's low seven bits sets its high bit
        // unless they are all zero (0x03 gives 0x82, 0 gives 0x7F), and cannot carry into the next
        // byte because 0x7F + 0x7F is 0xFE.
        const std::uint64_t x = bet ^ draw;
        // High bit of a byte set when the byte differs from the draw's.
        const std::uint64_t differ = (((x & kLow7) + kLow7) | x) & kHigh;
        const std::uint64_t equal = ~differ & compared;
        // The high bits gathered into one byte (place 0 the top bit: the
        // order does not change a run's length).
        const unsigned mask = unsigned(((equal >> 7) * 0x0102040810204080ULL) >> 56);
        // Shifting a 64-bit value by 64 is undefined, so the game without a special place has to
        // be told apart before the shift.
        const int hit = specialShift < 64 ? int(((x >> specialShift) & 0xFF) == 0) : 0;
        // Draw 1 2 3 4 5 with 5 as the special digit and bet 1 2 9 4 5: places 0, 1 and 3 match,
        // so the run is 2, the hit 1 and the class 5.
        return kRun[mask] * 2 + hit;
    }
};

Grader graderOf(const DigitDraw& draw, bool special) {
    Grader g;
    // DigitDraw holds seven digits, so the clamp keeps the reads inside the array. It also limits
    // a run to 7 and thus a class to 15, the last one below Classes.
    const int p = std::clamp(draw.positions, 1, 7);
    for (int i = 0; i < p; ++i) g.draw |= std::uint64_t(std::uint8_t(draw.digits[size_t(i)])) << (8 * i);
    const int compared = special ? p - 1 : p;
    for (int i = 0; i < compared; ++i) g.compared |= std::uint64_t{0x80} << (8 * i);
    if (special) g.specialShift = 8 * (p - 1);
    return g;
}

}  // namespace

std::optional<DigitDraw> lastDigitDraw() {
    const state::State& s = state::state();
    const int row = s.history.DrawCount;
    if (row < 1 || !s.history.HistoryDraws.containsRow(row)) return std::nullopt;
    DigitDraw d;
    d.issue = s.history.HistoryDraws(row, 0);
    d.positions = std::clamp(s.shape.PositionCount, 1, 7);
    for (int p = 1; p <= d.positions; ++p) d.digits[size_t(p - 1)] = s.history.HistoryDraws(row, p);
    return d;
}

std::optional<QString> uncheckableReason(int positions, bool hasSpecialNumber) {
    if (positions < 3 || positions > 7) return QStringLiteral("号码位数应为3到7位，无法对奖。");
    if (hasSpecialNumber && positions < 5)
        return QStringLiteral("带特别号的玩法至少要5位号码才有中奖规则，%1位的玩法无法对奖。").arg(positions);
    return std::nullopt;
}

std::shared_ptr<const DigitPrizeCheck> DigitPrizeCheck::run(const betlist::BetList& list, const DigitDraw& draw,
                                                            bool hasSpecialNumber, const RuleSet& rules,
                                                            const betlist::Progress& progress) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<DigitPrizeCheck> c(new DigitPrizeCheck);
    c->draw_ = draw;
    c->special_ = hasSpecialNumber;
    c->rules_ = rules;
    const Grader g = graderOf(draw, hasSpecialNumber);
    c->classes_ = ClassCheck::run(
        list, Classes, [g](betlist::Packed bet) { return g.classOf(bet); }, progress);
    if (!c->classes_) return nullptr;
    // Undoes classOf's packing: class 5 is graded as run 2 with hit 1. Grading 16 classes here
    // spares searching the levels for each bet.
    for (int cls = 0; cls < Classes; ++cls) c->levelOfClass_[size_t(cls)] = gradeOf(rules, cls / 2, cls % 2);

    PrizeSummary& s = c->summary_;
    const ClassCheck& k = *c->classes_;
    s.keptBets = k.sideCount(Side::Remaining);
    s.filteredBets = k.sideCount(Side::Filtered);
    s.cost = BetPrice * s.keptBets;
    for (const QString& name : levelRowNames(rules)) s.rows.push_back({name, 0});
    for (int cls = 0; cls < Classes; ++cls) {
        const int level = c->levelOfClass_[size_t(cls)];
        if (!level) continue;
        const DigitRule& r = rules.levels[size_t(level - 1)];
        const long long n = k.count(Side::Remaining, cls);
        // Added before the rows are searched, so a level with an empty name still pays although
        // levelRowNames gave it no row.
        s.income += n * r.Money;
        for (LevelRow& row : s.rows)
            if (row.name == r.LevelName) row.count += n;
    }
    return c;
}

std::optional<QString> DigitPrizeCheck::levelNameOf(betlist::Packed bet) const {
    const int level = levelOf(bet);
    if (!level) return std::nullopt;
    // The name may be empty, which differs from nullopt: the bet wins a level that has no name.
    return rules_.levels[size_t(level - 1)].LevelName;
}

std::optional<std::int32_t> DigitPrizeCheck::moneyOf(betlist::Packed bet) const {
    const int level = levelOf(bet);
    if (!level) return std::nullopt;
    return rules_.levels[size_t(level - 1)].Money;
}

std::optional<long long> pageOfText(const QString& text) {
    const auto page = common::pageNumber(text, common::PageText::LeadingNumber);
    // Pages before the first are all empty alike.
    if (page) return std::max(*page, 0LL);
    return page;
}

}  // namespace digitpick::prize
