/*
 * Shows a TableSheet in a table view and exports it on request. showSheet stores the sheet, and
 * the grid model then reads cells from it through a callback, so the sheet has to live as long as
 * the model uses it. The first two sheet rows and column 0 become the view's headers, which shifts
 * the indices between sheet, model and view. Scrolling to the end is repeated until the window is
 * visible, because the scroll range depends on the layout. Mouse presses arrive through an event
 * filter and lead to the menu and the export.
 */
#include "common/analysis/tablewindow.h"

#include "common/base/gridcorner.h"
#include "common/base/teardown.h"
#include "common/platform/cellgrid.h"
#include "common/platform/workbook.h"

#include <QAbstractButton>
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

#include <algorithm>

namespace common {
inline namespace analysis {

namespace {

// Twips to the nearest pixel at 15 twips a pixel: 100 gives 7, 22 gives 1. Meant for values of 0
// or more.
constexpr int px(int twips) { return (twips + 7) / 15; }

// The header rows carry the colours of their cells too (separator columns
// are blue from the first row to the last).
class SheetGridModel : public plat::CellGridModel {
public:
    using plat::CellGridModel::CellGridModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::BackgroundRole) {
            // Header sections start after the fixed row and column, so section 0 is grid column 1
            // or grid row 1.
            const plat::GridCell c = orientation == Qt::Horizontal ? cell(0, section + 1) : cell(section + 1, 0);
            return c.background.isValid() ? QVariant(c.background) : QVariant();
        }
        return plat::CellGridModel::headerData(section, orientation, role);
    }
};

// Shows the wait cursor for the length of a scope; the destructor restores the pointer on every
// way out, an exception included.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TableWindow::TableWindow(QWidget* parent) : QWidget(parent) {
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    model = new SheetGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model);
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(MSFlexGrid1);
    // Mouse presses go to the viewports of the scroll areas rather than to the view itself, so
    // each one needs the filter.
    for (QWidget* w : {MSFlexGrid1->viewport(), MSFlexGrid1->horizontalHeader()->viewport(),
                       MSFlexGrid1->verticalHeader()->viewport()})
        w->installEventFilter(this);
    // The corner over the issue column is a header cell too.
    if (auto* corner = MSFlexGrid1->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);

    mnuMlp = new QMenu(QStringLiteral("操作(&M)"), this);
    mnuMlp->setObjectName(QStringLiteral("mnuMlp"));
    mnuPrint = mnuMlp->addAction(QStringLiteral("打印预览(&P)"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    connect(mnuPrint, &QAction::triggered, this, &TableWindow::mnuPrint_Click);
}

TableWindow::~TableWindow() {
    common::dropEventFilters(this);
    // The grid's cells are read from the window's sheet, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

// Column widths and header height are measured in showSheet, so the font has to be set before it
// to count there.
void TableWindow::setGridFontPoints(double points) {
    QFont f = MSFlexGrid1->font();
    f.setPointSizeF(points);
    // Small digits on coloured cells stay crisp without smoothing.
    f.setStyleStrategy(QFont::NoAntialias);
    MSFlexGrid1->setFont(f);
    MSFlexGrid1->horizontalHeader()->setFont(f);
    MSFlexGrid1->verticalHeader()->setFont(f);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void TableWindow::showSheet(TableSheet sheet, bool toEnd) {
    // The sheet must be in place before setGrid, whose callback reads sheet_ and not the argument.
    sheet_ = std::move(sheet);
    toEnd_ = toEnd;
    // Grid row 0 shows the two header rows as one two-line header; grid row
    // r the sheet's row r + 1.
    // The system highlight colour, dark enough to read on the green marks.
    QColor text = MSFlexGrid1->palette().color(QPalette::Highlight);
    // Scales the lightness down to about 64: a colour at 128 gets the factor 200, which halves it.
    if (text.lightness() > 64) text = text.darker(100 * text.lightness() / 64);
    // One row fewer than the sheet, since two header rows share grid row 0: 102 sheet rows make
    // 101 grid rows. An empty sheet still gets its header row.
    model->setGrid(std::max(sheet_.rows() - 1, 1), sheet_.cols(), [this, text](int r, int c) {
        plat::GridCell cell;
        if (r == 0) {
            cell.text = sheet_.text(0, c) + QLatin1Char('\n') + sheet_.text(1, c);
            cell.background = screenColour(sheet_.colour(0, c));
            return cell;
        }
        const int row = r + 1;
        cell.text = sheet_.text(row, c);
        cell.background = screenColour(sheet_.colour(row, c));
        // The issue column keeps its default text colour.
        if (c > 0) cell.foreground = text;
        return cell;
    });
    showGridCorner(MSFlexGrid1, sheet_.text(0, 0) + QLatin1Char('\n') + sheet_.text(1, 0));
    sizeColumns();
    scrollWhenLaidOut();
}

// Each column gets the largest of its designed width, its header texts and its longest body text,
// padding included. A designed 600 twips is 40 pixels, and a text 50 pixels wide raises that to
// 56.
void TableWindow::sizeColumns() {
    const QFontMetrics fm(MSFlexGrid1->font());
    const int pad = 6;
    auto widthOf = [&](const QString& s) { return s.isEmpty() ? 0 : fm.horizontalAdvance(s) + pad; };
    QHeaderView* h = MSFlexGrid1->horizontalHeader();
    h->setFixedHeight(2 * fm.height() + 8);
    // Measuring one candidate per column avoids measuring every cell of a long table.
    const std::vector<QString> longest = sheet_.longestTexts();
    for (int c = 0; c < sheet_.cols(); ++c) {
        int w = std::max(px(sheet_.columnWidthTwips(c)), 1);
        for (int r = 0; r < TableSheet::kFixedRows; ++r) w = std::max(w, widthOf(sheet_.text(r, c)));
        w = std::max(w, widthOf(longest[std::size_t(c)]));
        if (c == 0) {
            // The labels of the summary rows are wider than their length says.
            for (int r = std::max(TableSheet::kFixedRows, sheet_.rows() - 2); r < sheet_.rows(); ++r)
                w = std::max(w, widthOf(sheet_.text(r, 0)));
            // Sheet column 0 is the view's vertical header, so the other columns sit one index
            // lower in the view.
            MSFlexGrid1->verticalHeader()->setFixedWidth(w);
        } else {
            MSFlexGrid1->setColumnWidth(c - 1, w);
        }
    }
}

void TableWindow::scrollWhenLaidOut() {
    // Set on both paths, so a sheet shown from the top also cancels a scroll to the end still
    // waiting from the one before.
    scrollPending_ = toEnd_;
    if (!toEnd_) {
        MSFlexGrid1->verticalScrollBar()->setValue(0);
        return;
    }
    MSFlexGrid1->scrollToBottom();
    // The range is known once the window is laid out: scroll again then.
    QTimer::singleShot(0, this, [this] { scrollWhenShown(); });
}

// Runs from a timer, and possibly more than once. The request stays pending while the window is
// hidden, so that showEvent can schedule it again.
void TableWindow::scrollWhenShown() {
    if (!scrollPending_) return;
    MSFlexGrid1->scrollToBottom();
    if (isVisible()) scrollPending_ = false;
}

void TableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The zero timer puts the scroll after the events already being handled for showing the
    // window.
    if (scrollPending_) QTimer::singleShot(0, this, [this] { scrollWhenShown(); });
}

bool TableWindow::scrolledToEnd() const {
    const QScrollBar* bar = MSFlexGrid1->verticalScrollBar();
    // A maximum of 0 means all rows fit, which does not count as scrolled.
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}

void TableWindow::MSFlexGrid1_MouseDown(Qt::MouseButton Button) {
    if (Button == Qt::RightButton && popupMenu) popupMenu(mnuMlp);
}

// The result can be dropped here because the export has already told the user about it.
void TableWindow::mnuPrint_Click() { (void)ExportGridToExcel(); }

PrintExport TableWindow::ExportGridToExcel() {
    PrintExport r;
    {
        // The inner block ends the wait cursor before tellPrintExport runs, so no message appears
        // under it.
        WaitCursor wait;
        plat::Workbook book;
        sheet_.fillWorkbook(book);
        // Without an exportFolder callback an empty folder name is passed on.
        r = savePrintExport(book, exportFolder ? exportFolder() : QString());
    }
    tellPrintExport(r);
    return r;
}

// Watches the viewports and the corner button. A press is reported and then let through with
// false, so the grid still handles it, for selecting cells for instance.
bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        MSFlexGrid1_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace analysis
}  // namespace common
