// The three runs of the integrated filter, both programs': the members
// counted one after another into the edit's misses, all of them counted at
// once in one pass (digitpick's run), and the counting value steps
// (zonepick's one pass) decide every bet remaining before the run by its
// count as the list window's switches read, under each combination of them
// and the tolerance; the bets removed before stay removed, and undo brings
// back what the run removed.
#include "common/filters/integrated.h"
#include "common/filters/valuerun.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace common::filters;

namespace {

// Every bet of three digits, bet i holding i's digits from its first place.
// A bet's count is its first digit mod 5; those whose second digit is 7 are
// removed before the run.
std::vector<betlist::Packed> allBets() {
    std::vector<betlist::Packed> bets;
    for (int i = 0; i < 1000; ++i) bets.push_back(betlist::pack(std::vector<int>{i % 10, i / 10 % 10, i / 100}));
    return bets;
}
int countOf(betlist::Packed bet) { return betlist::place(bet, 0) % 5; }
bool removedBefore(betlist::Packed bet) { return betlist::place(bet, 1) == 7; }

// Whether a bet remaining before the run stays, by its count e and the
// tolerance t, as the switches read: keep + AND keeps the bets that miss at
// most t members, exclude + AND those that miss more; under OR the count is
// of members met, so keep + OR keeps those that meet more than t and
// exclude + OR those that meet at most t.
bool staysAfterTheRun(bool keep, bool andLogic, int e, int t) {
    if (andLogic) return keep ? e <= t : e > t;
    return keep ? e > t : e <= t;
}

ValueStep step(std::function<bool(int)> fails, std::function<int(betlist::Packed)> value) {
    ValueStep s;
    s.values = [value](const betlist::Packed* bets, std::uint32_t n, int* out) {
        for (std::uint32_t i = 0; i < n; ++i) out[i] = value(bets[i]);
    };
    std::vector<int> failing;
    for (int v = 0; v <= 9; ++v)
        if (fails(v)) failing.push_back(v);
    s.test = std::make_shared<const ValueTest>(listTest(false, failing, 0, 9));
    s.max = 9;
    s.reason = [](int v) { return QString::number(v); };
    s.oneReason = true;
    return s;
}

std::shared_ptr<betlist::BetList> listWithSomeRemoved() {
    auto l = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), allBets(), true);
    ValueRun before;
    before.steps = {step([](int v) { return v == 7; }, [](betlist::Packed b) { return betlist::place(b, 1); })};
    EXPECT_TRUE(runAsCommand(*l, [&](betlist::Edit& e) { return runValues(e, before); }).ok());
    return l;
}

using IntegratedRun = std::function<betlist::CommandResult(betlist::BetList&, bool keep, bool andLogic, int tolerance)>;

// Member by member: the counts written into the edit's misses.
betlist::CommandResult byMember(betlist::BetList& l, bool keep, bool andLogic, int t) {
    return runIntegrated(l, keep, andLogic, t, [&](betlist::Edit& e, const betlist::Progress&) {
        std::vector<std::uint8_t>& m = e.misses();
        for (long long i = 1; i <= l.size(); ++i) m[std::size_t(i - 1)] = std::uint8_t(countOf(l.bet(i)));
        return true;
    });
}

// All members in one pass, chunk by chunk.
betlist::CommandResult onePass(betlist::BetList& l, bool keep, bool andLogic, int t) {
    return runIntegratedOnePass(
        l, keep, andLogic, t,
        [](const betlist::Packed* bets, std::uint32_t n, const std::uint64_t*, std::uint8_t* counts) {
            for (std::uint32_t i = 0; i < n; ++i) counts[i] = std::uint8_t(countOf(bets[i]));
        });
}

// The value steps counting and deciding: step k fails the bets whose count
// passes k, so a bet fails as many steps as its count.
betlist::CommandResult bySteps(betlist::BetList& l, bool keep, bool andLogic, int t) {
    ValueRun r;
    for (int k = 0; k < 4; ++k)
        r.steps.push_back(
            step([k](int v) { return v % 5 > k; }, [](betlist::Packed b) { return betlist::place(b, 0); }));
    r.counting = true;
    r.decide = true;
    r.onlyPass = true;
    r.tolerance = t;
    r.complement = integratedComplements(keep, andLogic);
    return runAsCommand(l, [&](betlist::Edit& e) { return runValues(e, r); });
}

TEST(IntegratedRuns, EveryRunDecidesEachRemainingBetByTheOneRule) {
    const std::pair<const char*, IntegratedRun> runs[] = {
        {"by member", byMember}, {"one pass", onePass}, {"by steps", bySteps}};
    // The 900 bets remaining before the run hold each count 0..4 180 times:
    // at most t is 180 (t + 1) of them, more than t the rest.
    struct Case {
        bool keep, andLogic;
        int t;
        long long remaining;
    };
    const Case cases[] = {
        {true, true, 0, 180},   {true, true, 1, 360},   {true, true, 2, 540},   {true, true, 4, 900},
        {false, true, 0, 720},  {false, true, 1, 540},  {false, true, 2, 360},  {false, true, 4, 0},
        {true, false, 0, 720},  {true, false, 1, 540},  {true, false, 2, 360},  {true, false, 4, 0},
        {false, false, 0, 180}, {false, false, 1, 360}, {false, false, 2, 540}, {false, false, 4, 900},
    };
    for (const auto& [name, run] : runs) {
        auto l = listWithSomeRemoved();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << name << ", keep " << c.keep << " and " << c.andLogic << " tolerance " << c.t);
            const betlist::CommandResult r = run(*l, c.keep, c.andLogic, c.t);
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            for (long long i = 1; i <= l->size(); ++i) {
                const betlist::Packed b = l->bet(i);
                const bool goes = removedBefore(b) || !staysAfterTheRun(c.keep, c.andLogic, countOf(b), c.t);
                ASSERT_EQ(l->excluded(i), goes) << "bet " << i;
            }
            EXPECT_EQ(l->remaining(), c.remaining);
            ASSERT_TRUE(l->undoLastFilter().ok());
            EXPECT_EQ(l->remaining(), 900);
        }
    }
}

}  // namespace
