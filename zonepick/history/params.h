#pragma once
// Per-draw parameters of the three zones. Each is a plain function of the
// draw, the previous draw and the omission counters as they stood before the
// draw, shared by the batches, the edit recompute and the list-window filters,
// so that a bound taken from history means exactly what a filter tests.
//
// Numbers are taken as given: front and back parameters in stored order, the
// whole draw sorted (a value standing in both zones counts twice). Callers
// check ranges first (validDraw); omission views must cover every number.

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace zonepick::history {

using Front5 = std::array<int, 5>;
using Back2 = std::array<int, 2>;
using Whole7 = std::array<int, 7>;

// Counters indexed by the number itself (element 0 unused).
using OmissionView = std::span<const int>;

// Intervals 1-10, 11-20, 21-30, 31-40.
using IntervalCounts = std::array<std::int16_t, 4>;
inline int intervalOf(int v) { return (v - 1) / 10; }

struct FrontParams {
    std::int16_t Znum = 0, XZnum = 0, DZnum = 0, Sumgwnum = 0, Zjnum = 0, Zonum = 0, Zgnum = 0, Zynum = 0, intYljz = 0,
                 Cnum = 0, Onum = 0, Jnum = 0, Bignum = 0, Smlnum = 0, Mornum = 0, Ltlnum = 0, Modenum = 0, Lnum = 0,
                 Lxnum = 0, Mxzounum = 0, Apzounum = 0, Fcodp = 0;
    IntervalCounts Qnum{};
    float R = 0, A = 0;
    std::array<double, 5> Lcz{};  // positions 1..5 at 0..4
    bool operator==(const FrontParams&) const = default;
};

struct BackParams {
    std::int16_t Znum = 0, Sumgwnum = 0, Zgnum = 0, Zynum = 0, intYljz = 0, Cnum = 0, Onum = 0, Jnum = 0, Bignum = 0,
                 Smlnum = 0, Mornum = 0, Ltlnum = 0, Modenum = 0, Lnum = 0, Apzounum = 0;
    std::array<double, 2> Lcz{};
    bool operator==(const BackParams&) const = default;
};

struct WholeParams {
    std::int16_t Znum = 0, XZnum = 0, DZnum = 0, Sumgwnum = 0, Zjnum = 0, Zonum = 0, Zgnum = 0, Zynum = 0, intYljz = 0,
                 Cnum = 0, Onum = 0, Jnum = 0, Bignum = 0, Smlnum = 0, Mornum = 0, Ltlnum = 0, Modenum = 0, Lnum = 0,
                 Lxnum = 0, Fcodp = 0, Apzounum = 0;
    IntervalCounts Qnum{};
    bool operator==(const WholeParams&) const = default;
};

// The stored figures of the fitted line of the five numbers against their
// positions, the origin taken as a sixth point (common::fitLineWithOrigin,
// which the fitted-line charts draw).
struct FittedLine {
    float R = 0;  // correlation over the six points; 0 when it is undefined
    float A = 0;  // intercept
};
FittedLine fittedLine(const Front5& b);

// Omission range: largest minus smallest omission of the draw's numbers.
int omissionRange(std::span<const int> numbers, OmissionView omission);

// AC complexity: distinct signed differences b[i] - b[j] (j < i) minus (n - 1).
int acComplexity(std::span<const int> numbers);

// The pieces of the rows below that the list window's parameter filters
// apply to a bet's numbers, so that a bound taken from a history column
// tests the quantity the column holds.
// Count of numbers minus the number of distinct units digits (Modenum).
int sameTailCount(std::span<const int> numbers);
// Neighbour gaps (in the order given) equal to 1, and the longest run of
// them (Lnum, Lxnum).
std::pair<int, int> consecutiveCounts(std::span<const int> numbers);
// Pairs (x of b, p of prev) with x == p (Cnum).
int repeatCount(std::span<const int> b, std::span<const int> prev);
// Largest neighbour gap in the order given, 0 when none is positive (Mxzounum).
int maxGapOf(std::span<const int> numbers);
// Back numbers that stand among the front numbers (the whole draw's Apzounum).
int sharedBackCount(std::span<const int> front, std::span<const int> back);

// `prev` is the previous draw (zeros before the first draw); `omission` the
// zone's counters before this draw; bitnum the zone size (small <= size / 2).
FrontParams computeFront(const Front5& b, const Front5& prev, OmissionView omission, int Bitnum);
BackParams computeBack(const Back2& a, const Back2& prev, OmissionView omissionHou, int BitnumHou);
// Five front numbers then two back numbers; Bitnum splits small and big for all seven.
WholeParams computeWhole(const Whole7& b, const Whole7& prev, OmissionView omissionQuan, int Bitnum);

// Interval counts of the given numbers (numbers outside 1..40 are not counted).
IntervalCounts countIntervals(std::span<const int> numbers);

// Stored interval columns: Qnum0, Qnum1, Qnum2 = numbers from 21 up, Qnum3 = from 31 up.
std::array<std::int16_t, 4> storedIntervals(const IntervalCounts& intervals);

// One zone's omission counters and appearance counts (always 36 or 24 numbers,
// whatever the zone size).
struct ZoneTally {
    static constexpr int Capacity = 36;
    int numbers = 36;  // counters 1..numbers
    int perDraw = 5;   // numbers a draw adds: 5 front, 2 back, 7 whole
    int draws = 0;
    std::array<int, Capacity + 1> omission{};
    std::array<int, Capacity + 1> count{};

    static ZoneTally front() { return {36, 5}; }
    static ZoneTally back() { return {24, 2}; }
    static ZoneTally whole() { return {36, 7}; }

    // Counts the drawn numbers up (a repeated value twice), advances every
    // omission counter, then zeroes the drawn numbers' counters.
    void countDraw(std::span<const int> drawn);
    OmissionView omissionView() const { return {omission.data(), static_cast<std::size_t>(numbers) + 1}; }
    // count x 100 / (perDraw x draws); 0 with no draws.
    double percent(int k) const;
    bool operator==(const ZoneTally&) const = default;
};

// Front 1..36 distinct, back 1..24 distinct (a back number may equal a front
// one). On failure *why names the fault.
bool validDraw(const Whole7& numbers, QString* why = nullptr);

// ---- typed draw ----

inline constexpr const char* kTypedEntryTitle = "输入错误!!!";

struct TypedDrawCheck {
    enum class Outcome { Ready, Incomplete, Refused };
    Outcome outcome = Outcome::Incomplete;
    QString message;   // Refused: the text to show under kTypedEntryTitle
    Whole7 numbers{};  // Ready: front ascending, then back ascending
};

// Texts of the seven two-digit boxes; an empty position is "_" (or missing,
// or any non-digit). A draw is submitted when box 7 is complete: until then
// the boxes are being typed or edited and the outcome is Incomplete, without
// a message. Once submitted, checks in order: every box complete (else the
// leading-zero advice), front range, front repeats, back range, back repeat.
// Front equal to back is allowed. The numbers of a ready draw are sorted
// within each zone.
TypedDrawCheck validateTypedDraw(const std::array<QString, 7>& texts, int Bitnum, int BitnumHou);
// A box left with one digit and one blank ("4_", "_4"): what the leading-zero
// advice is about.
bool halfTypedBox(const QString& text);
// The leading-zero advice, shown under kTypedEntryTitle.
QString typedAdviceMessage();

// The issue a typed draw receives after `previousIssue` (year x 1000 + draw):
// draw 1 of currentYear when the previous issue's year is older, else the next
// draw. An issue not of that form (0: none) is simply followed by its successor.
std::int32_t nextTypedIssue(std::int32_t previousIssue, int currentYear);
// "在右输入" + issue + " 期历史号码:"
QString typedEntryPrompt(std::int32_t nextIssue);

}  // namespace zonepick::history
