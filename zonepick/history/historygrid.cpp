/*
 * Shows the stored draws as a grid and carries cell edits, deletion of the last draw and clearing
 * into the history database and the state together. commitCellEdit and keepDraws share one
 * pattern: save memory, open a transaction, change rows, recount, commit, and restore memory on
 * failure. The working database's copy is touched only after that commit. HistoryGridModel caches
 * the row count and headers but reads each cell from the history, so refresh must follow a change
 * in the number of draws.
 */
#include "zonepick/history/historygrid.h"

#include "common/history/historyrollback.h"
#include "common/history/storedissues.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/gridmodel.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/params.h"

#include <QVariant>

#include <algorithm>

#include <utility>

namespace zonepick::history {

// The loops run over grid columns, so column 2 gives front number 1 and column 7 gives back number
// 1. historyGridColumnWidths indexes this list by column and relies on there being nine titles.
QStringList historyGridHeaders() {
    QStringList h{QStringLiteral("序数"), QStringLiteral("期号")};
    for (int c = 2; c <= 6; ++c) h << QStringLiteral("前%1").arg(c - 1);
    for (int c = 7; c <= 8; ++c) h << QStringLiteral("后%1").arg(c - 6);
    return h;
}

std::array<int, 9> historyGridColumnWidths(const state::DrawHistory& history, const QFontMetrics& cells,
                                           const QFontMetrics& headers, int padding) {
    auto digitsOf = [](long long v) {
        // A negative value starts at 2 to make room for its sign: -15 starts at 2, is divided once
        // and gives 3 characters. Zero gives 1.
        int d = v < 0 ? 2 : 1;
        for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++d;
        return d;
    };
    // Cell texts are decimal numbers: the widest digit times the most digits
    // bounds them in any font, without measuring every row.
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, cells.horizontalAdvance(QLatin1Char(c)));
    // Clamping keeps the loop below inside the table, whatever the count says.
    const int rows = std::clamp(history.DrawCount, 0, state::cap::MaxDraws);
    std::array<int, 9> longest{};
    // Column 0 shows the row number, so the largest row is also its longest text. The other
    // columns need the full scan.
    longest[0] = digitsOf(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < 8; ++c)
            longest[static_cast<std::size_t>(c + 1)] =
                std::max(longest[static_cast<std::size_t>(c + 1)], digitsOf(history.HistoryDraws(r, c)));
    const QStringList titles = historyGridHeaders();
    std::array<int, 9> widths{};
    for (int c = 0; c < 9; ++c) {
        // A twip is 1/1440 inch, so the 720 of the issue column is half an inch, or 48 pixels at
        // 96 dots per inch.
        const int designed = plat::twipsToPixels(c == 0 ? 450 : c == 1 ? 720 : 420);
        const int text = std::max(headers.horizontalAdvance(titles[c]), digit * longest[static_cast<std::size_t>(c)]);
        // The padding is added to the text alone; a designed width that is already larger is used
        // as it stands.
        widths[static_cast<std::size_t>(c)] = std::max(designed, text + padding);
    }
    return widths;
}

namespace {

// A whole number of ASCII digits only (blanks around it allowed).
std::optional<long long> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    // Nine digits reach at most 999999999, which fits an int, so the later cast loses nothing.
    // Leading zeros count towards the length, but 05 still reads as 5.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    // Comparing with '0' and '9' keeps out signs, decimal points and the digits of other scripts,
    // which QChar::isDigit would accept.
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

CellEditCheck rejected(const char* text) { return {false, 0, QString::fromUtf8(text)}; }

// `lead` says what happened in the user's words; the engine's own follow.
QString failureText(const QString& lead, const std::exception& e) {
    // The dynamic type decides the wording, so the exception must arrive by reference; a copy
    // would be cut down to std::exception and the database details lost.
    if (const auto* db = dynamic_cast<const plat::DbError*>(&e))
        return lead + QLatin1Char('\n') + plat::describeDbFailure(*db);
    return plat::withDetails(lead, QString::fromUtf8(e.what()));
}

}  // namespace

CellEditCheck validateCellEdit(const std::array<int, 8>& draw, int column, const QString& text, int bitnum,
                               int bitnumHou) {
    // Column 0 is the row number and column 1 the issue. The issue has its own check in
    // commitCellEdit, so both are refused here.
    if (column < 2 || column > 8) return rejected(kCellRangeText);
    const auto v = wholeNumber(text);
    if (!v) return rejected(kCellRangeText);
    const bool front = column <= 6;
    // Zone sizes past the arrays' bounds are clamped, so a passing value can index them.
    const int top = front ? std::min(bitnum, state::cap::MaxNumber) : std::min(bitnumHou, state::cap::MaxNumberHou);
    if (*v < 1 || *v > top) return rejected(kCellRangeText);
    // The outer columns of a zone have one neighbour to compare with, and the zones are not
    // compared with each other. For front numbers 3 9 17 25 31 and an entry in column 3, the
    // neighbours are draw[1] = 3 and draw[3] = 17, so 4 to 16 pass and 3 and 17 do not.
    const int first = front ? 2 : 7, last = front ? 6 : 8;
    // Grid column c shows HistoryDraws column c - 1.
    if (column > first && *v <= draw[static_cast<std::size_t>(column - 2)]) return rejected(kCellRangeText);
    if (column < last && *v >= draw[static_cast<std::size_t>(column)]) return rejected(kCellRangeText);
    return {true, static_cast<int>(*v), {}};
}

namespace {

// Mirrors the edit in the working database's copy of the draws. Nothing
// reads the copy back, so a failure here does not undo the history.
void mirrorCopy(plat::Database* copy, int column, const std::vector<IssueChange>& issues, int row, int value) {
    if (!copy) return;
    try {
        // A working database without this table has no copy to keep in step, which is not an
        // error.
        if (!copy->tableExists(QStringLiteral("fig"))) return;
        plat::Transaction t(*copy);
        // An issue edit can renumber many draws, so one prepared statement runs for every change.
        // A number edit touches a single row.
        if (column == 1) {
            plat::Statement st(*copy, QStringLiteral("UPDATE [fig] SET [fig0]=?1 WHERE [idx]=?2"));
            for (const IssueChange& c : issues) st.bindInt(1, c.issue).bindInt(2, c.row).exec();
        } else {
            // The copy holds both zones in one table, so the back numbers are fig6 and fig7 here,
            // while the history's figHou calls them fig1 and fig2.
            static const char* const cols[] = {"fig1", "fig2", "fig3", "fig4", "fig5", "fig6", "fig7"};
            copy->execute(
                QStringLiteral("UPDATE [fig] SET [%1]=?1 WHERE [idx]=?2").arg(QLatin1String(cols[column - 2])),
                {value, row});
        }
        t.commit();
    } catch (const plat::DbError&) {
    }
}

}  // namespace

// All checks that can refuse or cancel the entry come before the first write, so those early
// returns leave nothing to undo. After that, every failure has to restore memory as well as leave
// the transaction uncommitted.
common::Status commitCellEdit(state::State& s, plat::Database& history, plat::Database* combination, int row,
                              int column, const QString& text) {
    state::DrawHistory& h = s.history;
    // Column 0 is refused because a row number is a position, not stored data that can be edited.
    if (row < 1 || row > h.DrawCount || column < 1 || column > 8)
        return common::Status::refused(QStringLiteral("没有这一期的历史号码。"));

    std::array<int, 8> draw{};
    for (int c = 0; c < 8; ++c) draw[static_cast<std::size_t>(c)] = h.HistoryDraws(row, c);

    std::vector<IssueChange> issueChanges;
    int value = 0;
    if (column == 1) {
        // The list counts from 0 while rows count from 1, so draw r is at r - 1. row itself is
        // passed on counting from 1.
        std::vector<std::int32_t> issues(static_cast<std::size_t>(h.DrawCount));
        for (int r = 1; r <= h.DrawCount; ++r) issues[static_cast<std::size_t>(r - 1)] = h.HistoryDraws(r, 0);
        QString refusal;
        auto changes = common::chooseIssueEdit(issues, row, text, &refusal);
        // There are three outcomes: a refusal text, no list and no text when the user cancelled,
        // or a list of changes. The text is tested first so that a refusal is not reported as a
        // cancellation.
        if (!refusal.isEmpty()) return common::Status::refused(refusal);
        if (!changes) return common::cancelledEdit();
        issueChanges = std::move(*changes);
    } else {
        const CellEditCheck check = validateCellEdit(draw, column, text, s.shape.Bitnum, s.shape.BitnumHou);
        if (!check.ok) return common::Status::refused(check.message);
        value = check.value;
        // An unchanged number ends here and spares the transaction and the recount of all later
        // draws.
        if (value == draw[static_cast<std::size_t>(column - 1)]) return common::Status::success();
    }

    // Memory is put back whole when anything fails.
    common::HistoryRollback saved(s);
    // The saved memory is declared outside the try block so that the catch below can still reach
    // it.
    try {
        plat::Transaction t(history);
        // The updates below find a draw by its row number.
        numberHistoryRows(history);
        if (column == 1) {
            // The issue is repeated in all three tables, so each change is written to every one of
            // them; otherwise the zones would disagree about which draw a row belongs to.
            for (const char* table : {"fig", "figHou", "figQuan"}) {
                plat::Statement st(
                    history,
                    QStringLiteral("UPDATE %1 SET [fig0]=?1 WHERE [Idx]=?2").arg(plat::quoteId(QLatin1String(table))));
                for (const IssueChange& c : issueChanges) st.bindInt(1, c.issue).bindInt(2, c.row).exec();
            }
            // Memory is changed once the tables have taken the issues and before Paracount is
            // called with the state.
            for (const IssueChange& c : issueChanges) h.HistoryDraws(c.row, 0) = c.issue;
        } else {
            // The same cell has a different name in each place. Column 8, the second back number,
            // is fig2 in figHou, fig7 in figQuan and column 7 of HistoryDraws; column 4 is fig3 in
            // both fig and figQuan and column 3 in memory.
            static const char* const frontCols[] = {"fig1", "fig2", "fig3", "fig4", "fig5"};
            static const char* const backCols[] = {"fig1", "fig2"};
            static const char* const wholeCols[] = {"fig1", "fig2", "fig3", "fig4", "fig5", "fig6", "fig7"};
            const bool front = column <= 6;
            const QString zoneSql = front ? QStringLiteral("UPDATE [fig] SET [%1]=?1 WHERE [Idx]=?2")
                                                .arg(QLatin1String(frontCols[column - 2]))
                                          : QStringLiteral("UPDATE [figHou] SET [%1]=?1 WHERE [Idx]=?2")
                                                .arg(QLatin1String(backCols[column - 7]));
            // An UPDATE that matches no row is not an error in SQL, so the count is compared.
            // Throwing leads to the catch below, which puts memory back.
            if (history.execute(zoneSql, {value, row}) != 1)
                throw plat::DbError(plat::dberr::NoCurrentRecord, QStringLiteral("draw %1 is not stored").arg(row));
            history.execute(
                QStringLiteral("UPDATE [figQuan] SET [%1]=?1 WHERE [Idx]=?2").arg(QLatin1String(wholeCols[column - 2])),
                {value, row});
            h.HistoryDraws(row, column - 1) = value;
        }
        // The draw's parameters, the later draws' omissions and repeats and
        // the frequency figures of all three zones follow the stored draws.
        if (common::Status st = Paracount(s, history, row); !st) {
            // Paracount can fail by returning a status instead of throwing, and then the catch
            // does not run. Memory must be restored here too, and returning before the commit
            // leaves the edit unstored.
            saved.restore();
            return st;
        }
        // The commit stays inside the try block because it can fail as well, and memory would then
        // be ahead of the database.
        t.commit();
    } catch (const std::exception& e) {
        saved.restore();
        return common::Status::refused(failureText(QStringLiteral("历史号码没有保存，原有历史号码保持不变。"), e));
    }
    // Running after the commit means the copy never receives an edit that the history did not
    // keep.
    mirrorCopy(combination, column, issueChanges, row, value);
    return common::Status::success();
}

// The model holds a reference to the history, not a copy, so the history must outlive it.
HistoryGridModel::HistoryGridModel(const state::DrawHistory& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history), headers_(historyGridHeaders()) {
    rows_ = std::max(0, history_.DrawCount);
}

// The count changes between the begin and end calls, as Qt requires, so that attached views drop
// their old indexes and ask for the rows again.
void HistoryGridModel::refresh() {
    beginResetModel();
    rows_ = std::clamp(history_.DrawCount, 0, state::cap::MaxDraws);
    endResetModel();
}

// Newest first: with 100 rows, view row 0 is draw 100 and view row 99 is draw 1. The mapping is
// its own inverse, so viewRowOf uses the same formula.
int HistoryGridModel::drawRowAt(int viewRow) const { return rows_ - viewRow; }
int HistoryGridModel::viewRowOf(int drawRow) const { return rows_ - drawRow; }

QString HistoryGridModel::cellText(int drawRow, int column) const {
    // The limit is the row count of the last refresh, so draws added since then read as empty
    // until refresh is called.
    if (drawRow < 1 || drawRow > rows_ || column < 0 || column > 8) return {};
    if (column == 0) return QString::number(drawRow);
    return QString::number(history_.HistoryDraws(drawRow, column - 1));
}

// A table has no child rows, so a valid parent must give 0; the same holds for the columns.
int HistoryGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int HistoryGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 9; }

QVariant HistoryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Edit and display share one text, so an editor opens with exactly what the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cellText(drawRowAt(index.row()), index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant HistoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    // Vertical headers and other roles fall through to Qt's default, which numbers the rows from 1
    // at the top. Those numbers run opposite to the draw rows in column 0.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HistoryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 is left out because it is derived from the position. The model overrides no
    // setData, so storing an entry is the work of commitCellEdit.
    if (index.column() >= 1) f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace zonepick::history

namespace zonepick::history {

namespace {

// The first three tables carry an Idx to find a draw by; the omission tables do not, so their rows
// are matched by stored order. That is why the two groups are listed apart.
const char* const kPerDrawTables[] = {"fig", "figHou", "figQuan"};
const char* const kOmissionTables[] = {"Ylqs", "YlqsHou", "YlqsQuan"};

void copyKeepsRows(plat::Database* copy, int keep) {
    if (!copy) return;
    try {
        // Rows up to keep stay, so a keep of 0 empties the table.
        if (copy->tableExists(QStringLiteral("fig")))
            copy->execute(QStringLiteral("DELETE FROM [fig] WHERE [idx]>?1"), {keep});
    } catch (const plat::DbError&) {
        // Nothing reads the copy back; the history is what counts.
    }
}

}  // namespace

namespace {

// Keeps draws 1..keep: `remove` deletes the rows of the others, then the
// figures are recounted, all in one transaction; on failure the tables and
// memory are as they were. The working database's copy follows afterwards.
template <typename Remove>
common::Status keepDraws(state::State& s, plat::Database& history, plat::Database* combination, int keep,
                         const QString& failure, Remove&& remove) {
    // This must come before remove and the new DrawCount, so that it saves the count and figures
    // as they were.
    common::HistoryRollback saved(s);
    try {
        plat::Transaction t(history);
        remove();
        // The count is lowered before RecountAll, which is handed the state and must see the new
        // number of draws. Both failure paths bring the old count back through saved.
        s.history.DrawCount = keep;
        if (common::Status st = RecountAll(s, history); !st) {
            saved.restore();
            return st;
        }
        t.commit();
    } catch (const std::exception& e) {
        saved.restore();
        return common::Status::refused(failureText(failure, e));
    }
    copyKeepsRows(combination, keep);
    return common::Status::success();
}

}  // namespace

common::Status deleteLastDraw(state::State& s, plat::Database& history, plat::Database* combination) {
    const int r = s.history.DrawCount;
    // An empty history counts as success, and neither database is touched.
    if (r <= 0) return common::Status::success();
    return keepDraws(
        s, history, combination, r - 1, QStringLiteral("删除最后一期历史号码失败，历史号码没有改动。"), [&] {
            // The last draw is the row the loaders read last (the largest Idx),
            // whatever Idx numbers it; a table without it is not the history in memory.
            for (const char* table : kPerDrawTables) {
                const QString t = plat::quoteId(QLatin1String(table));
                // The rowid order settles ties between equal Idx values, so exactly one row goes.
                // A table that loses none makes the throw undo the deletions already made in the
                // others. QString::arg fills every %1 in the text with the same table name.
                if (history.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = "
                                                   "(SELECT rowid FROM %1 ORDER BY [Idx] DESC, rowid DESC LIMIT 1)")
                                        .arg(t)) != 1)
                    throw plat::DbError(plat::dberr::NoCurrentRecord,
                                        QStringLiteral("%1 holds no row of draw %2").arg(QLatin1String(table)).arg(r));
            }
            // Omission rows have no Idx: keep the first r - 1 in stored order.
            for (const char* table : kOmissionTables)
                history.execute(
                    QStringLiteral("DELETE FROM %1 WHERE rowid NOT IN (SELECT rowid FROM %1 ORDER BY rowid LIMIT ?1)")
                        .arg(plat::quoteId(QLatin1String(table))),
                    {r - 1});
        });
}

common::Status clearHistory(state::State& s, plat::Database& history, plat::Database* combination) {
    return keepDraws(s, history, combination, 0, QStringLiteral("清空历史号码失败，历史号码没有改动。"), [&] {
        // No row counts are checked here, unlike in deleteLastDraw, so clearing tables that are
        // already empty succeeds.
        for (const char* table : kPerDrawTables)
            history.execute(QStringLiteral("DELETE FROM %1").arg(plat::quoteId(QLatin1String(table))));
        for (const char* table : kOmissionTables)
            history.execute(QStringLiteral("DELETE FROM %1").arg(plat::quoteId(QLatin1String(table))));
    });
}

QString nextIssuePrompt(const state::DrawHistory& history, int currentYear) {
    return typedEntryPrompt(nextTypedIssueOf(history, currentYear));
}

QString entryPrompt(const state::State& s, int currentYear) {
    // A fault among the stored issues takes the place of the prompt. Without an open history
    // database that check is skipped and the prompt comes from the draws in memory.
    if (s.db.HistoryDb)
        if (const std::optional<common::IssueFault> fault = common::storedIssueFault(*s.db.HistoryDb))
            return common::faultyIssueCaption(*fault);
    return nextIssuePrompt(s.history, currentYear);
}

void readFrequencyFigures(state::State& s, plat::Database& history) {
    struct Zone {
        const char* table;
        common::Slots<double>* prob;  // none for the whole draw
        common::Slots<int>& freq;
        int last;
    };
    // Nothing is cleared first: a number without a row keeps what s already held. For missing
    // numbers to read 0, the figures must be zero on entry.
    state::FrequencyFigures& f = s.figures;
    const Zone zones[] = {{"Gailv", &f.NumberProbability, f.NumberFrequency, state::cap::MaxNumber},
                          {"GailvHou", &f.NumberProbabilityHou, f.NumberFrequencyHou, state::cap::MaxNumberHou},
                          {"GailvQuan", nullptr, f.NumberFrequencyQuan, state::cap::MaxNumber}};
    for (const Zone& z : zones) {
        // The try block is inside the loop, so a table that cannot be read does not keep the
        // others from loading.
        try {
            if (!history.tableExists(QLatin1String(z.table))) continue;
            // Stored order matters because a row's position stands in for an unusable Number.
            const auto rows = history.rows(QStringLiteral("SELECT [Number], [gailv], [Glnum] FROM %1 ORDER BY rowid")
                                               .arg(plat::quoteId(QLatin1String(z.table))));
            int position = 0;
            for (const QVariantList& row : rows) {
                ++position;
                bool ok = false;
                int k = row[0].toInt(&ok);
                // If the third row has no valid Number, it is taken as number 3. The position can
                // itself pass the end of the zone in an overlong table, so the range is tested
                // again and such rows are skipped.
                if (!ok || k < 1 || k > z.last) k = position;
                if (k < 1 || k > z.last) continue;
                // When two rows give the same number, the later one overwrites the earlier.
                if (z.prob) (*z.prob)[k] = row[1].toDouble();
                z.freq[k] = row[2].toInt();
            }
        } catch (const plat::DbError&) {
        }
    }
}

}  // namespace zonepick::history
