/*
 * Generates, measures and filters lists of six-number bets, each packed one number to a byte. A
 * filter turns its settings into a predicate that says which bets go, and runRule applies it to
 * the remaining bets as one edit, committed only if the pass neither throws nor is cancelled.
 * Range filters measure bets with SixEvaluator, and SixValues wraps the same evaluator so the list
 * can show and save the figure. Group and history filters work on 64-bit masks instead, one bit
 * per number, so containment becomes an AND or a set lookup.
 */
#include "zonepick/lists/sixnumber.h"

#include "common/betlist/filters.h"
#include "zonepick/lists/paramtable.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cmath>

namespace zonepick::lists::six {

namespace {

using betlist::Packed;

// Must number its bits as maskOfNumbers does, bit n for number n, because the filters AND the two
// kinds of mask and look one up among the other.
inline std::uint64_t maskOfBet(Packed b) { return betlist::maskOf(b, 0, 6); }

// Bit n for each number n of `numbers` (those outside 1..63 take none).
template <typename Numbers>
std::uint64_t maskOfNumbers(const Numbers& numbers) {
    // A repeated number sets the same bit again, so the mask counts distinct numbers. The range
    // test also keeps the shift below the 64-bit width.
    std::uint64_t m = 0;
    for (int n : numbers)
        if (n > 0 && n < 64) m |= std::uint64_t{1} << n;
    return m;
}

// The bet holds at least k of the numbers of `entered`.
inline bool holdsGroup(std::uint64_t entered, int k, Packed bet) {
    // Without the k >= 1 test every bet would hold a group of 0. With it, such a k matches no bet:
    // a keeping filter then removes all of them and a removing filter none.
    return k >= 1 && betlist::bitCount(maskOfBet(bet) & entered) >= k;
}

// Answers a command turned down before any edit is opened: the list is not changed, and the count
// returned is the one it already had.
betlist::CommandResult refused(const betlist::BetList& list, const QString& why) {
    betlist::CommandResult r;
    r.remaining = list.remaining();
    r.error = why;
    return r;
}

// Valued := every bet, so `canshu` shows for removed bets too.
void markAllValued(betlist::Edit& e) {
    // Works a word of flags at a time, copying the cursor's valid bits instead of setting whole
    // words to ones.
    e.pass([](betlist::ChunkCursor& cur) {
        std::uint64_t* v = cur.put(betlist::Flag::Valued);
        for (int w = 0; w < cur.words; ++w) v[w] = cur.valid(w);
    });
}

// Runs `rule` on the remaining bets as one command; with `values` the list's
// `canshu` becomes them for every bet.
betlist::CommandResult runRule(betlist::BetList& list, const betlist::Rule& rule,
                               std::shared_ptr<const betlist::ValueSource> values, const betlist::Progress& progress) {
    // r describes the list as it stands before the edit. It is the answer on cancel and on an
    // exception, where e goes out of scope uncommitted; on success commit supplies the result
    // instead.
    betlist::CommandResult r;
    r.remaining = list.remaining();
    betlist::Edit e(list);
    try {
        betlist::RunOptions o;
        o.scope = betlist::Scope::Remaining;
        o.undoCopy = true;
        if (!e.apply(rule, o, progress)) {
            r.outcome = betlist::CommandResult::Cancelled;
            return r;
        }
        // Values are attached after the rule has run and in the same edit, so removals and the new
        // figures are committed together. With null values neither the Valued flags nor the value
        // source is touched here.
        if (values) {
            markAllValued(e);
            e.setValues(std::move(values));
        }
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
    return list.commit(e, progress);
}

// Builds a rule from a predicate that returns true for a bet to be removed, so callers that think
// in terms of keeping must negate. f is copied into the rule and has to own or share what it uses.
template <typename F>
betlist::Rule removeWhere(F f) {
    betlist::Rule rule;
    rule.decide = betlist::perBet([f](Packed b) { return bool(f(b)); });
    rule.outcome = [](std::uint32_t) { return betlist::Outcome{1, betlist::ReasonOp::Keep}; };
    rule.text = [](std::uint32_t) { return QString(); };
    return rule;
}

// Open-addressing set of k-subset masks of the searched draws.
class MaskSet {
public:
    // The slot count is a power of two, so `& bits_` can replace a modulo, and is more than twice
    // the number of masks: 100 masks need 201 slots and get 256. The empty slots this leaves are
    // what end the probing loops here and in contains. A slot of 0 means empty, so masks must be
    // nonzero, as subsets of one or more numbers are.
    void build(const std::vector<std::uint64_t>& masks) {
        std::size_t n = 64;
        while (n < masks.size() * 2 + 1) n <<= 1;
        slots_.assign(n, 0);
        bits_ = n - 1;
        for (std::uint64_t m : masks) {
            std::size_t i = hash(m) & bits_;
            while (slots_[i] && slots_[i] != m) i = (i + 1) & bits_;
            slots_[i] = m;
        }
    }
    // Follows the same probe path as build. As nothing is ever deleted from the set, reaching an
    // empty slot proves the mask absent.
    bool contains(std::uint64_t m) const {
        std::size_t i = hash(m) & bits_;
        while (slots_[i]) {
            if (slots_[i] == m) return true;
            i = (i + 1) & bits_;
        }
        return false;
    }

private:
    // The low bits of a product depend only on the low bits of the mask, so the shift drops them
    // and takes the index from higher ones, which more of the numbers influence.
    static std::size_t hash(std::uint64_t m) { return std::size_t((m * 0x9E3779B97F4A7C15ull) >> 29); }
    std::vector<std::uint64_t> slots_;
    std::size_t bits_ = 0;
};

// Calls f(sub) for every k-element subset of the set bits of `mask`.
template <typename F>
bool anySubset(std::uint64_t mask, int k, F&& f) {
    // Stops at the first subset for which f returns true and reports that; an f that returns false
    // throughout sees every subset. A k below 1 or above the number of set bits gives no subsets
    // and false. The index masks are 32-bit, so `mask` must have fewer than 32 bits set; draws of
    // five and bets of six stay far below that.
    int bits[64];
    int n = 0;
    for (std::uint64_t x = mask; x; x &= x - 1) bits[n++] = std::countr_zero(x);
    if (k <= 0 || k > n) return false;
    // subsets by index bitmasks of n bits with k set
    for (unsigned s = (1u << k) - 1; s < (1u << n);) {
        std::uint64_t sub = 0;
        for (unsigned t = s; t; t &= t - 1) sub |= std::uint64_t{1} << bits[std::countr_zero(t)];
        if (f(sub)) return true;
        // Steps to the next larger integer with the same number of set bits. From s = 0011, c = 1
        // and r = 0100; r ^ s = 0111 shifted by 2 gives 1, so s becomes 0101, and the step after
        // gives 0110.
        const unsigned c = s & (0u - s), r = s + c;
        s = (((r ^ s) >> 2) / c) | r;
    }
    return false;
}

}  // namespace

const betlist::Shape& shape() {
    static const betlist::Shape s = betlist::Shape::sixNumber(36);
    return s;
}

Packed pack(const SixBet& bet) { return betlist::pack(bet); }

SixBet unpack(Packed bet) {
    SixBet b{};
    for (int i = 0; i < 6; ++i) b[size_t(i)] = betlist::place(bet, i);
    return b;
}

common::ListKind listKind() { return {shape(), false}; }

// The kind is set again on the opened list, so the caller gets this shape whatever kind the list
// came back with. A null from the common openList is passed on.
std::shared_ptr<common::StoredList> openList(const QString& databasePath) {
    auto l = common::openList(databasePath, ListName, listKind());
    if (l) l->setKind(listKind());
    return l;
}

// ------------------------------------------------------------- generation

long long bankerDragCount(int P, int bankers) {
    // Bankers are in every bet, so only the other 6 - bankers places are chosen from the P drags:
    // 10 drags with 2 bankers give choose(10, 4) = 210. Six bankers leave no place for a drag and
    // count 0, matching forEachBankerDrag, which then produces nothing.
    if (bankers < 0 || bankers > 5) return 0;
    return betlist::choose(std::max(P, 0), 6 - bankers);
}

namespace {

// Drags at places p1 < .. < pm of `chosen`, lexicographic, bankers put in
// their ascending place; f gets each bet.
template <typename F>
void forEachBankerDrag(const std::vector<int>& chosen, int P, const std::vector<int>& bankers, F&& f) {
    // Walks the m-element combinations of the first P entries of `chosen`, holding their indexes
    // in `at`. The rows are ascending and free of repeats provided those entries are ascending and
    // distinct and no banker is among them; neither is checked here. Bankers may come in any
    // order, as a copy is sorted. f returns false to stop the walk.
    const int b = int(bankers.size());
    if (b > 5) return;
    P = std::clamp(P, 0, int(chosen.size()));
    const int m = 6 - b;
    if (P < m) return;
    std::array<int, 6> at{};
    for (int j = 0; j < m; ++j) at[size_t(j)] = j;
    std::vector<int> bk = bankers;
    std::sort(bk.begin(), bk.end());
    for (;;) {
        SixBet row{};
        // merge drags and sorted bankers
        int i = 0, j = 0, o = 0;
        while (i < m || j < b) {
            if (j >= b || (i < m && chosen[size_t(at[size_t(i)])] < bk[size_t(j)]))
                row[size_t(o++)] = chosen[size_t(at[size_t(i++)])];
            else
                row[size_t(o++)] = bk[size_t(j++)];
        }
        if (!f(row)) return;
        // Finds the rightmost index that can still grow; index k may reach at most P - m + k. With
        // P = 5 and m = 3, after 0,1,4 the last index is at its limit, so the middle one becomes 2
        // and the next restarts just behind it: 0,2,3. When no index can grow, the last
        // combination has been given.
        int k = m - 1;
        while (k >= 0 && at[size_t(k)] == P - m + k) --k;
        if (k < 0) return;
        ++at[size_t(k)];
        for (int q = k + 1; q < m; ++q) at[size_t(q)] = at[size_t(q - 1)] + 1;
    }
}

}  // namespace

betlist::Source bankerDragSource(const std::vector<int>& chosen, int P, const std::vector<int>& bankers) {
    betlist::Source s;
    // The total and the run use the same clamped P, so the announced count agrees with the bets
    // produced even when P exceeds the size of `chosen`.
    const int Pc = std::clamp(P, 0, int(chosen.size()));
    s.total = bankerDragCount(Pc, int(bankers.size()));
    // The vectors are captured by value, so the source can run after the caller's own are gone.
    // Bets go out in blocks of 8192, and a false from the sink ends the generation at that block.
    s.run = [chosen, Pc, bankers](const betlist::BetSink& sink) {
        std::vector<Packed> buf;
        buf.reserve(8192);
        bool go = true;
        forEachBankerDrag(chosen, Pc, bankers, [&](const SixBet& row) {
            buf.push_back(pack(row));
            if (buf.size() == 8192) {
                go = sink(buf.data(), buf.size());
                buf.clear();
            }
            return go;
        });
        // Hands over the last, partly filled block. After a stop nothing more is sent, and an
        // empty block is never sent.
        if (go && !buf.empty()) sink(buf.data(), buf.size());
    };
    return s;
}

// ------------------------------------------------------- parameter filters

int positionOf(SixParam m) {
    // Returns the 1-based place, or 0 for a member that is not a position. Positions 1 to 5 have
    // the consecutive values 9 to 13, so 11 gives place 3; Position6 lies outside that run and is
    // tested by name.
    const int i = int(m);
    if (i >= 9 && i <= 13) return i - 8;
    return m == SixParam::Position6 ? 6 : 0;
}

const std::array<SixParamInfo, SixParamCount>& sixParams() {
    using M = SixParam;
    // Rows must stay in the order of the SixParam values, since sixParam indexes the table with
    // the member itself. A new member needs its row at the matching index.
    static const std::array<SixParamInfo, SixParamCount> t{{
        {M::Sum, "Option23", "FilterSum", "各位数和", "各位数和", "Text2", "0", "999", "各位数和：", true},
        {M::SumLastDigit, "Option3", "FilterSumLastDigit", "各位和个位", "各位和个位", "Text3", "0", "9",
         "各位和个位：", true},
        {M::ConsecutiveCount, "Option2", "FilterConsecutiveCount", "连号个数", "连号个数", "Text4", "0", "9",
         "连号个数：", true},
        {M::EvenCount, "Option4", "FilterEvenCount", "偶数个数", "偶数个数", "Text5", "0", "9", "偶数个数：", true},
        {M::BigCount, "Option5", "FilterBigCount", "大数个数", "大数个数", "Text6", "0", "9", "大数个数：", true},
        {M::BigLastDigitCount, "Option8", "FilterBigLastDigitCount", "个位大数", "个位大数", "Text7", "0", "9",
         "个位大数：", true},
        {M::Count1To10, "Option9", "FilterCount1To10", "1~10区间", "1~10区间", "Text8", "0", "9", "1~10区间：", true},
        {M::Count11To20, "Option10", "FilterCount11To20", "11~20区间", "11~20区间", "Text9", "0", "9", "11~20区间：",
         true},
        {M::Count21Up, "Option11", "FilterCount21Up", "21以上区间", "21以上", "Text10", "0", "9", "21以上：", true},
        {M::Position1, "Option13", "FilterPosition1", "第1位", nullptr, "Text12", "0", "99", "第1位：", true},
        {M::Position2, "Option14", "FilterPosition2", "第2位", nullptr, "Text13", "0", "99", "第2位：", true},
        {M::Position3, "Option15", "FilterPosition3", "第3位", nullptr, "Text14", "0", "99", "第3位：", true},
        {M::Position4, "Option16", "FilterPosition4", "第4位", nullptr, "Text15", "0", "99", "第4位：", true},
        {M::Position5, "Option17", "FilterPosition5", "第5位", nullptr, "Text16", "0", "99", "第5位：", true},
        {M::MaxGap, "Option6", "FilterMaxGap", "最大差值", "最大差值", "Text19", "0", "99", "最大差值：", true},
        {M::FirstLastDiff, "Option7", "FilterFirstLastDiff", "首尾差值", "首尾差值", "Text20", "0", "99", "首尾差值",
         true},
        {M::RepeatCount, "Option20", "FilterRepeatCount", "重上期个数", "重上期个数", "Text21", "0", "99",
         "重上期个数：", true},
        {M::AcValue, "Option24", "FilterAcValue", "数字复杂度", "数字复杂度", "Text22", "0", "99", "数字复杂度：",
         false},
        {M::Position6, "Option18", "FilterPosition6", "第6位", nullptr, "Text17", "0", "99", "第6位：", true},
    }};
    return t;
}

const SixParamInfo& sixParam(SixParam m) { return sixParams()[size_t(m)]; }

// The half is kept as a fraction, and a number is big only if it is above it: a Bitnum of 35 gives
// 17.5, so 18 is big, while 36 gives 18 and 18 is not. The latest draw is reduced to a mask once
// here, not for every bet.
SixEvaluator::SixEvaluator(SixParam m, const SixContext& ctx)
    : m_(m), half_(ctx.Bitnum / 2.0), last_(maskOfNumbers(ctx.lastDraw)) {}

int SixEvaluator::value(Packed bet) const {
    int f[6];
    // The first number sits in the lowest byte. The members that compare neighbours or ends rely
    // on the bet being stored in ascending order.
    for (int i = 0; i < 6; ++i) f[i] = int((bet >> (8 * i)) & 0xFF);
    int v = 0;
    switch (m_) {
    case SixParam::Sum: return f[0] + f[1] + f[2] + f[3] + f[4] + f[5];
    case SixParam::SumLastDigit: return (f[0] + f[1] + f[2] + f[3] + f[4] + f[5]) % 10;
    case SixParam::ConsecutiveCount:
        // Counts adjacent pairs that differ by 1, not runs or the numbers in them: 3, 4, 5 adds 2.
        for (int i = 1; i < 6; ++i) v += f[i] - f[i - 1] == 1;
        return v;
    case SixParam::EvenCount:
        for (int i = 0; i < 6; ++i) v += f[i] % 2 == 0;
        return v;
    case SixParam::BigCount:
        for (int i = 0; i < 6; ++i) v += f[i] > half_;
        return v;
    case SixParam::BigLastDigitCount:
        for (int i = 0; i < 6; ++i) v += f[i] % 10 > 4;
        return v;
    case SixParam::Count1To10:
        for (int i = 0; i < 6; ++i) v += f[i] <= 10;
        return v;
    case SixParam::Count11To20:
        for (int i = 0; i < 6; ++i) v += f[i] > 10 && f[i] <= 20;
        return v;
    case SixParam::Count21Up:
        for (int i = 0; i < 6; ++i) v += f[i] > 20;
        return v;
    case SixParam::MaxGap:
        // v starts at 0, so a bet without an ascending step gives 0, not a negative gap.
        for (int i = 1; i < 6; ++i) v = std::max(v, f[i] - f[i - 1]);
        return v;
    case SixParam::FirstLastDiff: return f[5] - f[0];
    // Compares sets of numbers, so place does not matter. Without a latest draw last_ is 0 and so
    // is every bet's count.
    case SixParam::RepeatCount: return betlist::bitCount(maskOfBet(bet) & last_);
    case SixParam::AcValue: {
        // distinct differences among the fifteen pairs, less 5; differences
        // fall in -255..255, kept by their value
        std::uint64_t seen[8] = {};
        // Adding 256 moves the index into 1..511, which fits the 512 bits of `seen`. The bet 1 to
        // 6 has only the differences 1 to 5 and scores 0; fifteen different differences score 10.
        int distinct = 0;
        for (int i = 1; i < 6; ++i)
            for (int j = 0; j < i; ++j) {
                const unsigned d = unsigned(f[i] - f[j] + 256);
                const std::uint64_t bit = std::uint64_t{1} << (d & 63);
                if (!(seen[d >> 6] & bit)) {
                    seen[d >> 6] |= bit;
                    ++distinct;
                }
            }
        return distinct - 5;
    }
    // Only position members get here, so positionOf gives 1 to 6 and the index is valid. A new
    // member that is not a position needs its own case above, or the index would be -1.
    default: return f[positionOf(m_) - 1];
    }
}

// The evaluator is built from ctx_, since the parameter has been moved from by then. This needs
// ctx_ to be declared before eval_ in the class.
SixValues::SixValues(SixParam m, SixContext ctx) : ctx_(std::move(ctx)), eval_(m, ctx_) {}
int SixValues::value(Packed bet) const { return eval_.value(bet); }
QString SixValues::kind() const { return QStringLiteral("six"); }

QByteArray SixValues::save() const {
    // The layout is member, Bitnum, count, then the numbers, each a qint32, and load reads them in
    // that order. The member is stored as its enum value, so renumbering SixParam would change the
    // meaning of lists already saved.
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(int(eval_.member())) << qint32(ctx_.Bitnum) << qint32(ctx_.lastDraw.size());
    for (int n : ctx_.lastDraw) s << qint32(n);
    return out;
}

std::shared_ptr<const betlist::ValueSource> SixValues::load(const QByteArray& data) {
    QDataStream s(data);
    qint32 m = 0, bit = 35, n = 0;
    s >> m >> bit >> n;
    // The member and count are checked before either is used, so damaged data can neither select
    // an unknown member nor drive a long loop. A latest draw of more than 8 numbers could be saved
    // but would not load.
    if (s.status() != QDataStream::Ok || m < 0 || m >= SixParamCount || n < 0 || n > 8) return nullptr;
    SixContext ctx;
    ctx.Bitnum = bit;
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        s >> v;
        ctx.lastDraw.push_back(v);
    }
    // Catches data that ends in the middle of the numbers; the check above covers only the three
    // leading fields.
    if (s.status() != QDataStream::Ok) return nullptr;
    return std::make_shared<SixValues>(SixParam(m), ctx);
}

betlist::CommandResult runSixParamFilter(betlist::BetList& list, const SixFilterSpec& asked,
                                         const betlist::Progress& progress) {
    // The evaluator and bounds are copied into the predicate, so the rule does not refer back to
    // `asked`. With keep set, bets whose value is outside the range go; otherwise those inside it
    // go.
    const SixEvaluator ev(asked.member, asked.ctx);
    const double lo = asked.low, hi = asked.high;
    const bool keep = asked.keep;
    const betlist::Rule rule = removeWhere([ev, lo, hi, keep](Packed b) {
        const bool in = inside(ev.value(b), lo, hi);
        return keep ? !in : in;
    });
    std::shared_ptr<const betlist::ValueSource> values;
    // A position filter passes no values, so the list keeps the figures it already had.
    if (!isPosition(asked.member)) values = std::make_shared<SixValues>(asked.member, asked.ctx);
    return runRule(list, rule, values, progress);
}

// ------------------------------------------------------- integrated filter

namespace {

// Holds the ticked members only, with evals, lo and hi in step: entry i of each belongs to the
// same member.
struct Integrated {
    std::vector<SixEvaluator> evals;
    std::vector<double> lo, hi;
    bool keepOption = true, andOption = true;

    explicit Integrated(const SixIntegratedSpec& asked) : keepOption(asked.keepOption), andOption(asked.andOption) {
        for (int k = 0; k < SixParamCount; ++k)
            if (asked.ticked[size_t(k)]) {
                evals.emplace_back(SixParam(k), asked.ctx);
                lo.push_back(asked.low[size_t(k)]);
                hi.push_back(asked.high[size_t(k)]);
            }
    }
    bool keeps(Packed b) const {
        // AND: inside every range (true with none ticked); OR: inside one.
        bool match = andOption;
        // One result decides: the first range missed under AND, or the first one hit under OR.
        // With nothing ticked, AND matches every bet and OR none, so keeping under OR then removes
        // the whole list.
        for (std::size_t i = 0; i < evals.size(); ++i)
            if (inside(evals[i].value(b), lo[i], hi[i]) != andOption) {
                match = !andOption;
                break;
            }
        return keepOption ? match : !match;
    }
};

}  // namespace

betlist::CommandResult runSixIntegrated(betlist::BetList& list, const SixIntegratedSpec& asked,
                                        const betlist::Progress& progress) {
    // Shared, so that copies of the rule do not each copy the evaluators and bounds.
    const auto in = std::make_shared<const Integrated>(asked);
    const betlist::Rule rule = removeWhere([in](Packed b) { return !in->keeps(b); });
    std::shared_ptr<const betlist::ValueSource> values;
    // The list can show one figure per bet, so each ticked member that is not a position replaces
    // the one before it and the last remains: with Sum and MaxGap ticked, MaxGap is shown. With
    // only positions ticked the old figures stay.
    for (int k = 0; k < SixParamCount; ++k)
        if (asked.ticked[size_t(k)] && !isPosition(SixParam(k)))
            values = std::make_shared<SixValues>(SixParam(k), asked.ctx);
    return runRule(list, rule, values, progress);
}

// ---------------------------------------------------- number, group filters

betlist::CommandResult runSixNumberFilter(betlist::BetList& list, NumberMode mode, const std::vector<int>& numbers,
                                          const betlist::Progress& progress) {
    if (numbers.empty() || numbers.size() > 6) return refused(list, QStringLiteral("numbers"));
    // The mode is converted by its integer value, so NumberMode and betlist::NumberKind must
    // number their modes alike.
    return betlist::runNumberFilter(list, betlist::NumberKind(int(mode)), numbers, QString(), progress);
}

betlist::CommandResult runSixGroupFilter(betlist::BetList& list, bool keep, const std::vector<int>& numbers, int k,
                                         const betlist::Progress& progress) {
    if (numbers.empty() || numbers.size() > 10) return refused(list, QStringLiteral("numbers"));
    const std::uint64_t entered = maskOfNumbers(numbers);
    // A bet goes when holding the group differs from `keep`. With 1, 2, 3 entered and k = 2, a bet
    // with 1 and 3 holds the group: it stays when keeping and goes when removing. A k above the
    // count of distinct entered numbers matches no bet.
    const betlist::Rule rule = removeWhere([entered, k, keep](Packed b) { return holdsGroup(entered, k, b) != keep; });
    return runRule(list, rule, nullptr, progress);
}

// --------------------------------------------------------- history filters

int historyDrawsSearched(int k, double N, int drawCount) {
    // Turns the entered N into a number of draws between 0 and drawCount. A negative or non-finite
    // N searches none, and a fraction is rounded down.
    drawCount = std::max(drawCount, 0);
    if (!std::isfinite(N) || N < 0) return 0;
    const double whole = std::floor(N);
    if (k == 5) {
        // 0 searches every draw here. drawCount - 1 asks for one draw less
        // than all of them and gets it.
        if (N != 0 && N < drawCount) return int(whole);
        return drawCount;
    }
    // The minimum is taken as a double before the conversion, so an N too large for an int still
    // gives drawCount. For these k an N of 0 searches no draws, unlike k = 5.
    return int(std::min<double>(whole, drawCount));
}

betlist::CommandResult runSixHistoryFilter(betlist::BetList& list, int k,
                                           const std::vector<std::array<int, 5>>& latestFirst,
                                           const betlist::Progress& progress) {
    // Removes each bet that shares at least k numbers with one of the given draws. The k-subsets
    // of all draws are collected once, and a bet is then tested by looking up its own k-subsets,
    // so the cost per bet does not grow with the number of draws.
    std::vector<std::uint64_t> subsets;
    // Ten is the most k-subsets five numbers can have, reached at k = 2 and k = 3.
    subsets.reserve(latestFirst.size() * 10);
    for (const auto& d : latestFirst) {
        anySubset(maskOfNumbers(d), k, [&](std::uint64_t sub) {
            // Returning false makes anySubset go on, so every subset of the draw is collected.
            subsets.push_back(sub);
            return false;
        });
    }
    std::sort(subsets.begin(), subsets.end());
    // Draws often share subsets; dropping the repeats lets the table be sized by distinct masks.
    subsets.erase(std::unique(subsets.begin(), subsets.end()), subsets.end());
    auto set = std::make_shared<MaskSet>();
    set->build(subsets);
    const bool none = subsets.empty();
    const betlist::Rule rule = removeWhere([set, k, none](Packed b) {
        // A k below 1 or above 5 yields no subsets from a five-number draw, and nor does an empty
        // history; in both cases no bet is removed.
        if (none) return false;
        const std::uint64_t m = maskOfBet(b);
        // A bet with a repeated number, or one that takes no bit, has fewer than six bits, so the
        // fixed loops below over bit[0..5] would not fit it.
        if (betlist::bitCount(m) != 6) return anySubset(m, k, [&](std::uint64_t sub) { return set->contains(sub); });
        // Six numbers: a k-subset is the bet less 6 - k of its numbers.
        std::uint64_t bit[6];
        int n = 0;
        // Splits the mask into its single bits, lowest first; `x & (0 - x)` isolates the lowest
        // one still set.
        for (std::uint64_t x = m; x; x &= x - 1) bit[n++] = x & (0 - x);
        switch (k) {
        case 6: return set->contains(m);
        case 5:
            // XOR clears a bit known to be set, so each lookup is the bet without one number: six
            // lookups at most.
            for (int i = 0; i < 6; ++i)
                if (set->contains(m ^ bit[i])) return true;
            return false;
        case 4:
            // Leaving out each pair of numbers gives the 15 four-number subsets.
            for (int i = 0; i < 6; ++i)
                for (int j = i + 1; j < 6; ++j)
                    if (set->contains(m ^ bit[i] ^ bit[j])) return true;
            return false;
        case 3:
            // With half the numbers left out, joining three bits is as direct as clearing three;
            // there are 20 such subsets.
            for (int i = 0; i < 6; ++i)
                for (int j = i + 1; j < 6; ++j)
                    for (int q = j + 1; q < 6; ++q)
                        if (set->contains(bit[i] | bit[j] | bit[q])) return true;
            return false;
        default: return anySubset(m, k, [&](std::uint64_t sub) { return set->contains(sub); });
        }
    });
    return runRule(list, rule, nullptr, progress);
}

// ------------------------------------------------------------------ answers

std::optional<double> answerNumber(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() <= '9') && c != u'.' && c != u'-' && c != u'+') return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> answerInt16(const QString& text) {
    const auto v = answerNumber(text);
    if (!v) return std::nullopt;
    // Null means the text was not a number; a fraction or a sign gets past answerNumber and is
    // left to toInt16.
    return lists::toInt16(*v);
}

QStringList gridHeaders() {
    return {QStringLiteral("号码索引"), QStringLiteral("1位"), QStringLiteral("2位"),   QStringLiteral("3位"),
            QStringLiteral("4位"),      QStringLiteral("5位"), QStringLiteral("第六位")};
}

QString costText(long long bets, bool afterLoad) {
    return QString::number(bets * BetPrice) + (afterLoad ? QStringLiteral("圆") : QStringLiteral("元"));
}

}  // namespace zonepick::lists::six
