/*
 * Decides for each bet whether any ticked parameter fails it and hands the verdicts to the shared
 * one-pass run. runDigitIntegratedFilter checks for a refusal, turns the ticked members into runs
 * and builds a DigitMemberTests, whose constructor precomputes the per-digit tables. A bet is
 * evaluated place by place in a State: step takes all positions but the last, and failsAt, or
 * leaves for ten digits at once, finishes it. For a list large enough, walk fills a table with the
 * verdict of every possible bet and count only looks bets up; otherwise count calls fails for each
 * bet.
 */
#include "digitpick/filters/integrated.h"

#include "common/betlist/parallel.h"
#include "common/filters/integrated.h"

#include <algorithm>
#include <bit>

namespace digitpick::filters {

namespace cf = common::filters;
using M = DigitParam;

// What is known of a bet after its first positions. sum is indexed by place in members_, not by
// DigitParam, so it only makes sense with the member order the constructor settled on.
struct DigitMemberTests::State {
    std::array<std::int32_t, DigitParamCount> sum{};
    std::uint32_t mask = 0;   // digits seen
    std::uint32_t twice = 0;  // digits seen twice or more
    std::uint32_t rmask = 0;  // bit 9 - d for each digit d seen
    std::uint32_t seen = 0;   // bit d(i) - d(j) + 9 for the pairs j < i so far
    int prev = 0;
};

namespace {

// What position p (0-based) with digit d, after digit prev, adds to the
// value of a Summed member against the context's last draw.
int contribution(DigitParam m, int p, int prev, int d, const DigitParamContext& c) {
    // Digits of the last draw are numbered from 1, so position p is at index p + 1 and its left
    // neighbour at p. The first position has no neighbour and passes 0. Without a last draw, a
    // default Digits stands in.
    const history::Digits last = c.last.value_or(history::Digits{});
    const int at = p + 1;
    return summedStep(m, p, prev, d, p > 0 ? last[size_t(at - 1)] : 0, last[size_t(at)], c.omission);
}

// Set bits of a 20-bit value through two lookups: the AC value asks ten
// times per leaf row.
int bits20(std::uint32_t x) {
    // Differences run from -9 to 9, which puts the highest bit at 18, so two halves of ten bits
    // cover the value.
    static const std::array<std::uint8_t, 1024> ones = [] {
        std::array<std::uint8_t, 1024> t{};
        for (std::uint32_t i = 0; i < 1024; ++i) t[i] = std::uint8_t(betlist::bitCount(i));
        return t;
    }();
    return ones[x & 1023] + ones[(x >> 10) & 1023];
}

std::size_t spaceOf(int positions) {
    std::size_t n = 1;
    for (int p = 0; p < positions; ++p) n *= 10;
    return n;
}

}  // namespace

// Members come out in ascending order; integratedRefusal reports the first refusal in it and
// shownMember keeps the last match.
std::vector<DigitParam> tickedMembers(const FilterSettings& s) {
    std::vector<DigitParam> out;
    for (int k = 0; k < DigitParamCount; ++k)
        if (s.ticks[size_t(k)] == 1) out.push_back(DigitParam(k));
    return out;
}

// Bounds and list are both copied whatever the mode; mostProbable travels along to tell them
// apart.
DigitParamRun memberRun(const FilterSettings& s, DigitParam m, bool keep, const DigitParamContext& ctx) {
    DigitParamRun r;
    r.member = m;
    r.keep = keep;
    r.mostProbable = s.mostProbable;
    r.low = s.low[size_t(m)];
    r.high = s.high[size_t(m)];
    r.list = s.list[size_t(m)];
    r.ctx = ctx;
    return r;
}

std::optional<QString> integratedRefusal(const FilterSettings& s, const DigitParamContext& ctx) {
    for (DigitParam m : tickedMembers(s))
        if (auto why = refusal(memberRun(s, m, true, ctx))) return why;
    return std::nullopt;
}

// Later members overwrite earlier ones, so the last ticked member with a header wins; nullopt when
// there is none.
std::optional<DigitParam> shownMember(const FilterSettings& s) {
    std::optional<DigitParam> out;
    for (DigitParam m : tickedMembers(s))
        if (digitParam(m).header) out = m;
    return out;
}

// ------------------------------------------------------------ the tests

DigitMemberTests::DigitMemberTests(const std::vector<DigitParamRun>& runs, const DigitParamContext& ctx)
    : positions_(std::clamp(ctx.positions, 1, 7)) {
    for (const DigitParamRun& run : runs) {
        Member m;
        std::tie(m.min, m.max) = valueRange(run.member, ctx);
        m.test = valueTestOf(run);
        m.fails.resize(size_t(m.max - m.min + 1));
        for (int v = m.min; v <= m.max; ++v) m.fails[size_t(v - m.min)] = m.test.fails(v);
        m.kind = valueKind(run.member);
        if (m.kind == ValueKind::Summed) {
            // One entry for each position, previous digit and digit, at (p * 10 + prev) * 10 + d:
            // position 2 with digit 7 after a 3 is entry 237. step, failsAt and leaves use the
            // same index.
            m.add.resize(size_t(positions_) * 100);
            for (int p = 0; p < positions_; ++p)
                for (int prev = 0; prev < 10; ++prev)
                    for (int d = 0; d < 10; ++d)
                        m.add[size_t((p * 10 + prev) * 10 + d)] = contribution(run.member, p, prev, d, ctx);
        }
        const int span = m.max - m.min + 1;
        if (m.kind == ValueKind::Summed && span <= 1024) {
            // One word for each row (p * 10 + prev) and each sum so far, with bit d set when
            // adding digit d fails. For values 0..27 the span is 28, so row 23 with sum 15 is word
            // 23 * 28 + 15 = 659. Wider ranges get no table, and leaves then tests digit by digit.
            m.failBits.assign(size_t(positions_) * 10 * size_t(span), 0);
            for (size_t row = 0; row < size_t(positions_) * 10; ++row)
                for (int base = m.min; base <= m.max; ++base) {
                    std::uint16_t bits = 0;
                    for (size_t d = 0; d < 10; ++d)
                        bits |= std::uint16_t(failsValue(m, base + m.add[row * 10 + d]) << d);
                    m.failBits[row * size_t(span) + size_t(base - m.min)] = bits;
                }
        } else if (m.kind == ValueKind::Span) {
            // Indexed by the set of digits seen. With 2 and 5 seen (index 36), bit 9 holds the
            // verdict for 9 - 2 = 7. The new digit is added before the zeros are counted, so the
            // mask is never 0.
            m.failBits.assign(1024, 0);
            for (std::uint32_t seen = 0; seen < 1024; ++seen) {
                std::uint16_t bits = 0;
                for (int d = 0; d < 10; ++d) {
                    const std::uint32_t mask = seen | (1u << d);
                    bits |= std::uint16_t(failsValue(m, (31 - std::countl_zero(mask)) - std::countr_zero(mask)) << d);
                }
                m.failBits[seen] = bits;
            }
        }
        members_.push_back(std::move(m));
    }
    // The verdict is any member's: the cheapest go first, so that a bet that
    // fails early costs least.
    auto cost = [](const Member& m) {
        // Summed members with a table come first, then those answered from the digit masks, then
        // Summed members without a table, and Ac last.
        if (m.kind == ValueKind::Ac) return 3;
        if (m.kind == ValueKind::Summed && m.failBits.empty()) return 2;
        return m.kind == ValueKind::Summed ? 0 : 1;
    };
    // The order has to be final before the first step, because State::sum is matched to members_
    // by index.
    std::stable_sort(members_.begin(), members_.end(),
                     [&](const Member& a, const Member& b) { return cost(a) < cost(b); });
}

void DigitMemberTests::step(State& s, int p, int d) const {
    // Read before s.prev moves on: the entry depends on the digit to the left, which is 0 at the
    // first position.
    const std::size_t at = std::size_t((p * 10 + s.prev) * 10 + d);
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].kind == ValueKind::Summed) s.sum[i] += members_[i].add[at];
    const std::uint32_t bit = std::uint32_t{1} << d;
    // The order matters. rmask must not hold d yet, or each digit would pair with itself and set
    // bit 9. After a 3 (bit 6), a 5 sets bit 11, which is 5 - 3 + 9.
    s.seen |= s.rmask << d;
    s.rmask |= std::uint32_t{1} << (9 - d);
    // Tested against the mask before d joins it; otherwise a digit would count as repeated at its
    // first appearance.
    s.twice |= s.mask & bit;
    s.mask |= bit;
    s.prev = d;
}

// Works out each member's value as if step had taken d, but leaves the state alone, and stops at
// the first member that fails.
bool DigitMemberTests::failsAt(const State& s, int p, int d) const {
    const std::size_t at = std::size_t((p * 10 + s.prev) * 10 + d);
    const std::uint32_t bit = std::uint32_t{1} << d;
    const std::uint32_t mask = s.mask | bit;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        int v = 0;
        switch (m.kind) {
        case ValueKind::Summed: v = s.sum[i] + m.add[at]; break;
        case ValueKind::Distinct: v = betlist::bitCount(mask); break;
        case ValueKind::Repeated: v = betlist::bitCount(s.twice | (s.mask & bit)); break;
        case ValueKind::Span: v = (31 - std::countl_zero(mask)) - std::countr_zero(mask); break;
        case ValueKind::Ac: v = betlist::bitCount(s.seen | (s.rmask << d)); break;
        }
        if (failsValue(m, v)) return true;
    }
    return false;
}

bool DigitMemberTests::fails(betlist::Packed bet) const {
    State s;
    // Leaves the last position to failsAt; with a single position the loop does not run and the
    // fresh state is used.
    for (int p = 0; p + 1 < positions_; ++p) step(s, p, digitAt(bet, p));
    return failsAt(s, positions_ - 1, digitAt(bet, positions_ - 1));
}

// Answers the last position for all ten digits together: bit d of fail is set once some member
// fails digit d. The loop ends early when all ten bits are set, since further members could not
// change the result.
void DigitMemberTests::leaves(const State& s, int p, std::uint8_t* out) const {
    constexpr std::uint32_t all = 0x3FF;
    const std::size_t row = std::size_t(p * 10 + s.prev);
    std::uint32_t fail = 0;
    for (std::size_t i = 0; i < members_.size() && fail != all; ++i) {
        const Member& m = members_[i];
        switch (m.kind) {
        case ValueKind::Summed:
            if (!m.failBits.empty()) {
                const int base = s.sum[i];
                // A sum so far may lie outside the range of final values and then has no word in
                // the table; it falls through to the loop below.
                if (base >= m.min && base <= m.max) {
                    fail |= m.failBits[row * std::size_t(m.max - m.min + 1) + std::size_t(base - m.min)];
                    break;
                }
            }
            for (int d = 0; d < 10; ++d)
                fail |= std::uint32_t(failsValue(m, s.sum[i] + m.add[row * 10 + std::size_t(d)])) << d;
            break;
        case ValueKind::Distinct: {
            // A digit seen before adds nothing, a new one adds one.
            const int c = betlist::bitCount(s.mask);
            // With digits 2 and 5 seen, c is 2: a further 2 or 5 leaves it at 2, and the other
            // eight digits make it 3.
            fail |= (failsValue(m, c) ? s.mask : 0) | (failsValue(m, c + 1) ? ~s.mask & all : 0);
            break;
        }
        case ValueKind::Repeated: {
            // A digit seen once already makes one more repeated digit.
            const std::uint32_t once = s.mask & ~s.twice;
            const int c = betlist::bitCount(s.twice);
            // After 4, 4, 7 one digit is repeated: another 7 makes it two, while any other digit,
            // 4 included, leaves it at one.
            fail |= (failsValue(m, c) ? ~once & all : 0) | (failsValue(m, c + 1) ? once : 0);
            break;
        }
        case ValueKind::Span: fail |= m.failBits[s.mask]; break;
        case ValueKind::Ac:
            for (int d = 0; d < 10; ++d) fail |= std::uint32_t(failsValue(m, bits20(s.seen | (s.rmask << d)))) << d;
            break;
        }
    }
    for (int d = 0; d < 10; ++d) out[d] = std::uint8_t(fail >> d & 1);
}

// index is the prefix read as a decimal number. With three positions, the prefix 4, 7 arrives as
// 47 and its leaves fill entries 470 to 479. Each digit works on its own copy of the state, so the
// branches do not affect one another.
void DigitMemberTests::walk(const State& s, int p, std::size_t index, std::uint8_t* out) const {
    if (p == positions_ - 1) {
        leaves(s, p, out + index * 10);
        return;
    }
    for (int d = 0; d < 10; ++d) {
        State t = s;
        step(t, p, d);
        walk(t, p + 1, index * 10 + std::size_t(d), out);
    }
}

// One byte for each possible bet, 1 where it fails, indexed by the bet's digits as a decimal
// number with the first position leading. lookUp must form the index the same way.
std::vector<std::uint8_t> DigitMemberTests::verdictTable() const {
    std::vector<std::uint8_t> out(spaceOf(positions_));
    // The first one or two positions split the work between the threads.
    const int split = std::min(2, positions_ - 1);
    const std::size_t tasks = spaceOf(split);
    betlist::parallelFor(
        tasks,
        [&](std::size_t t) {
            State s;
            std::size_t rest = t;
            std::array<int, 2> prefix{};
            // The task number is the prefix: task 47 starts with 4, then 7. With five positions it
            // writes entries 47000 to 47999 only, so tasks share the output without a lock.
            for (int p = split - 1; p >= 0; --p) {
                prefix[size_t(p)] = int(rest % 10);
                rest /= 10;
            }
            for (int p = 0; p < split; ++p) step(s, p, prefix[size_t(p)]);
            walk(s, split, t, out.data());
        },
        [](std::size_t) { return 1LL; }, {}, (long long)tasks);
    return out;
}

// Compares the digits to be read over the remaining bets with the size of the table. Five
// positions mean 100000 entries, so the table is used from 20000 bets on.
bool DigitMemberTests::tablePays(long long remaining) const {
    return (long double)remaining * positions_ >= (long double)spaceOf(positions_);
}

namespace {

// N is fixed at compile time, so the inner loop has a constant length. Each place must hold a
// digit 0..9 for the index to stay within the table.
template <int N>
void lookUp(const betlist::Packed* bets, std::uint32_t n, const std::uint8_t* table, std::uint8_t* counts) {
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t index = 0;
        for (int p = 0; p < N; ++p) index = index * 10 + std::uint32_t(digitAt(bets[i], p));
        counts[i] = table[index];
    }
}

}  // namespace

// Each entry of counts is 0 or 1, failed or not, rather than the number of failing members. Only
// the path without a table consults the excluded bits, 64 bets to a word, and gives such bets 0
// untested.
void DigitMemberTests::count(const betlist::Packed* bets, std::uint32_t n, const std::uint64_t* excluded,
                             std::uint8_t* counts, const std::vector<std::uint8_t>* table) const {
    if (table) {
        switch (positions_) {
        case 1: return lookUp<1>(bets, n, table->data(), counts);
        case 2: return lookUp<2>(bets, n, table->data(), counts);
        case 3: return lookUp<3>(bets, n, table->data(), counts);
        case 4: return lookUp<4>(bets, n, table->data(), counts);
        case 5: return lookUp<5>(bets, n, table->data(), counts);
        case 6: return lookUp<6>(bets, n, table->data(), counts);
        default: return lookUp<7>(bets, n, table->data(), counts);
        }
    }
    for (std::uint32_t i = 0; i < n; ++i)
        counts[i] = (excluded[i / 64] >> (i % 64) & 1) ? 0 : std::uint8_t(fails(bets[i]));
}

// ------------------------------------------------------------ the run

betlist::CommandResult runDigitIntegratedFilter(betlist::BetList& list, const FilterSettings& s,
                                                const DigitParamContext& ctx, const betlist::Progress& progress) {
    // Comes before any work on the list, so a refused panel returns the reason and the unchanged
    // number of remaining bets.
    if (auto why = integratedRefusal(s, ctx)) {
        betlist::CommandResult r;
        r.remaining = list.remaining();
        r.error = *why;
        return r;
    }
    const bool memberKeep = cf::integratedKeepMode(s.keep, s.andLogic);
    std::vector<DigitParamRun> runs;
    for (DigitParam m : tickedMembers(s)) runs.push_back(memberRun(s, m, memberKeep, ctx));
    cf::CountChunk count;
    std::shared_ptr<const DigitMemberTests> tests;
    std::shared_ptr<const std::vector<std::uint8_t>> table;
    // With nothing ticked, count stays an empty function.
    if (!runs.empty()) {
        tests = std::make_shared<DigitMemberTests>(runs, ctx);
        if (tests->tablePays(list.remaining()))
            table = std::make_shared<const std::vector<std::uint8_t>>(tests->verdictTable());
        // The closure shares ownership of the tests and the table, so both live as long as count
        // does.
        count = [tests, table](const betlist::Packed* bets, std::uint32_t n, const std::uint64_t* excluded,
                               std::uint8_t* counts) { tests->count(bets, n, excluded, counts, table.get()); };
    }
    std::shared_ptr<const betlist::ValueSource> values;
    if (const auto shown = shownMember(s)) values = std::make_shared<DigitParamValues>(*shown, ctx);
    return cf::runIntegratedOnePass(list, s.keep, s.andLogic, 0, count, values, progress);
}

betlist::CommandResult runDigitIntegratedFilter(common::StoredList& list, const FilterSettings& s,
                                                const DigitParamContext& ctx, const betlist::Progress& progress) {
    // The refusal check also happens inside list.run, through the overload above.
    return list.run([&](betlist::BetList& l) { return runDigitIntegratedFilter(l, s, ctx, progress); });
}

}  // namespace digitpick::filters
