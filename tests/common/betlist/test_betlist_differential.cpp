// The engine against a plain model, command by command: seeded random
// sequences of the filters of both programs (numbers, groups, the group
// template, history, the parameter filters and the integrated filter, the
// digit lists' own), the inversions, undo, reset, a filter template
// replayed and bets excluded by hand, on a small two-zone game, a digit
// game, and a two-zone list built with bets left out and some removed
// before. The model is one plain struct a bet (excluded, undo copy, scratch,
// reason text); after every command the remaining count and every bet's
// flags must agree with it, and so must the reasons of a sample of bets.
// After each sequence the list is read back from its file, for one sequence
// in a fresh process, and must be the one the model holds.
//
// DIFF_SEED=n runs sequence n alone (of every shape); a failure names its
// seed. DIFF_TRACE=1 prints each command with the bets it leaves.
#include "betlist_support.h"

#include "common/betlist/digitfilters.h"
#include "common/betlist/filters.h"
#include "common/betlist/store.h"
#include "common/filters/filterrecords.h"
#include "common/filters/paramfilter.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/filters/paramfilter.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/filters/templatesteps.h"
#include "tests/zonepick/filters/history_reason.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/integrated.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/filters/templatesteps.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/listwindowstate.h"
#include "zonepick/lists/paramvalues.h"
#include "zonepick/lists/storedkinds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <QFile>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <random>
#include <set>

using namespace betlist;
using namespace betlist_test;
namespace zf = zonepick::filters;
namespace zl = zonepick::lists;
namespace df = digitpick::filters;

namespace {

const QString kT = QStringLiteral("zuhe");
constexpr int kCommands = 20;  // a sequence
constexpr int kSequences = 3;  // of each shape
constexpr int kSampled = 160;  // reasons compared after a command

// ------------------------------------------------------------------ model

struct Model {
    std::vector<Packed> bets;
    std::vector<std::uint8_t> ex, pre, tmp;
    std::vector<QString> reason;
    bool reasons = true;  // the digit lists keep none

    Model(std::vector<Packed> b, bool keepsReasons) : bets(std::move(b)), reasons(keepsReasons) {
        ex.assign(bets.size(), 0);
        pre = tmp = ex;
        reason.assign(bets.size(), QString());
    }
    std::size_t n() const { return bets.size(); }
    long long remaining() const { return (long long)std::count(ex.begin(), ex.end(), 0); }
    void setReason(std::size_t i, const QString& r) { reason[i] = reasons ? r : QString(); }
    // A filter over the remaining bets, after the undo copy: decide(i) gives
    // -1 to leave bet i, else its new state, with its new reason in `why`.
    void filter(bool undo, const std::function<int(std::size_t, QString& why)>& decide) {
        if (undo) pre = ex;
        for (std::size_t i = 0; i < n(); ++i) {
            if (ex[i]) continue;
            QString why = reason[i];
            const int d = decide(i, why);
            if (d < 0) continue;
            ex[i] = std::uint8_t(d);
            setReason(i, why);
        }
    }
    void toggle(long long idx, const QString& text) {
        pre = ex;
        const std::size_t i = std::size_t(idx - 1);
        ex[i] ^= 1;
        setReason(i, ex[i] ? text : QString());
    }
    void undoLast() {
        for (std::size_t i = 0; i < n(); ++i)
            if (ex[i] && !pre[i]) ex[i] = 0, reason[i].clear();
    }
    void restoreUndo() { ex = pre; }
    void reset() {
        std::fill(ex.begin(), ex.end(), 0);
        for (QString& r : reason) r.clear();
    }
    void invertAll(const QString& prefix) {
        pre = ex;
        for (std::size_t i = 0; i < n(); ++i) ex[i] ^= 1, setReason(i, prefix + reason[i]);
    }
    void invertLast(const QString& prefix) {
        tmp = pre;
        pre = ex;
        for (std::size_t i = 0; i < n(); ++i)
            if (!tmp[i]) ex[i] ^= 1, setReason(i, prefix + reason[i]);
    }
};

// The list against the model: the count, every bet's flags, and the reasons
// of `sampled` bets drawn by `rng` plus the first and last of each chunk.
::testing::AssertionResult agrees(const BetList& l, const Model& m, std::mt19937& rng, int sampled) {
    if (l.size() != (long long)m.n()) return ::testing::AssertionFailure() << "size " << l.size();
    if (l.remaining() != m.remaining())
        return ::testing::AssertionFailure() << "remaining " << l.remaining() << ", the model's " << m.remaining();
    for (std::size_t i = 0; i < m.n(); ++i) {
        const long long idx = (long long)i + 1;
        if (l.bet(idx) != m.bets[i]) return ::testing::AssertionFailure() << "bet " << idx;
        if (l.excluded(idx) != bool(m.ex[i]) || l.flag(Flag::UndoCopy, idx) != bool(m.pre[i]) ||
            l.flag(Flag::Scratch, idx) != bool(m.tmp[i]))
            return ::testing::AssertionFailure()
                   << "flags of bet " << idx << ": " << l.excluded(idx) << l.flag(Flag::UndoCopy, idx)
                   << l.flag(Flag::Scratch, idx) << ", the model's " << int(m.ex[i]) << int(m.pre[i]) << int(m.tmp[i]);
    }
    std::vector<std::size_t> which;
    for (std::size_t c = 0; c * ChunkBets < m.n(); ++c)
        which.insert(which.end(), {c * ChunkBets, std::min(m.n(), (c + 1) * ChunkBets) - 1});
    for (int k = 0; k < sampled; ++k) which.push_back(rng() % m.n());
    for (std::size_t i : which)
        if (l.reason((long long)i + 1) != m.reason[i])
            return ::testing::AssertionFailure()
                   << "reason of bet " << i + 1 << ": '" << l.reason((long long)i + 1).toStdString()
                   << "', the model's '" << m.reason[i].toStdString() << "'";
    return ::testing::AssertionSuccess();
}

// ------------------------------------------------------------------ helpers

int pick(std::mt19937& rng, int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); }
bool coin(std::mt19937& rng) { return rng() & 1; }

// k distinct numbers of 1..n in random order.
std::vector<int> distinct(std::mt19937& rng, int n, int k) {
    std::vector<int> v = seq(1, n);
    std::shuffle(v.begin(), v.end(), rng);
    v.resize(std::size_t(std::min(k, n)));
    return v;
}

struct TwoZone {
    int front = 17, back = 6;
};
constexpr TwoZone kGame;

bool holds(Packed b, int from, int to, int v) {
    for (int i = from; i < to; ++i)
        if (place(b, i) == v) return true;
    return false;
}
bool inFront(Packed b, int v) { return holds(b, 0, 5, v); }
bool inBack(Packed b, int v) { return holds(b, 5, 7, v); }

// The context the parameter filters compute against, from a draw history.
zl::ParamContext paramContext(std::mt19937& rng, const std::vector<Draw>& draws) {
    zl::ParamContext c;
    c.Bitnum = kGame.front;
    c.BitnumHou = kGame.back;
    for (int i = 0; i < 7; ++i) c.lastDraw.push_back(place(draws.front().numbers, i));
    c.omission.assign(37, 0);
    c.omissionHou.assign(25, 0);
    c.omissionQuan.assign(37, 0);
    for (int n = 1; n <= 36; ++n) c.omission[size_t(n)] = pick(rng, 0, 12), c.omissionQuan[size_t(n)] = pick(rng, 0, 9);
    for (int n = 1; n <= 24; ++n) c.omissionHou[size_t(n)] = pick(rng, 0, 5);
    c.customLow = 3;
    c.customHigh = 11;
    c.customList = QStringLiteral("2 5 9 13");
    return c;
}

// A parameter filter of member m in `zone` with bounds about the values of
// two bets of the list, keep or exclude, sometimes by a value list.
zf::ParamFilterSpec paramFilter(std::mt19937& rng, zl::ParamMember m, int zone, const zl::ParamContext& ctx,
                                const Model& model) {
    zf::ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = zone;
    s.value.ctx = ctx;
    s.caption = QString::fromUtf8(zl::paramInfo(m).caption);
    s.keep = coin(rng);
    const zl::ParamEvaluator e(s.value);
    int a = e.value(model.bets[rng() % model.n()]), b = e.value(model.bets[rng() % model.n()]);
    if (a > b) std::swap(a, b);
    s.low = QString::number(a);
    s.high = QString::number(b + pick(rng, 0, 1));
    s.intervalLow = QStringLiteral("3");
    s.intervalHigh = QStringLiteral("11");
    if (m == zl::ParamMember::CustomInterval) s.low = QStringLiteral("1"), s.high = QString::number(pick(rng, 1, 2));
    if (rng() % 4 == 0) {
        s.value.mostProbable = true;
        s.list = QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(a + 1);
    }
    s.odd = coin(rng);
    s.even = coin(rng);
    return s;
}

// What a parameter filter's step does to a bet in the model: its failing
// test and its reason, as the window's filter states them.
struct PlainMember {
    zf::ParamFilterSpec f;
    zl::ParamEvaluator e;
    bool byList, position, counting;
    std::vector<int> listed;
    PlainMember(const zf::ParamFilterSpec& setup, bool counting)
        : f(setup), e(setup.value),
          byList(setup.value.mostProbable && setup.value.member != zl::ParamMember::CustomInterval),
          position(zl::isPosition(setup.value.member) && !byList), counting(counting),
          listed(common::filters::listedNumbers(setup.list)) {}
    bool parityFails(int v) const { return position && v % 2 != (f.odd ? 1 : 0) && v % 2 == (f.even ? 1 : 0); }
    bool boundsFail(int v) const {
        if (byList) {
            const bool in = std::find(listed.begin(), listed.end(), v) != listed.end();
            return f.keep ? !in : in;
        }
        // The model's own comparison: the engine's press tables are made
        // through the filters' shared test, which a slip there would pass.
        const bool inside = v >= zl::boxNumber(f.low) && v <= zl::boxNumber(f.high);
        return f.keep ? !inside : inside;
    }
    QString boundsReason(int v) const {
        const double lo = zl::boxNumber(f.low), hi = zl::boxNumber(f.high);
        if (f.value.member == zl::ParamMember::CustomInterval) {
            const QString what =
                f.value.mostProbable && !counting
                    ? QLatin1Char(' ') + f.value.ctx.customList
                    : common::filters::rangeText(zl::boxNumber(f.intervalLow), zl::boxNumber(f.intervalHigh));
            return f.caption + what + QStringLiteral("大小:") + QString::number(v) + common::filters::keepWord(f.keep) +
                   common::filters::rangeText(lo, hi);
        }
        return byList ? common::filters::listReasonText(f.caption, v, f.keep, f.list)
                      : common::filters::reasonText(f.caption, v, f.keep, lo, hi);
    }
    QString parityReason() const { return zf::parityReason(f.value.member, f.value.zone); }
};

// --------------------------------------------------- the two-zone commands

struct ZoneRun {
    std::shared_ptr<BetList>& l;
    Model& m;
    std::mt19937& rng;
    const std::vector<Draw>& draws;
    const zl::ParamContext& ctx;
    plat::Database& db;
    // The steps a template replay runs again, as the window records them.
    std::vector<zf::FilterStep> recorded;
    std::string last;  // the last command, for the failure's message

    void numbers(zf::NumberFilterKind kind, const std::vector<int>& nums) {
        last = "number filter " + std::to_string(int(kind));
        const QString why = zf::numberFilterReason(kind, nums);
        ASSERT_TRUE(runNumberFilter(*l, NumberKind(int(kind)), nums, why).ok());
        std::map<int, int> times;
        for (int v : nums) ++times[v];
        m.filter(true, [&](std::size_t i, QString& r) {
            const Packed b = m.bets[i];
            bool all = true, any = false;
            for (const auto& [v, c] : times) {
                const bool f = inFront(b, v), h = inBack(b, v);
                any |= f || h;
                all &= c == 1 ? (f || h) : c == 2 ? (f && h) : false;
            }
            const bool goes = kind == zf::NumberFilterKind::Conflict    ? all
                              : kind == zf::NumberFilterKind::Companion ? any && !all
                                                                        : !all;
            if (!goes) return -1;
            r = why;
            return 1;
        });
    }

    void groups(bool keep, int zone, const std::vector<int>& nums, int k, const std::vector<int>& bankers) {
        last = "group filter";
        zf::GroupFilterSpec g;
        g.kind = keep ? zf::GroupFilterKind::Keep : zf::GroupFilterKind::Conflict;
        g.zone = zf::Zone(zone);
        g.numbers = nums;
        g.groupSize = k;
        g.bankers = bankers;
        const QString gr = zf::groupReason(g), br = zf::bankerReason(g);
        GroupSpec s;
        s.keep = keep;
        s.zone = Zone(zone);
        s.numbers = nums;
        s.groupSize = k;
        s.bankers = bankers;
        ASSERT_TRUE(runGroupFilter(*l, s, gr, br).ok());
        std::map<int, int> times;
        for (int v : nums) ++times[v];
        m.filter(true, [&](std::size_t i, QString& r) {
            const Packed b = m.bets[i];
            auto held = [&](int v) { return (zone != 2 && inFront(b, v)) || (zone != 1 && inBack(b, v)); };
            int count = 0;
            for (const auto& [v, c] : times) count += held(v) ? c : 0;
            bool bank = true;
            for (int v : bankers) bank &= v >= 1 && v <= 63 && held(v);
            const bool group = count >= k;
            if (!keep) {
                if (!group) return -1;
                r = bank ? gr : QStringLiteral(" ");
                return bank ? 1 : 0;
            }
            if (!group) return r = gr, 1;
            if (bank) return r.clear(), 0;
            return r = br, 1;
        });
    }

    void templateSame() {
        last = "group template";
        std::vector<Packed> t;
        for (int k = 0; k < 400; ++k) t.push_back(m.bets[rng() % m.n()]);
        t.push_back(pack(std::vector<int>{1, 2, 3, 4, 30, 1, 2}));  // no bet of the game
        auto templ = BetList::fromBets(QStringLiteral("zuheMoban"), l->shape(), t);
        ASSERT_TRUE(runTemplateFilter(*l, templ.get()).ok());
        const std::set<Packed> in(t.begin(), t.end());
        m.filter(false, [&](std::size_t i, QString&) { return in.count(m.bets[i]) ? 1 : -1; });
    }

    void history(int level, int zone, long long periods) {
        last = "history level " + std::to_string(level) + " zone " + std::to_string(zone);
        const auto lv = zf::HistoryLevel(level);
        const int t = zf::historyThreshold(lv, zf::Zone(zone));
        const std::vector<Draw> latest(draws.begin(),
                                       draws.begin() + std::min<long long>(periods, (long long)draws.size()));
        ASSERT_TRUE(
            runHistoryFilter(*l, Zone(zone), t, latest, zf::historyReasonPattern(lv, zf::Zone(zone), periods)).ok());
        m.filter(true, [&](std::size_t i, QString& r) {
            const Packed b = m.bets[i];
            int best = 0;
            std::int32_t issue = 0;
            for (const Draw& d : latest) {
                int c = 0;
                for (int p = 0; p < 7; ++p) {
                    const int v = place(d.numbers, p);
                    if (p < 5 && zone != 2) c += inFront(b, v);
                    if (p >= 5 && zone != 1) c += inBack(b, v);
                }
                if (c > best) best = c, issue = d.issue;
            }
            if (t <= 0 || best < t) return -1;
            r = zonepick_test::historyReason(lv, zf::Zone(zone), periods, issue, best);
            return 1;
        });
    }

    void press(const zf::ParamFilterSpec& f) {
        last = "parameter filter " + std::to_string(int(f.value.member)) + " zone " + std::to_string(f.value.zone);
        ASSERT_TRUE(zf::runParamFilter(*l, f).ok());
        const PlainMember p(f, false);
        m.filter(true, [&](std::size_t i, QString& r) {
            const int v = p.e.value(m.bets[i]);
            if (p.parityFails(v)) return r = p.parityReason(), 1;
            if (p.boundsFail(v)) return r = p.boundsReason(v), 1;
            return -1;
        });
    }

    void integrated(bool keep, bool andLogic, int tolerance, std::vector<zf::ParamFilterSpec> members) {
        last = "integrated filter";
        zf::IntegratedSpec asked;
        asked.keep = keep;
        asked.andLogic = andLogic;
        asked.tolerance = tolerance;
        std::vector<PlainMember> plain;
        for (zl::ParamMember mm : zf::integratedOrder())
            for (zf::ParamFilterSpec& f : members)
                if (f.value.member == mm) {
                    f.keep = zf::integratedKeepMode(keep, andLogic);
                    asked.members.push_back(mm);
                    plain.emplace_back(f, true);
                }
        auto specOf = [&](zl::ParamMember mm) {
            for (const PlainMember& p : plain)
                if (p.f.value.member == mm) return p.f;
            return zf::ParamFilterSpec{};
        };
        ASSERT_TRUE(zf::runIntegratedFilter(*l, asked, zf::FilterOf(specOf)).ok());
        const bool complement = zf::integratedComplements(keep, andLogic);
        m.pre = m.ex;
        for (std::size_t i = 0; i < m.n(); ++i) {
            const bool before = m.ex[i];
            int count = 0;
            QString more;
            for (const PlainMember& p : plain) {
                const bool all = zl::paramInfo(p.f.value.member).misses == zl::MissScope::All;
                if (before && !all) continue;
                // The custom interval's list counts nothing of a removed bet: its value is 0 there.
                const bool zero =
                    before && p.f.value.member == zl::ParamMember::CustomInterval && p.f.value.mostProbable;
                const int v = zero ? 0 : p.e.value(m.bets[i]);
                if (p.parityFails(v)) ++count, more += p.parityReason();
                if (p.boundsFail(v)) ++count, more += p.boundsReason(v);
            }
            m.setReason(i, m.reason[i] + more);
            if (!before && (count > tolerance) != complement) m.ex[i] = 1;
        }
    }

    void manual() {
        last = "manual exclusion";
        const long long idx = 1 + (long long)(rng() % m.n());
        ASSERT_TRUE(l->toggleManual(idx, QStringLiteral("手工删除")).has_value());
        m.toggle(idx, QStringLiteral("手工删除"));
    }

    // A random command; steps of the kinds a template records are recorded.
    void any() {
        const int k = pick(rng, 0, 13);
        zf::FilterStep step;
        switch (k) {
        case 0:
        case 1: {
            const auto kind = zf::NumberFilterKind(pick(rng, 0, 2));
            std::vector<int> nums = distinct(rng, kGame.front, pick(rng, 1, 3));
            if (rng() % 5 == 0) nums.push_back(nums.front());  // in both zones
            numbers(kind, nums);
            step.kind = zf::KindConflictNumbers + int(kind);
            step.answer = int(nums.size());
            for (std::size_t i = 0; i < nums.size(); ++i) step.numbers[i] = nums[i];
            break;
        }
        case 2: {
            const bool keep = coin(rng);
            const int zone = pick(rng, 1, 3);
            std::vector<int> nums = distinct(rng, zone == 2 ? kGame.back : kGame.front, pick(rng, 3, 6));
            if (coin(rng)) nums.push_back(nums[1]);
            const int size = pick(rng, 1, 3);
            std::vector<int> bankers;
            if (zone != 2 && coin(rng)) bankers.push_back(nums[0]);
            groups(keep, zone, nums, size, bankers);
            step.kind = keep ? zf::KindKeepGroups : zf::KindConflictGroups;
            step.zone = zone;
            step.answer = int(nums.size());
            step.groupSize = size;
            for (std::size_t i = 0; i < nums.size(); ++i) step.numbers[i] = nums[i];
            step.bankers = bankers.empty() ? QString() : QString::number(bankers[0]);
            break;
        }
        case 3: templateSame(); break;
        case 4: {
            const int level = pick(rng, 1, 3);
            const int zone = level == 1 ? (coin(rng) ? 1 : 3) : pick(rng, 1, 3);
            const long long periods = pick(rng, 5, int(draws.size()));
            history(level, zone, periods);
            step.kind = zf::KindHistory1 + level - 1;
            step.zone = zone;
            step.answer = int(periods);
            break;
        }
        case 5:
        case 6: {
            zl::ParamMember mm;
            int zone;
            do {
                mm = zl::ParamMember(pick(rng, 0, zl::ParamMemberCount - 1));
                zone = pick(rng, 1, 3);
            } while (!zl::memberComputes(mm, zone));
            press(paramFilter(rng, mm, zone, ctx, m));
            return;
        }
        case 7:
        case 8: {
            const int zone = pick(rng, 1, 3);
            std::vector<zf::ParamFilterSpec> members;
            std::set<int> taken;
            for (int n = pick(rng, 2, 4); int(members.size()) < n;) {
                const auto mm = zl::ParamMember(pick(rng, 0, zl::ParamMemberCount - 1));
                if (!zl::memberComputes(mm, zone) || !taken.insert(int(mm)).second) continue;
                members.push_back(paramFilter(rng, mm, zone, ctx, m));
            }
            integrated(coin(rng), coin(rng), pick(rng, 0, 2), members);
            return;
        }
        case 9:
            last = "invert all";
            ASSERT_TRUE(l->invertAll(QStringLiteral("全部反选-")).ok());
            m.invertAll(QStringLiteral("全部反选-"));
            step.kind = zf::KindInvertAll;
            break;
        case 10:
            last = "invert last";
            ASSERT_TRUE(l->invertLast(QStringLiteral("上次反选-")).ok());
            m.invertLast(QStringLiteral("上次反选-"));
            step.kind = zf::KindInvertLast;
            break;
        case 11:
            last = "undo";
            ASSERT_TRUE(l->undoLastFilter().ok());
            m.undoLast();
            return;
        case 12:
            if (rng() % 3 == 0) {
                last = "reset";
                ASSERT_TRUE(l->resetAll().ok());
                m.reset();
            } else {
                manual();
            }
            return;
        default: replay(); return;
        }
        if (step.kind) recorded.push_back(step);
    }

    // The recorded steps written as the filter template, read back and run
    // again as a replay runs them: each step's answers into the window's
    // record, then its filter with what the record holds.
    void replay() {
        if (recorded.empty()) return;
        common::filters::clearStepRows(db);
        for (const zf::FilterStep& s : recorded) zf::appendStep(db, s);
        zonepick::lists::ListWindowState st;
        const std::vector<zf::FilterStep> steps = zf::readSteps(db);
        ASSERT_EQ(steps.size(), recorded.size());
        for (const zf::FilterStep& s : steps) {
            ASSERT_TRUE(zf::takeStep(s, st, true, false));
            const int count = st.StepAnswer.toInt();
            const std::vector<int> nums(st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + count);
            switch (*s.kind) {
            case zf::KindInvertAll:
                ASSERT_TRUE(l->invertAll(QStringLiteral("全部反选-")).ok());
                m.invertAll(QStringLiteral("全部反选-"));
                break;
            case zf::KindInvertLast:
                ASSERT_TRUE(l->invertLast(QStringLiteral("上次反选-")).ok());
                m.invertLast(QStringLiteral("上次反选-"));
                break;
            case zf::KindHistory1:
            case zf::KindHistory2:
            case zf::KindHistory3: history(*s.kind - zf::KindHistory1 + 1, st.CurrentZone, count); break;
            case zf::KindConflictGroups:
            case zf::KindKeepGroups: {
                const int bankers = st.GroupBankerCount.toInt();
                groups(*s.kind == zf::KindKeepGroups, st.CurrentZone, nums, st.GroupSize,
                       std::vector<int>(st.GroupBankers.begin(), st.GroupBankers.begin() + bankers));
                break;
            }
            default: numbers(zf::NumberFilterKind(*s.kind - zf::KindConflictNumbers), nums);
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
        last = "template replay";
    }
};

// ------------------------------------------------------ the digit commands

constexpr int kPlaces = 5;

struct DigitRun {
    std::shared_ptr<BetList>& l;
    Model& m;
    std::mt19937& rng;
    const std::vector<Packed>& draws;  // latest first
    const df::DigitParamContext& ctx;
    plat::Database& db;
    std::vector<df::FilterStep> recorded;
    std::string last;

    std::vector<int> entries(int most) {
        std::vector<int> e;
        for (int n = pick(rng, 1, most); n > 0; --n) e.push_back(rng() % 12 == 0 ? pick(rng, 10, 99) : pick(rng, 0, 9));
        return e;
    }

    void numbers(NumberKind kind, DigitOrder order, std::vector<int> es) {
        last = "digit number filter";
        ASSERT_TRUE(runDigitNumberFilter(*l, kind, order, es).ok());
        if (order == DigitOrder::Free) std::sort(es.begin(), es.end());
        std::vector<QByteArray> tokens;
        for (int v : es) tokens.push_back(digitEntryToken(v));
        m.filter(true, [&](std::size_t i, QString&) {
            const QByteArray text = digitBetText(m.bets[i], kPlaces, order);
            const bool all = tokensOccur(text, tokens);
            bool any = false;
            for (const QByteArray& t : tokens) any |= tokensOccur(text, {t});
            const bool goes = kind == NumberKind::Conflict ? all : kind == NumberKind::Companion ? any && !all : !all;
            return goes ? 1 : -1;
        });
    }

    void groups(bool keep, DigitOrder order, std::vector<int> es, int k) {
        last = "digit group filter";
        ASSERT_TRUE(runDigitGroupFilter(*l, keep, order, es, k).ok());
        if (order == DigitOrder::Free) std::sort(es.begin(), es.end());
        // Every choice of k entries, in their order.
        std::vector<std::vector<QByteArray>> choices;
        const int n = int(es.size());
        if (k <= 7 && k <= n)
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                if (std::popcount(mask) != k) continue;
                std::vector<QByteArray> c;
                for (int j = 0; j < n; ++j)
                    if (mask >> j & 1) c.push_back(digitGroupToken(es[size_t(j)]));
                choices.push_back(c);
            }
        m.filter(true, [&](std::size_t i, QString&) {
            const QByteArray text = digitBetText(m.bets[i], kPlaces, order);
            bool occurs = false;
            for (const auto& c : choices) occurs = occurs || tokensOccur(text, c);
            return occurs != keep ? 1 : -1;
        });
    }

    void history(DigitHistoryKind kind, int threshold, int periods) {
        last = "digit history";
        const std::vector<Packed> latest(draws.begin(), draws.begin() + periods);
        ASSERT_TRUE(runDigitHistoryFilter(*l, kind, threshold, latest).ok());
        m.filter(true, [&](std::size_t i, QString&) {
            const Packed b = m.bets[i];
            for (Packed d : latest) {
                int same = 0, parity = 0;
                for (int p = 0; p < kPlaces; ++p) {
                    same += place(b, p) == place(d, p);
                    parity += place(b, p) % 2 == place(d, p) % 2;
                }
                const bool hit = kind == DigitHistoryKind::Parity  ? parity == kPlaces
                                 : kind == DigitHistoryKind::Exact ? same == kPlaces
                                                                   : threshold <= kPlaces && same >= threshold;
                if (hit) return 1;
            }
            return -1;
        });
    }

    df::DigitParamRun paramRun(df::DigitParam p) {
        df::DigitParamRun r;
        r.member = p;
        r.keep = coin(rng);
        r.ctx = ctx;
        int a = df::digitParamValue(p, m.bets[rng() % m.n()], ctx),
            b = df::digitParamValue(p, m.bets[rng() % m.n()], ctx);
        if (a > b) std::swap(a, b);
        r.low = QString::number(a);
        r.high = QString::number(b);
        // A list naming a value the member never takes is refused before it
        // runs: the next one it can take past b, within its bets' values.
        const auto possible = df::possibleValues(p, ctx).values;
        const auto next = std::upper_bound(possible.begin(), possible.end(), b);
        const int past = next != possible.end() && *next <= df::valueRange(p, ctx).second ? *next : b;
        if (rng() % 4 == 0) r.mostProbable = true, r.list = QStringLiteral("%1 %2").arg(a).arg(past);
        return r;
    }
    df::DigitParam anyMember() {
        for (;;) {
            const auto p = df::DigitParam(pick(rng, 0, df::DigitParamCount - 1));
            if (!df::isPosition(p) || df::positionOf(p) <= kPlaces) return p;
        }
    }
    static bool fails(const df::DigitParamRun& r, int v) {
        if (r.mostProbable) {
            // A position holds one digit, so its list's "10" names 1 and 0.
            std::vector<int> listed;
            for (const QString& e : r.list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (!df::isPosition(r.member))
                    listed.push_back(e.toInt());
                else
                    for (QChar c : e) listed.push_back(c.digitValue());
            }
            const bool in = std::find(listed.begin(), listed.end(), v) != listed.end();
            return r.keep ? !in : in;
        }
        return common::filters::keepFails(v, *common::filters::boundNumber(r.low),
                                          *common::filters::boundNumber(r.high), r.keep);
    }

    void press(const df::DigitParamRun& r) {
        last = "digit parameter filter " + std::to_string(int(r.member));
        ASSERT_TRUE(df::runDigitParamFilter(*l, r).ok());
        m.filter(true, [&](std::size_t i, QString&) {
            return fails(r, df::digitParamValue(r.member, m.bets[i], ctx)) ? 1 : -1;
        });
    }

    void integrated() {
        last = "digit integrated filter";
        df::FilterSettings s;
        s.mostProbable = rng() % 4 == 0;
        s.andLogic = coin(rng);
        s.keep = coin(rng);
        std::vector<df::DigitParamRun> runs;
        for (int n = pick(rng, 2, 4); int(runs.size()) < n;) {
            const df::DigitParam p = anyMember();
            if (s.ticks[size_t(p)]) continue;
            df::DigitParamRun r = paramRun(p);
            r.mostProbable = s.mostProbable;
            if (s.mostProbable && r.list.isEmpty()) r.list = QStringLiteral("%1 %2").arg(r.low, r.high);
            r.keep = zf::integratedKeepMode(s.keep, s.andLogic);
            s.ticks[size_t(p)] = 1;
            s.low[size_t(p)] = r.low;
            s.high[size_t(p)] = r.high;
            s.list[size_t(p)] = r.list;
            runs.push_back(r);
        }
        const betlist::CommandResult res = df::runDigitIntegratedFilter(*l, s, ctx);
        ASSERT_TRUE(res.ok()) << res.error.toStdString();
        const bool complement = zf::integratedComplements(s.keep, s.andLogic);
        m.filter(true, [&](std::size_t i, QString&) {
            int count = 0;
            for (const auto& r : runs) count += fails(r, df::digitParamValue(r.member, m.bets[i], ctx));
            return (count > 0) != complement ? 1 : -1;
        });
    }

    void any() {
        df::FilterStep step;
        switch (pick(rng, 0, 11)) {
        case 0:
        case 1: {
            const int k = pick(rng, 0, 2);
            const DigitOrder order = coin(rng) ? DigitOrder::Bound : DigitOrder::Free;
            const std::vector<int> es = entries(4);
            numbers(NumberKind(k), order, es);
            step.kind = df::StepConflictNumbers + k;
            step.inOrder = order == DigitOrder::Bound;
            step.answer = int(es.size());
            for (std::size_t i = 0; i < es.size(); ++i) step.numbers[i] = es[i];
            break;
        }
        case 2: {
            const bool keep = coin(rng);
            const DigitOrder order = coin(rng) ? DigitOrder::Bound : DigitOrder::Free;
            const std::vector<int> es = entries(6);
            const int k = pick(rng, 1, 3);
            groups(keep, order, es, k);
            step.kind = keep ? df::StepKeepGroups : df::StepConflictGroups;
            step.inOrder = order == DigitOrder::Bound;
            step.answer = int(es.size());
            step.groupSize = k;
            for (std::size_t i = 0; i < es.size(); ++i) step.numbers[i] = es[i];
            break;
        }
        case 3: {
            const int which = pick(rng, 0, 5);  // parity, exact, then 5..2 places alike
            const int periods = pick(rng, 3, int(draws.size()));
            if (which == 0)
                history(DigitHistoryKind::Parity, 0, periods);
            else if (which == 1)
                history(DigitHistoryKind::Exact, 0, periods);
            else
                history(DigitHistoryKind::Positions, 7 - which, periods);
            // The replay's kinds: parity, exact, then six to two places alike.
            step.kind = df::StepHistoryParity + (which <= 1 ? which : which + 1);
            step.answer = periods;
            break;
        }
        case 4:
        case 5: press(paramRun(anyMember())); return;
        case 6: integrated(); return;
        case 7:
            last = "digit invert all";
            ASSERT_TRUE(l->invertAll(QString()).ok());
            m.invertAll(QString());
            step.kind = df::StepInvertAll;
            break;
        case 8:
            last = "digit invert last";
            ASSERT_TRUE(l->invertLast(QString()).ok());
            m.invertLast(QString());
            step.kind = df::StepInvertLast;
            break;
        case 9:
            last = "digit undo";
            ASSERT_TRUE(l->restoreUndoCopy().ok());
            m.restoreUndo();
            return;
        case 10:
            if (rng() % 3 == 0) {
                last = "digit reset";
                ASSERT_TRUE(l->resetAll().ok());
                m.reset();
            } else {
                last = "digit manual exclusion";
                const long long idx = 1 + (long long)(rng() % m.n());
                ASSERT_TRUE(l->toggleManual(idx, QString()).has_value());
                m.toggle(idx, QString());
            }
            return;
        default: replay(); return;
        }
        recorded.push_back(step);
    }

    // The recorded steps as the digit window's template, replayed by the
    // program's own replay through executors that run what its buttons run.
    void replay() {
        if (recorded.empty()) return;
        db.execute(QStringLiteral("DELETE FROM moban"));
        for (const df::FilterStep& s : recorded) df::appendStep(db, s);
        struct Executors : df::StepExecutors {
            DigitRun& r;
            digitpick::lists::DigitListWindowState& st;
            DigitOrder order = DigitOrder::Bound;
            Executors(DigitRun& r, digitpick::lists::DigitListWindowState& st) : r(r), st(st) {}
            std::vector<int> entered() const {
                return {st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + st.StepAnswer.toInt()};
            }
            void replayIntegrated(const df::FilterStep&) override {
                ADD_FAILURE() << "no integrated step was recorded";
            }
            void replayInvertLast() override {
                ASSERT_TRUE(r.l->invertLast(QString()).ok());
                r.m.invertLast(QString());
            }
            void replayInvertAll() override {
                ASSERT_TRUE(r.l->invertAll(QString()).ok());
                r.m.invertAll(QString());
            }
            void replayHistory(int which) override {
                const int periods = st.StepAnswer.toInt();
                if (which == 0)
                    r.history(DigitHistoryKind::Parity, 0, periods);
                else if (which == 1)
                    r.history(DigitHistoryKind::Exact, 0, periods);
                else
                    r.history(DigitHistoryKind::Positions, 8 - which, periods);
            }
            void replayOrder(bool inOrder) override { order = inOrder ? DigitOrder::Bound : DigitOrder::Free; }
            void replayNumbers(int index) override { r.numbers(NumberKind(index), order, entered()); }
            void replayGroups(bool keep) override { r.groups(keep, order, entered(), st.GroupSize); }
        };
        digitpick::lists::DigitListWindowState st;
        Executors run(*this, st);
        const std::vector<df::FilterStep> steps = df::readSteps(db);
        ASSERT_EQ(steps.size(), recorded.size());
        for (const df::FilterStep& s : steps) {
            df::replayStep(s, st, run);
            if (::testing::Test::HasFatalFailure()) return;
        }
        last = "digit template replay";
    }
};

// ------------------------------------------------------------------ shapes

enum class ShapeKind { SmallGame, DigitGame, WithGaps };

const char* nameOf(ShapeKind k) {
    switch (k) {
    case ShapeKind::SmallGame: return "the 17 + 6 game";
    case ShapeKind::DigitGame: return "the five-digit game";
    case ShapeKind::WithGaps: return "17 + 6 with bets left out and removed";
    }
    return "";
}

std::vector<Draw> twoZoneDraws(std::mt19937& rng) {
    std::vector<Draw> out;
    for (int i = 0; i < 30; ++i) {
        std::vector<int> f = distinct(rng, kGame.front, 5), b = distinct(rng, kGame.back, 2);
        std::sort(f.begin(), f.end());
        std::sort(b.begin(), b.end());
        f.insert(f.end(), b.begin(), b.end());
        out.push_back({2024100 - i, pack(f)});
    }
    return out;
}

// What a reopened list must show, one line: the count, each bet's flags
// (excluded + 2 undo copy) and the reasons of every kDumpEvery-th bet.
constexpr long long kDumpEvery = 97;
std::string dumpList(const BetList& l) {
    std::string s = std::to_string(l.remaining()) + ":";
    for (long long i = 1; i <= l.size(); ++i) s += char('0' + l.excluded(i) + 2 * l.flag(Flag::UndoCopy, i));
    s += ":";
    for (long long i = 1; i <= l.size(); i += kDumpEvery) s += l.reason(i).toStdString() + "|";
    return s;
}
std::string dumpModel(const Model& m) {
    std::string s = std::to_string(m.remaining()) + ":";
    for (std::size_t i = 0; i < m.n(); ++i) s += char('0' + m.ex[i] + 2 * m.pre[i]);
    s += ":";
    for (std::size_t i = 0; i < m.n(); i += std::size_t(kDumpEvery)) s += m.reason[i].toStdString() + "|";
    return s;
}

// The two-zone list read back by a fresh process (this program, started as
// the child below) as the program opens it: the dump it prints.
std::string dumpInChild(const QString& path) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DIFF_CHILD_DB"), path);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BetListDifferential.Child")});
    EXPECT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAllStandardOutput();
    const int at = out.indexOf("DUMP ");
    if (at < 0) return "no dump: " + out.toStdString();
    return out.mid(at + 5, out.indexOf('\n', at) - at - 5).toStdString();
}

// A working database as the program ships it (its template tables), in a
// temporary folder.
struct WorkingDb {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<plat::Database> db;
    explicit WorkingDb(bool digits) {
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        EXPECT_TRUE(QFile::copy(digits ? QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb")
                                       : QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"),
                                path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = plat::Database::open(path);
    }
    void reopen() {
        db.reset();
        db = plat::Database::open(path);
    }
};

// One seeded sequence on one shape.
void sequence(ShapeKind kind, std::uint32_t seed, bool freshProcess) {
    SCOPED_TRACE(::testing::Message() << nameOf(kind) << ", seed " << seed << " (DIFF_SEED=" << seed << " reruns it)");
    std::mt19937 rng(seed * 7919u + std::uint32_t(kind));
    const bool digits = kind == ShapeKind::DigitGame;
    WorkingDb t(digits);
    std::vector<Packed> bets;
    BuildResult built;
    if (digits) {
        std::vector<std::vector<int>> per(kPlaces, seq(0, 9));
        built = build(kT, Shape::digits(kPlaces), digitChoices(per), t.db.get(), {}, false);
    } else {
        const Source all = combinations(seq(1, kGame.front), kGame.front, 5, seq(1, kGame.back), kGame.back, 2);
        if (kind == ShapeKind::WithGaps) {
            std::vector<Packed> kept;
            all.run([&](const Packed* b, std::size_t n) {
                for (std::size_t i = 0; i < n; ++i)
                    if (rng() % 6) kept.push_back(b[i]);
                return true;
            });
            built = build(kT, Shape::twoZone(kGame.front, kGame.back), given(kept), t.db.get());
        } else {
            built = build(kT, Shape::twoZone(kGame.front, kGame.back), all, t.db.get());
        }
    }
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    std::shared_ptr<BetList> l = built.list;
    ASSERT_GT(l->chunkCount(), 1u);
    for (long long i = 1; i <= l->size(); ++i) bets.push_back(l->bet(i));
    Model m(bets, !digits);
    ASSERT_EQ(l->keepsReasons(), !digits);

    std::string last;
    auto check = [&](const std::string& what) {
        if (std::getenv("DIFF_TRACE")) std::printf("%-40s remaining %lld of %zu\n", what.c_str(), m.remaining(), m.n());
        ASSERT_TRUE(agrees(*l, m, rng, kSampled)) << "after " << what;
    };
    if (digits) {
        std::vector<Packed> draws;
        for (int i = 0; i < 20; ++i) draws.push_back(bets[rng() % bets.size()]);
        df::DigitParamContext ctx;
        ctx.positions = kPlaces;
        digitpick::history::Digits lastDraw{};
        for (int p = 1; p <= kPlaces; ++p) lastDraw[size_t(p)] = place(draws.front(), p - 1);
        ctx.last = lastDraw;
        for (auto& row : ctx.omission)
            for (auto& v : row) v = pick(rng, 0, 15);
        ctx.draws = 15;
        DigitRun run{l, m, rng, draws, ctx, *t.db, {}, {}};
        for (int c = 0; c < kCommands; ++c) {
            run.any();
            if (::testing::Test::HasFatalFailure()) return;
            check(run.last);
            if (::testing::Test::HasFatalFailure()) return;
        }
    } else {
        const std::vector<Draw> draws = twoZoneDraws(rng);
        const zl::ParamContext ctx = paramContext(rng, draws);
        zf::ensureStepColumns(*t.db);
        ZoneRun run{l, m, rng, draws, ctx, *t.db, {}, {}};
        if (kind == ShapeKind::WithGaps) {
            // Bets removed before the sequence: by hand and by a filter.
            for (int k = 0; k < 5; ++k) run.manual();
            run.numbers(zf::NumberFilterKind::Conflict, {3, 8});
            check("the bets removed before");
        }
        for (int c = 0; c < kCommands; ++c) {
            run.any();
            if (::testing::Test::HasFatalFailure()) return;
            check(run.last);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    // Closed and read back: in this process, and for one sequence in a new one.
    const std::string expected = dumpModel(m);
    l.reset();
    t.reopen();
    if (freshProcess) {
        EXPECT_EQ(dumpInChild(t.path), expected) << "read back in a fresh process";
    }
    Store::LoadResult back = Store::load(*t.db, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
    EXPECT_TRUE(agrees(*back.list, m, rng, 4 * kSampled)) << "read back";
    EXPECT_EQ(dumpList(*back.list), expected);
}

std::vector<std::uint32_t> seeds() {
    const QByteArray one = qgetenv("DIFF_SEED");
    if (!one.isEmpty()) return {std::uint32_t(one.toUInt())};
    // Under the sanitizers the nine sequences took a minute, the slowest
    // test there: one of each shape.
    const std::uint32_t count = qEnvironmentVariableIsSet("SANITIZED") ? 1 : kSequences;
    std::vector<std::uint32_t> s;
    for (std::uint32_t k = 1; k <= count; ++k) s.push_back(k);
    return s;
}

TEST(BetListDifferential, EveryCommandAgreesWithThePlainModel) {
    zonepick::lists::registerStoredKinds();
    digitpick::filters::registerStoredKinds();
    // Builds whose runtime cannot start a child (see tests/CMakeLists.txt)
    // read the list back in this process only.
    bool fresh = !qEnvironmentVariableIsSet("TEST_NO_CHILD_PROCESS");
    for (ShapeKind kind : {ShapeKind::SmallGame, ShapeKind::DigitGame, ShapeKind::WithGaps})
        for (std::uint32_t seed : seeds()) {
            sequence(kind, seed, fresh && kind != ShapeKind::DigitGame);
            fresh = false;
            if (::testing::Test::HasFatalFailure()) return;
        }
}

// The child: reads the list back as a program starting up does and prints
// what the parent compares.
TEST(BetListDifferential, Child) {
    const QString path = qEnvironmentVariable("DIFF_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the differential test only";
    // As the program starts: every stored kind known, then the list opened.
    zonepick::lists::registerStoredKinds();
    auto stored = zonepick::lists::openList(path, kT);
    stored->open();
    ASSERT_TRUE(stored->get()) << "no list read back";
    std::printf("DUMP %s\n", dumpList(*stored->get()).c_str());
    std::fflush(stdout);
}

}  // namespace
