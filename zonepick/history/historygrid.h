#pragma once
// The history grid of the main window and the plain rules of editing it.
//
// Grid columns: 0 the draw's row, 1 its issue, 2..6 the front numbers,
// 7..8 the back numbers. The model reads the in-memory history, so what it
// shows is always what is stored; it lists the newest draw first.

#include "common/history/issueedit.h"
#include "common/platform/alias.h"
#include "zonepick/state/state.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::history {

inline const char* const kCellRangeText = "输入历史号的大小务必在当地的选号范围之内,并且按照由小到大的顺序排列.";
inline const char* const kCellRangeTitle = "输入错误!!!";
using common::kIssueEditText;

// Header texts "序数", "期号", "前1".."前5", "后1", "后2".
QStringList historyGridHeaders();

// Column widths in pixels that show every header and cell of `history` whole
// in the given fonts, `padding` pixels added to the widest text of a column;
// never narrower than the designed widths (450, 720 and 420 twips).
std::array<int, 9> historyGridColumnWidths(const state::DrawHistory& history, const QFontMetrics& cells,
                                           const QFontMetrics& headers, int padding);

struct CellEditCheck {
    bool ok = false;
    int value = 0;
    QString message;  // set when !ok
};

// Checks an entry for a number column (2..8) of `draw` (column 0 the issue,
// 1..7 the numbers as in HistoryDraws): a whole number in the zone's range
// that keeps the zone's numbers strictly ascending against the draw's other
// numbers. A back number may equal a front number.
CellEditCheck validateCellEdit(const std::array<int, 8>& draw, int column, const QString& text, int bitnum,
                               int bitnumHou);

// The issue edit (common/history/issueedit.h): every later draw is numbered
// on from the edited one, one by one.
using common::IssueChange;
using common::renumberIssues;

// Stores an edited cell (column 1..8 of draw `row`) in one transaction on the
// history database: the numbers or issues in fig, figHou and figQuan and in
// memory, the draw's parameters (Paracount) and the omission and frequency
// figures of all three zones. On failure nothing is stored and memory is as
// before. The working database's copy (`combination`, may be null) follows
// after the history has committed.
common::Status commitCellEdit(state::State& s, plat::Database& history, plat::Database* combination, int row,
                              int column, const QString& text);

// Takes the last draw out of the six per-draw tables in one transaction and
// recounts the omission and frequency figures of all three zones. With no
// draw nothing happens. The working database's copy drops the draw too.
common::Status deleteLastDraw(state::State& s, plat::Database& history, plat::Database* combination);

// Empties the six per-draw tables in one transaction and zeroes every
// figure; the copy in the working database is emptied with them.
common::Status clearHistory(state::State& s, plat::Database& history, plat::Database* combination);

// "在右输入" + the issue the next typed draw receives + " 期历史号码:": the last
// issue plus one, or draw 1 of currentYear once the last issue belongs to an
// older year.
QString nextIssuePrompt(const state::DrawHistory& history, int currentYear);
// The same beside the entry boxes of the signed-in history: while a stored
// issue breaks the rule (common/history/storedissues.h) no issue is offered,
// and the row to correct is named.
QString entryPrompt(const state::State& s, int currentYear);

// Reads the appearance figures of the three frequency tables into s. A row
// stands for the number in its Number column (its position when that is not
// a number of the zone); a short table leaves the missing numbers at 0.
void readFrequencyFigures(state::State& s, plat::Database& history);

class HistoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryGridModel(const state::DrawHistory& history, QObject* parent = nullptr);

    // Re-reads the draw count after the history changed.
    void refresh();
    // Draw row (1..DrawCount) shown at grid row `viewRow`, and back.
    int drawRowAt(int viewRow) const;
    int viewRowOf(int drawRow) const;
    // The cell text as the grid shows it.
    QString cellText(int drawRow, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const state::DrawHistory& history_;
    int rows_ = 0;
    QStringList headers_;
};

}  // namespace zonepick::history
