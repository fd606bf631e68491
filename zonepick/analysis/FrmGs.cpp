#include "zonepick/analysis/FrmGs.h"

#include "common/base/gridcorner.h"
#include "common/base/teardown.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/analysispicks.h"
#include "zonepick/analysis/historyfigures.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zonepick::analysis {

namespace {
constexpr int px(int twips) { return (twips + 7) / 15; }
}  // namespace

FrmGs::FrmGs(Form1::Form1* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("FrmGs"));
    setWindowTitle(QStringLiteral("历史变换统计"));
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    model = new plat::CellGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model);
    QPalette pal = MSFlexGrid1->palette();
    pal.setColor(QPalette::HighlightedText, QColor(255, 192, 192));
    MSFlexGrid1->setPalette(pal);
    MSFlexGrid1->viewport()->installEventFilter(this);
    layout->addWidget(MSFlexGrid1);

    mnuDt = new QMenu(QStringLiteral("胆拖模式"), this);
    mnuDt->setObjectName(QStringLiteral("mnuDt"));
    munDan = mnuDt->addAction(QStringLiteral("胆-选择/取消"));
    munDan->setObjectName(QStringLiteral("munDan"));
    connect(munDan, &QAction::triggered, this, &FrmGs::munDan_Click);
}

FrmGs::~FrmGs() {
    common::dropEventFilters(this);
    // The cells are read from grid_, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

void FrmGs::Form_Load() {
    state::State& s = state::state();
    grid_ = buildFollowGrid(s.history, s.shape, followShowsBack(s.analysis.AnalysisZone), s.analysis.FollowStep);
    grid_.picks = &s.picks.front;
    model->setGrid(grid_.rows(), grid_.cols(), [this](int r, int c) {
        grid_.picks = &state::state().picks.front;  // the marks read the picks as they stand
        return grid_.cell(r, c);
    });
    MSFlexGrid1->setToolTip(grid_.hasMarks() ? QStringLiteral("可以用鼠标选号，鼠标反键选胆") : QString());

    // Number columns as designed, wide enough for the largest total.
    const QFontMetrics fm(MSFlexGrid1->font());
    std::int64_t largest = 0;
    for (int v = 1; v <= grid_.numbers; ++v) largest = std::max(largest, grid_.table.total(v));
    const int width = std::max({px(400), fm.horizontalAdvance(QString::number(largest)) + 8,
                                fm.horizontalAdvance(QString::number(grid_.numbers)) + 8});
    MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(width);
    int fixed = fm.horizontalAdvance(grid_.cell(0, 0).text) + 12;
    for (int r : {grid_.followHeadingRow(), grid_.totalRow(), grid_.marksRow()})
        fixed = std::max(fixed, fm.horizontalAdvance(grid_.cell(r, 0).text) + 12);
    MSFlexGrid1->verticalHeader()->setFixedWidth(fixed);
    common::showGridCorner(MSFlexGrid1, grid_.cell(0, 0).text, grid_.cell(0, 0).foreground);
    scrolled_ = false;
    if (isVisible()) scrollToLastRows();
}

void FrmGs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!watchingFrame_) {
        // Inside the frame the sub-window, not this widget, is activated.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            watchingFrame_ = true;
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowActive) && !was.testFlag(Qt::WindowActive)) Form_Activate();
            });
        }
    }
    scrollToLastRows();
}

void FrmGs::scrollToLastRows() {
    if (scrolled_) return;
    scrolled_ = true;
    // Opens on its last rows: the follow rows, the totals and the marks.
    QTimer::singleShot(0, this, [this] { plat::setCellGridTopRow(MSFlexGrid1, grid_.rows() - 1); });
}

void FrmGs::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) Form_Activate();
}

void FrmGs::Form_Activate() {
    if (!grid_.hasMarks()) return;
    rebuildAscending(state::state().picks.front);
    refreshMarks();
    showPicksInHistoryWindows(GridZone::Front);
}

void FrmGs::refreshMarks() {
    if (grid_.hasMarks()) model->rowChanged(grid_.marksRow());
}

bool FrmGs::pickable(int n) const {
    return grid_.hasMarks() && n >= 1 && n <= grid_.numbers && n <= state::state().shape.Bitnum &&
           n <= state::cap::MaxNumber;
}

void FrmGs::MSFlexGrid1_MouseUp(Qt::MouseButton Button) {
    const int n = plat::cellGridCurrentCol(MSFlexGrid1);
    if (!pickable(n)) return;
    clickNumber(form_.data(), GridZone::Front, n, Button);
    refreshMarks();
    showPicksInHistoryWindows(GridZone::Front);
    if (Button == Qt::RightButton && popupMenu) popupMenu(mnuDt);
}

void FrmGs::munDan_Click() {
    if (!pickable(state::state().picks.front.LastClickedNumber)) return;
    toggleLastClickedBanker(form_.data(), GridZone::Front);
    refreshMarks();
    showPicksInHistoryWindows(GridZone::Front);
}

bool FrmGs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = MSFlexGrid1->indexAt(me->position().toPoint());
        if (i.isValid()) {
            MSFlexGrid1->setCurrentIndex(i);
            MSFlexGrid1_MouseUp(me->button());
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zonepick::analysis
