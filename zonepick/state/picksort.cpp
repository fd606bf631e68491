#include "zonepick/state/picksort.h"

#include "zonepick/state/state.h"

#include <utility>

namespace zonepick::state {

void sortPicks(PickSet& picks) {
    const int n = picks.ChosenCount;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (picks.ChosenNumbers[j] < picks.ChosenNumbers[i])
                std::swap(picks.ChosenNumbers[i], picks.ChosenNumbers[j]);
    for (int k = 1; k <= n; ++k) picks.ChosenOrder[picks.ChosenNumbers[k]] = k;
}

void SortSelQian() { sortPicks(state().picks.front); }
void SortSelHou() { sortPicks(state().picks.back); }

}  // namespace zonepick::state
