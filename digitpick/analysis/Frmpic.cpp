/*
 * Shows a bar of probability for each position and digit above a grid of stored draws, and lets
 * the user toggle picks in either. The constructor only lays out widgets; Form_Load must follow,
 * filling board_ from the shared state and giving the grid model a callback that reads board_.
 * Clicks arrive through eventFilter, go to togglePick, and are followed by repainting the bar and
 * the selection cell concerned. Menu actions arrive by name in runMenuItem, which opens another
 * analysis window or hands a multiple pick to the main window.
 */
#include "digitpick/analysis/Frmpic.h"

#include "common/base/teardown.h"
#include "common/base/waitcursor.h"
#include "common/history/historyprompts.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/analysisdata.h"
#include "digitpick/analysis/analysiswindows.h"
#include "digitpick/picking/selection.h"
#include "digitpick/state/loaders.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace digitpick::analysis {

namespace {

// Converts at 15 twips to the pixel, the added 7 rounding to the nearest: 340 twips give 347 / 15
// = 23 pixels, where plain division would give 22.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Read by digit, together with the name at the same index below, so both lists must stay in the
// order 0 to 9 although the label numbers do not run in order.
const char* const kRowCaptions[] = {
    "0概率:", "1概率:", "2概率:", "3概率:", "4概率:", "5概率:", "6概率:", "7概率:", "8概率:", "9概率:"};
// The label array of each digit's row caption.
const char* const kRowCaptionNames[] = {"Label30", "Label23", "Label24", "Label25", "Label26",
                                        "Label27", "Label31", "Label32", "Label29", "Label28"};
// Menu access key of each position, read at p - 1. Seven entries mean that MaxPositions may not
// exceed 7 without extending this list, as well as the arrays in the header.
const char kPositionKeys[] = {'O', 'W', 'T', 'F', 'V', 'X', 'S'};

}  // namespace

void togglePick(Frmmain::Frmmain* form, int p, int d) {
    // Keeps both indexes inside the selection's tables before either branch uses them; p counts
    // from 1, d from 0.
    if (p < 1 || p > state::cap::MaxPositions || d < 0 || d > 9) return;
    // The main window's board takes over the whole toggle. Going on to the state below would
    // toggle the same pick a second time and so cancel it.
    if (form) {
        form->Clisksel(p, d);
        return;
    }
    state::State& s = state::state();
    if (p > s.shape.PositionCount) return;
    // A digit already picked can be taken back even if the shape does not admit it; only a new
    // pick has to pass usable().
    if (s.selection.ChosenFlags(p, d) || picking::usable(s.shape, p, d)) picking::toggle(s.selection, p, d);
}

// Creates every widget once, for the largest number of positions. Which of them the current game
// shows, and with what figures, is settled later by Form_Load through showGameShape and FormPL.
Frmpic::Frmpic(Frmmain::Frmmain* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("Frmpic"));
    setWindowTitle(QStringLiteral("历史分析"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(MenuBar);

    auto* panel = new QWidget(this);
    buildBars(panel);
    layout->addWidget(panel);

    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    QFont gridFont = font();
    gridFont.setPointSizeF(7.5);
    MSFlexGrid1->setFont(gridFont);
    MSFlexGrid1->setToolTip(QStringLiteral("可以用鼠标选号"));
    QPalette pal = MSFlexGrid1->palette();
    pal.setColor(QPalette::Text, pal.color(QPalette::Highlight));
    MSFlexGrid1->setPalette(pal);
    model = new plat::CellGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model);
    // A scroll area receives its mouse events on the viewport, so a filter on the table itself
    // would miss the clicks on cells.
    MSFlexGrid1->viewport()->installEventFilter(this);
    // The summary rows' captions say to double-click: the fixed column answers as its row does.
    connect(MSFlexGrid1->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        // Header section 0 stands for grid row 1, because row 0 holds the column headings. The
        // column is raised to at least 1 so that the current cell is a real cell and not the
        // caption column.
        plat::setCellGridCurrent(MSFlexGrid1, section + 1, std::max(plat::cellGridCurrentCol(MSFlexGrid1), 1));
        MSFlexGrid1_DblClick();
    });
    layout->addWidget(MSFlexGrid1, 1);
    buildMenus();
}

// Members such as board_ are destroyed right after this body, but the child widgets only later in
// the QWidget destructor; whatever could still call back from them has to be cut off here.
Frmpic::~Frmpic() {
    common::dropEventFilters(this);
    // The board's cells are read from board_, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

// Grid row 0 holds the position headings and column 0 the digit captions, so the bar of (p, d)
// sits at row d + 1, column p. Label8 is filled from index 0, while Picture and Label are indexed
// by p itself and leave their entry 0 null.
void Frmpic::buildBars(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    QFont captionFont = font();
    captionFont.setFamilies({QStringLiteral("宋体"), captionFont.family()});
    captionFont.setPointSizeF(9.75);
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        auto* l = new QLabel(QStringLiteral("第%1位").arg(p), panel);
        l->setObjectName(QStringLiteral("Label8_%1").arg(p - 1));
        l->setAlignment(Qt::AlignCenter);
        Label8[static_cast<std::size_t>(p - 1)] = l;
        grid->addWidget(l, 0, p);
    }
    for (int d = 0; d <= 9; ++d) {
        auto* caption = new QLabel(QString::fromUtf8(kRowCaptions[d]), panel);
        caption->setObjectName(QString::fromLatin1(kRowCaptionNames[d]));
        caption->setFont(captionFont);
        caption->setFixedSize(px(705), px(240));
        grid->addWidget(caption, d + 1, 0);
        for (int p = 1; p <= state::cap::MaxPositions; ++p) {
            auto* bar = new common::ProbabilityBar(panel);
            bar->setObjectName(QStringLiteral("Picture%1_%2").arg(p).arg(d));
            // The size has to be fixed before the label is placed, since the label copies the
            // bar's width and height and no layout adjusts it later: 105 by 16 pixels.
            bar->setFixedSize(px(1575), px(245));
            auto* label = new common::BarLabel(bar);
            label->setObjectName(QStringLiteral("Label%1_%2").arg(p).arg(d));
            label->setGeometry(0, 0, bar->width(), bar->height());
            label->setTextColours(QColor(0, 0, 192), QColor(0, 0, 192));
            label->setAttribute(Qt::WA_TranslucentBackground);
            // The label covers the whole bar and therefore gets the clicks meant for it, which is
            // why the filter sits on the label and not on the bar.
            label->installEventFilter(this);
            Picture[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] = bar;
            Label[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] = label;
            grid->addWidget(bar, d + 1, p);
        }
    }
    // An empty column after the last position takes the spare width, so the bars stay together at
    // the left when the window grows.
    grid->setColumnStretch(state::cap::MaxPositions + 1, 1);
}

// Registers each menu and action under its name in `menus` and `items`. Names must be unique: a
// repeated one would replace the earlier entry, and showGameShape would then no longer reach the
// first action.
void Frmpic::buildMenus() {
    auto addMenu = [this](QWidget* owner, const QString& name, const QString& caption) {
        // The owner is either MenuBar or a QMenu; the cast relies on that, so no other widget may
        // be passed.
        QMenu* m = owner == MenuBar ? MenuBar->addMenu(caption) : static_cast<QMenu*>(owner)->addMenu(caption);
        m->setObjectName(name);
        menus[name] = m;
        return m;
    };
    auto addItem = [this](QMenu* menu, const QString& name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        items[name] = a;
        // All actions share one handler and differ only by the captured name, so a new item also
        // needs a branch in runMenuItem.
        connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        return a;
    };

    QMenu* cxbt = addMenu(MenuBar, QStringLiteral("mnuCxbt"), QStringLiteral("参数查询和概率(&R)"));
    addItem(cxbt, QStringLiteral("mnuLit"), QStringLiteral("参数列表(&R)"));
    addItem(cxbt, QStringLiteral("mnuXg"), QStringLiteral("相关统计(&O)"));
    addItem(cxbt, QStringLiteral("mnuFljp0"), QStringLiteral("跟随统计(&F)"));
    addItem(cxbt, QStringLiteral("mnuFljp1"), QStringLiteral("跳变统计(&J)"));

    QMenu* plu = addMenu(MenuBar, QStringLiteral("mnuPlu"), QStringLiteral("各位脉冲分析(&P)"));
    addItem(plu, QStringLiteral("mnuJo"), QStringLiteral("各位奇偶脉冲(&J)"));
    addItem(plu, QStringLiteral("mnuDx"), QStringLiteral("各位大小脉冲(&B)"));
    addItem(plu, QStringLiteral("mnuSumJo"), QStringLiteral("码和奇偶脉冲(&H)"));

    // Two passes over the same column list: first the trend menu, then the distribution menu, each
    // taking its own item name and caption from the ColumnItem.
    for (const bool trend : {true, false}) {
        QMenu* top = trend ? addMenu(MenuBar, QStringLiteral("mnuZs"), QStringLiteral("历史走势分析(&T)"))
                           : addMenu(MenuBar, QStringLiteral("mnuTongji"), QStringLiteral("参数分布统计分析(&A)"));
        const std::map<QString, std::pair<QString, QString>> subs =
            trend ? std::map<QString, std::pair<QString, QString>>{{QStringLiteral("haoma"),
                                                                    {QStringLiteral("mnuZshaoma"),
                                                                     QStringLiteral("各位号码走势(&F)")}},
                                                                   {QStringLiteral("chusan"),
                                                                    {QStringLiteral("mnuZscs"),
                                                                     QStringLiteral("历史除三走势(&T)")}},
                                                                   {QStringLiteral("chuwu"),
                                                                    {QStringLiteral("mnuZscw"),
                                                                     QStringLiteral("历史除五走势(&V)")}}}
                  : std::map<QString, std::pair<QString, QString>>{
                        {QStringLiteral("haoma"), {QStringLiteral("mnuTjhaoma"), QStringLiteral("各位号码统计(&F)")}},
                        {QStringLiteral("chusan"), {QStringLiteral("mnuTjcs"), QStringLiteral("历史除三统计(&T)")}},
                        {QStringLiteral("chuwu"), {QStringLiteral("mnuTjcw"), QStringLiteral("历史除五统计(&V)")}}};
        for (const ColumnItem& i : columnItems()) {
            QMenu* menu = top;
            if (!i.submenu.isEmpty()) {
                // at() throws for a submenu key absent from the map, so a new key in columnItems()
                // needs an entry in both maps above.
                const auto& [name, caption] = subs.at(i.submenu);
                // A submenu is created when its first item turns up and found by name afterwards,
                // so the order of columnItems() also sets the order of the submenus. The names
                // differ between the passes, which keeps the second from filling the first one's
                // submenus.
                menu = menus.count(name) ? menus[name] : addMenu(top, name, caption);
            }
            addItem(menu, trend ? i.trendItem : i.distributionItem, trend ? i.trendCaption : i.distributionCaption);
        }
    }

    QMenu* select = addMenu(MenuBar, QStringLiteral("mnuSelect"), QStringLiteral("选号管理(&M)"));
    QMenu* high = addMenu(select, QStringLiteral("mnuHihg"), QStringLiteral("选择多个高频号码(&H)"));
    QMenu* low = addMenu(select, QStringLiteral("mnuLow"), QStringLiteral("选择多个低频号码(&L)"));
    addItem(high, QStringLiteral("Gaoge"), QStringLiteral("各位高频号码选择(&A)"));
    addItem(low, QStringLiteral("Dige"), QStringLiteral("各位低频号码选择(&A)"));
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const char key = kPositionKeys[p - 1];
        // The number in the name is read back by runMenuItem: Gao3 becomes a high-frequency pick
        // for position 3.
        addItem(high, QStringLiteral("Gao%1").arg(p),
                QStringLiteral(" %1位高频号码选择(&%2)").arg(p).arg(QLatin1Char(key)));
        addItem(low, QStringLiteral("Di%1").arg(p),
                QStringLiteral(" %1位低频号码选择(&%2)").arg(p).arg(QLatin1Char(key)));
    }
}

// Needs the menus and bars built. It hides or shows rather than creates or deletes, so pointers in
// Picture, Label and items stay valid whatever the game's number of positions.
void Frmpic::showGameShape() {
    const int positions = state::state().shape.PositionCount;
    // Neither the bars nor the items of positions the game lacks are offered.
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const bool on = p <= positions;
        // Looking up a name with [] adds a null action if it is absent, hence the test before
        // setVisible.
        for (const QString& name : {QStringLiteral("mnuZswei%1").arg(p), QStringLiteral("mnuTjwei%1").arg(p),
                                    QStringLiteral("Gao%1").arg(p), QStringLiteral("Di%1").arg(p)})
            if (QAction* a = items[name]) a->setVisible(on);
        Label8[static_cast<std::size_t>(p - 1)]->setVisible(on);
        for (int d = 0; d <= 9; ++d) Picture[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]->setVisible(on);
        for (int d = 0; d <= 9; ++d) {
            common::BarLabel* l = Label[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            // Both conditions are needed: usable() is asked only for positions the game has, and a
            // digit the shape excludes leaves its label disabled with a plain arrow.
            l->setEnabled(on && picking::usable(state::state().shape, p, d));
            l->setCursor(l->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    // frequencyPick works through the main window alone, so its two menus are disabled without
    // one.
    const bool picks = form_ != nullptr;
    for (QMenu* m : {menus[QStringLiteral("mnuHihg")], menus[QStringLiteral("mnuLow")]}) m->setEnabled(picks);
}

// The order matters: history before board, omission before the column widths that are measured
// from it, and visibility before the bars are painted.
void Frmpic::Form_Load() {
    state::State& s = state::state();
    // Loads only when nothing is in memory and a database is there; the result is ignored, and the
    // board is built from whatever the state then holds.
    if (!s.history.HistoryLoaded && s.db.HistoryDb) (void)state::LoadFig();
    const int positions = s.shape.PositionCount;
    board_ = buildBoard(s.history, positions);
    // buildBoard's result replaces the whole of board_, so the pointer to the shared pick must be
    // set afterwards. Being a pointer, it lets the selection row follow later toggles without
    // copying.
    board_.selection = &s.selection;

    // The omission row: the newest stored figures (brought into the shared
    // omission too, as they are the current ones), else those in memory.
    std::optional<BoardRow> newest;
    if (s.db.HistoryDb) {
        try {
            newest = latestOmission(*s.db.HistoryDb);
        } catch (const plat::DbError&) {
            // Without the omission table the board still shows the rest.
        }
    }
    for (int p = 1; p <= board_.positions; ++p)
        for (int d = 0; d <= 9; ++d) {
            const auto k = static_cast<std::size_t>(boardIndex(p, d));
            // A negative stored figure is passed over, so the value in memory stays: with 12 in
            // memory, a stored -1 leaves 12 and a stored 0 replaces it.
            if (newest && (*newest)[k] >= 0) s.figures.Omission(p, d) = (*newest)[k];
            board_.omission[k] = s.figures.Omission(p, d);
        }

    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d)
            Label[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]->setText(
                probabilityText(p <= positions ? s.figures.DigitProbability(p, d) : 0.0));

    // The model asks board_ for a cell whenever it needs one. Later changes to board_ therefore
    // only need a rowChanged or cellsChanged call, as long as the numbers of rows and columns stay
    // the same.
    model->setGrid(board_.rows(), board_.cols(), [this](int r, int c) { return board_.cell(r, c); });
    sizeColumns();
    showGameShape();
    FormPL();
    scrolled_ = false;
    // A window already on screen gets no new show event, so the scroll to the newest draws is
    // started by hand; the null event tells showEvent to skip the base class.
    if (isVisible()) showEvent(nullptr);
}

void Frmpic::sizeColumns() {
    // Digit columns as designed, wide enough for the widest figure they show.
    int widest = board_.draws;
    // Board indexes run from 1, so entry 0 of the omission row is left out. With 1200 draws and a
    // longest omission of 85, the columns are made to fit 1200.
    for (int k = 1; k <= kBoardIndexes; ++k) widest = std::max(widest, board_.omission[static_cast<std::size_t>(k)]);
    const int width = std::max({px(340), plat::cellGridTextWidth(MSFlexGrid1, QString::number(widest)),
                                plat::cellGridTextWidth(MSFlexGrid1, QStringLiteral("79"))});
    // Lowers the header's own minimum so that it cannot hold the columns wider than the width
    // worked out above.
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(width);
    const QFontMetrics fm(MSFlexGrid1->font());
    // Starts from 100 pixels and grows to the longest caption among the heading and summary rows,
    // plus 12 pixels of margin.
    int fixed = px(1500);
    for (int r : {0, board_.omissionRow(), board_.appearanceRow(), board_.selectionRow()})
        fixed = std::max(fixed, fm.horizontalAdvance(board_.cell(r, 0).text) + 12);
    MSFlexGrid1->verticalHeader()->setFixedWidth(fixed);
}

void Frmpic::showEvent(QShowEvent* event) {
    if (event) QWidget::showEvent(event);
    // One scroll for each Form_Load, so hiding and showing the window again keeps the place the
    // user had scrolled to.
    if (scrolled_) return;
    scrolled_ = true;
    // Opens on the newest draws and the summary rows, once laid out.
    QTimer::singleShot(0, this, [this] { MSFlexGrid1->scrollToBottom(); });
}

void Frmpic::paintBar(int p, int d) {
    const state::State& s = state::state();
    common::ProbabilityBar* bar = Picture[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
    // Leaves before the pick and probability are read for a position the game lacks, and wipes any
    // bar still drawn from a game with more positions.
    if (p > s.shape.PositionCount) {
        bar->clearBar();
        return;
    }
    bar->setBarColour(s.selection.ChosenFlags(p, d) ? kBarPicked : kBarUnpicked);
    bar->setFigure(s.figures.DigitProbability(p, d), boardBarScale());
}

void Frmpic::FormPL() {
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) paintBar(p, d);
}

// Only announces the change: the cells reach the shared pick through board_.selection, so nothing
// has to be copied first.
void Frmpic::Xuanzhe() { model->rowChanged(board_.selectionRow()); }

// N itself is not counted, so N = 400 starts at Idx 401. The new counts must be in board_ before
// the row is announced, as the model reads them from there.
void Frmpic::CountDigitAtPosition(int N) {
    board_.appearance = appearanceCounts(board_, N);
    model->rowChanged(board_.appearanceRow());
}

void Frmpic::Clisksel(int Bt, int Idxnum) {
    // A position the game lacks has no pick.
    if (Bt < 1 || Bt > state::state().shape.PositionCount || Idxnum < 0 || Idxnum > 9) return;
    // The toggle comes first because paintBar takes its colour from the pick as it stands
    // afterwards. The grid's selection row is not touched here; Label_Click adds that step.
    togglePick(form_.data(), Bt, Idxnum);
    CliskselPlus(Bt, Idxnum);
}

void Frmpic::CliskselPlus(int Bt, int Idxnum) {
    // Accepts positions beyond the game's, unlike Clisksel, since paintBar simply clears their
    // bars.
    if (Bt < 1 || Bt > state::cap::MaxPositions || Idxnum < 0 || Idxnum > 9) return;
    paintBar(Bt, Idxnum);
}

void Frmpic::CliskselPP(int Bt, int Idxnum) {
    // Bounded by the positions the board was built with, because the grid has columns for those
    // alone.
    if (Bt < 1 || Bt > board_.positions || Idxnum < 0 || Idxnum > 9) return;
    const int c = digitColumn(Bt, Idxnum);
    model->cellsChanged(board_.selectionRow(), c, c);
}

void Frmpic::Label_Click(int p, int d) {
    Clisksel(p, d);
    CliskselPP(p, d);
}

void Frmpic::Picture1_Click(int k) {
    const PositionDigit pd = boardDigit(k);
    if (!pd.valid() || pd.position > board_.positions) return;
    togglePick(form_.data(), pd.position, pd.digit);
    CliskselPP(pd.position, pd.digit);
    // Moves the current cell to the selection row in the same column, so the mark just changed is
    // the one in focus.
    plat::setCellGridCurrent(MSFlexGrid1, board_.selectionRow(), boardColumn(k));
    CliskselPlus(pd.position, pd.digit);
}

void Frmpic::MSFlexGrid1_MouseUp(Qt::MouseButton) {
    const int r = plat::cellGridCurrentRow(MSFlexGrid1);
    // Releases on these two rows do not pick, since a double-click there asks for a lookup or
    // recount and its first release would otherwise change the selection. Any draw row counts as
    // well as the selection row.
    if (r < 1 || r == board_.omissionRow() || r == board_.appearanceRow()) return;
    const int k = columnToBoardIndex(plat::cellGridCurrentCol(MSFlexGrid1));
    if (k > 0) Picture1_Click(k);
}

void Frmpic::MSFlexGrid1_DblClick() {
    const int r = plat::cellGridCurrentRow(MSFlexGrid1);
    if (r == board_.appearanceRow())
        recountByPrompt();
    else if (r == board_.omissionRow())
        lookUpIssue();
}

void Frmpic::recountByPrompt() {
    const auto n = common::askRecountDraws(plat::prompter(), board_.draws, {true, true});
    if (!n) return;
    // Set after the prompt has closed, so the wait cursor covers just the counting.
    common::WaitCursor wait;
    CountDigitAtPosition(common::recountStart(*n, board_.draws));
}

void Frmpic::lookUpIssue() {
    // back() on an empty list is undefined, so a board without draws passes 0 as its newest issue.
    const std::int64_t newest = board_.draws > 0 ? board_.issues.back() : 0;
    for (;;) {
        const common::IssueAnswer a = common::askIssue(plat::prompter(), newest);
        if (a.kind == common::IssueAnswer::Ended) return;
        // A wrong answer that the user confirms brings the question again; every path further down
        // returns, so one lookup is made per double-click.
        if (a.kind == common::IssueAnswer::WrongAnswerOk) continue;
        std::optional<BoardRow> row;
        try {
            if (state::state().db.HistoryDb) row = omissionOfIssue(*state::state().db.HistoryDb, a.issue);
        } catch (const plat::DbError& e) {
            plat::prompter().message(
                QStringLiteral("无法读出期号%1的遗漏期数。\n").arg(a.issue) + plat::describeDbFailure(e),
                plat::mb::OKOnly | plat::mb::Exclamation, QString::fromUtf8(common::kHistoryLookupTitle));
            return;
        }
        // Also reached without a database, as the row then stays empty and the issue is reported
        // as not found.
        if (!row) {
            plat::prompter().message(common::issueNotFoundText(a.issue, newest),
                                     plat::mb::OKOnly | plat::mb::Information,
                                     QString::fromUtf8(common::kHistoryLookupTitle));
            return;
        }
        // The board's omission row only: the shared omission keeps the newest
        // figures, which the next stored draw's figures are reckoned from.
        for (int p = 1; p <= board_.positions; ++p)
            for (int d = 0; d <= 9; ++d) {
                const auto k = static_cast<std::size_t>(boardIndex(p, d));
                board_.omission[k] = (*row)[k];
            }
        model->rowChanged(board_.omissionRow());
        return;
    }
}

// Position 0 stands for all positions and is also the first index of both tables, so their order
// must stay 0 to 7. The main window makes the pick; the board then repaints everything, because
// several digits may have changed.
void Frmpic::frequencyPick(int position, bool high) {
    using Pick = void (Frmmain::Frmmain::*)();
    using digitpick::Frmmain::Frmmain;
    // By position, 0 for every position.
    static constexpr Pick highs[] = {&Frmmain::Gaoge_Click, &Frmmain::Gao1_Click, &Frmmain::Gao2_Click,
                                     &Frmmain::Gao3_Click,  &Frmmain::Gao4_Click, &Frmmain::Gao5_Click,
                                     &Frmmain::Gao6_Click,  &Frmmain::Gao7_Click};
    static constexpr Pick lows[] = {&Frmmain::Dige_Click, &Frmmain::Di1_Click, &Frmmain::Di2_Click,
                                    &Frmmain::Di3_Click,  &Frmmain::Di4_Click, &Frmmain::Di5_Click,
                                    &Frmmain::Di6_Click,  &Frmmain::Di7_Click};
    Frmmain* f = form_.data();
    // Rejects positions beyond the game's and a main window that has gone since the board opened,
    // which QPointer reports as null.
    if (!f || position < 0 || position > state::cap::MaxPositions || position > state::state().shape.PositionCount)
        return;
    (f->*(high ? highs : lows)[position])();
    Xuanzhe();
    FormPL();
}

void Frmpic::runMenuItem(const QString& name) {
    state::State& s = state::state();
    for (const ColumnItem& i : columnItems()) {
        const bool trend = name == i.trendItem;
        if (!trend && name != i.distributionItem) continue;
        // Must be set before the window opens, because the chart sources read the column name from
        // the shared state when called.
        s.analysis.AnalysisColumn = i.column;
        openAnalysisWindow(trend ? AnalysisWindow::frm3Dtec : AnalysisWindow::frm3Dtj);
        return;
    }
    if (name == u"mnuLit")
        openAnalysisWindow(AnalysisWindow::FrmJcsarr);
    else if (name == u"mnuXg")
        openAnalysisWindow(AnalysisWindow::FrmXg);
    else if (name == u"mnuJo")
        openAnalysisWindow(AnalysisWindow::Frmjo);
    else if (name == u"mnuDx")
        openAnalysisWindow(AnalysisWindow::Frmbm);
    else if (name == u"mnuSumJo")
        openAnalysisWindow(AnalysisWindow::FrmSumjo);
    else if (name == u"mnuFljp0" || name == u"mnuFljp1") {
        // Both follow items use the same window, so an open one is closed before the step changes:
        // 0 for mnuFljp0, 1 for mnuFljp1.
        closeAnalysisWindow(AnalysisWindow::FrmGs);
        s.analysis.FollowStep = name == u"mnuFljp1" ? 1 : 0;
        openAnalysisWindow(AnalysisWindow::FrmGs);
    } else if (name == u"Gaoge")
        frequencyPick(0, true);
    else if (name == u"Dige")
        frequencyPick(0, false);
    else if (name.startsWith(u"Gao"))
        frequencyPick(name.mid(3).toInt(), true);
    else if (name.startsWith(u"Di"))
        frequencyPick(name.mid(2).toInt(), false);
}

bool Frmpic::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // Everything else leaves here, before MSFlexGrid1 is used. The labels get their filter in
    // buildBars, when the table does not exist yet, so events sent during construction must not go
    // further.
    if (t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (watched == MSFlexGrid1->viewport()) {
        const QModelIndex i = MSFlexGrid1->indexAt(me->position().toPoint());
        if (!i.isValid()) return false;
        // The handlers read the current cell instead of taking a position, so it has to be moved
        // to the clicked one first.
        MSFlexGrid1->setCurrentIndex(i);
        if (t == QEvent::MouseButtonRelease) {
            MSFlexGrid1_MouseUp(me->button());
            // The release goes on to the view, which needs it to finish its own press handling,
            // whereas the double-click below is consumed.
            return false;
        }
        MSFlexGrid1_DblClick();
        return true;
    }
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) {
            if (watched != Label[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]) continue;
            // Acts on the left button's release only; double-click events on a label are
            // swallowed, so a quick second click toggles again through its own release.
            if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) Label_Click(p, d);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

}  // namespace digitpick::analysis
