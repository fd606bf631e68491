/*
 * Turns digit draws held in memory into rows of fig, Ylqs and Gailv, and brings the in-memory
 * parameters and figures to the same state. New draws pass through ParaBatch and a corrected draw
 * through Paracount; both work out the figures before their first row and hand them to writeRows,
 * then to writeProbabilitiesOf, inside one savepoint. Memory takes the results only after that
 * savepoint is released, so a failed write leaves it untouched. storeTypedDraw sits on top: it
 * checks the entry boxes, places the digits in the row after the last draw and calls ParaBatch.
 * The helpers for the working database's copy run in transactions of their own and report a
 * database failure by returning false.
 */
#include "digitpick/history/parabatch.h"

#include "common/base/rownumbers.h"
#include "common/history/historygame.h"
#include "common/history/storedissues.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "digitpick/history/import.h"
#include "digitpick/state/mainload.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace digitpick::history {

namespace {

// Nests inside a caller's transaction; a fresh one otherwise. Rolls back to
// its start unless released.
class Savepoint {
public:
    // SQLite allows a savepoint name to be used again at a deeper level and resolves it to the
    // innermost one, so the fixed name is enough. With no transaction open, the savepoint starts
    // one, and its release commits.
    explicit Savepoint(plat::Database& db) : db_(db) { db_.execute(QStringLiteral("SAVEPOINT dp_history")); }
    ~Savepoint() {
        if (done_) return;
        // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE must follow to
        // close it. The exception is swallowed because this may run while another one is already
        // unwinding, where a second would end the program.
        try {
            db_.execute(QStringLiteral("ROLLBACK TO dp_history"));
            db_.execute(QStringLiteral("RELEASE dp_history"));
        } catch (const plat::DbError&) {
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release() {
        // done_ is set only after RELEASE has succeeded; if it throws, the destructor still rolls
        // back.
        db_.execute(QStringLiteral("RELEASE dp_history"));
        done_ = true;
    }

private:
    plat::Database& db_;
    bool done_ = false;
};

// Turns the exceptions of a write into a refusal the user can read. A Savepoint declared inside
// the body is destroyed during unwinding, so the tables are already rolled back when a handler
// builds its message. Exceptions of other types pass through to the caller.
template <typename Body>
common::Status guarded(Body&& body) {
    try {
        return body();
    } catch (const plat::DbError& e) {
        return common::Status::refused(QStringLiteral("历史号码没有保存，原有历史号码保持不变。\n") +
                                       plat::describeDbFailure(e));
    } catch (const std::out_of_range&) {
        return common::Status::refused(QStringLiteral("历史号码超出范围，没有保存。"));
    }
}

using Frequency = std::array<std::array<int, 10>, 8>;

// The 16-bit parameter columns of a draw and of the arrays, at the same places.
constexpr auto& kCountFields = state::kFigParamColumns<std::int16_t>;
constexpr auto& kCountArrays = state::kFigParamColumns<state::Col16>;

// fig0 .. Bitj7, in the order of figValues; Idx is handled by the statements.
const QStringList& figColumns() {
    static const QStringList c = [] {
        QStringList l;
        for (int k = 0; k <= 7; ++k) l << QStringLiteral("fig%1").arg(k);
        for (const auto& c : kCountFields) l << QLatin1String(c.name);
        l << QStringLiteral("Sumjonum");
        for (int k = 0; k < 3; ++k) l << QStringLiteral("Div3%1").arg(k);
        for (int k = 0; k < 5; ++k) l << QStringLiteral("Div5%1").arg(k);
        for (int p = 1; p <= 7; ++p) l << QStringLiteral("Lcz%1").arg(p);
        for (int p = 1; p <= 7; ++p) l << QStringLiteral("Bitsml%1").arg(p);
        for (int p = 1; p <= 7; ++p) l << QStringLiteral("Bitj%1").arg(p);
        return l;
    }();
    return c;
}

// The statements bind by position, so a column added to figColumns needs its value here at the
// same place. The flags are stored as 1 or 0. The extra place reserved is for the one value
// writeRows adds: the idx in front for an insert, or the rowid at the end for an update.
QVariantList figValues(std::int32_t fig0, const Digits& d, const DrawParams& x) {
    QVariantList v;
    v.reserve(figColumns().size() + 1);
    v << fig0;
    for (int p = 1; p <= 7; ++p) v << d[static_cast<std::size_t>(p)];
    for (const auto& c : kCountFields) v << x.*c.values;
    v << (x.Sumjonum ? 1 : 0);
    for (auto n : x.Div3) v << n;
    for (auto n : x.Div5) v << n;
    for (int p = 1; p <= 7; ++p) v << x.Lcz[static_cast<std::size_t>(p)];
    for (int p = 1; p <= 7; ++p) v << (x.Bitsml[static_cast<std::size_t>(p)] ? 1 : 0);
    for (int p = 1; p <= 7; ++p) v << (x.Bitj[static_cast<std::size_t>(p)] ? 1 : 0);
    return v;
}

// [idx] is the first column, so its number has to be prepended to figValues.
QString figInsertSql() {
    QStringList cols{QStringLiteral("[idx]")}, marks{QStringLiteral("?")};
    for (const QString& c : figColumns()) cols << plat::quoteId(c), marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [fig] (%1) VALUES (%2)").arg(cols.join(','), marks.join(','));
}

// The rowid is the last parameter, after all the columns. Idx is not among the columns set, so a
// rewritten row keeps its number and with it its place in the order.
QString figUpdateSql() {
    QStringList sets;
    for (const QString& c : figColumns()) sets << plat::quoteId(c) + QStringLiteral("=?");
    return QStringLiteral("UPDATE [fig] SET %1 WHERE rowid=?").arg(sets.join(','));
}

// The column number is 10 * p + d, so position 3 and digit 7 give ylqs37, and the range runs from
// ylqs10 to ylqs79. ylqsValues walks positions and digits in the same nested order and must stay
// in step with this.
QString ylqsInsertSql() {
    QStringList cols{QStringLiteral("[qihao]")}, marks{QStringLiteral("?")};
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) cols << QStringLiteral("[ylqs%1]").arg(10 * p + d), marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [Ylqs] (%1) VALUES (%2)").arg(cols.join(','), marks.join(','));
}

QVariantList ylqsValues(std::int32_t issue, const OmissionTable& om) {
    QVariantList v{issue};
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) v << om[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
    return v;
}

// Both writeRows and storeRows take the issue from here, which keeps table and memory alike: a
// draw in row 5 with issue 0 gets issue 5 in both.
std::int32_t fig0Of(const state::DrawHistory& h, int r) {
    const std::int32_t issue = h.HistoryDraws(r, 0);
    return issue != 0 ? issue : r;
}

void storeRow(state::DrawHistory& h, int r, const DrawParams& x) {
    state::FigParamArrays& F = h.FigParams;
    // Field k of the draw goes to array k, so the two column lists are paired by index alone.
    for (std::size_t k = 0; k < std::size(kCountFields); ++k)
        (F.*kCountArrays[k].values)[r] = x.*kCountFields[k].values;
    F.Sumjonum[r] = x.Sumjonum;
    for (int k = 0; k < 3; ++k) F.Div3(r, k) = x.Div3[static_cast<std::size_t>(k)];
    for (int k = 0; k < 5; ++k) F.Div5(r, k) = x.Div5[static_cast<std::size_t>(k)];
    for (int p = 1; p <= 7; ++p) {
        F.Lcz(r, p) = x.Lcz[static_cast<std::size_t>(p)];
        F.Bitsml(r, p) = x.Bitsml[static_cast<std::size_t>(p)];
        F.Bitj(r, p) = x.Bitj[static_cast<std::size_t>(p)];
    }
}

Frequency frequencyOf(const state::FrequencyFigures& f) {
    Frequency out{};
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d)
            out[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] = f.DigitFrequency(p, d);
    return out;
}

// at() is the range check: a digit above 9, or a negative one, which the cast turns into a huge
// index, raises std::out_of_range. Inside guarded this becomes a refusal and the savepoint rolls
// back.
void countInto(Frequency& f, const Digits& d, int n) {
    for (int p = 1; p <= n; ++p)
        ++f[static_cast<std::size_t>(p)].at(static_cast<std::size_t>(d[static_cast<std::size_t>(p)]));
}

// The figures a batch leaves, written to memory only once the tables hold them.
struct Figures {
    OmissionTable omission{};
    Frequency frequency{};
};

void setFigures(state::State& s, const Figures& f, int drawCount) {
    setOmission(s.figures, f.omission);
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) {
            const int n = f.frequency[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            s.figures.DigitFrequency(p, d) = n;
            // A percentage of all draws: a digit seen 30 times at a position in 200 draws gives
            // 15.0. An empty history gives 0 instead of a division by zero.
            s.figures.DigitProbability(p, d) = drawCount > 0 ? n * 100.0 / drawCount : 0.0;
        }
}

void writeProbabilitiesOf(plat::Database& db, const Frequency& freq, int drawCount, int positions) {
    // At least one position is kept, because an empty column list would make both statements below
    // invalid SQL.
    const int n = std::clamp(positions, 1, state::cap::MaxPositions);
    const auto ids = db.rows(QStringLiteral("SELECT rowid FROM [Gailv] ORDER BY rowid"));
    QStringList sets, cols, marks;
    for (int p = 1; p <= n; ++p) {
        sets << QStringLiteral("[Number%1]=?").arg(p) << QStringLiteral("[Gailv%1]=?").arg(p);
        cols << QStringLiteral("[Number%1]").arg(p) << QStringLiteral("[Gailv%1]").arg(p);
        marks << QStringLiteral("?") << QStringLiteral("?");
    }
    plat::Statement upd(db, QStringLiteral("UPDATE [Gailv] SET %1 WHERE rowid=?").arg(sets.join(',')));
    plat::Statement ins(db,
                        QStringLiteral("INSERT INTO [Gailv] (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')));
    for (int d = 0; d <= 9; ++d) {
        QVariantList v;
        for (int p = 1; p <= n; ++p) {
            const int count = freq[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            v << d << (drawCount > 0 ? count * 100.0 / drawCount : 0.0);
        }
        // Digit d goes to the d-th stored row, counting from 0. With 7 rows stored, digits 0 to 6
        // update them and digits 7 to 9 are inserted; rows beyond the tenth are left alone. The
        // rowid is bound last, for the WHERE of the update.
        if (static_cast<std::size_t>(d) < ids.size()) {
            v << ids[static_cast<std::size_t>(d)].value(0);
            upd.bindAll(v).exec();
        } else {
            ins.bindAll(v).exec();
        }
    }
}

// The rowids of fig in the loaders' order: memory row r is element
// OlderRows + r - 1.
std::vector<long long> figRowids(plat::Database& db) {
    std::vector<long long> out;
    // Idx may repeat, so rowid settles ties and the order is the same on each call.
    plat::Statement st(db, QStringLiteral("SELECT rowid FROM [fig] ORDER BY [idx], rowid"));
    while (st.step()) out.push_back(st.intValue(0));
    return out;
}

// Computes and writes draws from..to on top of `f` (the figures before draw
// `from`); updating rewrites the stored fig rows and the Ylqs rows from `from` on.
struct RowsWritten {
    std::vector<DrawParams> params;
    Figures figures;
};

// Writes the tables only; the caller copies the returned parameters and figures to memory once the
// savepoint is released. `f` is taken by value, so the caller's starting figures do not change.
// Within the loop each draw depends on the one before it, so rows must be handled in ascending
// order.
RowsWritten writeRows(state::State& s, plat::Database& db, Figures f, int from, int to, bool update) {
    const state::DrawHistory& h = s.history;
    const int n = s.shape.PositionCount;
    RowsWritten out;
    out.params.reserve(static_cast<std::size_t>(std::max(0, to - from + 1)));
    // Table row of memory row r: the older rows kept unread come first.
    const long long older = h.OlderRows;
    std::vector<long long> rowids;
    if (update) {
        rowids = figRowids(db);
        // Checked before the first write, since each row from..to needs a stored row to update.
        // With 100 older rows and to = 50, fig must hold at least 150 rows; more are accepted.
        if (static_cast<long long>(rowids.size()) < older + to)
            throw plat::DbError(plat::dberr::NoCurrentRecord,
                                QStringLiteral("fig holds %1 rows, not %2").arg(rowids.size()).arg(older + to));
        // LIMIT -1 means no limit in SQLite, so everything after the offset goes. With 100 older
        // rows and from = 5 the first 104 rows stay, and the loop below inserts the rows for draws
        // 5..to again.
        db.execute(QStringLiteral("DELETE FROM [Ylqs] WHERE rowid IN "
                                  "(SELECT rowid FROM [Ylqs] ORDER BY rowid LIMIT -1 OFFSET ?)"),
                   {older + from - 1});
    }
    // A new row is numbered after every stored one, whatever numbers they bear.
    long long number = update ? 0 : common::largestRowNumber(db, QStringLiteral("fig"));
    plat::Statement fig(db, update ? figUpdateSql() : figInsertSql());
    plat::Statement ylqs(db, ylqsInsertSql());
    // The draw before the batch is read from memory for the comparison. Row 1 is computed with no
    // predecessor, even when older rows stand before it in the table.
    Digits prev = from > 1 ? digitsAt(h, from - 1) : Digits{};
    for (int r = from; r <= to; ++r) {
        const Digits d = digitsAt(h, r);
        // The parameters are computed from the omission as it stood before this draw, so
        // advanceOmission must come after this call. The Ylqs row, in contrast, holds the omission
        // after the draw and is bound after the advance.
        out.params.push_back(computeDraw(d, r > 1 ? &prev : nullptr, f.omission, s.shape));
        QVariantList values = figValues(fig0Of(h, r), d, out.params.back());
        // An update appends the rowid of the matching table row: with 100 older rows, memory row 1
        // is element 100. An insert prepends the next number instead, as the two statements
        // expect.
        if (update)
            values << rowids[static_cast<std::size_t>(older + r - 1)];
        else
            values.prepend(++number);
        fig.bindAll(values).exec();
        advanceOmission(f.omission, d, n);
        ylqs.bindAll(ylqsValues(fig0Of(h, r), f.omission)).exec();
        countInto(f.frequency, d, n);
        prev = d;
    }
    out.figures = f;
    return out;
}

// params starts at the first row written, hence the index r - from. The issue is written back too,
// so that a 0 in memory becomes the row number the table now holds.
void storeRows(state::State& s, const RowsWritten& w, int from, int to) {
    for (int r = from; r <= to; ++r) {
        s.history.HistoryDraws(r, 0) = fig0Of(s.history, r);
        storeRow(s.history, r, w.params[static_cast<std::size_t>(r - from)]);
    }
}

// Only the ASCII digits pass. Digits of other scripts or full-width forms are rejected, so
// subtracting '0' in storeTypedDraw gives 0 to 9.
bool isDigitText(const QString& t) { return t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'); }

// Runs `body` in a transaction on the working database; false when it fails.
template <typename Body>
bool onCopy(plat::Database* working, Body&& body) {
    // Without a working database, or without a fig table in it, there is nothing to keep in step
    // and the result is false. If the body throws, commit is not reached.
    if (!working) return false;
    try {
        if (!working->tableExists(QStringLiteral("fig"))) return false;
        plat::Transaction t(*working);
        body(*working);
        t.commit();
        return true;
    } catch (const plat::DbError&) {
        return false;
    }
}

void insertCopyRows(plat::Database& w, const state::DrawHistory& h, int from, int to) {
    // A copy made by the list window's history filters may lack idx.
    const bool idx = w.columnExists(QStringLiteral("fig"), QStringLiteral("idx"));
    plat::Statement ins(
        w, idx ? QStringLiteral("INSERT INTO [fig] ([idx],[fig0],[fig1],[fig2],[fig3],[fig4],[fig5],[fig6],[fig7]) "
                                "VALUES (?,?,?,?,?,?,?,?,?)")
               : QStringLiteral("INSERT INTO [fig] ([fig0],[fig1],[fig2],[fig3],[fig4],[fig5],[fig6],[fig7]) "
                                "VALUES (?,?,?,?,?,?,?,?)"));
    for (int r = from; r <= to; ++r) {
        QVariantList v;
        // The copy is numbered by memory row, from 1, and not by the Idx of the history database;
        // keepCopyRows and updateCopyRow find their rows by this number.
        if (idx) v << r;
        for (int c = 0; c <= 7; ++c) v << h.HistoryDraws(r, c);
        ins.bindAll(v).exec();
    }
}

}  // namespace

OmissionTable omissionOf(const state::FrequencyFigures& f) {
    OmissionTable out{};
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) out[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] = f.Omission(p, d);
    return out;
}

void setOmission(state::FrequencyFigures& f, const OmissionTable& omission) {
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d)
            f.Omission(p, d) = omission[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
}

// With lastRow 0 the loop does not run and the table is all zeros, the state before the first
// draw.
OmissionTable replayOmission(const state::DrawHistory& h, int lastRow, int positions) {
    OmissionTable om{};
    for (int r = 1; r <= lastRow; ++r) advanceOmission(om, digitsAt(h, r), positions);
    return om;
}

Digits digitsAt(const state::DrawHistory& h, int r) {
    const auto& row = h.HistoryDraws.row(r);
    Digits d{};
    // Column 0 of a row is the issue, so copying starts at column 1 and d[0] stays 0.
    std::copy(row.begin() + 1, row.end(), d.begin() + 1);
    return d;
}

QString fullHistoryText(long long wanted) {
    // %1 occurs twice and the first arg fills both places with the limit; the second arg then
    // fills %2.
    return QStringLiteral(
               "历史号码最多只能有%1期，这样将有%2期，没有添加。\n"
               "如果要换用更新的历史号码，请用“整体读取历史号码文本”读入完整的历史号码文本，程序会保留其中最新的%1期。")
        .arg(state::cap::MaxDraws)
        .arg(wanted);
}

// firstBreach gives 0 when the digits fit the game, otherwise the position at fault. An empty
// range succeeds.
common::Status checkRows(const state::State& s, int from, int to) {
    const state::DrawHistory& h = s.history;
    for (int r = from; r <= to; ++r) {
        const Digits d = digitsAt(h, r);
        if (const int p = state::firstBreach(s.shape, d))
            return common::Status::refused(QStringLiteral("第%1行(第%2期)").arg(r).arg(h.HistoryDraws(r, 0)) +
                                           state::breachText(s.shape, p, d[static_cast<std::size_t>(p)]) +
                                           QStringLiteral("，没有存入历史号码。"));
    }
    return common::Status::success();
}

// Checks come first, then the tables, then memory. Because the figures in memory already cover
// draws 1..DrawCount, the batch continues from them and computes only the new rows.
common::Status ParaBatch(state::State& s, plat::Database& historyDb, int fromRow, int toRow) {
    state::DrawHistory& h = s.history;
    if (toRow < fromRow) {
        return guarded([&] {
            writeProbabilities(historyDb, s);
            return common::Status::success();
        });
    }
    // The starting figures describe exactly the draws up to DrawCount. With 120 draws only row 121
    // can come next; a gap or an overlap would miss draws or count them twice.
    if (fromRow != h.DrawCount + 1)
        return common::Status::refused(QStringLiteral("新历史号码应接在第%1期之后。").arg(h.DrawCount));
    if (toRow > state::cap::MaxDraws) return common::Status::refused(fullHistoryText(toRow));
    if (common::Status st = checkRows(s, fromRow, toRow); !st) return st;

    const Figures before{omissionOf(s.figures), frequencyOf(s.figures)};
    RowsWritten written;
    common::Status st = guarded([&] {
        Savepoint sp(historyDb);
        written = writeRows(s, historyDb, before, fromRow, toRow, false);
        // The probabilities are taken over toRow draws, the size of the history once this batch is
        // in, while DrawCount still has the old value.
        writeProbabilitiesOf(historyDb, written.figures.frequency, toRow, s.shape.PositionCount);
        sp.release();
        return common::Status::success();
    });
    if (!st) return st;
    storeRows(s, written, fromRow, toRow);
    setFigures(s, written.figures, toRow);
    // Raised only after the tables, parameters and figures are in place, so until then the new
    // rows lie outside the history.
    h.DrawCount = toRow;
    return common::Status::success();
}

// The caller has already put the new digits into HistoryDraws; this brings everything derived from
// them up to date. Omission carries from draw to draw, so a change in row 5 of 10 means replaying
// draws 1 to 4 and rewriting rows 5 to 10. DrawCount does not change.
common::Status Paracount(state::State& s, plat::Database& historyDb, int row) {
    state::DrawHistory& h = s.history;
    const int last = h.DrawCount;
    if (row < 1 || row > last) return common::Status::refused(QStringLiteral("没有第%1期历史号码。").arg(row));
    // Digits index the figures: 0..9 is a must. The shape is not asked of
    // the other stored draws, so that a draw stored before the rule held can
    // still be mended here one cell at a time.
    for (int r = 1; r <= last; ++r)
        for (int p = 1; p <= s.shape.PositionCount; ++p)
            if (const std::int32_t d = h.HistoryDraws(r, p); d < 0 || d > 9)
                return common::Status::refused(QStringLiteral("第%1行(第%2期)第%3位的号码是%4，不在0~9之间。")
                                                   .arg(r)
                                                   .arg(h.HistoryDraws(r, 0))
                                                   .arg(p)
                                                   .arg(d));

    // The figures in memory still include the digits as they were before the change, so they
    // cannot serve as a start. Omission and frequency are rebuilt from zero over the draws before
    // `row`; for row 1 both stay zero.
    Figures before;
    before.omission = replayOmission(h, row - 1, s.shape.PositionCount);
    for (int r = 1; r < row; ++r) countInto(before.frequency, digitsAt(h, r), s.shape.PositionCount);
    RowsWritten written;
    common::Status st = guarded([&] {
        Savepoint sp(historyDb);
        written = writeRows(s, historyDb, before, row, last, true);
        writeProbabilitiesOf(historyDb, written.figures.frequency, last, s.shape.PositionCount);
        sp.release();
        return common::Status::success();
    });
    if (!st) return st;
    storeRows(s, written, row, last);
    setFigures(s, written.figures, last);
    return common::Status::success();
}

// Changes memory only; the stored Gailv rows are left to writeProbabilities. Positions above the
// game's count are set to 0, because only 1..n are counted. The digits of those positions must be
// within 0..9, as countInto raises std::out_of_range otherwise.
void recountFigures(state::State& s) {
    Frequency f{};
    const int n = s.shape.PositionCount;
    for (int r = 1; r <= s.history.DrawCount; ++r) countInto(f, digitsAt(s.history, r), n);
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) {
            const int c = f[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            s.figures.DigitFrequency(p, d) = c;
            s.figures.DigitProbability(p, d) = s.history.DrawCount > 0 ? c * 100.0 / s.history.DrawCount : 0.0;
        }
}

// The percentages are worked out again from DigitFrequency and DrawCount, so both must be current
// before the call.
void writeProbabilities(plat::Database& db, const state::State& s) {
    writeProbabilitiesOf(db, frequencyOf(s.figures), s.history.DrawCount, s.shape.PositionCount);
}

// Rows numbered `from` or higher are removed first, so repeating the call does not double them. A
// copy without idx has no number to match, and there the rows are simply added at the end.
bool appendCopyRows(plat::Database* working, const state::DrawHistory& h, int from, int to) {
    return onCopy(working, [&](plat::Database& w) {
        if (w.columnExists(QStringLiteral("fig"), QStringLiteral("idx")))
            w.execute(QStringLiteral("DELETE FROM [fig] WHERE [idx]>=?"), {from});
        insertCopyRows(w, h, from, to);
    });
}

// Without idx the rowid order stands in for the row number: the first `keep` rows stay and the
// others go.
bool keepCopyRows(plat::Database* working, int keep) {
    return onCopy(working, [&](plat::Database& w) {
        if (w.columnExists(QStringLiteral("fig"), QStringLiteral("idx")))
            w.execute(QStringLiteral("DELETE FROM [fig] WHERE [idx]>?"), {keep});
        else
            w.execute(
                QStringLiteral("DELETE FROM [fig] WHERE rowid NOT IN (SELECT rowid FROM [fig] ORDER BY rowid LIMIT ?)"),
                {keep});
    });
}

bool updateCopyRow(plat::Database* working, const state::DrawHistory& h, int row) {
    return onCopy(working, [&](plat::Database& w) {
        // Without idx the row cannot be identified, so the copy is left unchanged.
        if (!w.columnExists(QStringLiteral("fig"), QStringLiteral("idx"))) return;
        QVariantList v;
        for (int c = 0; c <= 7; ++c) v << h.HistoryDraws(row, c);
        v << row;
        w.execute(
            QStringLiteral("UPDATE [fig] SET [fig0]=?,[fig1]=?,[fig2]=?,[fig3]=?,[fig4]=?,[fig5]=?,[fig6]=?,[fig7]=? "
                           "WHERE [idx]=?"),
            v);
    });
}

// Does not go through onCopy, which asks for an existing fig table, while this has to work without
// one. SQLite's DROP and CREATE belong to the transaction, so the old table is lost only when the
// commit succeeds.
bool rewriteCopyTable(plat::Database* working, const state::DrawHistory& h) {
    if (!working) return false;
    try {
        plat::Transaction t(*working);
        working->execute(QStringLiteral("DROP TABLE IF EXISTS [fig]"));
        working->execute(
            QStringLiteral("CREATE TABLE [fig]([idx] integer,[fig0] integer,[fig1] integer,[fig2] integer,"
                           "[fig3] integer,[fig4] integer,[fig5] integer,[fig6] integer,[fig7] integer)"));
        insertCopyRows(*working, h, 1, h.DrawCount);
        t.commit();
        return true;
    } catch (const plat::DbError&) {
        return false;
    }
}

QString entryCaption(const state::State& s, const QDate& today) {
    // With no history database open there are no stored issues to check, and the caption falls
    // through to the next issue.
    if (s.db.HistoryDb)
        if (const std::optional<common::IssueFault> fault =
                common::storedIssueFault(*s.db.HistoryDb, s.history.OlderRows))
            return common::faultyIssueCaption(*fault);
    return state::nextIssueCaption(s.history.lastIssue(), today);
}

// The tests run in a fixed order: each box holds a digit, the stored issues are in order, the game
// takes the digits, and the history has room. Each early return sets the result that fits, and
// nothing has been stored by then.
TypedEntry storeTypedDraw(state::State& s, plat::Database& historyDb, plat::Database* working, const EntryTexts& boxes,
                          const QDate& today) {
    TypedEntry out;
    const int n = s.shape.PositionCount;
    Digits d{};
    for (int p = 1; p <= n; ++p) {
        const QString t = boxes[static_cast<std::size_t>(p)].trimmed();
        if (!isDigitText(t)) {
            // The result keeps its default, Incomplete; only the box to focus is set.
            out.focusBox = p;
            return out;
        }
        d[static_cast<std::size_t>(p)] = t[0].unicode() - '0';
    }
    // The issue the draw takes follows the stored ones: never one the stored rule refuses.
    if (const std::optional<common::IssueFault> fault = common::storedIssueFault(historyDb, s.history.OlderRows)) {
        out.result = TypedEntry::Result::IssueFault;
        out.message = common::issueFaultText(*fault);
        return out;
    }
    if (const int p = state::firstBreach(s.shape, d)) {
        out.result = TypedEntry::Result::Refused;
        out.focusBox = p;
        out.message = QStringLiteral("第%1期").arg(state::nextEntryIssue(s.history.lastIssue(), today)) +
                      state::breachText(s.shape, p, d[static_cast<std::size_t>(p)]) + QStringLiteral("，没有添加。");
        return out;
    }
    state::DrawHistory& h = s.history;
    const int r = h.DrawCount + 1;
    const std::int32_t issue = state::nextEntryIssue(h.lastIssue(), today);
    // With 4096 draws held, r is 4097 and has no row in memory. This branch returns in each case,
    // so the code after it works on a row within the limit.
    if (r > state::cap::MaxDraws) {
        // A full history keeps its newest draws, once the user agreed.
        const std::vector<TextDraw> typed{TextDraw{issue, d, 0}};
        if (!agreeToDropOldest(s, typed, false, QStringLiteral("录入历史号码"))) {
            out.result = TypedEntry::Result::Declined;
            return out;
        }
        if (common::Status st = storeKeepingNewest(s, historyDb, working, typed, false); !st) {
            out.result = TypedEntry::Result::Failed;
            out.message = common::storeFailureText(st);
            return out;
        }
        out.result = TypedEntry::Result::Stored;
        // Read after the store, when the typed draw is the last one in the history.
        out.row = h.DrawCount;
        out.issue = issue;
        return out;
    }
    // A copy, not a reference: row r lies past the last draw but may still hold old contents,
    // which are put back if ParaBatch fails.
    const auto saved = h.HistoryDraws.row(r);
    auto& row = h.HistoryDraws.row(r);
    // Clears leftovers, so that positions above n are 0. The row has to be complete before
    // ParaBatch, which reads the draw from HistoryDraws.
    row.fill(0);
    row[0] = issue;
    for (int p = 1; p <= n; ++p) row[static_cast<std::size_t>(p)] = d[static_cast<std::size_t>(p)];
    if (common::Status st = ParaBatch(s, historyDb, r, r); !st) {
        h.HistoryDraws.row(r) = saved;
        out.result = TypedEntry::Result::Failed;
        out.message = st.message;
        return out;
    }
    // The result is ignored on purpose: the draw is already stored, and a failed copy does not
    // change that.
    appendCopyRows(working, h, r, r);
    out.result = TypedEntry::Result::Stored;
    out.row = r;
    out.issue = issue;
    return out;
}

}  // namespace digitpick::history
