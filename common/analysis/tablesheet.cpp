/*
 * Keeps a table as sparse rows of entries sorted by column, with a separate colour per whole
 * column. Writers go through entry(), which finds or inserts a cell and yields null outside the
 * grid; readers fall back to an empty text or the column's colour. fillWorkbook merges both
 * sources into an export sheet. The sort order within a row is what the binary searches and that
 * merge depend on.
 */
#include "common/analysis/tablesheet.h"

#include "common/platform/workbook.h"

#include <algorithm>
#include <array>

namespace common {
inline namespace analysis {

QColor screenColour(CellColour c) {
    switch (c) {
    case CellColour::Green: return QColor(0, 255, 0);
    case CellColour::Blue: return QColor(0, 0, 255);
    case CellColour::None: break;
    }
    return {};
}

QColor sheetColour(CellColour c) {
    switch (c) {
    case CellColour::Green: return QColor(0, 204, 255);
    case CellColour::Blue: return QColor(0, 0, 128);
    case CellColour::None: break;
    }
    return {};
}

QString smallNumberText(int n) {
    // The table is built on the first call and kept; numbers outside 0 to 99 are formatted anew.
    static const std::array<QString, 100> texts = [] {
        std::array<QString, 100> t;
        for (int i = 0; i < 100; ++i) t[std::size_t(i)] = QString::number(i);
        return t;
    }();
    return n >= 0 && n < 100 ? texts[std::size_t(n)] : QString::number(n);
}

// Negative sizes become 0. The vectors are sized from rows_ and cols_, so those two members must
// stay declared before them.
TableSheet::TableSheet(int rows, int cols)
    : rows_(std::max(rows, 0)), cols_(std::max(cols, 0)), cells_(std::size_t(rows_)),
      columnColour_(std::size_t(cols_), CellColour::None), widths_(std::size_t(cols_), 0) {}

// Finds the cell, or with `create` inserts it where the row stays sorted. The pointer holds until
// the next insertion into the same row, which may move the entries.
TableSheet::Entry* TableSheet::entry(int row, int col, bool create) {
    if (!contains(row, col)) return nullptr;
    auto& cells = cells_[std::size_t(row)];
    // Rows written from left to right take this path: the new column lies past the last entry, so
    // it is appended without a search.
    if (cells.empty() || cells.back().col < col) {
        if (!create) return nullptr;
        cells.push_back(Entry{col, CellColour::None, {}});
        return &cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Entry& e, int c) { return e.col < c; });
    if (it != cells.end() && it->col == col) return &*it;
    if (!create) return nullptr;
    return &*cells.insert(it, Entry{col, CellColour::None, {}});
}

const TableSheet::Entry* TableSheet::entry(int row, int col) const {
    if (!contains(row, col)) return nullptr;
    const auto& cells = cells_[std::size_t(row)];
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Entry& e, int c) { return e.col < c; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

void TableSheet::setText(int row, int col, const QString& text) {
    if (Entry* e = entry(row, col, true)) e->text = text;
}

// Stores one colour for the column instead of an entry per row, so painting costs the same however
// many rows there are.
void TableSheet::paintColumn(int col, CellColour colour) {
    if (col >= 0 && col < cols_) columnColour_[std::size_t(col)] = colour;
}

QString TableSheet::text(int row, int col) const {
    const Entry* e = entry(row, col);
    return e ? e->text : QString();
}

CellColour TableSheet::colour(int row, int col) const {
    if (!contains(row, col)) return CellColour::None;
    const Entry* e = entry(row, col);
    // An entry that has a text but no colour of its own still shows the column's colour.
    if (e && e->colour != CellColour::None) return e->colour;
    return columnColour_[std::size_t(col)];
}

void TableSheet::setColumnWidthTwips(int col, int twips) {
    if (col >= 0 && col < cols_) widths_[std::size_t(col)] = std::max(twips, 0);
}

int TableSheet::columnWidthTwips(int col) const { return col >= 0 && col < cols_ ? widths_[std::size_t(col)] : 0; }

std::vector<QString> TableSheet::longestTexts() const {
    std::vector<QString> longest(static_cast<std::size_t>(cols_));
    // The comparison is strict, so of several equally long texts the topmost is kept.
    for (int r = kFixedRows; r < rows_; ++r)
        for (const Entry& e : cells_[std::size_t(r)])
            if (e.text.size() > longest[std::size_t(e.col)].size()) longest[std::size_t(e.col)] = e.text;
    return longest;
}

bool TableSheet::markCountCell(int row, int firstCol, int count, int lastCount) {
    // A negative count would land left of firstCol, in a cell that belongs to something else.
    if (count < 0 || (lastCount >= 0 && count > lastCount)) return false;
    // With firstCol 5, a count of 3 goes into column 8.
    const int col = firstCol + count;
    if (!contains(row, col)) return false;
    Entry* e = entry(row, col, true);
    e->text = smallNumberText(count);
    e->colour = CellColour::Green;
    return true;
}

void TableSheet::writeDigitCells(int row, int lastCol, long long value) {
    if (value < 0) return;
    int col = lastCol;
    // The body runs once even for 0. With lastCol 10, 305 puts 5 into column 10, 0 into 9 and 3
    // into 8; digits that would fall left of column 0 are dropped by setText.
    do {
        setText(row, col--, smallNumberText(int(value % 10)));
        value /= 10;
    } while (value > 0);
}

void TableSheet::fillWorkbook(plat::Workbook& book) const {
    // An index of 0 is taken as no such sheet, and the sheet is then added.
    const int sheet = book.sheetIndex(QStringLiteral("Sheet1")) ? book.sheetIndex(QStringLiteral("Sheet1"))
                                                                : book.addSheet(QStringLiteral("Sheet1"));
    std::vector<int> painted;  // the painted columns, for the cells without an entry
    for (int c = 0; c < cols_; ++c)
        if (columnColour_[std::size_t(c)] != CellColour::None) painted.push_back(c);
    for (int r = 0; r < rows_; ++r) {
        const auto& cells = cells_[std::size_t(r)];
        auto next = cells.begin();
        // Two sorted lists are merged: entries at columns 1 and 4 with painted columns 4 and 7
        // visit 1, 4 and 7. Column 4 moves both iterators on, so it is written once.
        auto paintedNext = painted.begin();
        // Columns in ascending order, so the workbook appends each row.
        for (;;) {
            // cols_ stands for an exhausted list. It is larger than any real column, so the loop
            // ends when both lists are done.
            const int entryCol = next != cells.end() ? next->col : cols_;
            const int paintedCol = paintedNext != painted.end() ? *paintedNext : cols_;
            const int c = std::min(entryCol, paintedCol);
            if (c >= cols_) break;
            if (c == entryCol) {
                if (!next->text.isEmpty()) {
                    bool whole = false;
                    // A text that parses completely as an integer is stored as a number, so "12"
                    // becomes 12; others stay text. The + 1 on row and column turns the sheet's
                    // 0-based indices into the workbook's 1-based ones.
                    const qlonglong n = next->text.toLongLong(&whole);
                    book.setCell(sheet, r + 1, c + 1, whole ? QVariant(n) : QVariant(next->text));
                }
                ++next;
            }
            if (c == paintedCol) ++paintedNext;
            if (const QColor fill = sheetColour(colour(r, c)); fill.isValid()) book.setFill(sheet, r + 1, c + 1, fill);
        }
    }
    for (int c = 0; c < cols_; ++c)
        if (widths_[std::size_t(c)] > 0)
            book.setColumnWidth(sheet, c + 1, std::max(1.0, widths_[std::size_t(c)] / 120.0));
}

}  // namespace analysis
}  // namespace common
