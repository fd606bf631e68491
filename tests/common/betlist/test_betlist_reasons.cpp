// Reasons derived from the bets (the history filters' reasons, the
// parameter filters' and the integrated filter's) against the fixed texts
// each match or value was given before: two lists of the same bets, one run
// each way, read the same after every command, reopened or not. Then the
// table itself: equal derived entries share a code, an unused one goes, the
// table reads back what it saved, and damaged bytes are refused.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "common/betlist/store.h"
#include "common/filters/valuerun.h"
#include "tests/zonepick/filters/history_reason.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/integrated.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/lists/paramvalues.h"
#include "zonepick/lists/storedkinds.h"

#include <QDataStream>
#include <QIODevice>

using namespace betlist;
using namespace betlist_test;
namespace zf = zonepick::filters;
namespace zl = zonepick::lists;

namespace {

const QString kT = QStringLiteral("zuhe");

// Every bet's flags, reason and value equal on both lists.
::testing::AssertionResult sameBets(const BetList& a, const BetList& b) {
    if (a.size() != b.size() || a.remaining() != b.remaining())
        return ::testing::AssertionFailure() << "remaining " << a.remaining() << " vs " << b.remaining();
    for (long long i = 1; i <= a.size(); ++i) {
        for (Flag f : {Flag::Excluded, Flag::UndoCopy, Flag::Scratch})
            if (a.flag(f, i) != b.flag(f, i))
                return ::testing::AssertionFailure() << "flag " << int(f) << " of bet " << i;
        if (a.reason(i) != b.reason(i))
            return ::testing::AssertionFailure() << "reason of bet " << i << ": '" << a.reason(i).toStdString()
                                                 << "' vs '" << b.reason(i).toStdString() << "'";
        if (a.value(i) != b.value(i)) return ::testing::AssertionFailure() << "value of bet " << i;
    }
    return ::testing::AssertionSuccess();
}

// Two stored lists of the same two chunks and a bit: `fixed` takes each
// history run's reasons as a text per match, as lists did before (the
// pattern's text filled in for the match, by a plain rule), `derived` as the
// filter gives them, one derived reason per run. Each step runs on both.
struct Twins {
    TempDb ta, tb;
    std::shared_ptr<BetList> fixed, derived;
    Twins() {
        fixed = generatedList(seq(1, 17), seq(1, 6), ta.db.get(), kT);
        derived = generatedList(seq(1, 17), seq(1, 6), tb.db.get(), kT);
    }
    template <typename F>
    void both(F&& f) {
        f(*fixed);
        f(*derived);
    }
    void history(int level, Zone z, const std::vector<Draw>& draws) {
        const auto lv = zf::HistoryLevel(level);
        const auto zone = zf::Zone(int(z));
        const int t = zf::historyThreshold(lv, zone);
        const ReasonPattern pattern = zf::historyReasonPattern(lv, zone, (long long)draws.size());
        const CommandResult a = fixedTextHistory(*fixed, z, t, draws, [&](int count, std::int32_t issue) {
            std::int64_t filled[2] = {};
            filled[HistoryCount] = count;
            filled[HistoryIssue] = issue;
            return pattern.render(filled);
        });
        const CommandResult b = runHistoryFilter(*derived, z, t, draws, pattern);
        ASSERT_TRUE(a.ok() && b.ok()) << a.error.toStdString() << b.error.toStdString();
        ASSERT_EQ(a.removed, b.removed);
    }
    // Both lists as the next session finds them.
    void reopen() {
        for (auto* t : {&ta, &tb}) t->reopen();
        auto a = Store::load(*ta.db, kT), b = Store::load(*tb.db, kT);
        ASSERT_EQ(a.status, Store::LoadResult::Loaded) << a.error.toStdString();
        ASSERT_EQ(b.status, Store::LoadResult::Loaded) << b.error.toStdString();
        fixed = a.list;
        derived = b.list;
    }
};

// A filter that adds a text behind the reason of the remaining bets holding 7.
CommandResult appendTo7(BetList& l) {
    Rule rule;
    rule.decide = perBet([](Packed b) { return (maskOf(b, 0, 7) >> 7 & 1) != 0; });
    rule.outcome = [](std::uint32_t) { return Outcome{-1, ReasonOp::Append}; };
    rule.text = [](std::uint32_t) { return QStringLiteral("+7"); };
    RunOptions o;
    o.scope = Scope::All;
    o.undoCopy = false;
    return l.run(rule, o);
}

TEST(DerivedReasons, ReadAsTheFixedTextsThroughEveryCommand) {
    const std::vector<Draw> draws = realDraws(300);
    Twins w;
    ASSERT_GT(w.fixed->chunkCount(), 1u);
    // Fresh, every level and zone.
    for (int level = 1; level <= 3; ++level)
        for (Zone z : {Zone::Front, Zone::Back, Zone::Whole}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " zone " << int(z));
            w.both([](BetList& l) { l.resetAll(); });
            w.history(level, z, draws);
            ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
            EXPECT_LE(w.derived->reasonTable().size(), 2u);
        }
    // After earlier commands, then what changes reasons afterwards.
    w.both([](BetList& l) {
        l.resetAll();
        for (long long idx : {2LL, 65536LL, 65537LL}) l.toggleManual(idx, QStringLiteral("手工"));
        runNumberFilter(l, NumberKind::Conflict, {2, 9}, QStringLiteral("相克"));
    });
    w.history(2, Zone::Whole, draws);
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.invertLast(QStringLiteral("上次反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    // A second run over what the inversion left, then a text appended and every bet inverted.
    w.history(3, Zone::Front, realDraws(40));
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { ASSERT_TRUE(appendTo7(l).ok()); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.invertAll(QStringLiteral("全部反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    // The table grows with the commands, not with the draws the bets match.
    const std::uint32_t entries = w.derived->reasonTable().size();
    EXPECT_LT(entries, 32u);

    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    EXPECT_EQ(w.derived->reasonTable().size(), entries);
    EXPECT_GE(w.derived->reasonTable().derivedCount(), 2u);
    ASSERT_TRUE(w.derived->values());
    EXPECT_EQ(w.derived->values()->kind(), QStringLiteral("history"));

    // After reopening: a run, invert last, undo and reset go on the same way.
    w.history(2, Zone::Back, draws);
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.invertLast(QStringLiteral("上次反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.undoLastFilter(); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.resetAll(); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    EXPECT_EQ(w.derived->reasonTable().derivedCount(), 0u);
    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
}

// Bets a run removes again with the same draws and pattern take the code
// they had; another pattern or other draws make another entry (which may
// take the number of the one it replaced).
TEST(DerivedReasons, EqualEntriesShareACode) {
    const std::vector<Draw> draws = realDraws(150);
    auto l = generatedList(seq(1, 12), seq(1, 5));
    const ReasonPattern p = ReasonPattern().text(QStringLiteral("a")).slot(HistoryCount);
    ASSERT_TRUE(runHistoryFilter(*l, Zone::Front, 3, draws, p).ok());
    long long x = 1;
    while (x < l->size() && !l->excluded(x)) ++x;
    ASSERT_TRUE(l->excluded(x));
    const std::uint32_t code = l->reasonCode(x);
    ASSERT_TRUE(l->reasonTable().derived(code));
    const DerivedReason was = *l->reasonTable().derived(code);
    // An empty prefix brings the bets back with their reasons.
    l->invertLast(QString());
    ASSERT_FALSE(l->excluded(x));
    ASSERT_EQ(l->reasonCode(x), code);
    ASSERT_TRUE(runHistoryFilter(*l, Zone::Front, 3, draws, p).ok());
    EXPECT_EQ(l->reasonCode(x), code);
    EXPECT_EQ(l->reasonTable().size(), 2u);

    // The latest 200 draws hold the latest 150: bet x goes again each time.
    struct Other {
        const char* what;
        ReasonPattern pattern;
        std::vector<Draw> draws;
    };
    const Other others[] = {
        {"another pattern", ReasonPattern().text(QStringLiteral("b")).slot(HistoryCount), draws},
        {"other draws", p, realDraws(200)},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.what);
        l->invertLast(QString());
        ASSERT_TRUE(runHistoryFilter(*l, Zone::Front, 3, o.draws, o.pattern).ok());
        ASSERT_TRUE(l->excluded(x));
        const DerivedReason* now = l->reasonTable().derived(l->reasonCode(x));
        ASSERT_TRUE(now);
        EXPECT_TRUE(!(now->pattern == was.pattern) || now->source != was.source);
        EXPECT_EQ(now->pattern == was.pattern, o.pattern == p);
    }
}

// A derived entry no bet uses any more leaves the table, with its source.
TEST(DerivedReasons, UnusedEntriesGo) {
    const std::vector<Draw> draws = realDraws(300);
    auto l = generatedList(seq(1, 17), seq(1, 6));
    const ReasonPattern p = zf::historyReasonPattern(zf::HistoryLevel::Level3, zf::Zone::Whole, 300);
    const std::size_t empty = l->reasonTable().bytes();
    ASSERT_TRUE(runHistoryFilter(*l, Zone::Whole, 4, draws, p).ok());
    // A text asked for builds the source's index.
    long long removed = 0;
    while (!l->excluded(++removed)) {
    }
    EXPECT_FALSE(l->reason(removed).isEmpty());
    EXPECT_GT(l->reasonTable().bytes(), empty + 100000);
    ASSERT_TRUE(l->undoLastFilter().ok());
    EXPECT_EQ(l->reasonTable().derivedCount(), 0u);
    EXPECT_EQ(l->reasonTable().bytes(), empty);

    ASSERT_TRUE(runHistoryFilter(*l, Zone::Whole, 4, draws, p).ok());
    ASSERT_TRUE(runHistoryFilter(*l, Zone::Front, 3, draws, p).ok());
    EXPECT_EQ(l->reasonTable().derivedCount(), 2u);
    ASSERT_TRUE(l->resetAll().ok());
    EXPECT_EQ(l->reasonTable().size(), 1u);
}

// --- the table's bytes

std::shared_ptr<const ReasonSource> someSource(Zone z, int threshold, std::size_t draws) {
    return std::make_shared<const HistoryReasons>(Shape::twoZone(35, 12), z, threshold, realDraws(draws));
}

ReasonTable sampleTable() {
    ReasonTable t;
    t.append(QStringLiteral("手工"));
    const ReasonPattern p = zf::historyReasonPattern(zf::HistoryLevel::Level2, zf::Zone::Whole, 120);
    auto s = someSource(Zone::Whole, 5, 120);
    t.append(DerivedReason{p, s});
    t.append(DerivedReason{p.affixed(QStringLiteral("上次反选-"), QStringLiteral("+7")), s});
    t.append(DerivedReason{ReasonPattern().slot(HistoryIssue), someSource(Zone::Front, 3, 60)});
    t.append(QStringLiteral("相克"));
    return t;
}

quint32 versionOf(const QByteArray& saved) {
    QDataStream s(saved);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 v = 0;
    s >> v;
    return v;
}

TEST(DerivedReasons, TableReadsBackWhatItSaved) {
    registerBuiltinValueSources();
    const ReasonTable t = sampleTable();
    const QByteArray saved = t.save();
    // A table with derived entries is of a version older builds refuse.
    EXPECT_EQ(versionOf(saved), 2u);
    ReasonTable plain;
    plain.append(QStringLiteral("手工"));
    EXPECT_EQ(versionOf(plain.save()), 1u);

    const auto back = ReasonTable::load(saved);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), t.size());
    EXPECT_EQ(back->derivedCount(), 3u);
    const auto draws = realDraws(120);
    // Bets sharing 5 or more with one of the draws, and one sharing little.
    const std::vector<Packed> bets = {draws[0].numbers, draws[7].numbers ^ 0xFF, draws[100].numbers,
                                      pack(std::vector<int>{1, 2, 3, 4, 5, 1, 2})};
    for (std::uint32_t c = 0; c < t.size(); ++c) {
        EXPECT_EQ(bool(back->derived(c)), bool(t.derived(c))) << c;
        for (Packed b : bets) EXPECT_EQ(back->text(c, b), t.text(c, b)) << "code " << c;
    }
    EXPECT_EQ(back->text(2, draws[0].numbers),
              zonepick_test::historyReason(zf::HistoryLevel::Level2, zf::Zone::Whole, 120, draws[0].issue, 7));
    EXPECT_EQ(back->text(3, draws[0].numbers),
              QStringLiteral("上次反选-") + back->text(2, draws[0].numbers) + QStringLiteral("+7"));
    // The two entries of one source read it back as one.
    EXPECT_EQ(back->derived(2)->source, back->derived(3)->source);
    EXPECT_EQ(back->save(), saved);
}

// Every cut short table, and each kind of damage to a derived entry, is
// refused rather than read as something else.
TEST(DerivedReasons, DamagedTablesAreRefused) {
    registerBuiltinValueSources();
    const QByteArray saved = sampleTable().save();
    for (qsizetype n = 1; n < saved.size(); ++n)
        ASSERT_FALSE(ReasonTable::load(saved.left(n))) << "cut at " << n << " of " << saved.size();

    const QByteArray source = someSource(Zone::Whole, 5, 30)->save();
    struct Entry {
        quint32 source;
        std::vector<quint8> slotIds;
        int texts;  // pieces written (one more than the slots when whole)
    };
    struct Damage {
        const char* what;
        QString kind;
        QByteArray data;
        std::vector<Entry> entries;
        bool trailing;
    };
    const Entry good{0, {HistoryCount, HistoryIssue}, 3};
    const Damage cases[] = {
        {"sound, as a check of the cases", QStringLiteral("history"), source, {good}, false},
        {"unknown kind of source", QStringLiteral("nothing"), source, {good}, false},
        {"source data damaged", QStringLiteral("history"), source.left(source.size() - 3), {good}, false},
        {"no such source", QStringLiteral("history"), source, {good, {1, {HistoryCount}, 2}}, false},
        {"slot the source does not give", QStringLiteral("history"), source, {{0, {2}, 2}}, false},
        {"no slot", QStringLiteral("history"), source, {{0, {}, 1}}, false},
        {"the same entry twice", QStringLiteral("history"), source, {good, good}, false},
        {"a source no entry uses", QStringLiteral("history"), source, {}, false},
        {"bytes after the table", QStringLiteral("history"), source, {good}, true},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << quint32(2) << quint32(1) << d.kind << d.data << quint32(d.entries.size());
        for (const Entry& e : d.entries) {
            s << quint8(1) << e.source << quint32(e.slotIds.size());
            for (quint8 k : e.slotIds) s << k;
            for (int k = 0; k < e.texts; ++k) s << QByteArray("t");
        }
        if (d.trailing) s << quint8(0);
        EXPECT_EQ(bool(ReasonTable::load(b)), d.what == cases[0].what);
    }
}

// A stored list whose reasons hold a derived entry keeps it through the
// file, and the file names the newer table version.
TEST(DerivedReasons, StoredListKeepsTheTableVersion) {
    TempDb t;
    auto l = generatedList(seq(1, 10), seq(1, 4), t.db.get(), kT);
    ASSERT_TRUE(runHistoryFilter(*l, Zone::Front, 3, realDraws(100),
                                 zf::historyReasonPattern(zf::HistoryLevel::Level3, zf::Zone::Front, 100))
                    .ok());
    const auto texts = t.db->rows(QStringLiteral("SELECT texts FROM zuheMeta WHERE name = ?1"), {kT});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(versionOf(texts[0].at(0).toByteArray()), 2u);
    ASSERT_TRUE(l->resetAll().ok());
    const auto after = t.db->rows(QStringLiteral("SELECT texts FROM zuheMeta WHERE name = ?1"), {kT});
    const QByteArray none = after[0].at(0).toByteArray();
    EXPECT_TRUE(none.isEmpty() || versionOf(none) == 1u);
}

// --- the parameter filters and the integrated filter

using zf::ParamFilterSpec;
using zl::ParamMember;

ParamFilterSpec paramSpec(ParamMember m, int zone, bool keep, const char* low, const char* high) {
    ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = zone;
    s.value.ctx.lastDraw = {3, 9, 12, 16, 17, 2, 5};
    s.value.ctx.omission.assign(37, 0);
    s.value.ctx.omissionHou.assign(25, 0);
    s.value.ctx.omissionQuan.assign(37, 0);
    for (int n = 1; n <= 36; ++n) s.value.ctx.omission[size_t(n)] = n % 9, s.value.ctx.omissionQuan[size_t(n)] = n % 11;
    for (int n = 1; n <= 24; ++n) s.value.ctx.omissionHou[size_t(n)] = n % 4;
    s.value.ctx.customLow = 4;
    s.value.ctx.customHigh = 12;
    s.value.ctx.customList = QStringLiteral("3 8 12 15");
    s.keep = keep;
    s.caption = QString::fromUtf8(zl::paramInfo(m).caption);
    s.low = QString::fromUtf8(low);
    s.high = QString::fromUtf8(high);
    s.intervalLow = QStringLiteral("4");
    s.intervalHigh = QStringLiteral("12");
    return s;
}

// A member's steps as the filters run them, with the texts of before: a
// fixed text per value.
common::filters::ValueRun fixedRun(const zf::MemberSteps& m, bool counting) {
    common::filters::ValueRun run;
    run.steps = m.steps;
    for (auto& st : run.steps) st.around.reset();
    run.counting = counting;
    run.undoCopy = !counting;
    run.valued = m.valued;
    return run;
}

// A press on `fixed` with the texts of before, as the press on `derived`.
void pressBoth(Twins& w, const ParamFilterSpec& f) {
    const zf::MemberSteps m = zf::memberSteps(f, false);
    common::filters::ValueRun run = fixedRun(m, false);
    run.onlyPass = true;
    const CommandResult a = common::filters::runAsCommand(*w.fixed, [&](Edit& e) {
        if (!common::filters::runValues(e, run)) return false;
        if (m.values) e.setValues(m.values);
        return true;
    });
    const CommandResult b = zf::runParamFilter(*w.derived, f);
    ASSERT_TRUE(a.ok() && b.ok()) << a.error.toStdString() << b.error.toStdString();
    ASSERT_EQ(a.removed, b.removed);
}

// The integrated filter in one pass, likewise; with `byMember` the derived
// list counts member by member on one edit instead.
void integratedBoth(Twins& w, bool keep, bool andLogic, int tolerance, std::vector<ParamFilterSpec> members,
                    bool byMember = false) {
    zf::IntegratedSpec asked;
    asked.keep = keep;
    asked.andLogic = andLogic;
    asked.tolerance = tolerance;
    for (ParamFilterSpec& f : members) {
        f.keep = zf::integratedKeepMode(keep, andLogic);
        asked.members.push_back(f.value.member);
    }
    auto specOf = [&](ParamMember m) {
        for (const ParamFilterSpec& f : members)
            if (f.value.member == m) return f;
        return ParamFilterSpec{};
    };
    common::filters::ValueRun run;
    std::shared_ptr<const ValueSource> values;
    for (const ParamFilterSpec& f : members) {
        const zf::MemberSteps m = zf::memberSteps(f, true);
        const common::filters::ValueRun one = fixedRun(m, true);
        run.steps.insert(run.steps.end(), one.steps.begin(), one.steps.end());
        if (m.values) run.valued = m.valued, values = m.values;
    }
    run.counting = run.decide = run.onlyPass = true;
    run.tolerance = tolerance;
    run.complement = zf::integratedComplements(keep, andLogic);
    const CommandResult a = common::filters::runAsCommand(*w.fixed, [&](Edit& e) {
        if (!common::filters::runValues(e, run)) return false;
        if (values) e.setValues(values);
        return true;
    });
    const CommandResult b = byMember ? zf::runIntegratedFilter(*w.derived, asked,
                                                               [&](Edit& e, ParamMember m, const zf::Progress& p) {
                                                                   return zf::countParamMisses(e, specOf(m), p);
                                                               })
                                     : zf::runIntegratedFilter(*w.derived, asked, zf::FilterOf(specOf));
    ASSERT_TRUE(a.ok() && b.ok()) << a.error.toStdString() << b.error.toStdString();
    ASSERT_EQ(a.removed, b.removed);
}

// Members of every sort: each zone, a position with its parity step, a value
// list, the custom interval counting the excluded at 0, members counting
// every bet.
std::vector<ParamFilterSpec> everySort() {
    std::vector<ParamFilterSpec> out{paramSpec(ParamMember::Sum, 1, true, "35", "55"),
                                     paramSpec(ParamMember::Position2, 1, true, "3", "9"),
                                     paramSpec(ParamMember::AcValue, 3, true, "5", "8"),
                                     paramSpec(ParamMember::BigCount, 2, true, "1", "1"),
                                     paramSpec(ParamMember::OmissionSum, 3, true, "20", "40"),
                                     paramSpec(ParamMember::RepeatCount, 1, true, "0", "1")};
    out[1].even = false;
    ParamFilterSpec listed = paramSpec(ParamMember::EvenCount, 1, true, "", "");
    listed.value.mostProbable = true;
    listed.list = QStringLiteral("1 3");
    out.push_back(listed);
    ParamFilterSpec custom = paramSpec(ParamMember::CustomInterval, 1, true, "1", "2");
    custom.value.mostProbable = true;
    out.push_back(custom);
    return out;
}

TEST(DerivedReasons, ParameterReasonsReadAsTheFixedTextsThroughEveryCommand) {
    zonepick::lists::registerStoredKinds();
    Twins w;
    ASSERT_GT(w.fixed->chunkCount(), 1u);
    // Each sort pressed alone on a fresh list, in keep and exclude.
    for (const ParamFilterSpec& f : everySort())
        for (bool keep : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "member " << int(f.value.member) << " zone " << f.value.zone << " keep " << keep);
            ParamFilterSpec g = f;
            g.keep = keep;
            w.both([](BetList& l) { l.resetAll(); });
            pressBoth(w, g);
            ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
            // An entry a step (a position's parity has one of its own).
            EXPECT_LE(w.derived->reasonTable().size(), 3u);
        }
    // The integrated filter in each of its four modes over bets removed
    // before, with reasons of their own.
    for (bool keep : {true, false})
        for (bool andLogic : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "keep " << keep << " and " << andLogic);
            w.both([](BetList& l) {
                l.resetAll();
                for (long long idx : {5LL, 65536LL, 65537LL}) l.toggleManual(idx, QStringLiteral("手工"));
                runNumberFilter(l, NumberKind::Conflict, {2, 9}, QStringLiteral("相克"));
            });
            integratedBoth(w, keep, andLogic, 2, everySort());
            ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
        }
    // What changes reasons afterwards, and runs over codes of the runs before.
    w.both([](BetList& l) { l.invertLast(QStringLiteral("上次反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    integratedBoth(w, true, false, 1, {everySort()[0], everySort()[3], everySort()[7]});
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    pressBoth(w, everySort()[2]);
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { ASSERT_TRUE(appendTo7(l).ok()); });
    w.history(3, Zone::Front, realDraws(40));
    integratedBoth(w, false, true, 0, {everySort()[4], everySort()[5]}, true);
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.invertAll(QStringLiteral("全部反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    // The table holds an entry per combination of steps failed over an old
    // code, the fixed one one per combination of values.
    const std::uint32_t entries = w.derived->reasonTable().size();
    EXPECT_LT(entries, 1024u);
    EXPECT_GT(w.fixed->reasonTable().size(), 40 * entries);

    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    EXPECT_EQ(w.derived->reasonTable().size(), entries);
    EXPECT_GE(w.derived->reasonTable().derivedCount(), 4u);

    // After reopening: a press, the integrated filter, invert last, undo and reset go on the same way.
    pressBoth(w, everySort()[1]);
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    integratedBoth(w, true, true, 1, everySort());
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.invertLast(QStringLiteral("上次反选-")); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.undoLastFilter(); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    w.both([](BetList& l) { l.resetAll(); });
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
    EXPECT_EQ(w.derived->reasonTable().derivedCount(), 0u);
    w.reopen();
    ASSERT_TRUE(sameBets(*w.fixed, *w.derived));
}

// A reason whose source names a value source this build cannot read back
// (as a list written by a newer build is to an older one) makes the table
// refused, never read with texts missing.
TEST(DerivedReasons, SlotsOfAnUnknownValueSourceAreRefused) {
    zonepick::lists::registerStoredKinds();
    const ParamFilterSpec f = paramSpec(ParamMember::Sum, 1, true, "35", "55");
    auto known = std::make_shared<const zl::ParamValues>(f.value, false);
    struct Unknown : ValueSource {
        int value(Packed) const override { return 1; }
        QString kind() const override { return QStringLiteral("no such kind"); }
        QByteArray save() const override { return "x"; }
    };
    const ReasonPattern p =
        ReasonPattern().text(QStringLiteral("和值大小:")).slot(0).text(QStringLiteral(" 保留35~55"));
    for (bool readable : {true, false}) {
        ReasonTable t;
        using Sources = std::vector<std::shared_ptr<const ValueSource>>;
        const Sources values = readable ? Sources{known} : Sources{known, std::make_shared<const Unknown>()};
        const auto named = std::make_shared<const ValueSlots>(values);
        t.append(DerivedReason{p, named});
        // Joined after a history source of two slots, as a run over a derived reason leaves it.
        t.append(DerivedReason{p.then(p, 2), JoinedSlots::join(someSource(Zone::Front, 3, 20), named)});
        const auto back = ReasonTable::load(t.save());
        ASSERT_EQ(bool(back), readable);
        if (!back) continue;
        const Packed bet = pack(std::vector<int>{3, 9, 12, 16, 17, 2, 5});
        EXPECT_EQ(back->text(1, bet), QStringLiteral("和值大小:57 保留35~55"));
        EXPECT_EQ(back->text(2, bet), t.text(2, bet));
        EXPECT_EQ(back->save(), t.save());
    }
}

}  // namespace
