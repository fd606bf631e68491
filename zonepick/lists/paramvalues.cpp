/*
 * Turns a bet into the integer that one parameter member gives it in one zone. ParamEvaluator
 * settles in its constructor which places count and what range the value can have, then works bet
 * by bet. ParamChunkValues does the same for blocks of packed bets, through lookup tables filled
 * by an evaluator, through a few direct loops, or through the evaluator itself. ParamValues wraps
 * an evaluator as a value source, adds the optional parity and converts the specification to bytes
 * and back. The paths must agree, so a change to a member's rule in ParamEvaluator::value may need
 * the matching loop or sumOfTerms changed too.
 */
#include "zonepick/lists/paramvalues.h"

#include "zonepick/history/params.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <span>

namespace zonepick::lists {

namespace {

using M = ParamMember;

// Insertion sort in place; the callers here pass at most seven numbers.
void sortSmall(int* v, int n) {
    for (int i = 1; i < n; ++i) {
        const int x = v[i];
        int j = i - 1;
        while (j >= 0 && v[j] > x) {
            v[j + 1] = v[j];
            --j;
        }
        v[j + 1] = x;
    }
}

}  // namespace

ParamEvaluator::ParamEvaluator(ParamValueSpec params) : params_(std::move(params)) {
    const M m = params_.member;
    const int zone = params_.zone;
    const ParamContext& c = params_.ctx;
    computes_ = memberComputes(m, zone);
    // Kept as a double so that an odd pool splits cleanly: 35 gives 17.5, making 17 small and 18
    // big. With an even pool the half itself is small.
    half_ = (zone == 2 ? c.BitnumHou : c.Bitnum) / 2.0;
    const std::array<bool, 8>& t = params_.ticked;
    // Places are zero-based, 0 to 4 front and 5 to 6 back, while ticks count from 1. Every branch
    // below adds them in ascending order, which the consecutive test and the first-to-last
    // difference rely on.
    auto take = [&](int place, bool on) {
        if (on) places_[size_t(count_++)] = place;
    };
    if (m == M::MaxGap) {
        for (int k = 1; k <= 5; ++k) take(k - 1, t[size_t(k)]);  // the front numbers in every zone
    } else if (m == M::CustomInterval && params_.mostProbable) {
        // The ticks are ignored here. In zone 2 the places taken do not matter, because
        // memberComputes refuses the custom interval there and value returns 0.
        const int n = zone == 3 ? 7 : 5;  // every position counts
        for (int k = 0; k < n; ++k) take(k, true);
    } else if (zone == 1) {
        for (int k = 1; k <= 5; ++k) take(k - 1, t[size_t(k)]);
    } else if (zone == 2) {
        // In the back zone ticks 1 and 2 stand for the two back numbers, except for the omission
        // members, which read ticks 6 and 7.
        const bool own = m == M::OmissionSpread || m == M::OmissionSum;
        take(5, t[own ? 6 : 1]);
        take(6, t[own ? 7 : 2]);
    } else if (zone == 3) {
        for (int k = 1; k <= 7; ++k) take(k - 1, t[size_t(k)]);
    }
    if (!c.lastDraw.empty()) {
        // Cuts the last draw to the zone, so the repeat count compares front with front and back
        // with back; a shorter draw simply gives fewer numbers.
        const int from = zone == 2 ? 5 : 0;
        const int to = zone == 1 ? 5 : 7;
        for (int k = from; k < to && k < int(c.lastDraw.size()); ++k) last_.push_back(c.lastDraw[size_t(k)]);
    }
    // A 256-bit set in four words: number 70 is bit 6 of word 1. Listed numbers outside 0..255 are
    // dropped, since a packed place holds one byte.
    if (m == M::CustomInterval && params_.mostProbable)
        for (int v : listedNumbers(c.customList))
            if (v >= 0 && v < 256) listed_[v / 64] |= std::uint64_t{1} << (v % 64);

    // The values a member can take with numbers 0..255.
    int lo = 0, hi = 0;
    switch (m) {
    case M::Sum:
    case M::OddSum:
    case M::EvenSum:
    case M::SmallSum:
    // Seven places of at most 255 each, 1785 in all; the bounds ignore zone and ticks and may be
    // wider than the values that occur.
    case M::BigSum: hi = 7 * 255; break;
    case M::SumLastDigit: hi = 9; break;
    case M::LastDigitSum: hi = 7 * 9; break;
    case M::AcValue: lo = -6, hi = 21; break;
    case M::RepeatCount: hi = 49; break;
    case M::MaxGap:
    case M::Position1:
    case M::Position2:
    case M::Position3:
    case M::Position4:
    case M::Position5: hi = 255; break;
    case M::FirstLastDiff: lo = -255, hi = 255; break;
    case M::OmissionSpread:
    case M::OmissionSum: {
        int mn = 0, mx = 0;
        // Both ends start at 0 because a number without an omission entry adds 0. Omissions 3, 8
        // and 5 give 0 and 8, hence 0..56 for the sum and 0..8 for the spread.
        for (int v : omission()) mn = std::min(mn, v), mx = std::max(mx, v);
        if (m == M::OmissionSum)
            lo = 7 * mn, hi = 7 * mx;
        else
            hi = mx - mn;
        break;
    }
    default: hi = 7; break;  // counts
    }
    min_ = lo;
    max_ = hi;
}

const std::vector<int>& ParamEvaluator::omission() const {
    const ParamContext& c = params_.ctx;
    return params_.zone == 1 ? c.omission : params_.zone == 2 ? c.omissionHou : c.omissionQuan;
}

// Copies the counted places in place order; out needs room for seven numbers.
int ParamEvaluator::zoneNumbers(const int* all, int* out) const {
    for (int i = 0; i < count_; ++i) out[i] = all[places_[size_t(i)]];
    return count_;
}

int ParamEvaluator::value(betlist::Packed bet) const {
    int all[7];
    for (int k = 0; k < 7; ++k) all[k] = betlist::place(bet, k);
    return value(all);
}

int ParamEvaluator::value(const int* all) const {
    // 0 is also a genuine value, so a caller who must tell the two apart asks computes() first.
    if (!computes_) return 0;
    int v[7];
    const int n = zoneNumbers(all, v);
    // nums is a view of v, not a copy: sorting v further down also reorders what nums shows.
    const std::span<const int> nums(v, size_t(n));
    int r = 0;
    switch (params_.member) {
    case M::Sum:
        for (int x : nums) r += x;
        return r;
    case M::SumLastDigit:
        for (int x : nums) r += x;
        return r % 10;
    case M::LastDigitSum:
        for (int x : nums) r += x % 10;
        return r;
    case M::OddSum:
        for (int x : nums) r += x % 2 ? x : 0;
        return r;
    case M::EvenSum:
        for (int x : nums) r += x % 2 ? 0 : x;
        return r;
    case M::SmallSum:
        for (int x : nums) r += x <= half_ ? x : 0;
        return r;
    case M::BigSum:
        // The SmallSum test with its branches swapped, so with the same ticks the two add up to
        // Sum.
        for (int x : nums) r += x <= half_ ? 0 : x;
        return r;
    case M::EvenCount:
        for (int x : nums) r += x % 2 == 0;
        return r;
    case M::BigCount:
        for (int x : nums) r += x > half_;
        return r;
    case M::BigLastDigitCount:
        // Last digits 5 to 9 are the big ones.
        for (int x : nums) r += x % 10 > 4;
        return r;
    case M::Count1To10:
    case M::Count11To20:
    case M::Count21Up: {
        const auto q = history::storedIntervals(history::countIntervals(nums));
        // The three interval members have successive enum values, so the difference is 0, 1 or 2;
        // renumbering them would break this index.
        return q[size_t(int(params_.member) - int(M::Count1To10))];
    }
    case M::ConsecutiveCount:
        if (params_.zone == 3) {
            // In the whole draw a back number can fall between or next to front ones, so
            // neighbours appear only after sorting: front 4, 9 and back 5 hold the pair 4, 5.
            sortSmall(v, n);
            return history::consecutiveCounts(nums).first;
        }
        // A pair counts only where both of its places are ticked: a text bet
        // stored out of order must not pair numbers across an unticked place.
        for (int i = 1; i < n; ++i) r += places_[size_t(i)] == places_[size_t(i - 1)] + 1 && v[i] - v[i - 1] == 1;
        return r;
    case M::AcValue:
        if (params_.zone == 3) sortSmall(v, n);
        return history::acComplexity(nums);
    case M::SameLastDigitCount: return history::sameTailCount(nums);
    case M::RepeatCount: return history::repeatCount(nums, last_);
    case M::OmissionSum: {
        const std::vector<int>& o = omission();
        for (int x : nums)
            if (x >= 0 && size_t(x) < o.size()) r += o[size_t(x)];
        return r;
    }
    case M::OmissionSpread: {
        const std::vector<int>& o = omission();
        // The first number with an entry must set both ends; starting from 0 would turn omissions
        // 4 and 9 into a spread of 9 instead of 5.
        bool any = false;
        int lo = 0, hi = 0;
        for (int x : nums) {
            if (x < 0 || size_t(x) >= o.size()) continue;
            const int w = o[size_t(x)];
            lo = any ? std::min(lo, w) : w;
            hi = any ? std::max(hi, w) : w;
            any = true;
        }
        return hi - lo;
    }
    case M::MaxGap: return history::maxGapOf(nums);
    case M::FirstLastDiff:
        // Zones 2 and 3 read the bet directly and ignore the ticks; zone 1 takes the last ticked
        // number minus the first, 0 when none is ticked.
        if (params_.zone == 2) return all[6] - all[5];
        if (params_.zone == 3)
            return history::sharedBackCount(std::span<const int>(all, 5), std::span<const int>(all + 5, 2));
        return n ? v[n - 1] - v[0] : 0;
    case M::CustomInterval:
        if (params_.mostProbable) {
            // The range test must come before the lookup, which would otherwise read outside the
            // four words.
            for (int x : nums) r += x >= 0 && x < 256 && (listed_[x / 64] >> (x % 64) & 1);
            return r;
        }
        // The low end is excluded and the high end included: 5 and 10 count the numbers 6 to 10.
        for (int x : nums) r += x > params_.ctx.customLow && x <= params_.ctx.customHigh;
        return r;
    case M::Position1:
    case M::Position2:
        // Position1 reads all[0] in the front zone and all[5] in the back zone, whether or not its
        // place is ticked.
        return params_.zone == 2 ? all[5 + positionOf(params_.member) - 1] : all[positionOf(params_.member) - 1];
    case M::Position3:
    case M::Position4:
    case M::Position5: return all[positionOf(params_.member) - 1];
    }
    return 0;
}

// True when each place adds its share independently of the others, which the term tables require.
// The first-to-last difference qualifies outside zone 3, as minus one place plus another.
// SumLastDigit is let through because ParamChunkValues tabulates Sum for it. A new member that
// compares numbers with each other must be listed as false.
bool sumOfTerms(ParamMember m, int zone) {
    switch (m) {
    case M::ConsecutiveCount:
    case M::AcValue:
    case M::SameLastDigitCount:
    case M::OmissionSpread:
    case M::MaxGap: return false;
    case M::FirstLastDiff: return zone != 3;
    default: return true;
    }
}

ParamChunkValues::ParamChunkValues(std::shared_ptr<const ParamEvaluator> eval) : eval_(std::move(eval)) {
    const ParamValueSpec& p = eval_->params();
    // With neither tables nor a walk set, operator() falls back to the evaluator, which gives 0
    // for every bet.
    if (!eval_->computes()) return;
    if (!sumOfTerms(p.member, p.zone)) {
        for (int place : eval_->places()) places_[size_t(count_++)] = place;
        if (p.member == M::MaxGap) walk_ = Walk::MaxGap;
        // Zone 3 needs the numbers sorted first, so it stays with the evaluator.
        if (p.member == M::ConsecutiveCount && p.zone != 3) walk_ = Walk::Consecutive;
        if (p.member == M::OmissionSpread) {
            walk_ = Walk::OmissionSpread;
            const ParamContext& c = p.ctx;
            const std::vector<int>& o = p.zone == 1 ? c.omission : p.zone == 2 ? c.omissionHou : c.omissionQuan;
            // Both tables cover every byte value, so the loop can index them with any place
            // unchecked; counted_ separates an omission of 0 from no entry at all.
            auto om = std::make_shared<std::array<int, 256>>();
            auto in = std::make_shared<std::array<std::uint8_t, 256>>();
            for (size_t x = 0; x < 256; ++x) {
                (*in)[x] = x < o.size();
                (*om)[x] = x < o.size() ? o[x] : 0;
            }
            omission_ = std::move(om);
            counted_ = std::move(in);
        }
        return;
    }
    // The last digit of the sum is the sum's, taken mod 10 after the terms.
    lastDigit_ = p.member == M::SumLastDigit;
    ParamValueSpec sumSpec = p;
    if (lastDigit_) sumSpec.member = M::Sum;
    const ParamEvaluator sum(std::move(sumSpec));
    // A term is what one number adds to a bet of zeros: the evaluator itself
    // makes the tables, so they cannot drift from it.
    int all[7] = {0, 0, 0, 0, 0, 0, 0};
    // Zeros can have a value of their own. For EvenCount with five ticked places the base is 5 and
    // an odd number's term is -1, so 7 8 9 10 12 gives 5 - 1 - 1 = 3.
    base_ = sum.value(all);
    auto terms = std::make_shared<Terms>();
    // A place that does not count gets terms of 0 throughout, which lets operator() add all seven
    // without looking at the ticks.
    for (int k = 0; k < 7; ++k) {
        for (int x = 0; x < 256; ++x) {
            all[k] = x;
            (*terms)[size_t(k)][size_t(x)] = sum.value(all) - base_;
        }
        // Back to zero, or the next place's terms would include this one's last number.
        all[k] = 0;
    }
    terms_ = std::move(terms);
}

void ParamChunkValues::operator()(const betlist::Packed* bets, std::uint32_t n, int* out) const {
    auto at = [](betlist::Packed b, int place) { return int((b >> (8 * place)) & 0xFF); };
    switch (walk_) {
    case Walk::None: break;
    case Walk::MaxGap:
        for (std::uint32_t i = 0; i < n; ++i) {
            // Starting at 0 means fewer than two counted places, or only falling steps, give 0.
            int gap = 0;
            for (int k = 1; k < count_; ++k)
                gap = std::max(gap, at(bets[i], places_[size_t(k)]) - at(bets[i], places_[size_t(k - 1)]));
            out[i] = gap;
        }
        return;
    case Walk::Consecutive:
        for (std::uint32_t i = 0; i < n; ++i) {
            int r = 0;
            for (int k = 1; k < count_; ++k)
                r += places_[size_t(k)] == places_[size_t(k - 1)] + 1 &&
                     at(bets[i], places_[size_t(k)]) - at(bets[i], places_[size_t(k - 1)]) == 1;
            out[i] = r;
        }
        return;
    case Walk::OmissionSpread: {
        const std::array<int, 256>& o = *omission_;
        const std::array<std::uint8_t, 256>& in = *counted_;
        for (std::uint32_t i = 0; i < n; ++i) {
            // If no number has an entry, hi stays below lo and the result is 0.
            int lo = INT_MAX, hi = INT_MIN;
            for (int k = 0; k < count_; ++k) {
                const int x = at(bets[i], places_[size_t(k)]);
                lo = in[size_t(x)] ? std::min(lo, o[size_t(x)]) : lo;
                hi = in[size_t(x)] ? std::max(hi, o[size_t(x)]) : hi;
            }
            out[i] = hi >= lo ? hi - lo : 0;
        }
        return;
    }
    }
    // Serves the members that have neither tables nor a walk, such as the AC value.
    if (!terms_) {
        for (std::uint32_t i = 0; i < n; ++i) out[i] = eval_->value(bets[i]);
        return;
    }
    const Terms& t = *terms_;
    for (std::uint32_t i = 0; i < n; ++i) {
        const betlist::Packed b = bets[i];
        out[i] = base_ + t[0][b & 0xFF] + t[1][(b >> 8) & 0xFF] + t[2][(b >> 16) & 0xFF] + t[3][(b >> 24) & 0xFF] +
                 t[4][(b >> 32) & 0xFF] + t[5][(b >> 40) & 0xFF] + t[6][(b >> 48) & 0xFF];
    }
    if (lastDigit_)
        for (std::uint32_t i = 0; i < n; ++i) out[i] %= 10;
}

// nullopt tells "no computation in this zone" from a value of 0. The evaluator is built anew on
// each call, so long runs should keep one instead.
std::optional<int> paramValue(const ParamValueSpec& params, const std::array<int, 7>& bet) {
    const ParamEvaluator e(params);
    if (!e.computes()) return std::nullopt;
    return e.value(bet.data());
}

// ------------------------------------------------------------ value source

ParamValues::ParamValues(ParamValueSpec params, bool parity) : eval_(std::move(params)), parity_(parity) {}

int ParamValues::value(betlist::Packed bet) const {
    const int v = eval_.value(bet);
    // With parity on, 13 becomes 1 and 8 becomes 0.
    return parity_ ? v % 2 : v;
}

QString ParamValues::kind() const { return QStringLiteral("param"); }

namespace {

void putInts(QDataStream& s, const std::vector<int>& v) {
    s << quint32(v.size());
    for (int x : v) s << qint32(x);
}

bool getInts(QDataStream& s, std::vector<int>& v) {
    quint32 n = 0;
    s >> n;
    // The count is checked before the resize, so damaged data cannot ask for a huge allocation;
    // saved vectors must stay within 4096 entries to load again.
    if (s.status() != QDataStream::Ok || n > 4096) return false;
    v.resize(n);
    for (int& x : v) {
        qint32 y = 0;
        s >> y;
        x = y;
    }
    return s.status() == QDataStream::Ok;
}

}  // namespace

// The order and widths of the fields are the format: load reads them in the same sequence, and a
// change here needs a new version number there.
QByteArray ParamValues::save() const {
    const ParamValueSpec& p = eval_.params();
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // Fixes the encoding, so a later Qt with another default still reads and writes the same
    // bytes.
    s.setVersion(QDataStream::Qt_6_0);
    quint8 ticks = 0;
    // Tick k goes to bit k and bit 0 stays clear: ticks 1 and 3 give 2 + 8 = 10.
    for (int k = 1; k <= 7; ++k) ticks |= quint8(p.ticked[size_t(k)] ? 1 << k : 0);
    s << quint32(1) << qint32(p.member) << qint32(p.zone) << ticks << p.mostProbable << parity_ << qint32(p.ctx.Bitnum)
      << qint32(p.ctx.BitnumHou);
    putInts(s, p.ctx.lastDraw);
    putInts(s, p.ctx.omission);
    putInts(s, p.ctx.omissionHou);
    putInts(s, p.ctx.omissionQuan);
    s << qint32(p.ctx.customLow) << qint32(p.ctx.customHigh) << p.ctx.customList;
    return out;
}

std::shared_ptr<const betlist::ValueSource> ParamValues::load(const QByteArray& data) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    qint32 member = 0, zone = 0, bitnum = 0, bitnumHou = 0, low = 0, high = 0;
    quint8 ticks = 0;
    bool mostProbable = false, parity = false;
    s >> version >> member >> zone >> ticks >> mostProbable >> parity >> bitnum >> bitnumHou;
    // The member is checked before the cast because tables are indexed by it; an unknown zone
    // passes and merely computes 0.
    if (s.status() != QDataStream::Ok || version != 1 || member < 0 || member >= ParamMemberCount) return nullptr;
    ParamValueSpec p;
    p.member = ParamMember(member);
    p.zone = zone;
    for (int k = 1; k <= 7; ++k) p.ticked[size_t(k)] = ticks & (1 << k);
    p.mostProbable = mostProbable;
    p.ctx.Bitnum = bitnum;
    p.ctx.BitnumHou = bitnumHou;
    if (!getInts(s, p.ctx.lastDraw) || !getInts(s, p.ctx.omission) || !getInts(s, p.ctx.omissionHou) ||
        !getInts(s, p.ctx.omissionQuan))
        return nullptr;
    s >> low >> high >> p.ctx.customList;
    // Bytes left over are refused like missing ones, since either means the data does not match
    // this layout.
    if (s.status() != QDataStream::Ok || !s.atEnd()) return nullptr;
    p.ctx.customLow = low;
    p.ctx.customHigh = high;
    // The constructor derives places, range and number set again, so none of them is stored.
    return std::make_shared<ParamValues>(std::move(p), parity);
}

}  // namespace zonepick::lists
