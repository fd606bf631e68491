#pragma once
// The content of a table window as its grid control holds it: rows and
// columns counted from 0, the first two rows fixed header rows and column 0
// the fixed issue column, a text and a colour per cell, whole columns painted
// at once, and column widths in twips. Cells are stored per row and only
// where something was written, so a table of tens of thousands of draws by
// a hundred columns stays small. A write outside the grid is skipped, never
// an error: the table builders rely on that for counts that have no cell.

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

#include "common/platform/alias.h"

namespace common::platform {
class Workbook;
}

namespace common {
inline namespace analysis {

enum class CellColour : std::uint8_t { None, Green, Blue };

// On screen: green (0, 255, 0) marks a count, blue (0, 0, 255) a separator
// column; an invalid colour for None.
QColor screenColour(CellColour c);
// In the exported sheet, the classic palette entries the export has always
// used: green as entry 33 (0, 204, 255), blue as 11 (0, 0, 128); None leaves
// the cell unfilled.
QColor sheetColour(CellColour c);

class TableSheet {
public:
    TableSheet() = default;
    // `rows` and `cols` count the header rows and the issue column.
    TableSheet(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    static constexpr int kFixedRows = 2;
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }

    void setText(int row, int col, const QString& text);
    // Every row of the column, header rows included; a cell painted on its
    // own keeps its own colour.
    void paintColumn(int col, CellColour colour);

    QString text(int row, int col) const;
    CellColour colour(int row, int col) const;

    void setColumnWidthTwips(int col, int twips);
    int columnWidthTwips(int col) const;
    // Per column the longest text by characters below the header rows, for
    // sizing the columns.
    std::vector<QString> longestTexts() const;

    // The count as text into (row, firstCol + count), painted green; false
    // when that cell lies outside the grid or, with `lastCount`, when the
    // count is above it (the count has no cell of its own): nothing is
    // written then. firstCol is the column headed "0".
    bool markCountCell(int row, int firstCol, int count, int lastCount = -1);
    // The decimal digits of a value of 0 or more, one a cell, the last digit
    // in lastCol and each earlier one a column further left; 0 writes "0"
    // into lastCol alone. Colours are left as they are.
    void writeDigitCells(int row, int lastCol, long long value);

    // The sheet's texts at (r + 1, c + 1) of sheet 1 and its colours as
    // fills, every row and column of the grid.
    void fillWorkbook(plat::Workbook& book) const;

private:
    struct Entry {
        int col;
        CellColour colour;
        QString text;
    };
    Entry* entry(int row, int col, bool create);
    const Entry* entry(int row, int col) const;

    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::vector<Entry>> cells_;  // per row, sorted by column
    std::vector<CellColour> columnColour_;
    std::vector<int> widths_;
};

// "0" to "99" without making a new string each time.
QString smallNumberText(int n);

}  // namespace analysis
}  // namespace common
