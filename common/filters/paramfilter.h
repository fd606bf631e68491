#pragma once
// The run of one parameter filter that knows no program: each program has a
// table of members and their value functions; this drives any of them over a
// list of the bet-list engine, in one parallel pass of the engine's filter
// kernels:
// - RunFilter: the undo copy, then every bet in scope whose value lies
//   outside the bounds (keep) or inside them (exclude), or outside / inside
//   the value list, is excluded with the reason in place of its old one;
// - CountMisses (the integrated filter): every failing bet in scope gets a
//   miss and the reason appended, nothing excluded;
// - RecordStep: what a program records as a step of its filter template.
// Bounds are inclusive; a value list holds whole numbers, never a part of one.

#include "common/betlist/betlist.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace common {
inline namespace filters {

enum class FilterCallMode { RunFilter, CountMisses, RecordStep };

// --- the pieces of the test, as plain functions
// Fails the range: keep fails outside [lo, hi], exclude inside (inclusive).
bool keepFails(double v, double lo, double hi, bool keep);
// A value list as typed: its entries stand between separators (blanks of
// either width, commas ASCII and full width, 、 and semicolons ASCII and full width), each a
// whole number in its plain decimal form ("3" lists 3; "03" and "3.0" are no
// entry). With `digitsApart` (a position holds one digit) an entry of digits
// lists each of them: "357" lists 3, 5 and 7, "03" lists 0 and 3. `bad` is
// the first entry that is none of these, as typed; nothing else is read then.
struct ValueListEntries {
    std::vector<int> numbers;
    QString bad;
    bool ok() const { return bad.isNull(); }
};
ValueListEntries readValueList(const QString& text, bool digitsApart = false);
// Every entry readValueList reads, those it would refuse passed over (for
// what only shows values; a filter refuses such a list first).
std::vector<int> listedNumbers(const QString& text);
// Why a list with entry `bad` is refused, for a message naming the filter.
QString valueListRefusal(const QString& caption, const QString& bad);
// Why a value list is refused: an entry readValueList cannot read, no entry
// at all (keep would remove every bet, exclude none), or a value the member
// can never take, outside [min, max]; nullopt when it can run.
std::optional<QString> valueListRefusal(const QString& caption, const QString& text, bool digitsApart, int min,
                                        int max);
// The same with the values the member can take given as `possible`, which
// the message names as `possibleText` ("0到27", "0、5到27").
std::optional<QString> valueListRefusal(const QString& caption, const QString& text, bool digitsApart,
                                        const std::function<bool(int)>& possible, const QString& possibleText);
// A bound box's number: the text a decimal number once every blank, tab and
// line feed in it is dropped ("1 0" is 10, ".5" is 0.5); nullopt for an
// empty box and for any other character ("1e2", "3.5.1", "&H10", letters).
std::optional<double> boundNumber(const QString& text);
// Why a bound box is refused: which box of which filter, and that it is
// empty or what it holds; nullopt when the box holds a number.
std::optional<QString> boundRefusal(const QString& caption, const QString& boxName, const QString& text);

// The keys the bound boxes let through: digits, point, blank, backspace (8);
// a value list box (`list`) lets the separators readValueList reads through
// too (commas, semicolons, 、 and the blank of either width).
bool acceptsNumericKey(int keyAscii, bool list = false);
// Whether a box takes a text pasted or committed at once: every character a
// key it lets through, tabs and line breaks as blanks.
bool acceptsNumericText(const QString& text, bool list = false);

// " 保留" or " 排除".
QString keepWord(bool keep);
// "lo~hi".
QString rangeText(double lo, double hi);
// caption + "大小:" + v + keepWord + "lo~hi".
QString reasonText(const QString& caption, int v, bool keep, double lo, double hi);
// caption + "大小:" + v + keepWord + the list as typed.
QString listReasonText(const QString& caption, int v, bool keep, const QString& list);

// The test of one value: the bounds, or the value list.
struct ValueTest {
    bool keep = true;
    bool byList = false;
    double lo = 0, hi = 0;
    int min = 0;
    std::vector<std::uint8_t> listed;  // by value - min

    bool fails(int v) const {
        if (byList) {
            const long long i = (long long)v - min;
            const bool in = i >= 0 && i < (long long)listed.size() && listed[size_t(i)];
            return keep ? !in : in;
        }
        return keepFails(v, lo, hi, keep);
    }
};
ValueTest boundsTest(bool keep, double lo, double hi);
// Values in [min, max] listed in `list` (others can never occur).
ValueTest listTest(bool keep, const std::vector<int>& list, int min, int max);

// The reason of each value in [min, max], made once: counting appends one per
// failing bet, from every thread of the run.
class ValueReasons {
public:
    ValueReasons(std::function<QString(int)> make, int min, int max);
    QString operator()(int v);

private:
    std::function<QString(int)> make_;
    int min_;
    std::vector<std::once_flag> once_;
    std::vector<QString> texts_;
};

betlist::Outcome outcomeOf(bool counting);

// A rule over whole words of bets: `values(bets, n, out)` writes the value
// of each of n bets (n <= 64) into out, every value within [min, max]. The
// test is looked up per value in a table made once, so the loop over a word
// has no branch per bet; verdicts are written for the failing bets only.
template <typename Values>
betlist::Rule chunkValueRule(Values values, std::shared_ptr<const ValueTest> test, int min, int max,
                             std::function<QString(int)> reason, bool counting) {
    auto reasons = std::make_shared<ValueReasons>(std::move(reason), min, max);
    auto failing = std::make_shared<std::vector<std::uint8_t>>(size_t(max - min + 1));
    for (int v = min; v <= max; ++v) (*failing)[size_t(v - min)] = test->fails(v) ? 1 : 0;
    betlist::Rule r;
    r.maxVerdict = std::uint32_t(max - min + 1);
    r.decide = [values, test = std::move(test), failing, min](const betlist::Packed* bets, std::uint32_t n,
                                                              const std::uint64_t* scope, std::uint64_t* hits,
                                                              std::uint32_t* verdicts) {
        const std::uint8_t* fails = failing->data();
        const unsigned size = unsigned(failing->size());
        int v[64];
        for (std::uint32_t w = 0, nw = (n + 63) / 64; w < nw; ++w) {
            const std::uint64_t sc = scope[w];
            if (!sc) continue;
            const std::uint32_t m = std::min<std::uint32_t>(64, n - w * 64);
            values(bets + std::size_t(w) * 64, m, v);
            std::uint64_t hit = 0;
            for (std::uint32_t i = 0; i < m; ++i) {
                const unsigned k = unsigned(v[i] - min);
                const bool f = k < size ? fails[k] != 0 : test->fails(v[i]);
                hit |= std::uint64_t(f) << i;
            }
            hit &= sc;
            hits[w] = hit;
            for (std::uint64_t x = hit; x; x &= x - 1) {
                const int i = __builtin_ctzll(x);
                verdicts[w * 64 + std::uint32_t(i)] = std::uint32_t(v[i] - min + 1);
            }
        }
    };
    r.outcome = [counting](std::uint32_t) { return outcomeOf(counting); };
    r.text = [reasons, min](std::uint32_t verdict) { return (*reasons)(int(verdict) - 1 + min); };
    r.countsMisses = counting;
    return r;
}

// A rule that tests `value(bet)`, every value within [min, max].
template <typename Value>
betlist::Rule valueRule(Value value, std::shared_ptr<const ValueTest> test, int min, int max,
                        std::function<QString(int)> reason, bool counting) {
    return chunkValueRule(
        [value](const betlist::Packed* bets, std::uint32_t n, int* out) {
            for (std::uint32_t i = 0; i < n; ++i) out[i] = value(bets[i]);
        },
        std::move(test), min, max, std::move(reason), counting);
}

// Valued := every bet, or the remaining ones only.
void markValued(betlist::Edit& e, bool remainingOnly);

// One member's pass: the value of every bet shown afterwards (`values`, null
// for none), the bets in `scope` tested.
struct ValuePass {
    std::shared_ptr<const ValueTest> test;
    int min = 0, max = 0;
    std::function<QString(int)> reason;
    bool counting = false;
    betlist::Scope scope = betlist::Scope::Remaining;
    std::shared_ptr<const betlist::ValueSource> values;
};

template <typename Value>
bool applyValuePass(betlist::Edit& e, Value value, const ValuePass& p, const betlist::Progress& progress = {}) {
    betlist::RunOptions o;
    o.scope = p.scope;
    o.undoCopy = !p.counting;
    if (p.values) markValued(e, false);
    if (!e.apply(valueRule(value, p.test, p.min, p.max, p.reason, p.counting), o, progress)) return false;
    if (p.values) e.setValues(p.values);
    return true;
}

// A filter as one command of the list: `apply` on a new edit, committed when
// it ran to the end; an exception fails the command with its words.
betlist::CommandResult runAsCommand(betlist::BetList& list, const std::function<bool(betlist::Edit&)>& apply,
                                    const betlist::Progress& progress = {});

}  // namespace filters
}  // namespace common
