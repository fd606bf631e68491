// The engine's filters against today's SQL filters on the same list: the
// number, group, template and history same-number filters leave the same
// flags, reasons, counts and (history) parameter values; and the history
// index against a comparison with every draw, on the real history.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/grouptemplate.h"

#include <algorithm>
#include <random>
#include <set>

using namespace betlist;
using namespace betlist_test;
namespace zf = zonepick::filters;

namespace {

const QString kT = QStringLiteral("zuhe");

Packed b7_(int a, int b, int c, int d, int e, int x, int y) { return pack(std::vector<int>{a, b, c, d, e, x, y}); }
const std::vector<int> kFront = {1, 3, 5, 7, 9, 11, 14, 17, 20, 24, 28, 33};
const std::vector<int> kBack = {2, 4, 7, 9, 12};

// The same list as today's SQL table and in the engine, with some bets
// already excluded by hand and by a filter in both.
struct Both {
    TempDb t;
    std::shared_ptr<BetList> l;

    explicit Both(bool prior = true) {
        const auto bets = zonepick::lists::generateBets(kFront, int(kFront.size()), kBack, int(kBack.size()));
        EXPECT_EQ(sqlref::list::buildFromBets(*t.db, kT, bets).outcome, sqlref::list::BuildResult::Built);
        std::vector<Packed> packed;
        for (const auto& b : bets) packed.push_back(bet7(b));
        l = BetList::fromBets(kT, Shape::twoZone(35, 12), packed);
        if (!prior) return;
        for (long long idx : {3LL, 40LL, 41LL, 2000LL, 7919LL}) {
            l->toggleManual(idx, zonepick::lists::ManualReason);
            sqlref::list::toggleManual(*t.db, kT, idx);
        }
        const QString why = zf::numberFilterReason(zf::NumberFilterKind::Conflict, {1, 9});
        runNumberFilter(*l, NumberKind::Conflict, {1, 9}, why);
        sqlref::filters::runNumberFilter(*t.db, kT, zf::NumberFilterKind::Conflict, {1, 9});
    }
    ::testing::AssertionResult same() { return sameAsSqlTable(*l, *t.db, kT); }
};

void expectSameRun(const CommandResult& a, const zf::RunResult& b) {
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(a.removed, b.removed);
    EXPECT_EQ(a.remaining, b.remaining);
}

TEST(BetListFilters, NumberFilterAsToday) {
    const std::vector<std::vector<int>> sets = {{5, 12},         {12, 5}, {7},  {2, 2},    {4, 4, 4},
                                                {1, 3, 5, 7, 9}, {34},    {64}, {7, 2, 12}};
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& numbers : sets) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << kind << " numbers " << numbers.size() << " first " << numbers[0]);
            Both b;
            const QString why = zf::numberFilterReason(zf::NumberFilterKind(kind), numbers);
            expectSameRun(runNumberFilter(*b.l, NumberKind(kind), numbers, why),
                          sqlref::filters::runNumberFilter(*b.t.db, kT, zf::NumberFilterKind(kind), numbers));
            EXPECT_TRUE(b.same());
        }
    Both b;
    EXPECT_EQ(runNumberFilter(*b.l, NumberKind::Keep, {}, QString()).outcome, CommandResult::Failed);
    EXPECT_EQ(runNumberFilter(*b.l, NumberKind::Keep, seq(1, 11), QString()).outcome, CommandResult::Failed);
}

TEST(BetListFilters, GroupFiltersAsToday) {
    std::mt19937 rng(5);
    for (int round = 0; round < 24; ++round) {
        zf::GroupFilterSpec g;
        g.kind = round % 2 ? zf::GroupFilterKind::Keep : zf::GroupFilterKind::Conflict;
        g.zone = zf::Zone(1 + round % 3);
        const int count = 1 + int(rng() % 6);
        for (int i = 0; i < count; ++i) g.numbers.push_back(1 + int(rng() % 14));  // repeats happen
        g.groupSize = 1 + int(rng() % count);
        const int bankers = int(rng() % 3);
        for (int i = 0; i < bankers; ++i) g.bankers.push_back(round == 7 ? 0 : 1 + int(rng() % 14));
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << zf::groupReason(g).toStdString());

        Both b;
        GroupSpec s;
        s.keep = g.kind == zf::GroupFilterKind::Keep;
        s.zone = Zone(int(g.zone));
        s.numbers = g.numbers;
        s.groupSize = g.groupSize;
        s.bankers = g.bankers;
        expectSameRun(runGroupFilter(*b.l, s, zf::groupReason(g), zf::bankerReason(g)),
                      sqlref::filters::runGroupFilter(*b.t.db, kT, g));
        EXPECT_TRUE(b.same());
        // Undo brings back what the run excluded, in both.
        b.l->undoLastFilter();
        sqlref::list::undoLastFilter(*b.t.db, kT);
        EXPECT_TRUE(b.same());
    }
}

TEST(BetListFilters, TemplateFilterAsToday) {
    Both b;
    // The template: the bets remaining now, one of them then excluded in the template.
    ASSERT_TRUE(sqlref::filters::addToGroupTemplate(*b.t.db, kT).ok());
    auto built = build(QStringLiteral("zuheMoban"), Shape::twoZone(35, 12), distinctOf(nullptr, b.l), nullptr);
    ASSERT_TRUE(built.ok());
    auto templ = built.list;
    ASSERT_EQ(templ->size(), b.t.db->rowCount(QStringLiteral("zuheMoban")));
    templ->toggleManual(10, QStringLiteral("手工删除"));
    b.t.db->execute(QStringLiteral("UPDATE zuheMoban SET unslt = 1 WHERE idx = 10"));

    // Another state of the list, then the filter; undo acts on the filter before it.
    b.l->resetAll();
    sqlref::list::resetAllFilters(*b.t.db, kT);
    const QString why = zf::numberFilterReason(zf::NumberFilterKind::Keep, {5});
    runNumberFilter(*b.l, NumberKind::Keep, {5}, why);
    sqlref::filters::runNumberFilter(*b.t.db, kT, zf::NumberFilterKind::Keep, {5});
    expectSameRun(runTemplateFilter(*b.l, templ.get()), sqlref::filters::runTemplateSameNumbers(*b.t.db, kT));
    EXPECT_TRUE(b.same());
    b.l->undoLastFilter();
    sqlref::list::undoLastFilter(*b.t.db, kT);
    EXPECT_TRUE(b.same());

    // An empty template excludes nothing.
    auto empty = BetList::fromBets(QStringLiteral("zuheMoban"), Shape::twoZone(35, 12), {});
    const long long before = b.l->remaining();
    const auto r = runTemplateFilter(*b.l, empty.get());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(b.l->remaining(), before);
}

// Every bet of a game in list order.
std::vector<Packed> gameBets(const Shape& shape, const Source& source) {
    auto r = build(QStringLiteral("zuhe"), shape, source, nullptr);
    EXPECT_TRUE(r.ok());
    std::vector<Packed> out;
    for (long long i = 1; i <= r.list->size(); ++i) out.push_back(r.list->bet(i));
    return out;
}

Packed swapFirstTwo(Packed b) { return (b & ~Packed{0xFFFF}) | (b & 0xFF) << 8 | (b >> 8 & 0xFF); }

// The group template against a plain set of its bets, on lists whose game
// is small enough to be looked up by number and on one that is not, each
// with bets of no game form among the list and the template (places out of
// order or range, bytes past the game's places, the zero bet): exactly the
// remaining bets equal place by place to a template bet go; the excluded
// bets, every reason and the undo copy stay as they were.
TEST(BetListFilters, TemplateFilterRemovesExactlyTheTemplatesBets) {
    struct Case {
        const char* name;
        Shape shape;
        std::vector<Packed> game;    // the list's bets of the game, in list order
        std::vector<Packed> others;  // odd bets; the even ones also join the list
    };
    const Packed b1 = b7_(1, 2, 4, 6, 8, 1, 3);
    const std::vector<Packed> twoZoneOdd = {
        swapFirstTwo(b1),         b7_(0, 2, 4, 6, 8, 1, 3), b7_(200, 201, 202, 203, 204, 1, 2),
        b1 | Packed{1} << 56,     b7_(1, 2, 4, 6, 8, 3, 1), 0,
        b7_(1, 1, 4, 6, 8, 1, 3), b7_(1, 2, 4, 6, 10, 1, 3)};
    auto twoZone = [](int front, int back, const std::vector<int>& f, const std::vector<int>& b) {
        return gameBets(Shape::twoZone(front, back), combinations(f, int(f.size()), 5, b, int(b.size()), 2));
    };
    const std::vector<Case> cases = {
        {"5 + 2 of 9 and 4", Shape::twoZone(9, 4), twoZone(9, 4, seq(1, 9), seq(1, 4)), twoZoneOdd},
        {"5 + 2 of 16 and 8, two chunks", Shape::twoZone(16, 8), twoZone(16, 8, seq(1, 16), seq(1, 8)), twoZoneOdd},
        {"a few bets of the whole 5 + 2 game", Shape::twoZone(35, 12),
         twoZone(35, 12, {2, 7, 11, 19, 23, 30, 35}, {1, 6, 12}), twoZoneOdd},
        {"six numbers of 12",
         Shape::sixNumber(12),
         gameBets(Shape::sixNumber(12), combinations(seq(1, 12), 12, 6, {}, 0, 0)),
         {pack({2, 1, 3, 4, 5, 6}), pack({1, 2, 3, 4, 5, 13}), 0, pack({1, 2, 3, 4, 5, 6, 7}),
          pack({1, 2, 3, 4, 6, 5})}},
        {"three digits",
         Shape::digits(3),
         gameBets(Shape::digits(3), digitChoices(std::vector<std::vector<int>>(3, seq(0, 9)))),
         {pack({10, 0, 0}), pack({0, 0, 0, 1}), pack({9, 9, 12}), pack({3, 255, 3})}},
    };
    for (const Case& c : cases)
        for (bool oddInTemplate : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (oddInTemplate ? ", odd bets in the template" : ""));
            std::vector<Packed> bets = c.game;
            for (std::size_t i = 0; i < c.others.size(); i += 2) bets.push_back(c.others[i]);
            bets.push_back(swapFirstTwo(c.game[1]));
            bets.push_back(swapFirstTwo(c.game[3]));
            // The template: every third bet of the game in a shuffled order, one twice, and the odd bets.
            std::vector<Packed> templ;
            for (std::size_t i = 0; i < c.game.size(); i += 3) templ.push_back(c.game[i]);
            templ.push_back(c.game[0]);
            std::shuffle(templ.begin(), templ.end(), std::mt19937(9));
            if (oddInTemplate)
                templ.insert(templ.begin() + std::ptrdiff_t(templ.size() / 2), c.others.begin(), c.others.end());
            const std::set<Packed> held(templ.begin(), templ.end());

            auto l = BetList::fromBets(kT, c.shape, bets);
            for (long long idx : {2LL, 4LL, (long long)bets.size()})
                l->toggleManual(idx, zonepick::lists::ManualReason);
            std::vector<bool> ex, pre;
            std::vector<QString> why;
            long long expected = 0;
            for (long long i = 1; i <= l->size(); ++i) {
                ex.push_back(l->excluded(i));
                pre.push_back(l->flag(Flag::UndoCopy, i));
                why.push_back(l->reason(i));
                expected += !l->excluded(i) && held.count(l->bet(i));
            }
            const auto r = runTemplateFilter(*l, BetList::fromBets(QStringLiteral("zuheMoban"), c.shape, templ).get());
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(r.removed, expected);
            EXPECT_EQ(r.restored, 0);
            for (long long i = 1; i <= l->size(); ++i) {
                const std::size_t k = std::size_t(i - 1);
                ASSERT_EQ(l->excluded(i), ex[k] || held.count(l->bet(i)) > 0) << "bet " << i;
                ASSERT_EQ(l->flag(Flag::UndoCopy, i), pre[k]) << "bet " << i;
                ASSERT_EQ(l->reason(i), why[k]) << "bet " << i;
            }
        }
}

std::vector<zf::HistoryDraw> asToday(const std::vector<Draw>& draws) {
    std::vector<zf::HistoryDraw> out;
    for (const Draw& d : draws) {
        zf::HistoryDraw h;
        h.issue = d.issue;
        for (int i = 0; i < 7; ++i) h.numbers[size_t(i)] = place(d.numbers, i);
        out.push_back(h);
    }
    return out;
}

// Every level and zone over the real history, for several depths: flags,
// reasons, counts and the shared-number value of every bet as today.
TEST(BetListFilters, HistoryFiltersAsTodayOnTheRealHistory) {
    const std::vector<Draw> all = realDraws();
    ASSERT_GT(all.size(), 2000u);
    for (int level = 1; level <= 3; ++level)
        for (int zone = 1; zone <= 3; ++zone)
            for (long long depth : {0LL, 1LL, 60LL, (long long)all.size(), (long long)all.size() + 5}) {
                SCOPED_TRACE(::testing::Message() << "level " << level << " zone " << zone << " depth " << depth);
                Both b;
                const std::vector<Draw> draws(all.begin(),
                                              all.begin() + std::min<long long>(depth, (long long)all.size()));
                const auto lv = zf::HistoryLevel(level);
                const auto z = zf::Zone(zone);
                const CommandResult got = runHistoryFilter(*b.l, Zone(zone), zf::historyThreshold(lv, z), draws,
                                                           zf::historyReasonPattern(lv, z, depth));
                expectSameRun(got, sqlref::filters::runHistoryFilter(*b.t.db, kT, lv, z, asToday(draws), depth));
                ASSERT_TRUE(b.same());
                const auto canshu = b.t.db->rows(QStringLiteral("SELECT idx, canshu FROM zuhe ORDER BY idx"));
                for (const auto& r : canshu)
                    ASSERT_EQ(b.l->value(r[0].toLongLong()), std::optional<int>(r[1].toInt()))
                        << "bet " << r[0].toLongLong();
                // Undo restores the list as it was before the run.
                b.l->undoLastFilter();
                sqlref::list::undoLastFilter(*b.t.db, kT);
                ASSERT_TRUE(b.same());
            }
}

TEST(BetListFilters, HistoryCasesOfTheWindow) {
    const std::vector<Draw> draws = {
        {2004003, b7_(3, 11, 17, 25, 33, 4, 9)},
        {2004002, b7_(1, 2, 17, 25, 33, 5, 6)},
        {2004001, b7_(3, 11, 17, 20, 21, 7, 8)},
    };
    auto run = [&](std::vector<Packed> bets, Zone z, int t, int depth) {
        auto l = BetList::fromBets(kT, Shape::twoZone(35, 12), bets);
        runHistoryFilter(*l, z, t, std::vector<Draw>(draws.begin(), draws.begin() + depth),
                         ReasonPattern().slot(HistoryCount).text(QStringLiteral("/")).slot(HistoryIssue));
        return l;
    };
    // Front, level 1, the latest draw only: its five front numbers whatever the back.
    auto a = run({b7_(3, 11, 17, 25, 33, 1, 2), b7_(3, 11, 17, 25, 34, 4, 9)}, Zone::Front, 5, 1);
    EXPECT_TRUE(a->excluded(1));
    EXPECT_FALSE(a->excluded(2));
    EXPECT_EQ(a->value(2), 4);
    // Front, level 2: four shared removes, three does not.
    auto b = run({b7_(3, 11, 17, 25, 34, 1, 2), b7_(3, 11, 17, 24, 34, 1, 2)}, Zone::Front, 4, 3);
    EXPECT_EQ(b->reason(1), QStringLiteral("4/2004003"));
    EXPECT_FALSE(b->excluded(2));
    // Back, level 2 and 3.
    auto c = run({b7_(1, 2, 5, 6, 8, 4, 9), b7_(1, 2, 5, 6, 8, 4, 10)}, Zone::Back, 2, 3);
    EXPECT_TRUE(c->excluded(1));
    EXPECT_FALSE(c->excluded(2));
    auto c3 = run({b7_(1, 2, 5, 6, 8, 4, 10)}, Zone::Back, 1, 3);
    EXPECT_TRUE(c3->excluded(1));
    // Whole, level 1 (6 of 7): 5 + 1 and 4 + 2 go, 3 + 2 stays.
    auto d = run({b7_(3, 11, 17, 25, 33, 4, 10), b7_(3, 11, 17, 25, 34, 4, 9), b7_(3, 11, 17, 24, 34, 4, 9)},
                 Zone::Whole, 6, 1);
    EXPECT_TRUE(d->excluded(1));
    EXPECT_TRUE(d->excluded(2));
    EXPECT_FALSE(d->excluded(3));
    EXPECT_EQ(d->value(3), 5);
    // A tie between two draws names the more recent one: 17 25 33 are in
    // draws 2004003 and 2004002, 3 11 17 in 2004003 and 2004001.
    auto e = run({b7_(17, 25, 33, 40, 41, 1, 2), b7_(3, 11, 17, 40, 41, 1, 2)}, Zone::Front, 3, 3);
    EXPECT_EQ(e->reason(1), QStringLiteral("3/2004003"));
    auto f = run({b7_(3, 11, 17, 40, 41, 1, 2)}, Zone::Front, 3, 3);
    EXPECT_EQ(f->reason(1), QStringLiteral("3/2004003"));
    auto g = run({b7_(1, 2, 17, 40, 41, 1, 2)}, Zone::Front, 3, 3);
    EXPECT_EQ(g->reason(1), QStringLiteral("3/2004002"));
    // No draws: nothing removed, every value 0, the undo copy taken.
    auto h = run({b7_(3, 11, 17, 25, 33, 4, 9)}, Zone::Front, 5, 0);
    EXPECT_FALSE(h->excluded(1));
    EXPECT_EQ(h->value(1), 0);
}

// The subsets index finds what a walk over every draw finds, on bets of
// every kind (duplicates, 0, numbers above 63) and for every zone.
TEST(BetListFilters, HistoryIndexAgreesWithEveryDraw) {
    std::vector<Draw> draws = realDraws();
    // Ties on purpose: a copy of an old draw as the latest.
    draws.insert(draws.begin(), Draw{2099001, draws[500].numbers});
    std::mt19937 rng(9);
    // Runs of bets with the same front numbers, as in a generated list, and
    // bets whose front numbers change every time.
    std::vector<Packed> bets;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> v(7);
        for (int k = 0; k < 5; ++k) v[size_t(k)] = 1 + int(rng() % 35);
        if (i % 97 == 0) v[2] = 0;
        for (int j = 0; j < (i % 3 ? 6 : 1); ++j) {
            v[5] = 1 + int(rng() % 12);
            v[6] = 1 + int(rng() % 12);
            if ((i + j) % 89 == 0) v[6] = 70;
            bets.push_back(pack(v));
        }
    }
    for (const Draw& d : draws) bets.push_back(d.numbers);
    for (Zone z : {Zone::Front, Zone::Back, Zone::Whole}) {
        const HistoryIndex index(Shape::twoZone(35, 12), z, draws);
        HistoryIndex::Cursor cur;
        for (Packed b : bets) {
            const auto want = index.matchByDraws(b);
            const auto got = index.match(b, cur);
            ASSERT_EQ(got.count, want.count) << int(z);
            ASSERT_EQ(got.count > 0 ? got.draw : -1, want.count > 0 ? want.draw : -1) << int(z);
        }
        // A filter's threshold: the bets at or above it come out exactly, the
        // others below it.
        for (int t = 2; t <= 6; ++t) {
            HistoryIndex::Cursor at;
            for (Packed b : bets) {
                const auto want = index.matchByDraws(b);
                const auto got = index.match(b, at, t);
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

}  // namespace
