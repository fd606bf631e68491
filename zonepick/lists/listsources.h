#pragma once
// Where a list window's bets come from. Every source shows its list in the
// same window (GAgan); what differs is the list it shows, how its load fills
// or reads that list, and what its first view and caption count are.

#include "common/betlist/generate.h"
#include "common/platform/alias.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace common::platform {
class Recordset;
}

namespace zonepick::state {
struct State;
}  // namespace zonepick::state

namespace zonepick::lists {

enum class ListSource {
    Generated,         // GAgan: built from the picks
    Recalled,          // GAganMb: the last zuhe again
    ReadFromText,      // GAganRead: zuheRead as the text reader left it
    RotationMatrix,    // GAganRote: a wheel applied to the picks
    RotationRecalled,  // GAganRoteMb: the last zuheRote again
    GroupTemplate,     // GAganZhMb: the group template
    BankerDrag,        // Gdanagan: bankers and drags of both zones
};

inline constexpr std::array<ListSource, 7> kListSources = {
    ListSource::Generated,        ListSource::Recalled,      ListSource::ReadFromText, ListSource::RotationMatrix,
    ListSource::RotationRecalled, ListSource::GroupTemplate, ListSource::BankerDrag};

namespace sources {

// The window of a source ("GAganMb") and the list it shows ("zuhe").
QString formName(ListSource s);
QString listTable(ListSource s);

// ---------------------------------------------------------- banker / drag

// Bankers in the order marked, drags ascending, per zone.
struct BankerDragPicks {
    std::vector<int> bankers, drags;          // front
    std::vector<int> backBankers, backDrags;  // back
};

// What the banker/drag list takes from the state: the bankers of both zones
// and, as drags, the prediction (UsePrediction) or the chosen numbers, each
// zone's drags sorted ascending.
BankerDragPicks bankerDragPicks(const state::State& s);

// C(drags, 5 - bankers) * C(backDrags, 2 - backBankers): every back banker
// stands in every bet, as the picking window's count reckons. More bankers
// than a zone has places give no bet.
long long bankerDragCount(const BankerDragPicks& p);

// The bets in list order: front drag choices by place, lexicographic, each
// with its bankers in ascending place; within one, the back drag choices by
// place with the back bankers put in. Both zones of a bet ascend.
betlist::Source bankerDragSource(const BankerDragPicks& p);

// ---------------------------------------------------------- rotation matrix

using MatrixRow = std::array<int, 5>;  // positions 1.. into the pool
using Front = std::array<int, 5>;

// The rows of a wheel table from its first row on (fig1..fig5); none for
// a null recordset. The recordset is left at its end.
std::vector<MatrixRow> readMatrixRows(plat::Recordset* rs);
// The basic wheel for `chosenCount` picks (table "9".."22" of the shipped
// Xuanzhuanjb); none when the file or the table is missing.
std::vector<MatrixRow> readBasicMatrix(int chosenCount);

struct RotationFronts {
    std::vector<Front> fronts;  // one per usable row, ascending
    long long rejected = 0;     // rows with a position outside the pool, or repeated
};
// Maps each row's positions into `pool` (position p stands for pool[p - 1])
// and sorts the five numbers.
RotationFronts rotationFronts(const std::vector<MatrixRow>& rows, const std::vector<int>& pool);

// Every pair (a < b by place) of the first `n` of `back` sorted ascending.
std::vector<std::array<int, 2>> backPairs(std::vector<int> back, int n);

// Each front with each back pair, front-major: bet r*P + q is front r with pair q.
betlist::Source rotationSource(const std::vector<Front>& fronts, const std::vector<std::array<int, 2>>& pairs);

// What the rotation list reads from the state: the matrix the opener chose
// (RotationMode: the open RotationRecordset; otherwise the basic wheel of
// ChosenCount), the pool its positions index (with bankers: the bankers in
// marking order, then the chosen numbers; otherwise the chosen numbers
// ascending) and the back picks to pair.
struct RotationPlan {
    std::vector<MatrixRow> rows;
    std::vector<int> pool;
    std::vector<int> back;
    int backCount = 0;  // how many back picks are paired
};
RotationPlan rotationPlan(state::State& s);

}  // namespace sources
}  // namespace zonepick::lists
