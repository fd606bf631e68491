/*
 * Runs the simulated draw of one zone and judges what comes out of it. Each tick adds its random
 * picks to the running hit counts, recomputes the shares, rebuilds the prediction from them and
 * compares it with the one before. The counts grow until clear, while StableTicks counts how long
 * the prediction has held. The free functions test whether a run can end and turn the prediction
 * slots into a bet or a list.
 */
#include "zonepick/picking/simdraw.h"

#include "zonepick/picking/picks.h"

#include <algorithm>
#include <utility>

namespace zonepick::picking {

void selectionSortKeepZeros(int* v, int count) {
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (v[i] > v[j] && v[j] != 0) std::swap(v[i], v[j]);
}

// StableTicks keeps its value here.
void SimZone::clear(common::Slots<int>& prediction) {
    SimHits.fill(0);
    SimPicks = 0;
    SimShare.fill(0.0);
    MachinePick.fill(0);
    PreviousPrediction.fill(0);
    TopShare.fill(0.0f);
    prediction.fill(0);
}

bool SimZone::tick(SimRandom& rng, const common::Slots<int>& chosen, int C, int N, int K,
                   common::Slots<int>& prediction) {
    const int room = std::min(prediction.size(), static_cast<int>(MachinePick.size()));
    // All input is checked before the first draw, so a refused tick changes neither the counts nor
    // the random source.
    if (C < 1 || C >= chosen.size() || N < 1 || N > state::cap::MaxNumber || K < 0 || K > room || K > N) return false;
    for (int k = 1; k <= C; ++k)
        if (chosen[k] < 1 || chosen[k] > state::cap::MaxNumber) return false;

    std::uniform_int_distribution<int> place(1, C);
    // Places are drawn with replacement, so one number can be hit several times in a tick.
    for (int i = 0; i < K; ++i) MachinePick[static_cast<std::size_t>(i)] = chosen[place(rng)];
    for (int i = 0; i < K; ++i) {
        const auto si = static_cast<std::size_t>(i);
        ++SimHits[static_cast<std::size_t>(MachinePick[si])];
        ++SimPicks;
        PreviousPrediction[si] = prediction[i];
        // The slot starts with number i and the share it had after the last tick.
        TopShare[si] = static_cast<float>(SimShare[si]);
        prediction[i] = i;
    }
    for (int n = 1; n <= N; ++n) {
        const auto sn = static_cast<std::size_t>(n);
        // Every share moves with SimPicks, hit or not: 3 hits in 12 picks give 25.0. The test
        // covers K = 0, when nothing may have been picked yet.
        SimShare[sn] = SimPicks > 0 ? static_cast<double>(SimHits[sn]) / static_cast<double>(SimPicks) * 100.0 : 0.0;
    }
    // Top selection: slot 0 always holds the smallest share (the first met
    // among equals); a later number replaces it only with a larger share.
    if (K > 0) {
        // Starts at K because slots 1..K-1 already hold those numbers. Slot 0 begins with number
        // 0, whose share stays 0; it remains in the prediction when no number from K up has been
        // hit.
        for (int n = K; n <= N; ++n) {
            for (int j = 0; j < K; ++j) {
                const auto sj = static_cast<std::size_t>(j);
                if (TopShare[sj] < TopShare[0]) {
                    std::swap(TopShare[sj], TopShare[0]);
                    const int t = prediction[j];
                    prediction[j] = prediction[0];
                    prediction[0] = t;
                }
            }
            const float share = static_cast<float>(SimShare[static_cast<std::size_t>(n)]);
            if (share > TopShare[0]) {
                TopShare[0] = share;
                prediction[0] = n;
            }
        }
    }
    // Sorted slots make the comparison below ask whether the same numbers came out, whichever
    // slots they landed in.
    selectionSortKeepZeros(prediction.begin(), prediction.size());

    // With K = 0 nothing is compared, and the tick counts as stable.
    bool same = true;
    for (int i = 0; i < K; ++i)
        if (prediction[i] != PreviousPrediction[static_cast<std::size_t>(i)]) same = false;
    if (!same)
        StableTicks = 0;
    else if (StableTicks < kStableTicksMax)
        ++StableTicks;
    return true;
}

double SimZone::barLength(int n, int C) const {
    if (C < 1 || n < 0 || n > state::cap::MaxNumber) return 0.0;
    // With C = 10 the even share is 10: share 10 gives 3 - 30 + 30 = 3, share 12 gives 9, and
    // share 0 gives -27, so the result can be negative.
    return 3.0 - (100.0 / C) * 3.0 + SimShare[static_cast<std::size_t>(n)] * 3.0;
}

std::optional<QString> simBlocker(int chosenFront, int chosenBack, int kFront, int kBack, long threshold) {
    if (chosenFront < 1) return QStringLiteral("前区没有参选号码，摇奖无法进行，已停止。");
    if (chosenBack < 1) return QStringLiteral("后区没有参选号码，摇奖无法进行，已停止。");
    if (kFront < 0 || kFront > 16) return QStringLiteral("前区预测个数不在1到16之间，摇奖已停止。");
    if (kBack < 0 || kBack > 8) return QStringLiteral("后区预测个数不在1到8之间，摇奖已停止。");
    // runFinished needs StableTicks >= threshold: 32767 can still be reached, 32768 cannot.
    if (threshold > kStableTicksMax)
        return QStringLiteral("稳定系数超过%1，摇奖永远不会结束，已停止。请选择较小的稳定系数。").arg(kStableTicksMax);
    return std::nullopt;
}

std::array<int, 7> runBet(const common::Slots<int>& prediction, const common::Slots<int>& predictionHou) {
    std::array<int, 7> bet{};
    // A slot the prediction lacks becomes 0, so the bet always has seven entries, front numbers
    // first.
    for (int i = 0; i < 5; ++i) bet[static_cast<std::size_t>(i)] = prediction.contains(i) ? prediction[i] : 0;
    for (int i = 0; i < 2; ++i) bet[static_cast<std::size_t>(5 + i)] = predictionHou.contains(i) ? predictionHou[i] : 0;
    return bet;
}

bool predictionComplete(const common::Slots<int>& prediction, int K, int maxNumber) {
    if (K < 1 || K > prediction.size()) return false;
    for (int i = 0; i < K; ++i)
        if (prediction[i] < 1 || prediction[i] > maxNumber) return false;
    return true;
}

ListZone listZone(const common::Slots<int>& prediction, int K, int maxNumber, int room, const state::PickSet& picks) {
    ListZone z;
    if (predictionComplete(prediction, K, maxNumber)) return z;
    z.fromPicks = true;
    z.numbers = picksAscending(picks);
    z.tooMany = static_cast<int>(z.numbers.size()) > room;
    return z;
}

}  // namespace zonepick::picking
