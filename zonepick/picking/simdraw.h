#pragma once
// The simulated draw of one zone as plain code. Each tick draws K places of
// the chosen list at random, keeps every number's share of all draws, and
// predicts the K numbers with the largest shares; the zone is stable in a tick
// when its prediction comes out as before. The random source is injected and
// every place is equally likely (no modulo bias).

#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <optional>
#include <random>
#include <vector>

namespace zonepick::picking {

using SimRandom = std::mt19937_64;

// Ascending sort in place in which every 0 keeps its place: (5,0,3,0,1) -> (1,0,3,0,5).
void selectionSortKeepZeros(int* values, int count);

// Stable counts are 16-bit: they stop at this value.
constexpr int kStableTicksMax = 32767;

struct SimZone {
    std::array<long long, state::cap::MaxNumber + 1> SimHits{};
    long long SimPicks = 0;
    std::array<double, state::cap::MaxNumber + 1> SimShare{};
    std::array<int, 17> MachinePick{};
    std::array<int, 17> PreviousPrediction{};
    std::array<float, 17> TopShare{};
    int StableTicks = 0;

    // Hits, shares, picks and the slots; the prediction slots too.
    void clear(common::Slots<int>& prediction);

    // One tick over the chosen list places 1..C with zone size N and K
    // predicted numbers. The prediction's slots 0..prediction.size()-1 are
    // written (slots beyond K stay 0). False, with nothing changed, when the
    // tick cannot run: no chosen number, or K or N out of range.
    bool tick(SimRandom& rng, const common::Slots<int>& chosen, int C, int N, int K, common::Slots<int>& prediction);

    // The bar length of number n in the front box's scale (6 units across):
    // 3 at an even share, 3 more for every percentage point above it.
    double barLength(int n, int C) const;
};

// Why a run cannot reach its stop, or nullopt when it can: a zone without
// chosen numbers, a prediction size outside its range, a threshold the 16-bit
// stable counts never reach.
std::optional<QString> simBlocker(int chosenFront, int chosenBack, int kFront, int kBack, long threshold);

// The stop test of a back tick.
inline bool runFinished(const SimZone& front, const SimZone& back, long threshold) {
    return front.StableTicks >= threshold && back.StableTicks >= threshold;
}

// The bet a finished run stores: Prediction slots 0..4, PredictionHou slots 0..1.
std::array<int, 7> runBet(const common::Slots<int>& prediction, const common::Slots<int>& predictionHou);

// A prediction the list can take: K >= 1 and slots 0..K-1 all hold numbers
// 1..maxNumber. A draw cleared or never run leaves zeros there.
bool predictionComplete(const common::Slots<int>& prediction, int K, int maxNumber);

// What one zone hands to a list opened on the draw's result: its prediction
// when complete, otherwise its picks in ascending order. `room` is how many
// numbers the zone's prediction can hold (16 front, 8 back).
struct ListZone {
    bool fromPicks = false;
    std::vector<int> numbers;  // the picks, ascending, when fromPicks
    bool tooMany = false;      // fromPicks with more picks than `room`
};
ListZone listZone(const common::Slots<int>& prediction, int K, int maxNumber, int room, const state::PickSet& picks);

}  // namespace zonepick::picking
