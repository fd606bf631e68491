/*
 * Shows how often numbers were drawn together as a triangular grid, either for pairs or for
 * triples that include one chosen number. XG2 and XG3 hide the table, fetch fresh data through the
 * source function, have a grid of counts made from it and pass that to present, which sizes and
 * shows the table. A right-click on the table or its headers opens the menu that leads back to
 * these two. The view's model reads its cells from grid_ on demand, so grid_ has to stay valid as
 * long as the model can ask for them.
 */
#include "common/analysis/cooccurrencewindow.h"

#include "common/base/gridcorner.h"
#include "common/base/teardown.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace common {
inline namespace analysis {

namespace {

const QColor kCellBack(192, 255, 192);
const QColor kCellText(0, 0, 255);
const QColor kFixedText(0, 0, 192);
const QColor kSelectedText(255, 192, 192);

// Takes 15 twips to the pixel and rounds to the nearest: 1095 twips give (1095 + 7) / 15 = 73
// pixels.
constexpr int px(int twips) { return (twips + 7) / 15; }

}  // namespace

// Repeats the prompt until it gets a usable number or a cancel; an empty answer counts as a
// cancel. With a range of 1 to 35, "abc" and 36 each bring a message and a new prompt.
std::optional<int> askChosenValue(plat::Prompter& p, ValueRange asked, bool zeroCancels) {
    const QString title = QStringLiteral("输入错误");
    for (;;) {
        const QString answer = p.input(QString::fromUtf8(kChosenValuePrompt), QString::fromUtf8(kChosenValueTitle));
        if (answer.isEmpty()) return std::nullopt;
        if (!plat::isNumeric(answer)) {
            p.message(QStringLiteral("请输入数字"), plat::mb::OKCancel | plat::mb::Exclamation, title);
            continue;
        }
        const int v = plat::roundHalfEven(plat::leadingNumber(answer.trimmed()));
        // Tested before the range, so with zeroCancels a 0 ends the prompt even if the range holds
        // 0. Without it, 0 is treated like any other number.
        if (v == 0 && zeroCancels) return std::nullopt;
        if (!asked.contains(v)) {
            p.message(QStringLiteral("请输入%1~%2之间的数字").arg(asked.lo).arg(asked.hi),
                      plat::mb::OKCancel | plat::mb::Exclamation, title);
            continue;
        }
        return v;
    }
}

QString CooccurrenceGrid::valueText(int v) const { return label ? label(v) : QString::number(v); }

// Row 0 and column 0 are captions, so row r stands for the value shown.lo + r - 1, and columns
// likewise. Pairs are symmetric, so only the lower triangle is filled: with shown.lo = 1, cell (5,
// 3) has the count of 5 with 3, while (3, 5) is tinted but blank.
plat::GridCell CooccurrenceGrid::cell(int row, int col) const {
    plat::GridCell c;
    if (row == 0 || col == 0) {
        c.foreground = kFixedText;
        if (row == 0 && col == 0)
            c.text = QStringLiteral("相关参数");
        else if (row == 0)
            c.text = valueText(shown.lo + col - 1);
        else
            c.text = valueText(shown.lo + row - 1);
        return c;
    }
    c.foreground = kCellText;
    c.background = kCellBack;
    if (col < row || (diagonal && col == row))
        c.text = QString::number(counts.at(shown.lo + row - 1, shown.lo + col - 1));
    return c;
}

CooccurrenceGrid pairGrid(const CooccurrenceSource& s) {
    return {pairCounts(s.draws, s.shown), s.shown, s.diagonal, s.label};
}

CooccurrenceGrid tripleGrid(const CooccurrenceSource& s, int chosen) {
    return {tripleCounts(s.draws, s.shown, chosen), s.shown, s.diagonal, s.label};
}

CooccurrenceWindow::CooccurrenceWindow(SourceFunction source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("FrmXg"));
    setWindowTitle(QStringLiteral("列表排序(鼠标右键可以切换2/3个码的历史相关)"));
    // Kept as a replaceable function because exec blocks until the menu closes; a caller can put
    // in its own handler.
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    model = new plat::CellGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model);
    QPalette pal = MSFlexGrid1->palette();
    pal.setColor(QPalette::HighlightedText, kSelectedText);
    MSFlexGrid1->setPalette(pal);
    layout->addWidget(MSFlexGrid1);
    // Mouse presses in a Qt item view arrive at its viewport, and each header has a viewport of
    // its own, so all three need the filter for a right-click to work everywhere.
    for (QWidget* w : {MSFlexGrid1->viewport(), MSFlexGrid1->horizontalHeader()->viewport(),
                       MSFlexGrid1->verticalHeader()->viewport()})
        w->installEventFilter(this);

    mnuXiang = new QMenu(QStringLiteral("mnuXiang"), this);
    mnuXiang->setObjectName(QStringLiteral("mnuXiang"));
    for (int index : {2, 3}) {
        QAction* a = mnuXiang->addAction(index == 2 ? QStringLiteral("2项相关") : QStringLiteral("3项相关"));
        a->setObjectName(QStringLiteral("mnuXiangguan%1").arg(index));
        connect(a, &QAction::triggered, this, [this, index] { mnuXiangguan_Click(index); });
        mnuXiangguan[index] = a;
    }
}

// The child widgets are deleted by the QWidget base, after this class's own members are gone.
CooccurrenceWindow::~CooccurrenceWindow() {
    common::dropEventFilters(this);
    // The grid's cells are read from grid_, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

void CooccurrenceWindow::setTriplesOffered(bool on) { mnuXiangguan[3]->setEnabled(on); }

// Without data the table stays hidden and the state goes back to List::None, which a later
// cancelled XG3 relies on to keep it hidden.
void CooccurrenceWindow::XG2() {
    MSFlexGrid1->setVisible(false);
    const std::optional<CooccurrenceSource> s = source_ ? source_() : std::nullopt;
    if (!s) {
        list_ = List::None;
        chosen_ = 0;
        return;
    }
    list_ = List::Pairs;
    chosen_ = 0;
    present(pairGrid(*s), s->columnTwips);
}

void CooccurrenceWindow::XG3() {
    MSFlexGrid1->setVisible(false);
    const std::optional<CooccurrenceSource> s = source_ ? source_() : std::nullopt;
    // An empty range skips the prompt, since no number could ever satisfy it.
    const std::optional<int> chosen =
        s && s->asked.count() > 0 ? askChosenValue(plat::prompter(), s->asked, s->zeroCancels) : std::nullopt;
    if (!chosen) {
        // The list shown before stays, as it was.
        MSFlexGrid1->setVisible(list_ != List::None);
        return;
    }
    list_ = List::Triples;
    chosen_ = *chosen;
    present(tripleGrid(*s, *chosen), s->columnTwips);
}

// Callers set list_ and chosen_ first, because the tooltip is built from them.
void CooccurrenceWindow::present(CooccurrenceGrid grid, int columnTwips) {
    grid_ = std::move(grid);
    model->setGrid(grid_.rows(), grid_.cols(), [this](int r, int c) { return grid_.cell(r, c); });
    // Value columns as designed, wide enough for their captions and counts.
    const QFontMetrics fm(MSFlexGrid1->font());
    int width = px(columnTwips);
    int fixed = fm.horizontalAdvance(grid_.cell(0, 0).text) + 12;
    for (int v = grid_.shown.lo; v <= grid_.shown.hi; ++v) {
        width = std::max(width, fm.horizontalAdvance(grid_.valueText(v)) + 8);
        fixed = std::max(fixed, fm.horizontalAdvance(grid_.valueText(v)) + 12);
    }
    // The largest count sets the column width. The scan keeps b <= a, the half that the cells
    // read, and takes in the diagonal even when it isn't displayed.
    std::int64_t largest = 0;
    for (int a = grid_.shown.lo; a <= grid_.shown.hi; ++a)
        for (int b = grid_.shown.lo; b <= a; ++b) largest = std::max(largest, grid_.counts.at(a, b));
    width = std::max(width, fm.horizontalAdvance(QString::number(largest)) + 8);
    MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(width);
    MSFlexGrid1->verticalHeader()->setFixedWidth(fixed);
    showGridCorner(MSFlexGrid1, grid_.cell(0, 0).text, kFixedText);
    // Which list is shown, and how to switch.
    const QString shown = list_ == List::Triples ? QStringLiteral("3项相关：%1").arg(grid_.valueText(chosen_))
                                                 : QStringLiteral("2项相关");
    MSFlexGrid1->setToolTip(shown + QStringLiteral("\n鼠标右键可以切换2/3个码的历史相关"));
    MSFlexGrid1->setVisible(true);
}

void CooccurrenceWindow::mnuXiangguan_Click(int Index) {
    if (Index == 2)
        XG2();
    else if (Index == 3)
        XG3();
}

void CooccurrenceWindow::MSFlexGrid1_MouseDown(Qt::MouseButton Button) {
    if (Button == Qt::RightButton && popupMenu) popupMenu(mnuXiang);
}

bool CooccurrenceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        MSFlexGrid1_MouseDown(static_cast<QMouseEvent*>(event)->button());
        // Returning false lets the press go on to the table, so selecting cells still works.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace analysis
}  // namespace common
