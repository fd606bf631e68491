// The list commands of the engine (manual exclusion, undo, reset, the two
// inversions, a filter run, a counting run) against a plain model of the
// list and against today's SQL list table, on lists of one and of several
// chunks; and the views a grid reads (pages, remaining, all) against a
// walk over the flags.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "common/betlist/store.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace betlist;
using namespace betlist_test;

namespace {

const QString kManual = QStringLiteral("手工删除");
const QString kAll = QStringLiteral("全部反选-");
const QString kLast = QStringLiteral("上次反选-");

// A filter whose verdict depends on the bet only: excludes every bet whose
// numbers hash into `share` of 16, with one of two reasons.
Rule hashRule(int share, int salt) {
    Rule r;
    r.maxVerdict = 2;
    r.decide = perBet([share, salt](Packed b) {
        const std::uint64_t h = (b ^ std::uint64_t(salt) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
        return int(h >> 60) < share ? 1 + int((h >> 59) & 1) : 0;
    });
    r.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Set}; };
    r.text = [salt](std::uint32_t v) { return QStringLiteral("过滤%1-%2").arg(salt).arg(v); };
    return r;
}
void modelHashRule(Model& m, int share, int salt) {
    m.filter(true, [&](Packed b, int* ex, QString* reason) {
        const std::uint64_t h = (b ^ std::uint64_t(salt) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
        if (int(h >> 60) < share) {
            *ex = 1;
            *reason = QStringLiteral("过滤%1-%2").arg(salt).arg(1 + int((h >> 59) & 1));
        }
    });
}

std::vector<Packed> betsOf(const BetList& l) {
    std::vector<Packed> v;
    for (long long i = 1; i <= l.size(); ++i) v.push_back(l.bet(i));
    return v;
}

// The grid's views by walking every flag.
std::vector<long long> naiveView(const BetList& l, const BetList::View& v) {
    std::vector<long long> out;
    const auto range = BetList::pageRange(v.page);
    for (long long i = 1; i <= l.size(); ++i) {
        const bool shown =
            v.kind == BetList::View::All ||
            (!l.excluded(i) && (v.kind == BetList::View::Remaining || (i >= range.first && i <= range.last)));
        if (shown) out.push_back(i);
    }
    return out;
}

::testing::AssertionResult viewsAgree(const BetList& l) {
    std::vector<BetList::View> views = {BetList::View::ofRemaining(), BetList::View::ofAll()};
    for (long long p : {-3LL, 0LL, 1LL, 2LL, 7LL, 12LL, 13LL, 14LL, std::numeric_limits<long long>::max()})
        views.push_back(BetList::View::ofPage(p));
    for (const auto& v : views) {
        const auto want = naiveView(l, v);
        if (l.rowCount(v) != (long long)want.size())
            return ::testing::AssertionFailure()
                   << "rows of view " << v.kind << "/" << v.page << ": " << l.rowCount(v) << " vs " << want.size();
        for (size_t r = 0; r < want.size(); ++r)
            if (l.rowIdx(v, (long long)r) != want[r])
                return ::testing::AssertionFailure() << "row " << r << " of view " << v.kind << "/" << v.page;
        if (l.rowIdx(v, (long long)want.size()) != 0 || l.rowIdx(v, -1) != 0)
            return ::testing::AssertionFailure() << "a row past the view";
    }
    for (long long i = 1; i <= l.size() + 1; i += 97) {
        long long before = 0;
        for (long long j = 1; j < i && j <= l.size(); ++j) before += !l.excluded(j);
        if (l.remainingBefore(i) != before) return ::testing::AssertionFailure() << "rank of " << i;
    }
    return ::testing::AssertionSuccess();
}

// A run of random commands, checked against the model after each one.
void randomCommands(BetList& l, Model& m, unsigned seed, int steps, bool checkViews) {
    std::mt19937 rng(seed);
    for (int s = 0; s < steps; ++s) {
        const int op = int(rng() % 9);
        SCOPED_TRACE(::testing::Message() << "step " << s << " op " << op);
        switch (op) {
        case 0:
        case 1: {
            const long long idx = (long long)(rng() % (m.n() + 2));  // 0 and n+1 are no bet
            EXPECT_EQ(l.toggleManual(idx, kManual), m.toggle(idx, kManual));
            break;
        }
        case 2:
            ASSERT_TRUE(l.undoLastFilter().ok());
            m.undoLast();
            break;
        case 3:
            ASSERT_TRUE(l.resetAll().ok());
            m.reset();
            break;
        case 4:
            ASSERT_TRUE(l.invertAll(kAll).ok());
            m.invertAll(kAll);
            break;
        case 5:
            ASSERT_TRUE(l.invertLast(kLast).ok());
            m.invertLast(kLast);
            break;
        case 6:
            ASSERT_TRUE(l.takeUndoCopy().ok());
            m.takeUndo();
            break;
        default: {
            const int share = int(rng() % 17), salt = int(rng() % 5);
            ASSERT_TRUE(l.run(hashRule(share, salt), RunOptions{}).ok());
            modelHashRule(m, share, salt);
        }
        }
        ASSERT_TRUE(sameAsModel(l, m));
        if (checkViews) {
            ASSERT_TRUE(viewsAgree(l));
        }
    }
}

TEST(BetListCommands, RandomCommandsMatchTheModelOnOneChunk) {
    auto l = generatedList(seq(1, 9), seq(1, 4));  // 756 bets
    Model m(betsOf(*l));
    randomCommands(*l, m, 7, 120, true);
}

TEST(BetListCommands, RandomCommandsMatchTheModelAcrossChunks) {
    auto l = generatedList(seq(1, 16), seq(1, 8));  // 122,304 bets, two chunks
    ASSERT_EQ(l->chunkCount(), 2u);
    Model m(betsOf(*l));
    randomCommands(*l, m, 11, 40, false);
    EXPECT_TRUE(viewsAgree(*l));
}

// A rule of many verdicts: a bet's verdict comes from its numbers, so a
// chunk meets hundreds of reasons at once; some verdicts exclude, some bring
// a bet back, some leave its flag and only clear or keep its reason.
Rule manyRule(int salt, Scope scope) {
    Rule r;
    r.maxVerdict = 600;
    r.decide = perBet([salt](Packed b) {
        const std::uint64_t h = (b ^ std::uint64_t(salt) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
        return int(h >> 62) == 0 ? 0 : 1 + int((h >> 20) % 600);
    });
    r.outcome = [scope](std::uint32_t v) {
        if (v % 7 == 0) return Outcome{-1, ReasonOp::Clear};
        if (v % 11 == 0) return Outcome{-1, ReasonOp::Keep};
        if (scope == Scope::All && v % 3 == 0) return Outcome{0, ReasonOp::Clear};
        return Outcome{1, ReasonOp::Set};
    };
    r.text = [salt](std::uint32_t v) { return QStringLiteral("多%1-%2").arg(salt).arg(v); };
    return r;
}
void modelManyRule(Model& m, int salt, Scope scope) {
    m.takeUndo();
    const Rule r = manyRule(salt, scope);
    for (size_t i = 0; i < m.n(); ++i) {
        if (scope == Scope::Remaining && m.ex[i]) continue;
        const std::uint64_t h = (m.bets[i] ^ std::uint64_t(salt) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
        if (int(h >> 62) == 0) continue;
        const std::uint32_t v = 1 + std::uint32_t((h >> 20) % 600);
        const Outcome o = r.outcome(v);
        if (o.excluded >= 0) m.ex[i] = o.excluded;
        if (o.reason == ReasonOp::Set) m.reason[i] = r.text(v);
        if (o.reason == ReasonOp::Clear) m.reason[i].clear();
    }
}

// Runs of many reasons per chunk among the other commands keep every flag
// and reason of the model, and the stored list reads back the same.
TEST(BetListCommands, ManyReasonsPerChunkMatchTheModelAndTheStore) {
    TempDb t;
    auto l = generatedList(seq(1, 16), seq(1, 8));  // 122,304 bets, two chunks
    ASSERT_TRUE(l->attach(*t.db).ok());
    Model m(betsOf(*l));
    std::mt19937 rng(5);
    for (int s = 0; s < 14; ++s) {
        SCOPED_TRACE(::testing::Message() << "step " << s);
        const int salt = int(rng() % 9);
        const Scope scope = rng() % 2 ? Scope::All : Scope::Remaining;
        switch (s % 4) {
        case 0:
        case 1:
            ASSERT_TRUE(l->run(manyRule(salt, scope), RunOptions{scope}).ok());
            modelManyRule(m, salt, scope);
            break;
        case 2: {
            const int share = int(rng() % 17);
            ASSERT_TRUE(l->run(hashRule(share, salt), RunOptions{}).ok());
            modelHashRule(m, share, salt);
            break;
        }
        default: ASSERT_TRUE(l->invertAll(kAll).ok()); m.invertAll(kAll);
        }
        ASSERT_TRUE(sameAsModel(*l, m));
    }
    auto back = Store::load(*t.db, l->name());
    ASSERT_EQ(back.status, Store::LoadResult::Loaded) << qPrintable(back.error);
    EXPECT_TRUE(sameAsModel(*back.list, m));
}

// The same commands on today's SQL list table and on the engine leave the
// same flags and reasons.
TEST(BetListCommands, SameAsTodaysListTable) {
    TempDb t;
    const auto front = seq(1, 9), back = seq(1, 4);
    ASSERT_EQ(sqlref::list::buildGenerated(*t.db, QStringLiteral("zuhe"), front, 9, back, 4).outcome,
              sqlref::list::BuildResult::Built);
    auto l = generatedList(front, back);
    ASSERT_TRUE(sameAsSqlTable(*l, *t.db, QStringLiteral("zuhe")));
    std::mt19937 rng(3);
    for (int s = 0; s < 60; ++s) {
        const int op = int(rng() % 6);
        SCOPED_TRACE(::testing::Message() << "step " << s << " op " << op);
        switch (op) {
        case 0: {
            const long long idx = 1 + (long long)(rng() % 756);
            EXPECT_EQ(l->toggleManual(idx, zonepick::lists::ManualReason),
                      sqlref::list::toggleManual(*t.db, QStringLiteral("zuhe"), idx));
            break;
        }
        case 1:
            l->undoLastFilter();
            sqlref::list::undoLastFilter(*t.db, QStringLiteral("zuhe"));
            break;
        case 2:
            l->resetAll();
            sqlref::list::resetAllFilters(*t.db, QStringLiteral("zuhe"));
            break;
        case 3:
            l->invertAll(zonepick::lists::InvertAllPrefix);
            sqlref::list::invertAll(*t.db, QStringLiteral("zuhe"));
            break;
        case 4:
            l->invertLast(zonepick::lists::InvertLastPrefix);
            sqlref::list::invertLastFilter(*t.db, QStringLiteral("zuhe"));
            break;
        default: {
            // Both exclude the bets holding a number with one reason, the
            // undo copy taken first.
            const int n = 1 + int(rng() % 9);
            const QString why = QStringLiteral("号%1").arg(n);
            l->run(
                [&] {
                    Rule r;
                    r.decide = perBet([n](Packed b) { return (maskOf(b, 0, 7) >> n) & 1 ? 1 : 0; });
                    r.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Set}; };
                    r.text = [why](std::uint32_t) { return why; };
                    return r;
                }(),
                RunOptions{});
            sqlref::list::takeUndoCopy(*t.db, QStringLiteral("zuhe"));
            t.db->execute(
                QStringLiteral("UPDATE zuhe SET unslt = 1, Fliter = ?1 WHERE unslt = 0 AND (fig1 = ?2 OR"
                               " fig2 = ?2 OR fig3 = ?2 OR fig4 = ?2 OR fig5 = ?2 OR fig6 = ?2 OR fig7 = ?2)"),
                {why, n});
        }
        }
        ASSERT_TRUE(sameAsSqlTable(*l, *t.db, QStringLiteral("zuhe")));
        ASSERT_EQ(l->remaining(), sqlref::list::remainingCount(*t.db, QStringLiteral("zuhe")));
    }
}

TEST(BetListCommands, InversionsAndUndoAsTheWindowDescribesThem) {
    auto l = generatedList(seq(1, 7), seq(1, 3));  // 63 bets
    // Filter A excludes a third; the reasons are that filter's.
    ASSERT_TRUE(l->run(hashRule(5, 1), RunOptions{}).ok());
    std::vector<bool> a;
    for (long long i = 1; i <= l->size(); ++i) a.push_back(l->excluded(i));

    // Inverting all twice gives the same exclusions, reasons prefixed twice.
    const QString r5 = l->reason(5);
    l->invertAll(kAll);
    l->invertAll(kAll);
    for (long long i = 1; i <= l->size(); ++i) EXPECT_EQ(l->excluded(i), a[size_t(i - 1)]);
    EXPECT_EQ(l->reason(5), kAll + kAll + r5);

    // InvertAll then undo leaves every bet remaining.
    l->invertAll(kAll);
    l->undoLastFilter();
    EXPECT_EQ(l->remaining(), l->size());

    // A run (B), then invert-last three times: A without B, all of A, B.
    l->resetAll();
    ASSERT_TRUE(l->run(hashRule(4, 2), RunOptions{}).ok());  // before: all remain (A); after: B
    std::vector<bool> b;
    for (long long i = 1; i <= l->size(); ++i) b.push_back(l->excluded(i));
    l->invertLast(kLast);
    for (long long i = 1; i <= l->size(); ++i) EXPECT_EQ(l->excluded(i), !b[size_t(i - 1)]) << i;
    l->invertLast(kLast);
    EXPECT_EQ(l->remaining(), l->size());
    l->invertLast(kLast);
    for (long long i = 1; i <= l->size(); ++i) EXPECT_EQ(l->excluded(i), b[size_t(i - 1)]) << i;

    // Undo twice acts once; a header click (undo copy only) leaves nothing to undo.
    const CommandResult run = l->run(hashRule(6, 3), RunOptions{});
    ASSERT_TRUE(run.ok());
    ASSERT_GT(run.removed, 0);
    EXPECT_EQ(l->undoLastFilter().restored, run.removed);
    const long long once = l->remaining();
    EXPECT_EQ(l->undoLastFilter().restored, 0);
    EXPECT_EQ(l->remaining(), once);
    ASSERT_TRUE(l->run(hashRule(6, 4), RunOptions{}).ok());
    const long long filtered = l->remaining();
    l->takeUndoCopy();
    l->undoLastFilter();
    EXPECT_EQ(l->remaining(), filtered);
}

// Invert last over states where the reasons of the bets it flips and of
// the bets it leaves meet in a chunk: one reason on both sides, a flipped
// reason that becomes one a left bet holds, hundreds of reasons in a chunk,
// a chunk with nothing to flip, no prefix. Three in a row match the model
// each time, and the stored list reads back the same.
TEST(BetListCommands, InvertLastWhereReasonsOfFlippedAndLeftBetsMeet) {
    auto keepReason = [](int share, int salt) {
        Rule r = hashRule(share, salt);
        r.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Keep}; };
        return r;
    };
    auto hashed = [](Packed b, int share, int salt) {
        const std::uint64_t h = (b ^ std::uint64_t(salt) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
        return int(h >> 60) < share;
    };
    struct Case {
        const char* name;
        QString prefix;
        std::function<void(BetList&, Model&)> before;
    };
    const std::vector<Case> cases = {
        {"no reason on both sides", kLast,
         [&](BetList& l, Model& m) {
             RunOptions o;
             o.undoCopy = false;
             ASSERT_TRUE(l.run(keepReason(5, 1), o).ok());
             m.filter(false, [&](Packed b, int* ex, QString*) { *ex = hashed(b, 5, 1); });
             ASSERT_TRUE(l.takeUndoCopy().ok());
             m.takeUndo();
             ASSERT_TRUE(l.run(hashRule(6, 2), RunOptions{}).ok());
             modelHashRule(m, 6, 2);
         }},
        {"a flipped reason becomes a left one", kLast,
         [&](BetList& l, Model& m) {
             for (long long idx = 5; idx <= l.size(); idx += 997) {
                 const QString why = kLast + QStringLiteral("过滤3-%1").arg(1 + idx % 2);
                 l.toggleManual(idx, why);
                 m.toggle(idx, why);
             }
             ASSERT_TRUE(l.run(hashRule(6, 3), RunOptions{}).ok());
             modelHashRule(m, 6, 3);
         }},
        {"hundreds of reasons in a chunk", kLast,
         [&](BetList& l, Model& m) {
             ASSERT_TRUE(l.run(hashRule(4, 4), RunOptions{}).ok());
             modelHashRule(m, 4, 4);
             ASSERT_TRUE(l.run(manyRule(5, Scope::Remaining), RunOptions{Scope::Remaining}).ok());
             modelManyRule(m, 5, Scope::Remaining);
         }},
        {"nothing to flip in the first chunk", kLast,
         [&](BetList& l, Model& m) {
             Rule first = hashRule(0, 0);
             first.maxVerdict = 1;
             first.decide = perBet([](Packed b) { return place(b, 0) <= 2; });
             first.text = [](std::uint32_t) { return QStringLiteral("前二"); };
             ASSERT_TRUE(l.run(first, RunOptions{}).ok());
             m.filter(true, [](Packed b, int* ex, QString* why) {
                 if (place(b, 0) <= 2) *ex = 1, *why = QStringLiteral("前二");
             });
             ASSERT_TRUE(l.run(hashRule(7, 6), RunOptions{}).ok());
             modelHashRule(m, 7, 6);
         }},
        {"a left reason is the new reason of a flipped one", kLast,
         [&](BetList& l, Model& m) {
             // Bet 1 gets X, bets 2 and 3 the prefix and X, all remaining;
             // then bet 2 alone goes into the undo copy.
             const QString x = QStringLiteral("过滤9-1");
             auto reasonOnly = [&](std::vector<long long> idx, const QString& why) {
                 std::vector<Packed> bets;
                 for (long long i : idx) bets.push_back(l.bet(i));
                 Rule r;
                 r.decide = perBet([bets](Packed b) { return std::find(bets.begin(), bets.end(), b) != bets.end(); });
                 r.outcome = [](std::uint32_t) { return Outcome{-1, ReasonOp::Set}; };
                 r.text = [why](std::uint32_t) { return why; };
                 ASSERT_TRUE(l.run(r, RunOptions{}).ok());
                 m.filter(true, [&](Packed b, int*, QString* reason) {
                     if (std::find(bets.begin(), bets.end(), b) != bets.end()) *reason = why;
                 });
             };
             reasonOnly({1}, x);
             reasonOnly({2, 3}, kLast + x);
             ASSERT_TRUE(l.toggleManual(2, kLast + x).value());
             m.toggle(2, kLast + x);
             ASSERT_TRUE(l.takeUndoCopy().ok());
             m.takeUndo();
         }},
        {"no prefix", QString(),
         [&](BetList& l, Model& m) {
             ASSERT_TRUE(l.run(hashRule(5, 7), RunOptions{}).ok());
             modelHashRule(m, 5, 7);
             ASSERT_TRUE(l.run(hashRule(5, 8), RunOptions{}).ok());
             modelHashRule(m, 5, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb t;
        auto l = generatedList(seq(1, 16), seq(1, 8));  // 122,304 bets, two chunks, the second not full
        ASSERT_TRUE(l->attach(*t.db).ok());
        Model m(betsOf(*l));
        c.before(*l, m);
        ASSERT_TRUE(sameAsModel(*l, m));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(::testing::Message() << "inversion " << k + 1);
            const long long remaining = l->remaining();
            const CommandResult r = l->invertLast(c.prefix);
            ASSERT_TRUE(r.ok());
            m.invertLast(c.prefix);
            ASSERT_TRUE(sameAsModel(*l, m));
            EXPECT_EQ(r.remaining - remaining, r.restored - r.removed);
        }
        auto back = Store::load(*t.db, l->name());
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << qPrintable(back.error);
        EXPECT_TRUE(sameAsModel(*back.list, m));
    }
}

TEST(BetListCommands, CancelledRunLeavesTheListAsItWas) {
    auto l = generatedList(seq(1, 16), seq(1, 8));
    ASSERT_TRUE(l->run(hashRule(7, 1), RunOptions{}).ok());
    Model m(betsOf(*l));
    for (long long i = 1; i <= l->size(); ++i) {
        m.ex[size_t(i - 1)] = l->excluded(i);
        m.pre[size_t(i - 1)] = l->flag(Flag::UndoCopy, i);
        m.reason[size_t(i - 1)] = l->reason(i);
    }
    int calls = 0;
    // One thread: the second call comes after the first chunk, whatever the
    // machine's load (with helpers, the calling thread may find no chunk left).
    setThreadCount(1);
    const auto r = l->run(hashRule(12, 2), RunOptions{}, [&](long long, long long) { return ++calls < 2; });
    setThreadCount(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.outcome, CommandResult::Cancelled);
    EXPECT_TRUE(sameAsModel(*l, m));
    EXPECT_EQ(l->reasonTable().size(), 3u);  // "" and the two texts of the first run
}

TEST(BetListCommands, CountingRunAppendsReasonsAndExcludesByMisses) {
    auto l = generatedList(seq(1, 8), seq(1, 3));
    ASSERT_TRUE(l->toggleManual(2, kManual).value());
    Model m(betsOf(*l));
    m.toggle(2, kManual);
    std::vector<int> misses(m.n(), 0);

    Edit e(*l);
    // Two counting tests over every bet: a miss and the test's text appended.
    for (int t = 1; t <= 2; ++t) {
        Rule r;
        r.countsMisses = true;
        r.decide = perBet([t](Packed b) { return place(b, 0) <= t + 1 || place(b, 5) == t ? 1 : 0; });
        r.outcome = [](std::uint32_t) { return Outcome{-1, ReasonOp::Append, true}; };
        r.text = [t](std::uint32_t) { return QStringLiteral("测%1;").arg(t); };
        RunOptions o;
        o.scope = Scope::All;
        o.undoCopy = false;
        ASSERT_TRUE(e.apply(r, o));
        for (size_t i = 0; i < m.n(); ++i)
            if (place(m.bets[i], 0) <= t + 1 || place(m.bets[i], 5) == t) {
                ++misses[i];
                m.reason[i] += QStringLiteral("测%1;").arg(t);
            }
    }
    // Then the remaining bets with two misses go.
    std::vector<std::uint8_t>& counts = e.misses();
    ASSERT_TRUE(e.pass([&](ChunkCursor& cur) {
        std::memcpy(cur.put(Flag::UndoCopy), cur.get(Flag::Excluded), 8 * size_t(cur.words));
        std::uint64_t* ex = cur.put(Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i)
            if (counts[size_t(cur.firstIdx - 1 + i)] >= 2) ex[i / 64] |= std::uint64_t{1} << (i % 64);
    }));
    EXPECT_EQ(l->remaining(), m.remaining());  // nothing shows before the commit
    ASSERT_TRUE(l->commit(e).ok());
    m.takeUndo();
    for (size_t i = 0; i < m.n(); ++i)
        if (misses[i] >= 2) m.ex[i] = 1;
    EXPECT_TRUE(sameAsModel(*l, m));
}

// A counting run asks for a text once per chunk and reason it meets, not
// once per bet: every bet of a list gets the same text appended.
TEST(BetListCommands, CountingAsksForEachTextOncePerChunk) {
    auto l = generatedList(seq(1, 20), seq(1, 6));  // 232,560 bets, 4 chunks
    ASSERT_TRUE(l->toggleManual(7, kManual).value());
    std::atomic<int> asked{0};
    Edit e(*l);
    Rule r;
    r.countsMisses = true;
    r.decide = perBet([](Packed) { return 1; });
    r.outcome = [](std::uint32_t) { return Outcome{-1, ReasonOp::Append, true}; };
    r.text = [&asked](std::uint32_t) {
        ++asked;
        return QStringLiteral("漏;");
    };
    RunOptions o;
    o.scope = Scope::All;
    o.undoCopy = false;
    ASSERT_TRUE(e.apply(r, o));
    ASSERT_TRUE(l->commit(e).ok());
    // Per chunk: the empty reason, and in the first chunk the hand's reason too.
    EXPECT_LE(asked.load(), int(l->chunkCount()) + 1);
    EXPECT_EQ(l->reason(1), QStringLiteral("漏;"));
    EXPECT_EQ(l->reason(7), kManual + QStringLiteral("漏;"));
    EXPECT_EQ(l->reason(l->size()), QStringLiteral("漏;"));
}

// Reason texts no bet uses any more are dropped once the table has grown,
// and every bet keeps its own text.
TEST(BetListCommands, ReasonTableStaysSmall) {
    auto l = generatedList(seq(1, 12), seq(1, 6));  // 11,880 bets
    const std::vector<Draw> draws = realDraws();
    for (int round = 0; round < 30; ++round) {
        const std::vector<Draw> some(draws.begin() + round * 20, draws.begin() + round * 20 + 600);
        auto why = [round](int c, std::int32_t issue) {
            return QStringLiteral("%1:%2:%3").arg(round).arg(c).arg(issue);
        };
        ASSERT_TRUE(fixedTextHistory(*l, Zone::Whole, 3, some, why).ok());
        l->invertAll(kAll);
        // Every bet's reason as a plain recomputation gives it.
        const HistoryIndex plain(l->shape(), Zone::Whole, some);
        for (long long i = 1; i <= l->size(); ++i) {
            const auto m = plain.matchByDraws(l->bet(i));
            const QString want = kAll + (m.count >= 3 ? why(m.count, some[size_t(m.draw)].issue) : QString());
            ASSERT_EQ(l->reason(i), want) << "round " << round << " bet " << i;
        }
        l->resetAll();
    }
    EXPECT_LT(l->reasonTable().size(), 4096u);
}

TEST(BetListCommands, DigitListKeepsNoReasonsAndUndoRestoresTheCopy) {
    auto r =
        build(QStringLiteral("zuhe"), Shape::digits(3), digitChoices({{1, 2}, {3, 4, 5}, {0, 9}}), nullptr, {}, false);
    ASSERT_TRUE(r.ok());
    auto& l = *r.list;
    ASSERT_EQ(l.size(), 12);
    l.toggleManual(3, kManual);
    EXPECT_TRUE(l.excluded(3));
    EXPECT_EQ(l.reason(3), QString());
    l.invertAll(kAll);
    EXPECT_EQ(l.remaining(), 1);
    EXPECT_EQ(l.reason(1), QString());
    // The digit undo puts the copy back whole: the one bet comes back excluded.
    l.restoreUndoCopy();
    EXPECT_EQ(l.remaining(), 11);
    EXPECT_TRUE(l.excluded(3));
}

}  // namespace
