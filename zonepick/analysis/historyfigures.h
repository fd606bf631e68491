#pragma once
// What the history analysis windows show, as plain code: per draw the hit
// numbers of a zone and the omission before each hit, the appearance counts
// over the latest draws, the selection marks and colours of the picks, and
// the cells of a history grid built from them. Nothing here reads a window;
// the omission rows are read from the history database in one pass.

#include "common/platform/alias.h"
#include "common/platform/cellgrid.h"
#include "zonepick/state/state.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::analysis {

enum class GridZone { Front, Back };

struct ZoneColumns {
    int first = 1;      // HistoryDraws column of the zone's first number
    int positions = 5;  // numbers a draw has in the zone
    int numbers = 35;   // zone size: numbers 1..numbers
};
ZoneColumns zoneColumns(GridZone z, const state::GameShape& shape);

// The omission table of a zone (`Ylqs`, `YlqsHou`), one row per stored draw in
// issue order: row k (1..) holds the issue and, per number 1..36 (24 back),
// the draws since the number last came up, as of that issue; -1 where the
// stored value is missing.
struct OmissionRows {
    int numbers = 0;
    std::vector<std::int32_t> issues;  // index k - 1
    std::vector<std::int32_t> values;  // (k - 1) * numbers + (n - 1)

    int count() const { return static_cast<int>(issues.size()); }
    // -1 outside the rows read or where nothing is stored.
    int value(int k, int n) const;
};
// Raises plat::DbError when the table cannot be read.
OmissionRows readOmissionRows(plat::Database& db, GridZone z);
// The figures stored with `issue` (index n, 1..numbers; -1 where missing), or
// nullopt when no row has that issue. Raises plat::DbError.
std::optional<std::vector<int>> omissionOfIssue(plat::Database& db, GridZone z, std::int64_t issue);

// The hits of one zone per draw, copied from the history, so that a grid keeps
// showing what it was built from while the history changes.
struct HitGrid {
    int draws = 0;
    int numbers = 0;
    std::vector<std::int32_t> issues;  // index i (1..draws); 0 unused
    std::vector<std::uint64_t> hits;   // bit n of draw i
    OmissionRows omission;             // empty: no omission-before-hit cells
    bool omissionCells = true;

    bool hit(int i, int n) const;
    // Draw row i, number n: n on green when drawn; else, when n is drawn at
    // i + 1, the omission before that hit (row i of the omission rows) in
    // grey; else empty.
    plat::GridCell drawCell(int i, int n) const;
};
HitGrid buildHitGrid(const state::DrawHistory& h, const ZoneColumns& zone, OmissionRows omission, bool omissionCells);

// Per number (index n, 1..g.numbers) the draws among rows k + 1..g.draws in
// which it came up; k = 0 counts every draw.
std::vector<int> appearanceCounts(const HitGrid& g, int k);

// Rebuilds both lists of `p` from its flags in ascending order (numbers
// 1..36), places renumbered; the flags stay.
void rebuildAscending(state::PickSet& p);

// "√" chosen, "◎" banker, "" neither.
QString selectionMark(const state::PickSet& p, int n);
// Red chosen, green banker, black neither.
QColor pickColour(const state::PickSet& p, int n);

inline const QColor kHitGreen{0, 255, 0};
inline const QColor kOmissionGrey{196, 196, 196};

// The rows and captions of a history grid of D draws: 0 header, 1..D draws,
// D + 1 omission, D + 2 appearances, D + 3 selection.
struct GridCaptions {
    QString header = QStringLiteral("历史期号");
    QString omission = QStringLiteral("遗漏期数");
    QString appearance = QStringLiteral("出现次(双击检索期数)");
    QString selection = QStringLiteral("拖'√'胆'◎'");
};

// What one history grid shows; cell() is the grid model's cell function.
struct HistoryGridFigures {
    HitGrid hits;
    GridCaptions captions;
    std::vector<int> omissionRow;           // index n; what the omission row shows
    std::vector<int> appearanceRow;         // index n
    const state::PickSet* picks = nullptr;  // the selection row

    int omissionRowIndex() const { return hits.draws + 1; }
    int appearanceRowIndex() const { return hits.draws + 2; }
    int selectionRowIndex() const { return hits.draws + 3; }
    int rows() const { return hits.draws + 4; }
    int cols() const { return hits.numbers + 1; }
    plat::GridCell cell(int row, int col) const;
};

}  // namespace zonepick::analysis
