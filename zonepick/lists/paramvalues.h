#pragma once
// The value a parameter filter computes for a bet (the `canshu` it shows).
// Each is the function the history stores for a past draw in the column
// that fills the member's boxes (zonepick/history/params.h), applied to the
// bet's numbers of the zone as if the bet were the next draw, so a bound
// read from history tests the quantity the column holds:
// - front and back zone: the zone's numbers in stored order; the whole draw:
//   the seven numbers, sorted where the history sorts them;
// - only the positions whose box ChkBt is ticked take part (a position box
//   weighs 0 or 1), ChkBt(1) and ChkBt(2) standing for the two back numbers
//   in the back zone (the omission filters: ChkBt(6) and ChkBt(7));
// - big and small split at half the zone size, the whole draw at half the
//   front zone for all seven numbers, as its history does;
// - omissions are the counters before the next draw: Omission, OmissionHou,
//   OmissionQuan by zone; a number outside its counters takes no part.
// A member without a computation in a zone (memberComputes) has no value there.

#include "common/betlist/betlist.h"
#include "common/filters/paramfilter.h"
#include "zonepick/lists/paramtable.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zonepick::lists {

// What the values are computed against, read from the window and the history
// when a filter runs.
struct ParamContext {
    int Bitnum = 35;
    int BitnumHou = 12;
    // The latest draw's five front and two back numbers; empty without history.
    std::vector<int> lastDraw;
    // Omission counters indexed by the number (element 0 unused).
    std::vector<int> omission, omissionHou, omissionQuan;
    // The custom interval: numbers n with low < n <= high count, ends as the
    // count takes them (intervalEnd); in the most-probable mode the numbers
    // listed in `customList` count at every position instead.
    int customLow = 0;
    int customHigh = 9;
    QString customList;
};

struct ParamValueSpec {
    ParamMember member = ParamMember::Sum;
    int zone = 1;
    std::array<bool, 8> ticked{false, true, true, true, true, true, true, true};  // ChkBt(1..7)
    bool mostProbable = false;  // the custom interval counts the listed numbers
    ParamContext ctx;
};

// Numbers listed in a value list or in the custom interval's box: the
// blank-separated entries that are whole numbers in their plain decimal form
// ("3" lists 3; "03", "3.0" and "3,12" list nothing).
using common::filters::listedNumbers;

class ParamEvaluator {
public:
    explicit ParamEvaluator(ParamValueSpec params);
    const ParamValueSpec& params() const { return params_; }
    bool computes() const { return computes_; }
    // The value of a bet given as its seven numbers (fig1..fig7).
    int value(const int* numbers) const;
    int value(betlist::Packed bet) const;
    // Every value lies in [minValue, maxValue].
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    // The places (0-based) taking part, in order.
    std::span<const int> places() const { return {places_.data(), size_t(count_)}; }

private:
    int zoneNumbers(const int* all, int* out) const;
    // The zone's omission figures, looked up in params_ on every use: an
    // evaluator is copied and moved (a vector of them grows), so it keeps
    // no pointer into itself.
    const std::vector<int>& omission() const;
    ParamValueSpec params_;
    bool computes_ = false;
    int min_ = 0, max_ = 0;
    // positions (0-based places) taking part, in order
    std::array<int, 7> places_{};
    int count_ = 0;
    double half_ = 0;
    std::vector<int> last_;                   // the latest draw's numbers of the zone
    std::uint64_t listed_[4] = {0, 0, 0, 0};  // custom interval: numbers 0..255 listed
};

// Whether the member's value over the zone is one term per place added up
// (the sum's last digit counts: it is the sum's, taken after).
bool sumOfTerms(ParamMember m, int zone);

// The values of whole words of bets, the same as ParamEvaluator::value of
// each. Most members are a sum of one term per place (a count, a sum, an
// omission, a position, the first-to-last difference): those are looked up
// in a table per place, with no branch per bet; the others ask the evaluator.
class ParamChunkValues {
public:
    explicit ParamChunkValues(std::shared_ptr<const ParamEvaluator> eval);
    void operator()(const betlist::Packed* bets, std::uint32_t n, int* out) const;

private:
    using Terms = std::array<std::array<int, 256>, 7>;
    std::shared_ptr<const ParamEvaluator> eval_;
    std::shared_ptr<const Terms> terms_;  // null: not a sum of terms
    // Members over neighbouring places: their places, and for the omission
    // spread the omission of each number (none: out of its counters).
    enum class Walk : std::uint8_t { None, MaxGap, Consecutive, OmissionSpread } walk_ = Walk::None;
    std::array<int, 7> places_{};
    int count_ = 0;
    std::shared_ptr<const std::array<int, 256>> omission_;
    std::shared_ptr<const std::array<std::uint8_t, 256>> counted_;
    int base_ = 0;            // the value of a bet of zeros
    bool lastDigit_ = false;  // the sum's last digit
};

// The value of one bet; nullopt when the member has no computation in the zone.
std::optional<int> paramValue(const ParamValueSpec& params, const std::array<int, 7>& bet);

// The values a parameter filter leaves beside the bets: the member's value,
// or, for a position filter in the range modes, the parity of the number.
class ParamValues : public betlist::ValueSource {
public:
    ParamValues(ParamValueSpec params, bool parity);
    int value(betlist::Packed bet) const override;
    QString kind() const override;
    QByteArray save() const override;
    static std::shared_ptr<const betlist::ValueSource> load(const QByteArray& data);

private:
    ParamEvaluator eval_;
    bool parity_;
};

}  // namespace zonepick::lists
