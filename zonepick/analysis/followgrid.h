#pragma once
// The table of the follow and jump statistics window as plain code: the
// follow counts of one zone, the rows of the draw the next one will follow
// with their totals, and the marks row of the front picks.
//
// Rows (N numbers in the zone, m numbers a draw):
//   0            "前期\下期", the numbers
//   1..N         count of (row number in draw e, column number in draw e + step + 1)
//   N + 1        empty
//   N + 2        "上<step + 1>期跟随"
//   N + 2 + k    k = 1..m: number k of the key draw and its counts row
//   N + 8        "上<step + 1>期总跟随": the totals of those rows
//   N + 9        the front table's marks: "√" chosen, "◎" banker (the back table's stays empty)

#include "common/analysis/drawcounts.h"
#include "common/platform/cellgrid.h"
#include "zonepick/state/state.h"

namespace zonepick::analysis {

struct FollowGrid {
    bool front = true;  // the back table has no marks row
    int numbers = 0;    // N
    int positions = 0;  // m
    common::FollowTable table;
    const state::PickSet* picks = nullptr;  // the front picks the marks row reads

    int rows() const { return numbers + 10; }
    int cols() const { return numbers + 1; }
    int followHeadingRow() const { return numbers + 2; }
    int totalRow() const { return numbers + 8; }
    int marksRow() const { return numbers + 9; }
    bool hasMarks() const { return front; }
    plat::GridCell cell(int row, int col) const;
};

// The table a window opened with `analysisZone` shows: the back zone for 2,
// the front zone for every other value (the whole draw's window shows its
// front table, whose marks mirror its front selection row).
bool followShowsBack(int analysisZone);
FollowGrid buildFollowGrid(const state::DrawHistory& h, const state::GameShape& shape, bool back, int followStep);

}  // namespace zonepick::analysis
