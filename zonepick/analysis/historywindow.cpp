/*
 * Builds a history analysis window for the front zone, the back zone or both, fills it from the
 * process-wide state, and turns clicks and menu choices into picks, recounts and lookups. The
 * constructor only creates widgets. Form_Initialize then brings the history into memory, and
 * Form_Load copies it into each zone's figures, which the grid model reads cell by cell through a
 * callback. Mouse events on the value labels and grid viewports arrive in eventFilter, which
 * passes them on as number clicks or grid double-clicks. Picks live in the shared state, not in
 * the window, so each change ends in a redraw from there.
 */
#include "zonepick/analysis/historywindow.h"

#include "common/base/teardown.h"
#include "common/history/historyprompts.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/analysispicks.h"
#include "zonepick/state/loaders.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zonepick::analysis {

namespace {

const char* const kPickTip = "可以用鼠标选号，鼠标反键选胆";

// Rounds to the nearest pixel at 15 twips each: 945 gives 952 / 15 = 63, and 255 gives 262 / 15 =
// 17.
constexpr int px(int twips) { return (twips + 7) / 15; }

// The designed widths in twips of column 0 and of a number column.
struct ColumnWidths {
    // Only a lower limit: loadZone widens both columns when a caption or figure needs more room.
    int fixed;
    int number;
};
ColumnWidths columnWidths(HistoryKind k) {
    switch (k) {
    case HistoryKind::Combined: return {800, 360};
    case HistoryKind::Back: return {1800, 800};
    case HistoryKind::Front: return {1500, 320};
    }
    // Reached only by a value that is none of the named kinds. With no default label in the
    // switch, a compiler can still warn when a new kind is added.
    return {800, 360};
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope keeps them matched on an early return or an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void setTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    // All three groups are set because Qt picks the group by widget state; otherwise the colour
    // would change when the window loses focus or the label is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

HistoryWindowBase::HistoryWindowBase(HistoryKind kind, Form1::Form1* form, QWidget* parent)
    : QWidget(parent), kind_(kind), form_(form) {
    // exec blocks until the menu closes, so numberClick calls this last, after its redraw.
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(MenuBar);

    front_.zone = GridZone::Front;
    back_.zone = GridZone::Back;
    // Combined passes both tests and so gets both zones. A zone that is not present keeps null
    // widget pointers, which is why the methods test present before they touch them.
    front_.present = kind != HistoryKind::Back;
    back_.present = kind != HistoryKind::Front;
    if (kind == HistoryKind::Front) {
        front_.figures.captions.appearance = QStringLiteral("出现次数(双击指定检索期数)");
    }

    for (ZoneParts* p : {&front_, &back_})
        if (p->present) buildZone(*p, p->zone, this);

    if (front_.present) layout->addWidget(front_.frame);
    if (back_.present) layout->addWidget(back_.frame);
    auto* grids = new QHBoxLayout;
    grids->setSpacing(0);
    if (front_.present) grids->addWidget(front_.grid, 8535);
    // Stretch factors share the width in the ratio 8535 to 3375, about 5 to 2. A grid that is
    // alone in the row fills it with any positive factor.
    if (back_.present) grids->addWidget(back_.grid, kind == HistoryKind::Combined ? 3375 : 1);
    layout->addLayout(grids, 1);
    if (kind == HistoryKind::Combined) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(pal);
    }
    buildMenus();
}

HistoryWindowBase::~HistoryWindowBase() {
    // The labels and viewports are destroyed by the QWidget base, after front_ and back_ are gone.
    // An event sent in that phase must not reach eventFilter, which reads both.
    common::dropEventFilters(this);
    // Each zone's grid reads its figures, which go before the views.
    for (ZoneParts* p : {&front_, &back_})
        if (p->model) p->model->setGrid(1, 1, {});
}

// Creates one zone's widgets without any figures; loadZone fills them and may do so again. The
// connections capture z and look the parts up when they fire.
void HistoryWindowBase::buildZone(ZoneParts& p, GridZone z, QWidget* panelParent) {
    const bool front = z == GridZone::Front;
    const QString suffix = front ? QString() : QStringLiteral("H");
    p.frame = new QGroupBox(front ? QStringLiteral("前区概率") : QStringLiteral("后区概率"), panelParent);
    p.frame->setObjectName(front ? QStringLiteral("Frame1") : QStringLiteral("Frame2"));
    // Every front number has its slot; the back zone as many as it can hold
    // numbers (16 at least, as the panel was laid out for).
    p.slotCount =
        front ? state::cap::MaxNumber : std::clamp(state::state().shape.BitnumHou, 16, state::cap::MaxNumberHou);
    // The back panel has four caption and bar pairs across, with at least four rows: 16 slots give
    // 19 / 4 = 4 rows, 24 slots give 27 / 4 = 6.
    const int rows = front ? 9 : std::max(4, (p.slotCount + 3) / 4);
    auto* grid = new QGridLayout(p.frame);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    QFont valueFont = font();
    valueFont.setPointSizeF(7.5);
    for (int n = 1; n <= p.slotCount; ++n) {
        // Slots run down a column before moving right. With 9 rows, number 9 is at c = 0, r = 8
        // and number 10 at c = 1, r = 0.
        const int c = (n - 1) / rows, r = (n - 1) % rows;
        auto* caption = new QLabel(QStringLiteral("%1概率:").arg(n, 2, 10, QLatin1Char('0')), p.frame);
        caption->setObjectName(QStringLiteral("Label4%1%2").arg(suffix).arg(n));
        caption->setFixedSize(px(945), px(255));
        auto* bar = new common::ProbabilityBar(p.frame);
        bar->setObjectName(QStringLiteral("Picture2%1%2").arg(suffix).arg(n));
        bar->setFixedSize(px(2265), px(198));
        // The label is a child of the bar and covers it completely, so it receives the clicks. Its
        // translucent background lets the bar show through behind the figure.
        auto* value = new common::BarLabel(bar);
        value->setObjectName(QStringLiteral("Label6%1%2").arg(suffix).arg(n));
        value->setGeometry(0, 0, bar->width(), bar->height());
        value->setFont(valueFont);
        value->setAttribute(Qt::WA_TranslucentBackground);
        value->setToolTip(QString::fromUtf8(kPickTip));
        value->installEventFilter(this);
        grid->addWidget(caption, r, 2 * c);
        grid->addWidget(bar, r, 2 * c + 1);
        p.captions[static_cast<std::size_t>(n)] = caption;
        p.bars[static_cast<std::size_t>(n)] = bar;
        p.values[static_cast<std::size_t>(n)] = value;
    }
    // Each slot column takes two layout columns, so this is the first unused one, and it absorbs
    // the spare width. For 16 slots in 4 rows the slots fill columns 0 to 7 and column 8
    // stretches.
    grid->setColumnStretch(2 * ((p.slotCount - 1) / rows) + 2, 1);

    p.grid = new QTableView(this);
    p.grid->setObjectName(front ? QStringLiteral("MSFlexGrid1") : QStringLiteral("MSFlexGrid2"));
    QFont gridFont = font();
    gridFont.setPointSize(9);
    p.grid->setFont(gridFont);
    p.grid->setToolTip(QString::fromUtf8(kPickTip));
    p.model = new plat::CellGridModel(p.grid);
    plat::showCellGrid(p.grid, p.model);
    // Mouse events of an item view go to its viewport, so a filter on the table itself would not
    // see the clicks on cells.
    p.grid->viewport()->installEventFilter(this);
    // The captions of the summary rows say to double-click: the fixed column answers as its row does.
    connect(p.grid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this, z](int section) {
        ZoneParts& zp = parts(z);
        // Header sections count from 0 while grid rows count the caption row as 0, hence the + 1.
        // The column is kept but held at 1 or more, because column 0 is the fixed one.
        plat::setCellGridCurrent(zp.grid, section + 1, std::max(plat::cellGridCurrentCol(zp.grid), 1));
        gridDoubleClick(z);
    });

    p.popup = new QMenu(QStringLiteral("胆拖模式"), this);
    p.popup->setObjectName(front ? QStringLiteral("mnuDt") : QStringLiteral("mnuDtHou"));
    p.toggle = p.popup->addAction(QStringLiteral("胆-选择/取消"));
    p.toggle->setObjectName(front ? QStringLiteral("munDan") : QStringLiteral("munDanHou"));
    connect(p.toggle, &QAction::triggered, this, [this, z] { bankerToggle(z); });
}

// Top menus come first because the items look them up by name; an item's menu must therefore be
// among the table's menus. Items are added in table order, which fixes their order on screen.
void HistoryWindowBase::buildMenus() {
    const MenuTable& t = menuTable(kind_);
    for (const TopMenu& m : t.menus) {
        QMenu* menu = MenuBar->addMenu(m.caption);
        menu->setObjectName(m.name);
        menus[m.name] = menu;
        connect(menu, &QMenu::aboutToShow, this, &HistoryWindowBase::refreshMenuEnabling);
    }
    for (const MenuItem& i : t.items) {
        QMenu* menu = menus[i.menu];
        if (!i.submenu.isEmpty()) {
            // A reference into the map, null on first use. The submenu is thus created where its
            // first item stands, and later items with the same submenu name join it.
            QMenu*& sub = menus[i.submenu];
            if (!sub) {
                for (const SubMenu& s : t.submenus)
                    if (s.name == i.submenu) {
                        sub = menu->addMenu(s.caption);
                        sub->setObjectName(s.name);
                    }
            }
            menu = sub;
        }
        if (i.separator()) {
            QAction* a = menu->addSeparator();
            a->setObjectName(i.name);
            continue;
        }
        QAction* a = menu->addAction(i.caption);
        a->setObjectName(i.name);
        items[i.name] = a;
        const QString name = i.name;
        connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
    }
    refreshMenuEnabling();
}

// Runs again each time a top menu is about to open, since openers may be registered after
// construction and form_ turns null when the main window is destroyed. Items with neither a window
// nor a pick stay enabled.
void HistoryWindowBase::refreshMenuEnabling() {
    // Items open windows registered by the parts of the program that have them.
    for (const MenuItem& i : menuTable(kind_).items) {
        const auto it = items.find(i.name);
        if (it == items.end()) continue;
        if (i.window)
            it->second->setEnabled(hasAnalysisWindowOpener(*i.window));
        else if (i.pick != PickCommand::None)
            it->second->setEnabled(form_ != nullptr);
    }
}

// Each of the three loads has its own flag, so a second window skips what is already in memory.
// Without a history database nothing is loaded, and Form_Load works with the state as it stands.
void HistoryWindowBase::Form_Initialize() {
    state::DrawHistory& h = state::state().history;
    if (!state::state().db.HistoryDb) return;
    // A loader that fails leaves its flag off; the window shows what there is.
    if (!h.HistoryLoaded) (void)state::LoadFig();
    if (!h.HistoryLoadedHou) (void)state::LoadFigHou();
    if (!h.HistoryLoadedQuan) (void)state::LoadFigQuan();
}

int HistoryWindowBase::zoneSize(GridZone z) const { return parts(z).figures.hits.numbers; }

// The sets belong to the process, so a change made through this reference is seen by everything
// else that reads the picks.
state::PickSet& HistoryWindowBase::pickSet(GridZone z) {
    return z == GridZone::Front ? state::state().picks.front : state::state().picks.back;
}

// Takes a fresh copy of everything the zone shows, so calling it again refreshes the window. The
// order matters: the stored rows update the shared omission before they are moved into the hit
// grid, and the model is set before showPicks reports a changed row.
void HistoryWindowBase::loadZone(ZoneParts& p) {
    state::State& s = state::state();
    const bool front = p.zone == GridZone::Front;
    const ZoneColumns zc = zoneColumns(p.zone, s.shape);
    OmissionRows rows;
    bool haveRows = false;
    if (s.db.HistoryDb) {
        try {
            rows = readOmissionRows(*s.db.HistoryDb, p.zone);
            haveRows = true;
        } catch (const plat::DbError&) {
            // Without the omission table the grid still shows hits, issues and the other rows.
        }
    }
    // The omission row: the newest stored figures, into the shared omission too.
    common::Slots<int>& omission = front ? s.figures.Omission : s.figures.OmissionHou;
    // Missing figures are read as -1 and skipped, so the shared omission keeps its earlier value
    // for that number.
    if (haveRows && rows.count() > 0)
        for (int n = 1; n <= zc.numbers; ++n)
            if (const int v = rows.value(rows.count(), n); v >= 0) omission[n] = v;
    HistoryGridFigures& f = p.figures;
    // The last argument turns off the omission-before-hit cells in the front window; the combined
    // and back windows show them.
    f.hits = buildHitGrid(s.history, zc, std::move(rows), kind_ != HistoryKind::Front);
    // Sized one above the zone because index n is the number itself; entry 0 stays -1 and stands
    // for no number.
    f.omissionRow.assign(static_cast<std::size_t>(zc.numbers) + 1, -1);
    for (int n = 1; n <= zc.numbers; ++n) f.omissionRow[static_cast<std::size_t>(n)] = omission[n];
    f.appearanceRow = appearanceCounts(f.hits, 0);
    state::PickSet& picks = pickSet(p.zone);
    rebuildAscending(picks);
    f.picks = &picks;
    // The selection row reads the process's picks as they are when a cell is drawn.
    const GridZone zone = p.zone;
    // The callback outlives this call, so it captures the window and the zone instead of the local
    // references. The destructor replaces it before the figures go.
    p.model->setGrid(f.rows(), f.cols(), [this, zone](int r, int c) {
        HistoryGridFigures& figures = parts(zone).figures;
        figures.picks = &pickSet(zone);
        return figures.cell(r, c);
    });

    // Column widths: as designed, wide enough for what they show in the grid's font.
    const ColumnWidths w = columnWidths(kind_);
    const QFontMetrics fm(p.grid->font());
    int fixedPx = px(w.fixed);
    for (const QString& t : {f.captions.header, f.captions.omission, f.captions.appearance, f.captions.selection})
        fixedPx = std::max(fixedPx, fm.horizontalAdvance(t) + 10);
    // Index 0 of issues is unused and the draws are in issue order, so the last entry is the
    // newest issue once there is at least one draw.
    if (f.hits.draws > 0) fixedPx = std::max(fixedPx, fm.horizontalAdvance(QString::number(f.hits.issues.back())) + 10);
    p.grid->verticalHeader()->setFixedWidth(fixedPx);
    // A number column is as wide as the widest figure it can show: appearance
    // counts reach the draw count, omissions the largest stored one.
    int widest = std::max(f.hits.draws, f.hits.numbers);
    for (const int v : f.omissionRow) widest = std::max(widest, v);
    // Covers every stored row, not just the newest, because an issue lookup can later put any of
    // them into the omission row.
    for (const int v : f.hits.omission.values) widest = std::max(widest, v);
    // Digits may differ in width, so a string of zeros of the same length is measured too: for
    // 1111 both "1111" and "0000" count.
    const QString digits = QString::number(widest);
    int numberPx = px(w.number);
    for (const QString& t :
         {digits, QString(digits.size(), QLatin1Char('0')), QStringLiteral("√"), QStringLiteral("◎")})
        numberPx = std::max(numberPx, plat::cellGridTextWidth(p.grid, t));
    p.grid->horizontalHeader()->setDefaultSectionSize(numberPx);
    // The style's own minimum section size could be larger than the computed width; 1 takes it out
    // of play.
    p.grid->horizontalHeader()->setMinimumSectionSize(1);

    // The panel: slots above the zone size keep their caption and nothing else.
    const common::Slots<double>& prob = front ? s.figures.NumberProbability : s.figures.NumberProbabilityHou;
    const common::BarScale scale = common::shareScale(zc.numbers);
    for (int n = 1; n <= p.slotCount; ++n) {
        const bool inZone = n <= zc.numbers;
        QLabel* value = p.values[static_cast<std::size_t>(n)];
        // eventFilter checks this flag, so a slot above the zone size takes no clicks. In a zone
        // of 35, a slot 36 would be blank and disabled.
        value->setEnabled(inZone);
        value->setText(inZone ? plat::numberText(prob[n]) : QString());
        common::ProbabilityBar* bar = p.bars[static_cast<std::size_t>(n)];
        if (inZone)
            bar->setFigure(prob[n], scale);
        else
            bar->clearBar();
    }
    showPicks(p.zone);
}

void HistoryWindowBase::Form_Load() {
    for (ZoneParts* p : {&front_, &back_})
        if (p->present) loadZone(*p);
    // Allows one new scroll per load. A window that is still hidden leaves it to showEvent.
    scrolled_ = false;
    if (isVisible()) scrollToNewest();
}

void HistoryWindowBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scrollToNewest();
}

// scrolled_ keeps a later hide and show from moving the user's scroll position. The timer has the
// window as its context, so it does not fire once the window is destroyed.
void HistoryWindowBase::scrollToNewest() {
    if (scrolled_) return;
    scrolled_ = true;
    // The grids open on the newest draws and the three summary rows, once laid out.
    QTimer::singleShot(0, this, [this] {
        for (ZoneParts* p : {&front_, &back_})
            if (p->present && p->grid) p->grid->scrollToBottom();
    });
}

// Recolours the captions of all slots, black above the zone size, and has the model redraw only
// the selection row. That row's cells read the picks live, so no figures need rebuilding.
void HistoryWindowBase::showPicks(GridZone z) {
    ZoneParts& p = parts(z);
    if (!p.present) return;
    const state::PickSet& picks = pickSet(z);
    for (int n = 1; n <= p.slotCount; ++n)
        setTextColour(p.captions[static_cast<std::size_t>(n)],
                      n <= zoneSize(z) ? pickColour(picks, n) : QColor(0, 0, 0));
    p.model->rowChanged(p.figures.selectionRowIndex());
}

void HistoryWindowBase::drawSelectionMarks(GridZone z) {
    rebuildAscending(pickSet(z));
    showPicks(z);
}

// The pick itself is made by clickNumber with the main window. The redraw follows at once, so the
// marks are current while the banker menu is open.
void HistoryWindowBase::numberClick(GridZone z, int n, Qt::MouseButton button) {
    if (!parts(z).present || n < 1 || n > zoneSize(z)) return;
    clickNumber(form_.data(), z, n, button);
    showPicks(z);
    if (button == Qt::RightButton && popupMenu) popupMenu(parts(z).popup);
}

void HistoryWindowBase::bankerToggle(GridZone z) {
    if (!parts(z).present) return;
    // The menu action carries no number, so the target is the last clicked one in the shared pick
    // set. It is checked against the zone because it may hold no valid number.
    const int n = pickSet(z).LastClickedNumber;
    if (n < 1 || n > zoneSize(z)) return;
    toggleLastClickedBanker(form_.data(), z);
    showPicks(z);
}

// Works from the current cell, not the mouse position, so eventFilter must make the cell under the
// mouse current first. In the selection row the column index is the number.
void HistoryWindowBase::gridMouseUp(GridZone z, Qt::MouseButton button) {
    ZoneParts& p = parts(z);
    if (!p.present) return;
    const int row = plat::cellGridCurrentRow(p.grid);
    const int col = plat::cellGridCurrentCol(p.grid);
    if (row != p.figures.selectionRowIndex() || col < 1 || col > zoneSize(z)) return;
    numberClick(z, col, button);
}

// k is the number of oldest draws left out: with 100 draws and k = 70, draws 71 to 100 are
// counted. Only the appearance row changes; the hits stay as loaded.
void HistoryWindowBase::recountAppearances(GridZone z, int k) {
    ZoneParts& p = parts(z);
    if (!p.present) return;
    p.figures.appearanceRow = appearanceCounts(p.figures.hits, k);
    p.model->rowChanged(p.figures.appearanceRowIndex());
}

void HistoryWindowBase::gridDoubleClick(GridZone z) {
    // Only the front grid answers a double-click.
    ZoneParts& p = parts(z);
    if (z != GridZone::Front || !p.present) return;
    if (plat::cellGridCurrentRow(p.grid) == p.figures.omissionRowIndex())
        lookUpIssue(p);
    else
        recountByPrompt(p);
}

void HistoryWindowBase::recountByPrompt(ZoneParts& p) {
    const int d = p.figures.hits.draws;
    const auto n = common::askRecountDraws(plat::prompter(), d);
    // No answer leaves the appearance row as it was.
    if (!n) return;
    // Created after the prompt, so the wait cursor covers the count and not the question.
    WaitCursor wait;
    recountAppearances(p.zone, common::recountStart(*n, d));
}

// Repeats the question until the user ends it, a figure set is found or the table cannot be read.
// An issue that is not found is reported and asked for again.
void HistoryWindowBase::lookUpIssue(ZoneParts& p) {
    const HitGrid& g = p.figures.hits;
    // Draws are numbered from 1, so draws is itself the index of the newest issue; 0 stands for an
    // empty history.
    const std::int64_t newest = g.draws > 0 ? g.issues[static_cast<std::size_t>(g.draws)] : 0;
    for (;;) {
        const common::IssueAnswer a = common::askIssue(plat::prompter(), newest);
        if (a.kind == common::IssueAnswer::Ended) return;
        if (a.kind == common::IssueAnswer::WrongAnswerOk) {
            // The front window goes on to the recount question; the combined one asks again.
            if (kind_ == HistoryKind::Front) {
                recountByPrompt(p);
                return;
            }
            continue;
        }
        std::optional<std::vector<int>> figures;
        try {
            // With no history database figures stays empty, and the issue is then reported as not
            // found.
            if (state::state().db.HistoryDb) figures = omissionOfIssue(*state::state().db.HistoryDb, p.zone, a.issue);
        } catch (const plat::DbError& e) {
            plat::prompter().message(
                QStringLiteral("无法读出期号%1的遗漏期数。\n").arg(a.issue) + plat::describeDbFailure(e),
                plat::mb::OKOnly | plat::mb::Exclamation, QString::fromUtf8(common::kHistoryLookupTitle));
            return;
        }
        if (!figures) {
            plat::prompter().message(common::issueNotFoundText(a.issue, newest),
                                     plat::mb::OKOnly | plat::mb::Information,
                                     QString::fromUtf8(common::kHistoryLookupTitle));
            continue;
        }
        // The window's omission row only: the shared omission keeps the newest figures.
        for (int n = 1; n <= g.numbers; ++n)
            p.figures.omissionRow[static_cast<std::size_t>(n)] = (*figures)[static_cast<std::size_t>(n)];
        p.model->rowChanged(p.figures.omissionRowIndex());
        // Moves the current cell to the row just filled, keeping the column unless it is the fixed
        // one.
        plat::setCellGridCurrent(p.grid, p.figures.omissionRowIndex(), std::max(plat::cellGridCurrentCol(p.grid), 1));
        return;
    }
}

// An item either runs a pick or sets the shared analysis state and, if it names a window, opens
// it. Unknown names and separators do nothing.
void HistoryWindowBase::runMenuItem(const QString& name) {
    const MenuItem* item = menuTable(kind_).find(name);
    if (!item || item->separator()) return;
    if (item->pick != PickCommand::None) {
        runPick(item->pick);
        return;
    }
    // Comes before the assignments below, so a window that cannot open leaves the shared analysis
    // zone and selector unchanged.
    if (item->window && !hasAnalysisWindowOpener(*item->window)) {
        (void)openAnalysisWindow(*item->window, item->how);  // says that it is not available
        return;
    }
    // The zone is this window's, whichever history window opened last.
    state::state().analysis.AnalysisZone = kind_ == HistoryKind::Front  ? state::FrontZone
                                           : kind_ == HistoryKind::Back ? state::BackZone
                                                                        : state::WholeZone;
    // Zone and selector must be in place before the window opens. An item without a window stops
    // here, having only set the selector.
    applySelector(state::state().analysis, *item);
    if (item->window) openAnalysisWindow(*item->window, item->how);
}

// Calls the main window's own menu handlers, so the picks follow its rules. The combined window
// has two zones, but its pick commands act on the front one.
void HistoryWindowBase::runPick(PickCommand c) {
    Form1::Form1* f = form_.data();
    if (!f) return;
    const GridZone z = kind_ == HistoryKind::Back ? GridZone::Back : GridZone::Front;
    const bool front = z == GridZone::Front;
    switch (c) {
    case PickCommand::HighFrequency: front ? f->mnuHihg_Click() : f->mnuHihgHou_Click(); break;
    case PickCommand::LowFrequency: front ? f->mnuLow_Click() : f->mnuLowHou_Click(); break;
    case PickCommand::HighOmission: front ? f->mnuYHigh_Click() : f->mnuYHighHou_Click(); break;
    case PickCommand::LowOmission: front ? f->mnuYLow_Click() : f->mnuYLowHou_Click(); break;
    case PickCommand::None: return;
    }
    // The handler changes the shared picks; this rebuilds their lists in ascending order from the
    // flags and then redraws the marks.
    drawSelectionMarks(z);
}

// Handles only releases and double-clicks; other events go to the base class. The type test also
// makes the cast to QMouseEvent valid.
bool HistoryWindowBase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    for (ZoneParts* p : {&front_, &back_}) {
        if (!p->present) continue;
        if (watched == p->grid->viewport()) {
            const QModelIndex i = p->grid->indexAt(me->position().toPoint());
            // The handlers read the current cell, so it is set from the mouse position first. When
            // a drag ends on another cell, the cell of the release counts; outside the cells
            // nothing happens.
            if (i.isValid()) p->grid->setCurrentIndex(i);
            if (t == QEvent::MouseButtonRelease) {
                if (i.isValid()) gridMouseUp(p->zone, me->button());
                // False lets the table view process the release as well, while the double-click
                // below is consumed.
                return false;
            }
            if (i.isValid()) gridDoubleClick(p->zone);
            return true;
        }
        for (int n = 1; n <= p->slotCount; ++n) {
            if (watched != p->values[static_cast<std::size_t>(n)]) continue;
            // For a fast double-click Qt sends release, double-click, release. The double-click is
            // swallowed and both releases count, so two quick clicks are two number clicks.
            if (t == QEvent::MouseButtonRelease && p->values[static_cast<std::size_t>(n)]->isEnabled())
                numberClick(p->zone, n, me->button());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zonepick::analysis
