/*
 * Turns a draw's numbers, the draw before it and the omission counters into the parameters of the
 * front, back and whole zones. The three compute functions share one tally pass for sums and
 * counts, then add measures from small helpers that work on spans of numbers. They keep no state:
 * the running counters live in ZoneTally, which must be advanced with countDraw after a draw's
 * parameters are computed, not before. Typed text takes its own path, in which validateTypedDraw
 * yields numbers sorted within each zone, the order the front and back computations rely on.
 */
#include "zonepick/history/params.h"

#include "common/history/fittedline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zonepick::history {

namespace {

using i16 = std::int16_t;

// The cast checks nothing. Sums of drawn numbers stay far below the limit: the largest valid whole
// draw adds up to 217.
i16 s16(int v) { return static_cast<i16>(v); }

// A number outside the view counts as omission 0 instead of reading past the counters.
int omissionOf(OmissionView o, int v) {
    return v >= 0 && static_cast<std::size_t>(v) < o.size() ? o[static_cast<std::size_t>(v)] : 0;
}

}  // namespace

int sameTailCount(std::span<const int> numbers) {
    std::array<bool, 10> seen{};
    int distinct = 0;
    for (int v : numbers) {
        // The second modulo keeps the index in 0..9 for negative values too: -3 gives 7.
        const int u = ((v % 10) + 10) % 10;
        if (!seen[static_cast<std::size_t>(u)]) {
            seen[static_cast<std::size_t>(u)] = true;
            ++distinct;
        }
    }
    return static_cast<int>(numbers.size()) - distinct;
}

// Expects ascending input, since only a step of exactly +1 counts. 4 5 6 10 11 has three such
// steps, the longest run being two, so the result is {3, 2}.
std::pair<int, int> consecutiveCounts(std::span<const int> v) {
    int pairs = 0, run = 0, longest = 0;
    for (std::size_t k = 1; k < v.size(); ++k) {
        if (v[k] - v[k - 1] == 1) {
            ++pairs;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    return {pairs, longest};
}

// Counts matching pairs, not distinct values: a number standing twice in both draws adds 4. The
// zeros passed before the first draw match no valid number.
int repeatCount(std::span<const int> b, std::span<const int> prev) {
    int c = 0;
    for (int x : b)
        for (int p : prev) c += x == p;
    return c;
}

int maxGapOf(std::span<const int> b) {
    int gap = 0;
    for (std::size_t k = 1; k < b.size(); ++k) gap = std::max(gap, b[k] - b[k - 1]);
    return gap;
}

int sharedBackCount(std::span<const int> front, std::span<const int> back) {
    int shared = 0;
    for (int v : back) shared += std::find(front.begin(), front.end(), v) != front.end();
    return shared;
}

int omissionRange(std::span<const int> numbers, OmissionView omission) {
    // Without this return the two start values would be subtracted from each other and overflow.
    if (numbers.empty()) return 0;
    int hi = std::numeric_limits<int>::min(), lo = std::numeric_limits<int>::max();
    for (int v : numbers) {
        const int o = omissionOf(omission, v);
        hi = std::max(hi, o);
        lo = std::min(lo, o);
    }
    return hi - lo;
}

int acComplexity(std::span<const int> numbers) {
    const std::size_t n = numbers.size();
    if (n < 2) return 0;
    int distinct = 0;
    // The table is eight 64-bit words. Adding 256 moves a difference into 1..511; the upper bits
    // pick the word and the low six the bit.
    if (std::all_of(numbers.begin(), numbers.end(), [](int v) { return v >= 0 && v < 256; })) {
        // Differences of 0..255 lie in -255..255: one bit each.
        std::uint64_t seen[8] = {};
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const unsigned d = static_cast<unsigned>(numbers[i] - numbers[j] + 256);
                const std::uint64_t bit = std::uint64_t{1} << (d & 63);
                distinct += !(seen[d >> 6] & bit);
                seen[d >> 6] |= bit;
            }
        // Evenly spaced numbers score 0: 1 2 3 4 5 has the differences 1 to 4, and 4 - 4 = 0. For
        // 1 3 7 12 20 all ten differences are distinct, giving 6.
        return distinct - static_cast<int>(n - 1);
    }
    // Fallback for values outside 0..255, remembering differences in a list. Seven numbers make 21
    // pairs, well within its 64 slots.
    std::array<int, 64> diffs{};
    std::size_t count = 0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const int d = numbers[i] - numbers[j];
            if (std::find(diffs.begin(), diffs.begin() + static_cast<std::ptrdiff_t>(count), d) ==
                diffs.begin() + static_cast<std::ptrdiff_t>(count))
                ++distinct;
            if (count < diffs.size()) diffs[count++] = d;
        }
    return distinct - static_cast<int>(n - 1);
}

FittedLine fittedLine(const Front5& b) {
    const common::LineFit fit =
        common::fitLineWithOrigin({double(b[0]), double(b[1]), double(b[2]), double(b[3]), double(b[4])});
    FittedLine line;
    line.A = static_cast<float>(fit.A);
    line.R = static_cast<float>(fit.R.value_or(0.0));
    return line;
}

namespace {

// The sums and counts every zone's parameters share. A value counts as
// small up to half the zone size (compared as real numbers) and as big by its
// units digit (5 to 9).
struct Tally {
    // z is the total; xz and dz split it at half the zone size, zj and zo into odd and even. zg
    // adds the units digits, zy the omissions.
    int z = 0, xz = 0, dz = 0, zj = 0, zo = 0, zg = 0, zy = 0;
    // on and jn count even and odd numbers, big and sml split by units digit, mor and ltl by half
    // the zone size. Each pair adds up to the count of numbers.
    int on = 0, jn = 0, big = 0, sml = 0, mor = 0, ltl = 0;
};

template <typename Numbers>
Tally tallyOf(const Numbers& numbers, OmissionView omission, double half) {
    Tally t;
    for (int v : numbers) {
        t.z += v;
        t.zy += omissionOf(omission, v);
        t.zg += v % 10;
        if (v % 2 == 0)
            ++t.on, t.zo += v;
        else
            ++t.jn, t.zj += v;
        if (v % 10 > 4)
            ++t.big;
        else
            ++t.sml;
        // The two splits are independent: with half = 18, the number 18 is small here yet big by
        // its units digit, and 21 is the reverse.
        if (v <= half)
            ++t.ltl, t.xz += v;
        else
            ++t.mor, t.dz += v;
    }
    return t;
}

// The columns all three zones have.
template <typename P>
void storeCounts(P& p, const Tally& t) {
    p.Znum = s16(t.z), p.Zgnum = s16(t.zg), p.Zynum = s16(t.zy), p.Onum = s16(t.on), p.Jnum = s16(t.jn);
    p.Bignum = s16(t.big), p.Smlnum = s16(t.sml), p.Mornum = s16(t.mor), p.Ltlnum = s16(t.ltl);
    p.Sumgwnum = s16(t.z % 10);
}

// The front and whole-draw zones add the partial sums.
template <typename P>
void storeTally(P& p, const Tally& t) {
    storeCounts(p, t);
    p.XZnum = s16(t.xz), p.DZnum = s16(t.dz), p.Zjnum = s16(t.zj), p.Zonum = s16(t.zo);
}

}  // namespace

// The omission view must predate this draw: countDraw zeroes the drawn numbers' counters, so Zynum
// and intYljz would come out as 0 afterwards.
FrontParams computeFront(const Front5& b, const Front5& prev, OmissionView omission, int Bitnum) {
    FrontParams f;
    // Distance of each number from the centre of its fifth of the zone. With Bitnum 35 the centres
    // are 3.5, 10.5, 17.5, 24.5 and 31.5, so a first number of 5 gives 1.5.
    for (std::size_t k = 0; k < 5; ++k) f.Lcz[k] = b[k] - Bitnum * (2.0 * static_cast<double>(k + 1) - 1) / 10.0;
    storeTally(f, tallyOf(b, omission, Bitnum / 2.0));
    f.Qnum = countIntervals(b);
    f.intYljz = s16(omissionRange(b, omission));
    f.Modenum = s16(sameTailCount(b));
    const auto [pairs, longest] = consecutiveCounts(b);
    f.Lnum = s16(pairs), f.Lxnum = s16(longest);
    f.Mxzounum = s16(maxGapOf(b));
    // This is the full spread only because the numbers are stored ascending; nothing here sorts
    // them.
    f.Apzounum = s16(b[4] - b[0]);
    f.Fcodp = s16(acComplexity(b));
    f.Cnum = s16(repeatCount(b, prev));
    const FittedLine line = fittedLine(b);
    f.R = line.R, f.A = line.A;
    return f;
}

BackParams computeBack(const Back2& a, const Back2& prev, OmissionView omissionHou, int BitnumHou) {
    BackParams p;
    storeCounts(p, tallyOf(a, omissionHou, BitnumHou / 2.0));
    p.intYljz = s16(std::abs(omissionOf(omissionHou, a[0]) - omissionOf(omissionHou, a[1])));
    p.Modenum = s16(a[0] % 10 == a[1] % 10 ? 1 : 0);
    // Needs ascending order as well: 8 then 7 would give 0 here and a negative Apzounum.
    p.Lnum = s16(a[1] - a[0] == 1 ? 1 : 0);
    p.Apzounum = s16(a[1] - a[0]);
    p.Cnum = s16(repeatCount(a, prev));
    // The same idea with two halves: for BitnumHou 24 the centres are 6 and 18.
    p.Lcz[0] = a[0] - BitnumHou / 4.0;
    p.Lcz[1] = a[1] - (BitnumHou / 4.0 + BitnumHou / 2.0);
    return p;
}

WholeParams computeWhole(const Whole7& b, const Whole7& prev, OmissionView omissionQuan, int Bitnum) {
    WholeParams w;
    Whole7 s = b;
    // Merging the zones lets a back number form a run with front ones: 3 9 15 22 30 with 10 23 has
    // the neighbours 9-10 and 22-23, so Lnum is 2 and Lxnum 1.
    std::sort(s.begin(), s.end());
    storeTally(w, tallyOf(s, omissionQuan, Bitnum / 2.0));
    w.Qnum = countIntervals(s);
    w.intYljz = s16(omissionRange(b, omissionQuan));
    w.Modenum = s16(sameTailCount(s));
    const auto [pairs, longest] = consecutiveCounts(s);
    w.Lnum = s16(pairs), w.Lxnum = s16(longest);
    w.Fcodp = s16(acComplexity(s));
    w.Cnum = s16(repeatCount(b, prev));
    // Must read b, not the sorted copy, because only b still has the front numbers in its first
    // five places.
    w.Apzounum = s16(sharedBackCount(std::span<const int>(b).first(5), std::span<const int>(b).subspan(5)));
    return w;
}

IntervalCounts countIntervals(std::span<const int> numbers) {
    IntervalCounts q{};
    for (int v : numbers) {
        const int iv = intervalOf(v);
        // The test on v is needed because integer division truncates towards zero: 0 would
        // otherwise fall into the first interval.
        if (v >= 1 && iv < 4) ++q[static_cast<std::size_t>(iv)];
    }
    return q;
}

// Numbers from 31 up count in both of the last two columns: {1, 1, 2, 1} is stored as {1, 1, 3,
// 1}.
std::array<std::int16_t, 4> storedIntervals(const IntervalCounts& i) { return {i[0], i[1], s16(i[2] + i[3]), i[3]}; }

void ZoneTally::countDraw(std::span<const int> drawn) {
    for (int v : drawn)
        if (v >= 1 && v <= numbers) ++count[static_cast<std::size_t>(v)];
    // Advancing comes before zeroing, so a drawn number ends at 0; in the other order it would end
    // at 1.
    for (int k = 1; k <= numbers; ++k) ++omission[static_cast<std::size_t>(k)];
    for (int v : drawn)
        if (v >= 1 && v <= numbers) omission[static_cast<std::size_t>(v)] = 0;
    ++draws;
}

double ZoneTally::percent(int k) const {
    if (draws <= 0 || k < 1 || k > numbers) return 0;
    // The divisor is all numbers drawn so far: 20 appearances in 100 front draws are 20 / 500, or
    // 4 percent. The cast avoids integer division.
    return count[static_cast<std::size_t>(k)] / (static_cast<double>(perDraw) * draws) * 100;
}

// Limits are fixed at 36 and 24 here, whereas validateTypedDraw takes the zone sizes from its
// caller. Checking stops at the first fault, and *why is left untouched on success.
bool validDraw(const Whole7& n, QString* why) {
    auto fail = [why](const QString& m) {
        if (why) *why = m;
        return false;
    };
    for (std::size_t k = 0; k < 5; ++k) {
        if (n[k] < 1 || n[k] > 36) return fail(QStringLiteral("前区号码%1超出1~36").arg(n[k]));
        for (std::size_t j = 0; j < k; ++j)
            if (n[j] == n[k]) return fail(QStringLiteral("前区号码%1重复").arg(n[k]));
    }
    for (std::size_t k = 5; k < 7; ++k)
        if (n[k] < 1 || n[k] > 24) return fail(QStringLiteral("后区号码%1超出1~24").arg(n[k]));
    if (n[5] == n[6]) return fail(QStringLiteral("后区号码%1重复").arg(n[5]));
    return true;
}

// ---- typed draw ----

namespace {

const QString kAdvice = QStringLiteral("若需输入个位数,请在前面加0(例如:欲输入'4',结果成为'_4'或'4_'错误,应为'04').");
// The window offers no "give up" button: the user corrects the boxes instead.
const QString kRetry = QStringLiteral("请改正后重新输入！");

// The length test comes first, so a short or empty text reads as blank positions.
bool filled(const QString& t, int pos) { return pos < t.size() && t.at(pos).isDigit(); }

}  // namespace

bool halfTypedBox(const QString& text) { return filled(text, 0) != filled(text, 1); }

QString typedAdviceMessage() { return kAdvice + kRetry; }

TypedDrawCheck validateTypedDraw(const std::array<QString, 7>& texts, int Bitnum, int BitnumHou) {
    TypedDrawCheck out;
    auto refuse = [&out](const QString& m) {
        out.outcome = TypedDrawCheck::Outcome::Refused;
        out.message = m;
        return out;
    };
    const auto complete = [](const QString& t) { return filled(t, 0) && filled(t, 1); };
    if (!complete(texts[6])) return out;  // box 7 still being typed: silent
    for (const QString& t : texts)
        if (!complete(t)) return refuse(typedAdviceMessage());

    Whole7 t{};
    // Only the first two characters count, both known to be digits by now.
    for (std::size_t i = 0; i < 7; ++i) t[i] = texts[i].left(2).toInt();
    const QString range = QStringLiteral("输入历史号的大小务必在当地的选号范围之内,") + kRetry + kAdvice;
    const QString repeat = QStringLiteral("输入历史号务必不能重复,") + kRetry + kAdvice;
    // All five ranges are checked before any repeat, so a draw with both faults gets the range
    // message. "00" fails here as below 1.
    for (std::size_t k = 0; k < 5; ++k)
        if (t[k] < 1 || t[k] > Bitnum) return refuse(range);
    for (std::size_t a = 1; a < 5; ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (t[a] == t[b]) return refuse(repeat);
    for (std::size_t k = 5; k < 7; ++k)
        if (t[k] < 1 || t[k] > BitnumHou) return refuse(range);
    if (t[5] == t[6]) return refuse(repeat);

    // Two separate sorts keep front numbers at 0..4 and back numbers at 5..6.
    std::sort(t.begin(), t.begin() + 5);
    std::sort(t.begin() + 5, t.end());
    out.outcome = TypedDrawCheck::Outcome::Ready;
    out.numbers = t;
    return out;
}

std::int32_t nextTypedIssue(std::int32_t previousIssue, int currentYear) {
    const std::int32_t year = previousIssue / 1000;
    // With currentYear 2024, 2023150 is followed by 2024001 and 2024015 by 2024016. The lower
    // bound keeps a short issue such as 23150 from being read as year 23; it becomes 23151. An
    // issue from a later year also just counts on.
    if (previousIssue >= 1000000 && year < currentYear) return currentYear * 1000 + 1;
    return previousIssue + 1;
}

QString typedEntryPrompt(std::int32_t nextIssue) {
    return QStringLiteral("在右输入") + QString::number(nextIssue) + QStringLiteral(" 期历史号码:");
}

}  // namespace zonepick::history
