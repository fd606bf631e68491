/*
 * Builds the SQL for one history table, reads the result into a compact snapshot in memory and
 * shows it through a table model in a window that can re-sort and export it. Every trip from the
 * database to the grid goes through load(), for the first reading and for a re-sort alike.
 * Display, column widths and export then work from the model's rows without another query.
 * Form_Load reads first and measures last, because the widths are sampled from the rows. The
 * current column is held apart from the grid's current cell, so it outlives model resets and empty
 * lists.
 */
#include "common/analysis/parameterlist.h"

#include "common/base/rownumbers.h"
#include "common/base/teardown.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/workbook.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace common {
inline namespace analysis {

namespace {

const QColor kCellBack(192, 255, 192);
const QColor kCellText(0, 0, 255);
const QColor kFixedText(0, 0, 192);
const QColor kSelectedText(255, 192, 192);

// Override cursors form a stack, so each set needs exactly one restore. Tying the pair to a scope
// covers early returns and exceptions.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A single-precision value read back as a double: the shortest decimal that
// gives the same single, so 0.87654f reads "0.87654", not its double digits.
double asSingle(double v) {
    // Infinities and NaN have no shorter decimal form and go back unchanged.
    if (!std::isfinite(v)) return v;
    const float f = static_cast<float>(v);
    char buf[32];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

QString listStatement(const ParameterListSetup& setup, int sortColumn) {
    QStringList names;
    for (const ListColumn& c : setup.columns) names << c.name;
    // Only the table name is quoted. Column names go in as they stand and must already be valid
    // SQL.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), plat::quoteId(setup.table));
    if (const int older = setup.olderRows ? setup.olderRows() : 0; older > 0)
        sql += QStringLiteral(" WHERE ") + common::rowsAfter(setup.table, older);
    // SQL counts result columns from 1, so sortColumn 3 gives "ORDER BY 4,1,rowid". An index
    // outside the list falls back to the load order; if that is empty too, the statement has no
    // ORDER BY and the row order is left to the engine.
    if (sortColumn >= 0 && sortColumn < int(setup.columns.size()))
        sql += QStringLiteral(" ORDER BY %1,1,rowid").arg(sortColumn + 1);
    else if (!setup.loadOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + setup.loadOrder.join(QLatin1Char(',')) + QStringLiteral(",rowid");
    return sql;
}

// The kind matters only for floating-point values: an integer stored in a Single column still
// prints as an integer, and a null gives an empty text.
QString listValueText(const QVariant& v, ListValueKind kind) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return {};
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plat::numberText(kind == ListValueKind::Single ? asSingle(v.toDouble()) : v.toDouble());
    default: return v.toString();
    }
}

// The type is asked for each cell, since SQLite lets one column hold values of several types.
// Kinds, integers and numbers each grow by one entry per cell, so a cell has the same index in all
// three; a case that skipped one of them would shift every later cell.
ParameterRows ParameterRows::read(plat::Database& db, const ParameterListSetup& setup, int sortColumn) {
    plat::Statement st(db, listStatement(setup, sortColumn));
    ParameterRows out;
    out.cols_ = int(setup.columns.size());
    sqlite3_stmt* h = st.handle();
    while (st.step()) {
        for (int c = 0; c < out.cols_; ++c) {
            switch (sqlite3_column_type(h, c)) {
            case SQLITE_INTEGER:
                out.kinds_.push_back(Kind::Integer);
                out.integers_.push_back(sqlite3_column_int64(h, c));
                out.numbers_.push_back(0);
                break;
            case SQLITE_FLOAT:
                out.kinds_.push_back(Kind::Real);
                out.integers_.push_back(0);
                out.numbers_.push_back(sqlite3_column_double(h, c));
                break;
            case SQLITE_NULL:
                out.kinds_.push_back(Kind::Null);
                out.integers_.push_back(0);
                out.numbers_.push_back(0);
                break;
            default:
                // The size before the push is this cell's index, so the text must be stored ahead
                // of its kind. Blobs take this branch as well.
                out.texts_[out.kinds_.size()] = st.textValue(c);
                out.kinds_.push_back(Kind::Text);
                out.integers_.push_back(0);
                out.numbers_.push_back(0);
                break;
            }
        }
        ++out.rows_;
    }
    return out;
}

QVariant ParameterRows::value(int row, int col) const {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return {};
    // Cells lie row after row: with 5 columns, row 2, column 3 is entry 2 * 5 + 3 = 13.
    const std::size_t i = std::size_t(row) * std::size_t(cols_) + std::size_t(col);
    switch (kinds_[i]) {
    case Kind::Null: return {};
    case Kind::Integer: return QVariant(qlonglong(integers_[i]));
    case Kind::Real: return QVariant(numbers_[i]);
    case Kind::Text: return texts_.at(i);
    }
    return {};
}

void fillListWorkbook(const ParameterListSetup& setup, const ParameterRows& rows, plat::Workbook& book) {
    const int sheet = book.addSheet(QStringLiteral("Sheet1"));
    const int cols = int(setup.columns.size());
    for (int c = 0; c < cols; ++c) book.setCell(sheet, 1, c + 1, setup.columns[std::size_t(c)].caption);
    for (int r = 0; r < rows.rows(); ++r)
        for (int c = 0; c < cols; ++c) {
            QVariant v = rows.value(r, c);
            // value() hands out the stored double, so the shortening is repeated here to give the
            // sheet the digits the list shows.
            if (v.typeId() == QMetaType::Double && setup.columns[std::size_t(c)].kind == ListValueKind::Single)
                v = asSingle(v.toDouble());
            // Sheet rows count from 1 and the captions take the first, so row 0 lands on sheet row
            // 2. A null leaves its cell unwritten instead of becoming 0.
            if (!v.isNull()) book.setCell(sheet, r + 2, c + 1, v);
        }
}

ParameterListModel::ParameterListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only the pointer to the columns is kept, so the vector must outlive its use by the model; the
// window passes the one in its own setup. The reset makes attached views ask for the counts again
// and drop their current cell.
void ParameterListModel::setRows(const std::vector<ListColumn>* columns, ParameterRows rows) {
    beginResetModel();
    columns_ = columns;
    rows_ = std::move(rows);
    endResetModel();
}

void ParameterListModel::setCaptions(const QStringList& captions) {
    captions_ = captions;
    // Without columns the last section would be -1, which is no valid range to announce.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A bad column is stopped here, before the vector is indexed; a bad row comes back from value() as
// a null and so reads as empty.
QString ParameterListModel::text(int row, int col) const {
    if (!columns_ || col < 0 || col >= int(columns_->size())) return {};
    return listValueText(rows_.value(row, col), (*columns_)[std::size_t(col)].kind);
}

int ParameterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.rows(); }

int ParameterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columns_ ? 0 : int(columns_->size());
}

QVariant ParameterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::BackgroundRole: return kCellBack;
    case Qt::ForegroundRole: return kCellText;
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
    }
}

QVariant ParameterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    switch (role) {
    // Sections beyond the stored captions read as empty, which is the case until Xianshi has run.
    case Qt::DisplayRole: return captions_.value(section);
    case Qt::ForegroundRole: return kFixedText;
    default: return {};
    }
}

ParameterListWindow::ParameterListWindow(ParameterListSetup setup, DatabaseFunction database, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), database_(std::move(database)) {
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    // The menu opens through a replaceable function; this default blocks until the menu closes.
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    QFont f = MSFlexGrid1->font();
    f.setPointSize(9);
    MSFlexGrid1->setFont(f);
    model = new ParameterListModel(MSFlexGrid1);
    // Columns without rows: the grid has its column count before anything is loaded.
    model->setRows(&setup_.columns, {});
    MSFlexGrid1->setModel(model);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setWordWrap(false);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->horizontalHeader()->setSectionsClickable(false);
    MSFlexGrid1->horizontalHeader()->setToolTip(QStringLiteral("双击任意参数列可对该参数进行历史排序"));
    // The model's foreground colour applies to unselected cells only; a selected cell takes its
    // text colour from the palette.
    QPalette pal = MSFlexGrid1->palette();
    pal.setColor(QPalette::HighlightedText, kSelectedText);
    MSFlexGrid1->setPalette(pal);
    layout->addWidget(MSFlexGrid1);
    // A scroll area receives its mouse events on the viewport, so the filter sits there and not on
    // the grid or header itself.
    for (QWidget* w : {MSFlexGrid1->viewport(), MSFlexGrid1->horizontalHeader()->viewport()})
        w->installEventFilter(this);
    // The selection model exists only once setModel has run, and another setModel would replace it
    // and lose this connection. Keyboard moves reach col_ this way too.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) col_ = i.column();
    });
    // A double click on a caption sorts by its column too.
    connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (section < 0) return;
        setCurrentColumn(section);
        MSFlexGrid1_DblClick();
    });

    mnuMlp = new QMenu(QStringLiteral("操作(&M)"), this);
    mnuMlp->setObjectName(QStringLiteral("mnuMlp"));
    mnuPrint = mnuMlp->addAction(QStringLiteral("打印预览(&P)"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    connect(mnuPrint, &QAction::triggered, this, &ParameterListWindow::mnuPrint_Click);
}

// This body runs before the members go and before QWidget's destructor deletes the children whose
// viewports this window filters.
ParameterListWindow::~ParameterListWindow() { common::dropEventFilters(this); }

void ParameterListWindow::setCurrentColumn(int col) {
    if (col < 0 || col >= int(setup_.columns.size())) return;
    col_ = col;
    // With no current cell the row is -1 and is raised to 0. In an empty list the index stays
    // invalid, and only col_ changes.
    const int row = std::max(MSFlexGrid1->currentIndex().row(), 0);
    const QModelIndex i = model->index(row, col);
    if (i.isValid()) MSFlexGrid1->setCurrentIndex(i);
}

// The new rows are read completely before the model is touched, and sort_ changes only after that,
// so a DbError leaves rows and sort column in agreement.
bool ParameterListWindow::load(int sortColumn, bool first) {
    WaitCursor wait;
    plat::Database* db = database_ ? database_() : nullptr;
    const QString what =
        first ? QStringLiteral("参数列表没有读出。") : QStringLiteral("参数列表没有重新排序，列表保持原样。");
    if (!db) {
        // The message is shown with the normal cursor. The wait cursor is then set again so that
        // the guard's destructor has one to restore.
        QApplication::restoreOverrideCursor();
        plat::prompter().message(what + QStringLiteral("\n没有打开历史数据库，请先登录用户。"),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QString::fromUtf8(kPrintExportTitle));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    try {
        ParameterRows rows = ParameterRows::read(*db, setup_, sortColumn);
        // The column is carried over the model reset, during which the grid loses its current
        // cell.
        const int col = col_;
        model->setRows(&setup_.columns, std::move(rows));
        sort_ = sortColumn;
        col_ = col;
        return true;
    } catch (const plat::DbError& e) {
        QApplication::restoreOverrideCursor();
        plat::prompter().message(what + QLatin1Char('\n') + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QString::fromUtf8(kPrintExportTitle));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
}

// A failed load has already been reported, so its result is dropped; the captions and widths are
// still set, and the empty grid keeps its headings.
void ParameterListWindow::Form_Load() {
    (void)load(-1, true);
    Xianshi(setup_.scrollAfterLoad);
    sizeColumns();
}

void ParameterListWindow::Xianshi(bool scroll) {
    QStringList captions;
    for (const ListColumn& c : setup_.columns) captions << c.caption;
    model->setCaptions(captions);
    if (scroll) scrollToEnd();
}

// Sorts by col_, so callers set that first. After a failure it returns before moving the current
// cell or scrolling.
void ParameterListWindow::MSFlexGrid1_DblClick() {
    const int c = col_;
    if (c < 0 || c >= int(setup_.columns.size())) return;
    if (!load(c, false)) return;
    // The sorted column stays current, on the row in view: the last one when
    // the list scrolls to its end.
    const QModelIndex i = model->index(setup_.scrollAfterResort ? model->rowCount() - 1 : 0, c);
    // For an empty list the row asked for does not exist, the index is invalid and no cell becomes
    // current.
    if (i.isValid()) MSFlexGrid1->setCurrentIndex(i);
    col_ = c;
    Xianshi(setup_.scrollAfterResort);
}

// Short lists make sample rows repeat or fall outside: with 2 rows the samples are 0, 1, 2, 1, -1,
// 0, 1, and the bounds check skips 2 and -1. A wider value outside the sample does not widen its
// column.
void ParameterListWindow::sizeColumns() {
    const QFontMetrics fm(MSFlexGrid1->font());
    const ParameterRows& rows = model->rows();
    for (int c = 0; c < int(setup_.columns.size()); ++c) {
        int w = fm.horizontalAdvance(setup_.columns[std::size_t(c)].caption) + 12;
        // The widest of a sample of values: the columns hold values of one kind.
        for (int r : {0, 1, 2, rows.rows() / 2, rows.rows() - 3, rows.rows() - 2, rows.rows() - 1})
            if (r >= 0 && r < rows.rows()) w = std::max(w, fm.horizontalAdvance(model->text(r, c)) + 12);
        MSFlexGrid1->setColumnWidth(c, w);
    }
}

void ParameterListWindow::scrollToEnd() {
    MSFlexGrid1->scrollToBottom();
    // The range is known once the window is laid out: scroll again then.
    scrollPending_ = true;
    // The zero timer runs after the events now pending; with this window as its context it does
    // not fire once the window is gone.
    QTimer::singleShot(0, this, [this] { scrollWhenShown(); });
}

// While the window is hidden the flag stays set, so showEvent can ask for one more scroll. The
// first run with the window visible clears it, and a second queued timer then returns without
// undoing a scroll by the user.
void ParameterListWindow::scrollWhenShown() {
    if (!scrollPending_) return;
    MSFlexGrid1->scrollToBottom();
    if (isVisible()) scrollPending_ = false;
}

void ParameterListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (scrollPending_) QTimer::singleShot(0, this, [this] { scrollWhenShown(); });
}

bool ParameterListWindow::scrolledToEnd() const {
    const QScrollBar* bar = MSFlexGrid1->verticalScrollBar();
    // A maximum of 0 means all rows fit without scrolling, and the answer is then false.
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}

void ParameterListWindow::MSFlexGrid1_MouseDown(Qt::MouseButton Button) {
    if (Button == Qt::RightButton && popupMenu) popupMenu(mnuMlp);
}

void ParameterListWindow::mnuPrint_Click() { (void)ExportList(); }

// Exports the snapshot in the model, in the order now shown. The inner block ends the wait cursor
// before the result is told.
PrintExport ParameterListWindow::ExportList() {
    PrintExport r;
    {
        WaitCursor wait;
        plat::Workbook book;
        fillListWorkbook(setup_, model->rows(), book);
        r = savePrintExport(book, exportFolder ? exportFolder() : QString());
    }
    tellPrintExport(r);
    return r;
}

// Handles double clicks on cells and presses on cells or header. Double clicks on the header are
// passed on, and reach the sort through the header's own signal.
bool ParameterListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == MSFlexGrid1->viewport()) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = MSFlexGrid1->indexAt(me->position().toPoint());
        if (i.isValid() && me->button() == Qt::LeftButton) {
            MSFlexGrid1->setCurrentIndex(i);
            col_ = i.column();
            MSFlexGrid1_DblClick();
            // The event is consumed, so the grid does not process the same double click after the
            // rows have been replaced.
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == MSFlexGrid1->horizontalHeader()->viewport()) {
            const int section = MSFlexGrid1->horizontalHeader()->logicalIndexAt(me->position().toPoint());
            // The column under the pointer becomes current before the button is looked at, so a
            // right click on a caption selects it as well.
            if (section >= 0) setCurrentColumn(section);
        }
        MSFlexGrid1_MouseDown(me->button());
        // The press is passed on, as the grid still needs it to move its current cell.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace analysis
}  // namespace common
