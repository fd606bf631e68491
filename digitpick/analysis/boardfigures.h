#pragma once
// The analysis board as plain code: where a position's digit stands in the
// board's grid and in the board index, the bar of a digit's probability, the
// draws the grid shows (copied when the board is built, so the grid keeps
// showing what it was built from), the appearance counts over the latest
// draws in one pass over the history, and the omission figures read from the
// omission table.
//
// Grid of P positions and D draws: column 0 and row 0 fixed; the digit
// column of position p and digit d is 11 (p - 1) + d + 1, column 11 p
// (p < P) the separator after position p; rows 1..D the draws, D + 1 the
// omission row, D + 2 the appearance row, D + 3 the selection row.
// Board index of (p, d): 10 (p - 1) + d + 1, 1..70.

#include "common/analysis/probabilitybar.h"
#include "common/platform/alias.h"
#include "common/platform/cellgrid.h"
#include "digitpick/state/state.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::analysis {

inline constexpr int kBoardIndexes = 70;

struct PositionDigit {
    int position = 0;  // 0: none
    int digit = 0;
    bool valid() const { return position > 0; }
    bool operator==(const PositionDigit&) const = default;
};

inline int digitColumn(int p, int d) { return 11 * (p - 1) + d + 1; }
// The position and digit of a grid column; none for column 0, a separator
// or a column past position 7.
PositionDigit columnDigit(int c);
inline int boardIndex(int p, int d) { return 10 * (p - 1) + d + 1; }
// None outside 1..70.
PositionDigit boardDigit(int k);
// The grid column of board index k: k + (k - 1) \ 10.
inline int boardColumn(int k) { return k + (k - 1) / 10; }
// c - c \ 11 for a digit column; 0 (nothing) for a separator or column 0.
int columnToBoardIndex(int c);

// A probability in percent on a box 4 units wide: probability - 8 units, so
// 8 % or less shows no bar, 10 % half the box and 12 % or more all of it.
common::BarScale boardBarScale();
inline const QColor kBarPicked{255, 0, 0};
inline const QColor kBarUnpicked{0, 255, 0};
inline const QColor kSeparatorBlue{0, 0, 255};
inline const QColor kHitGreen{0, 255, 0};
// The digit of a hit cell: black, which reads on the green (the grid's own
// text colour, the highlight's, does not).
inline const QColor kHitText{0, 0, 0};

// A probability label's text: the percentage with two decimals, which fits
// the bar box ("9.94").
QString probabilityText(double percent);

// Per board index (1..70; 0 unused) a figure; -1 where none is known.
using BoardRow = std::array<int, kBoardIndexes + 1>;

struct BoardFigures {
    int positions = 5;
    int draws = 0;
    std::vector<std::int32_t> issues;  // index r - 1
    std::vector<std::int8_t> digits;   // (r - 1) * 7 + p - 1; -1 outside 0..9
    BoardRow omission{};
    BoardRow appearance{};
    const state::DigitSelection* selection = nullptr;  // the selection row reads it

    int omissionRow() const { return draws + 1; }
    int appearanceRow() const { return draws + 2; }
    int selectionRow() const { return draws + 3; }
    int rows() const { return draws + 4; }
    int cols() const { return positions * 11; }
    int digitAt(int r, int p) const;
    // The grid model's cell function: cheap, reads nothing but this.
    plat::GridCell cell(int row, int col) const;
};

inline constexpr const char* kBoardHeader = "期号\\每位各码";
inline constexpr const char* kOmissionCaption = "遗漏期数";
inline constexpr const char* kAppearanceCaption = "出现次数(双击指定)";
inline constexpr const char* kSelectionCaption = "选中'√'";

// The draws of `h` at positions 1..positions (3..7), omission unknown, every
// draw counted in the appearance row.
BoardFigures buildBoard(const state::DrawHistory& h, int positions);

// Per board index of the board's positions, the draws among rows
// start + 1..draws whose digit at the position is the digit; one pass.
BoardRow appearanceCounts(const BoardFigures& b, int start);

// The omission figures of the newest row of Ylqs, or of the row whose qihao
// is `issue` (bound as a value); nullopt without such a row. -1 where a
// figure is not stored. Raises plat::DbError.
std::optional<BoardRow> latestOmission(plat::Database& db);
std::optional<BoardRow> omissionOfIssue(plat::Database& db, std::int64_t issue);

}  // namespace digitpick::analysis
