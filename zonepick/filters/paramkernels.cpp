/*
 * Computes one filter member's value for chunks of up to 64 packed bets, using tables built once
 * in the constructor. The constructor works out which numbers the member depends on and how it is
 * computed, and the call operator chooses its path from that: front-only values go to direct,
 * back-only values to a table lookup, sums to a front part plus a table part, and the rest to
 * wholeDraw or direct. Bets the tables cannot answer are collected as bits of a mask, and fallback
 * then overwrites their values from the evaluator. The tables do not change after construction.
 */
#include "zonepick/filters/paramkernels.h"

#include "common/filters/valuerun.h"

#include <algorithm>
#include <climits>

namespace zonepick::filters {

namespace {

using M = lists::ParamMember;
using betlist::bitCount;
using betlist::Packed;

// The five front numbers fill bytes 0 to 4 of a bet and the two back numbers bytes 5 and 6, so
// masking with this leaves a bet whose back numbers are both 0.
constexpr Packed FrontBytes = (Packed{1} << 40) - 1;
// No value in the table of back numbers: one of them is 64 or more.
constexpr int NoBack = INT_MIN;

// Place 0 is the lowest byte: in a bet that ends in the bytes 0x0C 0x03, place 0 gives 3 and place
// 1 gives 12.
inline unsigned at(Packed b, int place) { return unsigned(b >> (8 * place)) & 0xFF; }

// Set bits, as the copy of the caller for its processor counts them.
inline int ones(std::uint64_t x) { return __builtin_popcountll(x); }

// The places (bit k for place k) a member's value reads.
unsigned placesRead(const lists::ParamEvaluator& e) {
    // Positions and the first-last difference get their places here, not from places(). Position 2
    // of zone 2 is place 6, while position 2 of another zone is place 1.
    const lists::ParamValueSpec& p = e.params();
    if (lists::isPosition(p.member)) {
        const int k = lists::positionOf(p.member);
        return 1u << (p.zone == 2 && k <= 2 ? 4 + k : k - 1);
    }
    if (p.member == M::FirstLastDiff && p.zone == 2) return 0x60;
    // In zone 3 this member counts the shared back numbers, so it reads all seven places.
    if (p.member == M::FirstLastDiff && p.zone == 3) return 0x7F;
    unsigned mask = 0;
    for (int place : e.places()) mask |= 1u << place;
    return mask;
}

// Only the member changes; zone, boxes and context stay. The last digits of a front and a back
// part cannot simply be added (8 and 5 would give 13), so the parts are whole sums and the digit
// is taken after the addition.
std::shared_ptr<const lists::ParamEvaluator> sumOf(const std::shared_ptr<const lists::ParamEvaluator>& eval) {
    lists::ParamValueSpec s = eval->params();
    s.member = M::Sum;
    return std::make_shared<const lists::ParamEvaluator>(std::move(s));
}

// Places on one side only need no split, so such a member keeps its own evaluator in words_.
bool lastDigitOverBoth(const lists::ParamEvaluator& e) {
    return e.computes() && e.params().member == M::SumLastDigit && (placesRead(e) & 0x1F) && (placesRead(e) & 0x60);
}

}  // namespace

// eval_ is declared before words_, so it is already filled when words_ is built from it; the
// parameter has been moved from by then. A member without a computation leaves the constructor
// with no tables, so computes() has to be asked before any table is used.
MemberKernel::MemberKernel(std::shared_ptr<const lists::ParamEvaluator> eval)
    : eval_(std::move(eval)), words_(lastDigitOverBoth(*eval_) ? sumOf(eval_) : eval_) {
    if (!eval_->computes()) return;
    const lists::ParamValueSpec& p = eval_->params();
    const unsigned read = placesRead(*eval_);
    // A member that reads no place at all counts as a front one, since the first test only asks
    // that no back place is read.
    deps_ = !(read & 0x60) ? Deps::Front : !(read & 0x1F) ? Deps::Back : Deps::Both;
    if (p.member == M::SameLastDigitCount)
        kind_ = Kind::SameTail;
    else if (p.member == M::AcValue)
        kind_ = p.zone == 3 ? Kind::AcSorted : Kind::AcRising;
    else if (p.member == M::ConsecutiveCount && p.zone == 3)
        kind_ = Kind::Consecutive;
    else if (p.member == M::FirstLastDiff && p.zone == 3)
        kind_ = Kind::SharedBack;
    else if (p.member == M::OmissionSpread && deps_ == Deps::Both)
        kind_ = Kind::OmissionSpread;
    additive_ = deps_ == Deps::Both && lists::sumOfTerms(p.member, p.zone);
    lastDigit_ = additive_ && p.member == M::SumLastDigit;

    // n_ counts the places taking part, and places_ keeps them in the evaluator's order, which the
    // rising check in direct walks.
    std::array<bool, 7> part{};
    for (int place : eval_->places()) {
        part[size_t(place)] = true;
        places_[size_t(n_++)] = place;
    }
    back5_ = part[5];
    back6_ = part[6];
    // The shared back numbers read every front number, whatever is ticked.
    if (kind_ == Kind::SharedBack)
        for (int k = 0; k < 5; ++k) part[size_t(k)] = true;
    const lists::ParamContext& c = p.ctx;
    // Numbers past the end of the zone's counter list are marked as not counted, so the spread
    // skips them instead of taking them as an omission of 0.
    const std::vector<int>& om = p.zone == 1 ? c.omission : p.zone == 2 ? c.omissionHou : c.omissionQuan;
    auto t = std::make_shared<Tables>();
    for (int k = 0; k < 7; ++k)
        for (unsigned x = 0; x < 256; ++x) {
            const bool on = part[size_t(k)];
            t->bit[size_t(k)][x] = on && x < 64 ? std::uint64_t{1} << x : 0;
            t->rbit[size_t(k)][x] = on && x < 64 ? std::uint64_t{1} << (63 - x) : 0;
            t->big[size_t(k)][x] = on && x >= 64;
            // Shifting a 64-bit mask by 64 or more is undefined, so the amount stops at 63. Such a
            // number is also flagged in big.
            t->shift[size_t(k)][x] = std::uint8_t(on ? std::min(x, 63u) : 63u);
            t->tail[size_t(k)][x] = std::uint16_t(on ? 1u << (x % 10) : 0u);
            t->counted[size_t(k)][x] = on && x < om.size();
            t->omission[size_t(k)][x] = on && x < om.size() ? om[x] : 0;
        }
    // One count for each mask of the ten last digits: tails 3 and 5 make mask 40, which holds 2
    // bits.
    for (unsigned m = 0; m < 1024; ++m) t->tails[m] = std::uint8_t(bitCount(m));
    // The difference of the two back numbers, bit 0 when they are equal.
    if (kind_ == Kind::AcSorted && back5_ && back6_)
        for (unsigned b1 = 0; b1 < 64; ++b1)
            for (unsigned b2 = 0; b2 < 64; ++b2)
                t->pair[b1 | b2 << 6] = std::uint64_t{1} << (b1 > b2 ? b1 - b2 : b2 - b1);
    // direct reads the tables through t_, so they must be in place before it is called to fill the
    // back table.
    t_ = std::move(t);

    if (deps_ == Deps::Back || additive_) {
        // By the two back bytes as they sit in a bet; a number of 64 or more
        // is looked up in the evaluator.
        auto back = std::make_shared<std::vector<int>>(1 << 16, NoBack);
        // Each round fills the first 64 entries of a row of 256. Back numbers 3 and 7 land at 7 *
        // 256 + 3 = 1795, the index their two bytes form in a bet; the entries not written keep
        // NoBack.
        Packed bets[64];
        for (unsigned b2 = 0; b2 < 64; ++b2) {
            for (unsigned b1 = 0; b1 < 64; ++b1) bets[b1] = Packed(b1) << BackShift | Packed(b2) << (BackShift + 8);
            direct(bets, 64, back->data() + b2 * 256);
        }
        // The value with all seven numbers 0, which an additive member has to subtract when it
        // joins its two parts.
        zero_ = (*back)[0];
        back_ = std::move(back);
    }
}

// Bit i of the mask stands for bet i, which limits a chunk to 64 bets. The value comes from eval_
// and not from words_, which returns the whole sum when a last digit is split.
void MemberKernel::fallback(const Packed* bets, std::uint64_t which, int* out) const {
    for (; which; which &= which - 1) {
        const int i = __builtin_ctzll(which);
        out[i] = eval_->value(bets[i]);
    }
}

// Bits are only added to the flag, so the caller must start it at 0. Equal numbers merge into one
// bit of the set.
inline std::uint64_t MemberKernel::Tables::numbers(Packed b, unsigned& over) const {
    std::uint64_t set = 0;
    for (int k = 0; k < 7; ++k) {
        set |= bit[size_t(k)][at(b, k)];
        over |= big[size_t(k)][at(b, k)];
    }
    return set;
}

ZONEPICK_POPCNT_CLONES void MemberKernel::direct(const Packed* bets, std::uint32_t n, int* out) const {
    const Tables& t = *t_;
    const int count = n_;
    std::uint64_t odd = 0;
    switch (kind_) {
    case Kind::Words:
    case Kind::OmissionSpread: words_(bets, n, out); return;
    case Kind::SameTail:
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            unsigned m = 0;
            for (int k = 0; k < 7; ++k) m |= t.tail[size_t(k)][at(b, k)];
            // Numbers 3, 13 and 25 leave two tails, so the value is 3 - 2 = 1.
            out[i] = count - t.tails[m];
        }
        // The tail tables cover all 256 byte values, so no bet here needs the evaluator.
        return;
    case Kind::AcSorted:
    case Kind::AcRising: {
        const bool rising = kind_ == Kind::AcRising;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            unsigned big = 0;
            const std::uint64_t set = t.numbers(b, big);
            std::uint64_t diffs = 0;
            // For 1, 3 and 6 the shifts leave bits 2, 3 and 5 above bit 0: three distinct
            // differences, and a value of 3 - (3 - 1) = 1. A place that takes no part shifts by 63
            // and can reach only bit 0, which is masked out next.
            for (int k = 0; k < 7; ++k) diffs |= set >> t.shift[size_t(k)][at(b, k)];
            int distinct = ones(diffs & ~std::uint64_t{1});
            if (rising) {
                // The stored order must rise, as the differences are taken in it.
                int prev = -1;
                // Equal neighbours fail this check too. Starting from -1 lets 0 pass as the first
                // number.
                for (int j = 0; j < count; ++j) {
                    const int x = int(at(b, places_[size_t(j)]));
                    big |= x <= prev;
                    prev = x;
                }
            } else {
                distinct += ones(set) < count;  // a number repeats: difference 0
            }
            // Without the test, a member with no places would get 0 - (0 - 1) = 1.
            out[i] = count < 2 ? 0 : distinct - (count - 1);
            odd |= std::uint64_t(big != 0) << i;
        }
        break;
    }
    case Kind::Consecutive:
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            unsigned big = 0;
            const std::uint64_t set = t.numbers(b, big);
            // Numbers 4, 5, 6 and 9 leave bits 4 and 5, two pairs. A repeated number adds no pair,
            // since it sets the same bit.
            out[i] = ones(set & (set >> 1));
            odd |= std::uint64_t(big != 0) << i;
        }
        break;
    case Kind::SharedBack:
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            std::uint64_t front = 0;
            for (int k = 0; k < 5; ++k) front |= t.bit[size_t(k)][at(b, k)];
            const unsigned b1 = at(b, 5), b2 = at(b, 6);
            out[i] = int((front >> (b1 & 63)) & 1) + int((front >> (b2 & 63)) & 1);
            odd |= std::uint64_t((b1 | b2) >= 64) << i;
        }
        break;
    }
    fallback(bets, odd, out);
}

// The members over the whole draw that do not add up: the front numbers'
// part once per run of the same front, then the back numbers. Each has a
// loop of its own that keeps only its own part of the front.
ZONEPICK_POPCNT_CLONES void MemberKernel::wholeDraw(const Packed* bets, std::uint32_t n, int* out) const {
    const Tables& t = *t_;
    const int count = n_;
    std::uint64_t odd = 0;
    // No masked front equals a word of all ones, so the first bet always computes its front part.
    // Each bet is compared with the one before it, so the order of the bets changes the speed but
    // not the values.
    Packed prev = ~Packed{0};
    switch (kind_) {
    case Kind::SameTail: {
        unsigned tails = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            if ((b & FrontBytes) != prev) {
                prev = b & FrontBytes;
                tails = 0;
                for (int k = 0; k < 5; ++k) tails |= t.tail[size_t(k)][at(b, k)];
            }
            out[i] = count - t.tails[tails | t.tail[5][at(b, 5)] | t.tail[6][at(b, 6)]];
        }
        break;
    }
    case Kind::SharedBack: {
        std::uint64_t set = 0;
        bool big = false;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            if ((b & FrontBytes) != prev) {
                prev = b & FrontBytes;
                set = 0;
                unsigned bigs = 0;
                for (int k = 0; k < 5; ++k) set |= t.bit[size_t(k)][at(b, k)], bigs |= t.big[size_t(k)][at(b, k)];
                big = bigs != 0;
            }
            const unsigned b1 = at(b, 5), b2 = at(b, 6);
            // Masking with 63 keeps the shift defined; a bet with a larger back number is marked
            // below. Each back number counts on its own, so 7 and 7 against a front 7 give 2.
            out[i] = int((set >> (b1 & 63)) & 1) + int((set >> (b2 & 63)) & 1);
            odd |= std::uint64_t(big || (b1 | b2) >= 64) << i;
        }
        break;
    }
    case Kind::Consecutive: {
        std::uint64_t set = 0;
        unsigned big = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            if ((b & FrontBytes) != prev) {
                prev = b & FrontBytes;
                set = 0, big = 0;
                for (int k = 0; k < 5; ++k) set |= t.bit[size_t(k)][at(b, k)], big |= t.big[size_t(k)][at(b, k)];
            }
            const unsigned b1 = at(b, 5), b2 = at(b, 6);
            const std::uint64_t all = set | t.bit[5][b1] | t.bit[6][b2];
            out[i] = ones(all & (all >> 1));
            // The front's flag holds for the whole run, while the back numbers' flags are looked
            // up for each bet.
            odd |= std::uint64_t(big | t.big[5][b1] | t.big[6][b2]) << i;
        }
        break;
    }
    case Kind::AcSorted: {
        // The front numbers' differences (bit 0: a number repeats), and their
        // differences with each back number b met so far: x - b above it,
        // b - x below it, 0 where b is one of them. A back place that takes
        // no part has none.
        std::uint64_t diffs = 0, crossed = 0, set = 0, rset = 0;
        unsigned big = 0;
        // An entry is valid only while its bit in crossed is set, so clearing crossed at a new
        // front drops them all without touching the array.
        std::uint64_t cross[64];
        const std::uint64_t first = back5_ ? ~std::uint64_t{0} : 0, second = back6_ ? ~std::uint64_t{0} : 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            if ((b & FrontBytes) != prev) {
                prev = b & FrontBytes;
                set = rset = diffs = crossed = 0;
                big = 0;
                int taking = 0;
                for (int k = 0; k < 5; ++k) {
                    const unsigned x = at(b, k);
                    set |= t.bit[size_t(k)][x];
                    rset |= t.rbit[size_t(k)][x];
                    big |= t.big[size_t(k)][x];
                    taking += t.bit[size_t(k)][x] != 0;
                }
                for (int k = 0; k < 5; ++k) diffs |= set >> t.shift[size_t(k)][at(b, k)];
                // The shifts set bit 0 for each number in the set, so it is rebuilt by counting:
                // it stays only if fewer bits are set than numbers took part. Numbers of 64 or
                // more are left out of both counts.
                diffs = (diffs & ~std::uint64_t{1}) | std::uint64_t(ones(set) < taking);
            }
            const unsigned b1 = at(b, 5) & 63, b2 = at(b, 6) & 63;
            for (const unsigned x : {b1, b2})
                if (!(crossed >> x & 1)) {
                    // With front numbers 3 and 9 and x = 5, the first shift gives bit 4 for 9 - 5
                    // and the mirrored mask gives bit 2 for 5 - 3.
                    cross[x] = (set >> x) | (rset >> (63 - x));
                    crossed |= std::uint64_t{1} << x;
                }
            // With the back numbers' own difference.
            const std::uint64_t d = diffs | t.pair[b1 | b2 << 6] | (cross[b1] & first) | (cross[b2] & second);
            // Bit 0 counts once however many numbers repeat, the same as in direct.
            out[i] = count < 2 ? 0 : ones(d) - (count - 1);
            odd |= std::uint64_t(big | t.big[5][at(b, 5)] | t.big[6][at(b, 6)]) << i;
        }
        break;
    }
    case Kind::OmissionSpread: {
        int lo = INT_MAX, hi = INT_MIN;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Packed b = bets[i];
            if ((b & FrontBytes) != prev) {
                prev = b & FrontBytes;
                lo = INT_MAX, hi = INT_MIN;
                for (int k = 0; k < 5; ++k) {
                    const unsigned x = at(b, k);
                    if (!t.counted[size_t(k)][x]) continue;
                    lo = std::min(lo, t.omission[size_t(k)][x]);
                    hi = std::max(hi, t.omission[size_t(k)][x]);
                }
            }
            const unsigned b1 = at(b, 5), b2 = at(b, 6);
            int l = lo, h = hi;
            if (t.counted[5][b1]) l = std::min(l, t.omission[5][b1]), h = std::max(h, t.omission[5][b1]);
            if (t.counted[6][b2]) l = std::min(l, t.omission[6][b2]), h = std::max(h, t.omission[6][b2]);
            // Omissions 3, 0 and 11 give 11. If no number has a counter, h is still below l and
            // the value is 0; subtracting the start values would overflow.
            out[i] = h >= l ? h - l : 0;
        }
        break;
    }
    default: break;
    }
    fallback(bets, odd, out);
}

void MemberKernel::operator()(const Packed* bets, std::uint32_t n, int* out) const {
    if (!eval_->computes()) {
        words_(bets, n, out);
        return;
    }
    if (deps_ == Deps::Both && !additive_) {
        // wholeDraw has no loop for Kind::Words, so those bets must go through direct.
        if (kind_ == Kind::Words)
            direct(bets, n, out);
        else
            wholeDraw(bets, n, out);
        return;
    }
    if (deps_ == Deps::Back) {
        const int* table = back_->data();
        std::uint64_t odd = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const int v = table[(bets[i] >> BackShift) & 0xFFFF];
            // This may store NoBack for the moment; the fallback after the loop replaces it.
            out[i] = v;
            odd |= std::uint64_t(v == NoBack) << i;
        }
        fallback(bets, odd, out);
        return;
    }
    if (deps_ == Deps::Front) {
        direct(bets, n, out);
        return;
    }
    // The front part once per run of bets with the same front numbers.
    if (!n) return;
    const std::uint64_t starts = common::filters::startsOf(bets, n, FrontBytes);
    Packed fronts[64];
    unsigned runs = 0;
    // The back bytes are cleared, so each front part also contains the terms of two back zeros.
    for (std::uint64_t x = starts; x; x &= x - 1) fronts[runs++] = bets[__builtin_ctzll(x)] & FrontBytes;
    int part[64];
    direct(fronts, runs, part);
    // With starts at bits 0, 3 and 7 and n = 10, part[0] fills out 0 to 2, part[1] fills 3 to 6
    // and part[2] fills 7 to 9.
    for (std::uint64_t x = starts, j = 0; x; ++j) {
        const unsigned from = unsigned(__builtin_ctzll(x));
        x &= x - 1;
        const unsigned to = x ? unsigned(__builtin_ctzll(x)) : n;
        std::fill(out + from, out + to, part[j]);
    }
    const int* table = back_->data();
    std::uint64_t odd = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const int v = table[(bets[i] >> BackShift) & 0xFFFF];
        // NoBack is INT_MIN: adding it would overflow; the fallback gives that bet its value.
        const bool none = v == NoBack;
        // The front part holds back zeros and the table entry holds front zeros, so the all-zero
        // value is subtracted once. Parts of 78 and 15 with zero_ at 0 give 93, and a last digit
        // of 3.
        out[i] += none ? 0 : v - zero_;
        odd |= std::uint64_t(none) << i;
    }
    if (lastDigit_)
        for (std::uint32_t i = 0; i < n; ++i) out[i] %= 10;
    fallback(bets, odd, out);
}

// An additive member has a back table as well, but it holds only a part of the value, so it is not
// handed out.
std::shared_ptr<const std::vector<int>> MemberKernel::backValues() const {
    return eval_->computes() && deps_ == Deps::Back ? back_ : nullptr;
}

// The answer is by whole groups: a member that reads a single front place still reports all five
// front bytes. That may repeat work, but it cannot join bets whose values differ.
betlist::Packed MemberKernel::reads() const {
    if (!eval_->computes()) return 0;
    switch (deps_) {
    case Deps::Front: return FrontBytes;
    case Deps::Back: return Packed{0xFFFF} << 40;
    case Deps::Both: break;
    }
    return ~Packed{0};
}

}  // namespace zonepick::filters
