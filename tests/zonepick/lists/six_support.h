#pragma once
// What the six-number tests share: the bets the banker-drag source yields,
// drained as the list build drains it, and a plain draw-by-draw comparison
// the history filter is checked against.

#include "zonepick/lists/sixnumber.h"

#include <array>
#include <cstddef>
#include <vector>

namespace zonepick_test {

inline std::vector<zonepick::lists::six::SixBet> bankerDragRows(const std::vector<int>& chosen, int P,
                                                                const std::vector<int>& bankers) {
    std::vector<zonepick::lists::six::SixBet> out;
    zonepick::lists::six::bankerDragSource(chosen, P, bankers).run([&out](const auto* bets, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.push_back(zonepick::lists::six::unpack(bets[i]));
        return true;
    });
    return out;
}

// Whether the bet shares k or more numbers with any of the draws.
inline bool historyHit(int k, const std::vector<std::array<int, 5>>& draws, const zonepick::lists::six::SixBet& bet) {
    for (const auto& d : draws) {
        int shared = 0;
        for (int n : d)
            for (int x : bet)
                if (n == x) {
                    ++shared;
                    break;
                }
        if (shared >= k) return true;
    }
    return false;
}

}  // namespace zonepick_test
