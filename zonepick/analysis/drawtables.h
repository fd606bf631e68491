#pragma once
// The per-draw tables of the table windows, as plain functions from the
// draws and the zone to a TableSheet: one row per draw, oldest first, below
// two header rows, the draw's issue in column 0 and its counts marked green.
//
// Which numbers a draw gives: the five front numbers (zone 1), the two back
// numbers (zone 2), all seven (zone 3), none for any other zone. A stored
// number outside its zone's range is left out. Every draw gets its counts,
// however many draws there are.
//
// Where the whole draw can reach a count that the front and back layouts have
// no cell for, its groups are wider: every count has a cell of its own, and
// no count ever lands in another group's cells. In the appearance and
// omission tables a back number of the whole draw is a number of its own
// (front 3 and back 3 keep separate counters); the edge and repeat counts of
// the whole draw are the front zone's plus the back zone's.

#include "common/analysis/tablesheet.h"
#include "zonepick/state/state.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zonepick::analysis {

struct TableDraw {
    std::int32_t issue = 0;
    std::array<int, 7> numbers{};  // five front, two back, as stored
};

struct TableInput {
    std::vector<TableDraw> draws;  // oldest first
    int zone = 0;                  // AnalysisZone
    int Bitnum = 35;
    int BitnumHou = 12;
};

// Rows 1..DrawCount of the history.
std::vector<TableDraw> tableDraws(const state::DrawHistory& h);

// The numbers a draw gives in a zone, each part ascending.
struct TakenNumbers {
    std::array<int, 5> front{};
    int frontCount = 0;
    std::array<int, 2> back{};
    int backCount = 0;

    int count() const { return frontCount + backCount; }
    std::span<const int> frontNumbers() const { return {front.data(), std::size_t(frontCount)}; }
    std::span<const int> backNumbers() const { return {back.data(), std::size_t(backCount)}; }
};
TakenNumbers takenNumbers(const TableDraw& d, int zone, int Bitnum, int BitnumHou);
// How many numbers a zone gives a draw: 5, 2, 7, or 0.
int zoneNumberCount(int zone);

// Numbers of `cur` at distance 1 from a number of `prev`, each number paired
// once and a repeated number using up both; both lists ascending.
int edgeCount(std::span<const int> prev, std::span<const int> cur);
// Numbers of `cur` also in `prev`; both lists ascending.
int repeatCount(std::span<const int> prev, std::span<const int> cur);
// Neighbours of an ascending list that are `step` apart.
int consecutiveCount(std::span<const int> numbers, int step);

// ParityKind: 0 odd, 1 even, 2 big, 3 small.
// The boundary of big and small: half of Bitnum for the front zone and the
// whole draw (back numbers included), half of BitnumHou for the back zone.
double parityHalf(int zone, int Bitnum, int BitnumHou);
bool ofParityKind(int n, int kind, double half);

// Five intervals of (nearly) equal length covering 1..size: number n is in
// interval (n - 1) * 5 / size.
struct FiveIntervals {
    int size = 0;
    std::array<int, 5> low{};
    std::array<int, 5> high{};
    // -1 outside 1..size.
    int of(int n) const;
};
FiveIntervals fiveIntervals(int size);
// The size the intervals of a zone cover: Bitnum, or BitnumHou for the back zone.
int intervalZoneSize(int zone, int Bitnum, int BitnumHou);

// The tables, by the window that shows each.
common::TableSheet appearanceTable(const TableInput& in);             // frmPic10Apper
common::TableSheet edgeTable(const TableInput& in);                   // frmPicBianhao
common::TableSheet repeatTable(const TableInput& in);                 // frmPicChonghao
common::TableSheet consecutiveTable(const TableInput& in, int step);  // frmPicLianhao (1), frmPicJOLianhao (2)
common::TableSheet parityTable(const TableInput& in, int kind);       // frmPicJODS
common::TableSheet intervalTable(const TableInput& in);               // frmPicQj5
common::TableSheet tailTable(const TableInput& in);                   // frmPicWei
common::TableSheet omissionTable(const TableInput& in);               // frmPicYL

// Tables of more draws than this open scrolled to their last row.
inline constexpr int kDrawsShownFromTop = 40;

}  // namespace zonepick::analysis
