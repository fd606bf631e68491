#pragma once
// The sortable parameter list both programs show: the rows of one history
// table with the issue, the numbers and the stored parameters of every draw
// under captions, re-sorted by a double click on a column (always ascending,
// draws of one value in issue order), copied into Print.xlsx by a right
// click. What differs between the lists (table, columns, captions, load
// order, where the view scrolls) is a ParameterListSetup. The rows are a
// read-only snapshot the window keeps itself; a load or re-sort that fails
// leaves the rows shown as they were and says why.

#include "common/base/printexport.h"
#include "common/platform/alias.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QTableView;

namespace common::platform {
class Database;
class Workbook;
}  // namespace common::platform

namespace common {
inline namespace analysis {

// How a column's values read: whole numbers, single-precision values (shown
// with the digits a single holds) or double-precision ones.
enum class ListValueKind { Whole, Single, Double };

struct ListColumn {
    QString name;  // a column of the table, from a fixed list in code
    QString caption;
    ListValueKind kind = ListValueKind::Whole;
};

struct ParameterListSetup {
    QString objectName;
    QString caption;
    QString table;  // from a fixed list in code
    std::vector<ListColumn> columns;
    QStringList loadOrder;  // the ORDER BY of the first load
    // Rows of the table before the first draw in the loaders' order, left out; none when unset.
    std::function<int()> olderRows;
    bool scrollAfterLoad = true;
    bool scrollAfterResort = true;
};

// The load statement (sortColumn < 0), or the re-sort by the 0-based column:
// ORDER BY its position, then the issue (position 1), then the stored order.
QString listStatement(const ParameterListSetup& setup, int sortColumn);

// A value as the list shows it.
QString listValueText(const QVariant& v, ListValueKind kind);

// The rows of one statement, kept compactly: a number or a null per cell,
// with the rare text value aside.
class ParameterRows {
public:
    ParameterRows() = default;
    // Throws plat::DbError when the statement cannot be run.
    static ParameterRows read(plat::Database& db, const ParameterListSetup& setup, int sortColumn);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // qlonglong, double or QString; null for a null or outside the rows.
    QVariant value(int row, int col) const;

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text };
    int rows_ = 0;
    int cols_ = 0;
    std::vector<double> numbers_;
    std::vector<std::int64_t> integers_;
    std::vector<Kind> kinds_;
    std::unordered_map<std::size_t, QString> texts_;
};

// Row 1 the captions, then one row per draw, values as numbers where they are.
void fillListWorkbook(const ParameterListSetup& setup, const ParameterRows& rows, plat::Workbook& book);

class ParameterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ParameterListModel(QObject* parent = nullptr);

    void setRows(const std::vector<ListColumn>* columns, ParameterRows rows);
    const ParameterRows& rows() const { return rows_; }
    // Captions shown over the columns (written by Xianshi).
    void setCaptions(const QStringList& captions);
    QString caption(int col) const { return captions_.value(col); }
    QString text(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<ListColumn>* columns_ = nullptr;
    ParameterRows rows_;
    QStringList captions_;
};

class ParameterListWindow : public QWidget {
    Q_OBJECT
public:
    using DatabaseFunction = std::function<plat::Database*()>;
    ParameterListWindow(ParameterListSetup setup, DatabaseFunction database, QWidget* parent = nullptr);
    ~ParameterListWindow() override;

    const ParameterListSetup& setup() const { return setup_; }

    // Loads the rows in the load order, writes the captions and scrolls as
    // its setup says.
    void Form_Load();
    // Writes the captions over the columns; scrolls to the last row when asked.
    void Xianshi(bool scroll = true);
    // Re-sorts by the current column.
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_MouseDown(Qt::MouseButton Button);
    void mnuPrint_Click();
    PrintExport ExportList();

    // The current column (0-based), as a click or double click leaves it.
    int currentColumn() const { return col_; }
    void setCurrentColumn(int col);
    // The column the rows are ordered by; -1 for the load order.
    int sortColumn() const { return sort_; }
    bool scrolledToEnd() const;

    QTableView* MSFlexGrid1 = nullptr;
    ParameterListModel* model = nullptr;
    QMenu* mnuMlp = nullptr;
    QAction* mnuPrint = nullptr;
    std::function<void(QMenu*)> popupMenu;
    std::function<QString()> exportFolder;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Reads the rows in `sortColumn`'s order; false, after telling why, when
    // it fails (the rows shown stay).
    bool load(int sortColumn, bool first);
    void sizeColumns();
    void scrollToEnd();
    void scrollWhenShown();

    ParameterListSetup setup_;
    DatabaseFunction database_;
    int col_ = 0;
    int sort_ = -1;
    bool scrollPending_ = false;
};

}  // namespace analysis
}  // namespace common
