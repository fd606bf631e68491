// The history filter against a plain count over the draws, on lists of
// several chunks, fresh or carrying the reasons of earlier commands, and on
// every shape it serves: the flags, the reason of every bet (the removed
// bets' new ones, everyone else's as before), the values, and the same once
// the list is read back.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "common/betlist/store.h"

using namespace betlist;
using namespace betlist_test;

namespace {

const QString kT = QStringLiteral("zuhe");

// The numbers (1..63) at places [from, to) of a packed bet, each once.
std::uint64_t numbersAt(Packed p, int from, int to) {
    std::uint64_t m = 0;
    for (int i = from; i < to; ++i) {
        const int v = int((p >> (8 * i)) & 0xFF);
        if (v >= 1 && v <= 63) m |= std::uint64_t{1} << v;
    }
    return m;
}

struct Shared {
    int count = 0;
    int draw = -1;  // the latest draw sharing `count`
};

// Most numbers of the zone a bet shares with one draw, by comparing with each.
struct PlainHistory {
    Shape s;
    Zone z;
    std::vector<std::uint64_t> front, back;  // of each draw, empty when not compared
    PlainHistory(const Shape& shape, Zone zone, const std::vector<Draw>& draws) : s(shape), z(zone) {
        for (const Draw& d : draws) {
            front.push_back(z == Zone::Back ? 0 : numbersAt(d.numbers, 0, s.frontPlaces));
            back.push_back(z == Zone::Front ? 0 : numbersAt(d.numbers, s.frontPlaces, s.places));
        }
    }
    Shared of(Packed bet) const {
        const std::uint64_t f = numbersAt(bet, 0, s.frontPlaces), b = numbersAt(bet, s.frontPlaces, s.places);
        Shared out;
        for (std::size_t d = 0; d < front.size(); ++d) {
            const int c = bitCount(f & front[d]) + bitCount(b & back[d]);
            if (c > out.count) out = {c, int(d)};
        }
        return out;
    }
};

// The reason of a run, and its text for a match.
ReasonPattern whyPattern() {
    ReasonPattern p;
    p.text(QStringLiteral("同")).slot(HistoryCount).text(QStringLiteral(" ")).slot(HistoryIssue);
    return p;
}
QString why(int count, std::int32_t issue) { return QStringLiteral("同%1 %2").arg(count).arg(issue); }

// Runs the filter on `l` and checks every bet against the plain count,
// starting from the list's own state before the run.
void expectAsPlain(BetList& l, Zone z, int t, const std::vector<Draw>& draws) {
    const std::uint32_t entriesBefore = l.reasonTable().size();
    auto dictSize = [&](std::size_t c) {
        const Codes* codes = l.chunkState(c).codes.get();
        return codes ? codes->dict.size() : std::size_t(1);
    };
    std::vector<std::size_t> dictBefore;
    for (std::size_t c = 0; c < l.chunkCount(); ++c) dictBefore.push_back(dictSize(c));
    Model m(std::vector<Packed>{});
    for (long long i = 1; i <= l.size(); ++i) {
        m.bets.push_back(l.bet(i));
        m.ex.push_back(l.excluded(i));
        m.pre.push_back(l.flag(Flag::UndoCopy, i));
        m.tmp.push_back(l.flag(Flag::Scratch, i));
        m.reason.push_back(l.reason(i));
    }
    const std::vector<int> before = m.ex;
    const PlainHistory plain(l.shape(), z, draws);
    std::vector<Shared> shared;
    for (Packed b : m.bets) shared.push_back(plain.of(b));
    std::size_t at = 0;
    m.filter(true, [&](Packed, int* ex, QString* reason) {
        // The model walks the bets in order, skipping those excluded before.
        while (before[at]) ++at;
        const Shared& s = shared[at++];
        if (t > 0 && s.count >= t) *ex = 1, *reason = why(s.count, draws[size_t(s.draw)].issue);
    });
    const CommandResult r = runHistoryFilter(l, z, t, draws, whyPattern());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_TRUE(sameAsModel(l, m));
    // One derived entry for the run, and so at most one more code in a chunk.
    if (l.keepsReasons()) {
        EXPECT_LE(l.reasonTable().size(), entriesBefore + 1);
        for (std::size_t c = 0; c < l.chunkCount(); ++c) EXPECT_LE(dictSize(c), dictBefore[c] + 1) << "chunk " << c;
    }
    for (long long i = 1; i <= l.size(); ++i) {
        const int want = before[size_t(i - 1)] || t <= 0 ? 0 : shared[size_t(i - 1)].count;
        ASSERT_EQ(l.value(i), std::optional<int>(want)) << "bet " << i;
    }
    if (l.database()) {
        const auto back = Store::load(*l.database(), l.name());
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
        ASSERT_TRUE(sameAsModel(*back.list, m));
    }
}

struct HistoryRun {
    Zone zone;
    int threshold;
};
// Few, many and every bet removed, in each zone.
const HistoryRun kRuns[] = {{Zone::Front, 5}, {Zone::Front, 3}, {Zone::Back, 2}, {Zone::Back, 1},
                            {Zone::Whole, 6}, {Zone::Whole, 4}, {Zone::Whole, 3}};

// 92,820 bets: a full chunk and part of another.
std::shared_ptr<BetList> twoChunks(plat::Database* db) { return generatedList(seq(1, 17), seq(1, 6), db, kT); }

TEST(BetListHistory, FreshListOfTwoChunksAsAPlainCount) {
    const std::vector<Draw> draws = realDraws(200);
    TempDb t;
    auto l = twoChunks(t.db.get());
    ASSERT_GT(l->chunkCount(), 1u);
    for (const HistoryRun& r : kRuns) {
        SCOPED_TRACE(::testing::Message() << "zone " << int(r.zone) << " threshold " << r.threshold);
        l->resetAll();
        expectAsPlain(*l, r.zone, r.threshold, draws);
    }
}

// Earlier commands leave reasons on removed bets and on remaining ones (a
// conflict group keeps bets with " "): bets the run does not remove keep them.
TEST(BetListHistory, EarlierReasonsStayOnTheBetsNotRemoved) {
    const std::vector<Draw> draws = realDraws(200);
    TempDb t;
    auto l = twoChunks(t.db.get());
    for (const HistoryRun& r : kRuns) {
        SCOPED_TRACE(::testing::Message() << "zone " << int(r.zone) << " threshold " << r.threshold);
        l->resetAll();
        for (long long idx : {1LL, 64LL, 65536LL, 65537LL, l->size()}) l->toggleManual(idx, QStringLiteral("手工"));
        ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {2, 9}, QStringLiteral("相克")).ok());
        GroupSpec g;
        g.numbers = {3, 5, 7, 11};
        g.groupSize = 2;
        ASSERT_TRUE(runGroupFilter(*l, g, QStringLiteral("组"), QStringLiteral("胆")).ok());
        expectAsPlain(*l, r.zone, r.threshold, draws);
        // A second run over what the first left.
        expectAsPlain(*l, r.zone, r.threshold + 1, draws);
    }
}

TEST(BetListHistory, NothingToCompareRemovesNothing) {
    auto l = twoChunks(nullptr);
    l->toggleManual(3, QStringLiteral("手工"));
    expectAsPlain(*l, Zone::Front, 0, realDraws(50));
    expectAsPlain(*l, Zone::Whole, 4, {});
    EXPECT_EQ(l->reasonTable().size(), 2u);
}

// Bets of every kind: numbers repeated in a zone, 0 and numbers above 63,
// runs of the same front numbers and fronts that change every bet; the
// draws with a repeated latest draw (a tie) and odd numbers too.
std::vector<Packed> oddBets(const Shape& s, std::mt19937& rng, int n) {
    std::vector<Packed> out;
    std::vector<int> v(size_t(s.places));
    while (int(out.size()) < n) {
        for (int i = 0; i < s.places; ++i) v[size_t(i)] = 1 + int(rng() % s.high[size_t(i)]);
        if (rng() % 13 == 0) v[0] = v[1];
        if (rng() % 17 == 0) v[size_t(s.places - 1)] = rng() % 2 ? 0 : 70;
        const int run = rng() % 3 ? 1 + int(rng() % 40) : 1;
        for (int k = 0; k < run && int(out.size()) < n; ++k) {
            for (int i = s.frontPlaces; i < s.places; ++i) v[size_t(i)] = 1 + int(rng() % s.high[size_t(i)]);
            out.push_back(pack(v));
        }
    }
    return out;
}

// A back pool of 60 brings more back pairs than a scan for hits alone
// keeps at hand, and 35 front numbers more front subsets of 5 than it
// keeps by rank: both looked up in the index instead.
TEST(BetListHistory, EveryShapeAsAPlainCount) {
    std::mt19937 rng(35);
    const Shape shapes[] = {Shape::twoZone(35, 12),       Shape::twoZone(35, 12, 5, 1), Shape::twoZone(30, 16, 4, 3),
                            Shape::twoZone(20, 10, 6, 2), Shape::twoZone(20, 60),       Shape::sixNumber(36)};
    for (const Shape& s : shapes) {
        std::vector<Draw> draws;
        for (const Packed p : oddBets(s, rng, 150)) draws.push_back({2000000 + int(draws.size()), p});
        draws.insert(draws.begin(), Draw{2099001, draws[40].numbers});
        const std::vector<Packed> bets = oddBets(s, rng, 20000);
        for (Zone z : {Zone::Front, Zone::Back, Zone::Whole})
            for (int t = 1; t <= s.places; ++t) {
                SCOPED_TRACE(::testing::Message() << "places " << s.places << "/" << s.frontPlaces << " zone " << int(z)
                                                  << " threshold " << t);
                auto l = BetList::fromBets(kT, s, bets);
                l->toggleManual(5, QStringLiteral("手工"));
                expectAsPlain(*l, z, t, draws);
            }
    }
}

// The index a filter builds (subsets too small for its threshold left out)
// finds what a walk over every draw finds for each bet at or above it.
TEST(BetListHistory, IndexOfAThresholdAgreesAtOrAboveIt) {
    const std::vector<Draw> draws = realDraws(3000);
    std::mt19937 rng(7);
    const Shape s = Shape::twoZone(35, 12);
    const std::vector<Packed> bets = oddBets(s, rng, 20000);
    for (Zone z : {Zone::Front, Zone::Back, Zone::Whole}) {
        const PlainHistory plain(s, z, draws);
        std::vector<Shared> shared;
        for (Packed b : bets) shared.push_back(plain.of(b));
        for (int t = 1; t <= 7; ++t) {
            const HistoryIndex index(s, z, draws, t - (z == Zone::Whole ? 2 : 0));
            HistoryIndex::Cursor cur;
            for (std::size_t k = 0; k < bets.size(); ++k) {
                const Packed b = bets[k];
                const Shared& want = shared[k];
                const auto got = index.match(b, cur, t);
                if (want.count >= t) {
                    ASSERT_EQ(got.count, want.count) << int(z) << " " << t;
                    ASSERT_EQ(got.draw, want.draw) << int(z) << " " << t;
                } else {
                    ASSERT_LT(got.count, t) << int(z) << " " << t;
                }
            }
        }
    }
}

TEST(BetListHistory, CancelLeavesTheListAsItWas) {
    TempDb t;
    auto l = twoChunks(t.db.get());
    l->toggleManual(7, QStringLiteral("手工"));
    const auto stamp = l->stamp();
    int calls = 0;
    // One thread: the second call comes after the first chunk, whatever the
    // machine's load (with helpers, the calling thread may find no chunk left).
    setThreadCount(1);
    const CommandResult r = runHistoryFilter(*l, Zone::Whole, 3, realDraws(100), whyPattern(),
                                             [&](long long, long long) { return ++calls < 2; });
    setThreadCount(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.outcome, CommandResult::Cancelled);
    EXPECT_EQ(l->stamp(), stamp);
    EXPECT_EQ(l->remaining(), l->size() - 1);
    EXPECT_EQ(l->reason(7), QStringLiteral("手工"));
    EXPECT_FALSE(l->value(1).has_value());
    EXPECT_EQ(l->reasonTable().size(), 2u);
}

}  // namespace
