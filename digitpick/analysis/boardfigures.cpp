/*
 * Turns a draw history into the figures behind the board's grid and answers what each cell shows.
 * buildBoard copies the draws and counts appearances, but leaves the omission figures at -1 until
 * a row such as latestOmission returns is put in. The cell function then works from these copies,
 * except for the selection, which it reads through a pointer that must stay valid. Grid columns
 * count the separators and board indexes do not, so the conversions between them must agree.
 */
#include "digitpick/analysis/boardfigures.h"

#include "common/platform/db.h"

#include <algorithm>

namespace digitpick::analysis {

// Column 12 gives p = 2 and d = 12 - 11 - 1 = 0. Separator column 11 also gives p = 2, but d = -1,
// which the range test turns into none.
PositionDigit columnDigit(int c) {
    if (c < 1 || c > 11 * state::cap::MaxPositions - 1) return {};
    const int p = c / 11 + 1;
    const int d = c - (p - 1) * 11 - 1;
    if (d < 0 || d > 9) return {};
    return {p, d};
}

// Taking 1 off first keeps index 10 in position 1 as digit 9; index 11 then starts position 2 at
// digit 0.
PositionDigit boardDigit(int k) {
    if (k < 1 || k > kBoardIndexes) return {};
    return {(k - 1) / 10 + 1, (k - 1) % 10};
}

// Takes off one for each separator to the left: column 12 becomes index 11.
int columnToBoardIndex(int c) { return columnDigit(c).valid() ? c - c / 11 : 0; }

common::BarScale boardBarScale() { return {1.0, 8.0, 4.0}; }

QString probabilityText(double percent) { return QString::number(percent, 'f', 2); }

// -1 means either a place outside the board or a stored digit outside 0..9. The stride is
// MaxPositions even when the game has fewer positions.
int BoardFigures::digitAt(int r, int p) const {
    if (r < 1 || r > draws || p < 1 || p > state::cap::MaxPositions) return -1;
    return digits[static_cast<std::size_t>((r - 1) * state::cap::MaxPositions + p - 1)];
}

plat::GridCell BoardFigures::cell(int row, int col) const {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return {};
    if (col == 0) {
        if (row == 0) return {QString::fromUtf8(kBoardHeader), {}, {}};
        if (row <= draws) return {QString::number(issues[static_cast<std::size_t>(row - 1)]), {}, {}};
        if (row == omissionRow()) return {QString::fromUtf8(kOmissionCaption), {}, {}};
        if (row == appearanceRow()) return {QString::fromUtf8(kAppearanceCaption), {}, {}};
        return {QString::fromUtf8(kSelectionCaption), {}, {}};
    }
    const PositionDigit pd = columnDigit(col);
    // Within cols() only separators end here, and they are blue in every row, the header included.
    if (!pd.valid() || pd.position > positions) return {QString(), {}, kSeparatorBlue};
    const int p = pd.position, d = pd.digit;
    const auto k = static_cast<std::size_t>(boardIndex(p, d));
    // Position 3, digit 7 is headed 37, the same number that ends its omission column's name.
    if (row == 0) return {QString::number(10 * p + d), {}, {}};
    if (row <= draws) {
        if (digitAt(row, p) == d) return {QString::number(d), kHitText, kHitGreen};
        return {};
    }
    // An unknown omission is left blank, so it can be told from a true 0.
    if (row == omissionRow()) return {omission[k] >= 0 ? QString::number(omission[k]) : QString(), {}, {}};
    if (row == appearanceRow()) return {QString::number(std::max(appearance[k], 0)), {}, {}};
    // Read at each call, so ticks follow the selection without a rebuild; with no selection set,
    // nothing is ticked.
    const bool picked = selection && selection->ChosenFlags(p, d);
    return {picked ? QStringLiteral("√") : QString(), {}, {}};
}

BoardFigures buildBoard(const state::DrawHistory& h, int positions) {
    BoardFigures b;
    b.positions = std::clamp(positions, 3, state::cap::MaxPositions);
    b.draws = std::clamp(h.DrawCount, 0, state::cap::MaxDraws);
    b.issues.resize(static_cast<std::size_t>(b.draws));
    // Starting from -1 leaves positions the game lacks, and digits out of range, as unknown.
    b.digits.assign(static_cast<std::size_t>(b.draws) * state::cap::MaxPositions, -1);
    for (int r = 1; r <= b.draws; ++r) {
        b.issues[static_cast<std::size_t>(r - 1)] = h.HistoryDraws(r, 0);
        for (int p = 1; p <= b.positions; ++p) {
            const int d = h.HistoryDraws(r, p);
            if (d >= 0 && d <= 9)
                b.digits[static_cast<std::size_t>((r - 1) * state::cap::MaxPositions + p - 1)] =
                    static_cast<std::int8_t>(d);
        }
    }
    b.omission.fill(-1);
    // Must come after the digits are copied, since it counts from them; start 0 takes in every
    // draw.
    b.appearance = appearanceCounts(b, 0);
    return b;
}

// With 100 draws and start 70, rows 71..100 are counted. A negative start counts as 0, and one at
// or past the last draw gives all zeros.
BoardRow appearanceCounts(const BoardFigures& b, int start) {
    BoardRow out{};
    for (int r = std::max(start, 0) + 1; r <= b.draws; ++r) {
        const std::int8_t* row = &b.digits[static_cast<std::size_t>((r - 1) * state::cap::MaxPositions)];
        for (int p = 1; p <= b.positions; ++p)
            if (row[p - 1] >= 0) ++out[static_cast<std::size_t>(boardIndex(p, row[p - 1]))];
    }
    return out;
}

namespace {

// ylqs10 .. ylqs79: the fixed columns of the omission table, in board index order.
const QString& omissionColumns() {
    // Built once, in index order, because readRow stores field k - 1 under index k; index 11, for
    // example, is ylqs20.
    static const QString list = [] {
        QStringList c;
        for (int k = 1; k <= kBoardIndexes; ++k) {
            const PositionDigit pd = boardDigit(k);
            c << QStringLiteral("ylqs%1").arg(10 * pd.position + pd.digit);
        }
        return c.join(QLatin1Char(','));
    }();
    return list;
}

// Takes a single row: no row gives nullopt, while a null field in a row gives -1 for that index
// alone.
std::optional<BoardRow> readRow(plat::Statement& st) {
    if (!st.step()) return std::nullopt;
    BoardRow row;
    row.fill(-1);
    for (int k = 1; k <= kBoardIndexes; ++k)
        if (!st.isNull(k - 1)) row[static_cast<std::size_t>(k)] = static_cast<int>(st.intValue(k - 1));
    return row;
}

}  // namespace

// Newest means the highest rowid, not the highest issue number.
std::optional<BoardRow> latestOmission(plat::Database& db) {
    plat::Statement st(db, QStringLiteral("SELECT %1 FROM Ylqs ORDER BY rowid DESC LIMIT 1").arg(omissionColumns()));
    return readRow(st);
}

std::optional<BoardRow> omissionOfIssue(plat::Database& db, std::int64_t issue) {
    plat::Statement st(
        db, QStringLiteral("SELECT %1 FROM Ylqs WHERE qihao = ? ORDER BY rowid LIMIT 1").arg(omissionColumns()));
    st.bind(1, QVariant::fromValue<qlonglong>(issue));
    return readRow(st);
}

}  // namespace digitpick::analysis
