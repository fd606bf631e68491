/*
 * Converts bets between seven ints and their packed form, and expands picks into bets of five
 * front and two back numbers. The expansion comes in three ways: a callback, a vector filled
 * through that callback, and a betlist source; with fewer than five front or two back picks each
 * yields nothing. Stored lists are opened with the fixed shape, while game() follows the current
 * state.
 */
#include "zonepick/lists/listtable.h"

#include "zonepick/state/state.h"

#include <algorithm>

namespace zonepick::lists {

// Built from the caps, not from the current game, so a stored list is opened with the same shape
// whichever game is set.
const betlist::Shape& shape() {
    static const betlist::Shape s = betlist::Shape::twoZone(state::cap::MaxNumber, state::cap::MaxNumberHou);
    return s;
}

// Returned by value and computed on each call since the state can change; a count of 0 or less
// falls back to the cap.
betlist::Shape game() {
    const state::GameShape& g = state::state().shape;
    return betlist::Shape::twoZone(g.Bitnum > 0 ? g.Bitnum : state::cap::MaxNumber,
                                   g.BitnumHou > 0 ? g.BitnumHou : state::cap::MaxNumberHou);
}

betlist::Packed pack(const Bet& bet) { return betlist::pack(bet); }

Bet unpack(betlist::Packed bet) {
    Bet b{};
    for (int i = 0; i < 7; ++i) b[size_t(i)] = betlist::place(bet, i);
    return b;
}

long long betCount(int P, int H) {
    if (P < 5 || H < 2) return 0;
    return betlist::combinationCount(P, 5, H, 2);
}

long long forEachBet(const std::vector<int>& front, int P, const std::vector<int>& back, int H,
                     const std::function<bool(long long, const Bet&)>& f) {
    P = std::min<int>(P, static_cast<int>(front.size()));
    H = std::min<int>(H, static_cast<int>(back.size()));
    if (P < 5 || H < 2) return 0;
    long long n = 0;
    Bet b{};
    const int* a = front.data();
    const int* h = back.data();
    // Each bound leaves room for the places still to come. Six front and three back picks give 6 *
    // 3 = 18 calls, the last back place moving fastest; numbers keep the order of the input.
    for (int i1 = 0; i1 <= P - 5; ++i1) {
        b[0] = a[i1];
        for (int i2 = i1 + 1; i2 <= P - 4; ++i2) {
            b[1] = a[i2];
            for (int i3 = i2 + 1; i3 <= P - 3; ++i3) {
                b[2] = a[i3];
                for (int i4 = i3 + 1; i4 <= P - 2; ++i4) {
                    b[3] = a[i4];
                    for (int i5 = i4 + 1; i5 <= P - 1; ++i5) {
                        b[4] = a[i5];
                        for (int j1 = 0; j1 <= H - 2; ++j1) {
                            b[5] = h[j1];
                            for (int j2 = j1 + 1; j2 <= H - 1; ++j2) {
                                b[6] = h[j2];
                                // Numbering starts at 1, and a bet at which the callback stops is
                                // included in the returned count.
                                if (!f(++n, b)) return n;
                            }
                        }
                    }
                }
            }
        }
    }
    return n;
}

std::vector<Bet> generateBets(const std::vector<int>& front, int P, const std::vector<int>& back, int H) {
    std::vector<Bet> out;
    // The reservation is capped at 1048576 bets to limit the memory taken up front; a longer list
    // still grows as it is filled.
    out.reserve(static_cast<size_t>(std::min<long long>(betCount(P, H), 1 << 20)));
    forEachBet(front, P, back, H, [&](long long, const Bet& b) {
        out.push_back(b);
        return true;
    });
    return out;
}

betlist::Source generatedSource(const std::vector<int>& front, int P, const std::vector<int>& back, int H) {
    P = std::clamp(P, 0, int(front.size()));
    H = std::clamp(H, 0, int(back.size()));
    if (P < 5 || H < 2) return betlist::given({});
    return betlist::combinations(front, P, 5, back, H, 2);
}

betlist::Source betsSource(const std::vector<Bet>& bets) {
    std::vector<betlist::Packed> packed;
    packed.reserve(bets.size());
    for (const Bet& b : bets) packed.push_back(pack(b));
    return betlist::given(std::move(packed));
}

std::shared_ptr<StoredList> openList(const QString& databasePath, const QString& name) {
    return common::openList(databasePath, name, {shape(), true});
}

}  // namespace zonepick::lists
