/*
 * Shows one stored bet list in a paged grid and lets the user turn pages, invert, undo, reset,
 * delete single bets, print and export. The constructor builds the controls, puts back the
 * remembered switches and opens the template tables; open() then fills the list through Form_Load
 * each time the window is not visible. A list command goes through runListCommand, and once it
 * lands the grid is bound again through bindView, which takes a copy of the list. The StoredList
 * is shared, so ownCommands_ and loaded_ decide whether its changed signal refreshes this window.
 * Two records describe the view: shown_ is what the grid was bound to, listed_ is what printing
 * walks.
 */
#include "zonepick/listwindows/GAgan.h"

#include "common/base/teardown.h"
#include "common/base/waitcursor.h"
#include "common/betlist/listmodel.h"
#include "common/lists/listwindowparts.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "common/platform/workbook.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/listexport.h"
#include "zonepick/state/printsheet.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zonepick::listwindows {

namespace {

// The count and its unit are appended in listCaption. The 10000 in this text is plain wording,
// while paging messages use lists::PageSize, so a change of page size has to be carried over here
// by hand.
const QString kCaptionHead = QStringLiteral("复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：");

// What failed, then what the database failure means and what to do, the
// engine's words last.
QString failureText(const QString& what, const plat::DbError& e) {
    return filters::failureMessage(what, e.message(), e.number(), e.sqliteCode());
}

// The path of the shared open database wins, and the file in the user folder is used when none is
// open. The window's record, its list and its own connection all take their path from here, which
// keeps the three on one file.
QString workingDbPath() {
    state::State& s = state::state();
    if (s.db.CombinationDb) return s.db.CombinationDb->path();
    return QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
}

}  // namespace

// A window made from a table name alone counts as a generated list and uses that name as its
// record key too.
GAgan::GAgan(const QString& table, QWidget* parent) : GAgan(lists::ListSource::Generated, table, table, parent) {}

// Each form keeps a record of its own (the generated list's under its
// table), so two windows on one list never share a keep mode.
GAgan::GAgan(lists::ListSource source, QWidget* parent)
    : GAgan(
          source, lists::sources::listTable(source),
          source == lists::ListSource::Generated ? lists::sources::listTable(source) : lists::sources::formName(source),
          parent) {}

// The order of calls matters: buildUi makes the controls that restoreControls sets, and
// restoreControls sets them before it connects their signals. Form_Initialize comes last because
// it moves HScroll1 and starts the template browser.
GAgan::GAgan(lists::ListSource source, const QString& table, const QString& stateKey, QWidget* parent)
    : QWidget(parent), source_(source), st_(lists::listWindowState(workingDbPath(), stateKey)), ListTable(table),
      list_(lists::openList(workingDbPath(), table)) {
    buildUi();
    setupSourceControls();
    restoreControls();
    // list_ can be null, so the handlers test it before use. The list may outlive this window;
    // passing the window as context ends the connection when the window goes.
    if (list_) connect(list_.get(), &lists::StoredList::changed, this, [this] { listChanged(); });
    Form_Initialize();
}

GAgan::~GAgan() {
    // The child controls are destroyed only after this body, in the QWidget destructor. Their
    // events must no longer reach eventFilter by then, because the members it reads are already
    // gone.
    common::dropEventFilters(this);
    // The row source holds a lambda that captured this window, so it must not stay behind. Another
    // window may have put its own source there since, hence the owner test.
    if (state::state().db.ListRecordset.owner == this) state::state().db.ListRecordset.reset();
    if (model_) model_->clear();
    TemplateSteps.reset();
    CanshuRecordset.reset();
}

void GAgan::open() {
    // Only a window that is not visible is loaded. Calling open() on a visible one just brings it
    // forward and keeps its page, view and filter settings.
    if (!isVisible()) {
        Form_Load();
        show();
    }
    raise();
    activateWindow();
}

betlist::ListModel* GAgan::gridModel() const { return model_; }

QString GAgan::listCaption(long long count) { return kCaptionHead + QString::number(count) + QStringLiteral("注"); }

QString GAgan::pageCaption(long long remaining, long long onPage) {
    // With 25000 bets remaining and 10000 on the page, the text for the page is added; when both
    // counts are equal the plain caption is enough.
    if (onPage == remaining) return listCaption(remaining);
    return listCaption(remaining) + QStringLiteral("，本页%1注").arg(onPage);
}

// ------------------------------------------------------------------ layout

void GAgan::buildUi() {
    setWindowTitle(listCaption(0));
    auto* top = new QVBoxLayout(this);

    auto* pageRow = new QHBoxLayout;
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    Text1->installEventFilter(this);
    // The pattern also accepts an empty text, so the box can be cleared while typing.
    // Command111_Click therefore has to cope with an empty box.
    Text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text1));
    Command111 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    cmdRetn = new QPushButton(QStringLiteral("过滤复位(&T)"), this);
    Command1 = new QPushButton(QStringLiteral("全部复位(&S)"), this);
    Command2 = new QPushButton(QStringLiteral("全部组号反选(&U)"), this);
    Command3 = new QPushButton(QStringLiteral("上次过滤反选(&R)"), this);
    CmdPrint = new QPushButton(QStringLiteral("打印预览(&P)"), this);
    cmdAdmb = new QPushButton(QStringLiteral("添加到组号模板(&A)"), this);
    PageLabel = new QLabel(QStringLiteral("页码"), this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    pageRow->addWidget(PageLabel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Text1, Command111, cmdRetn, Command1, Command2, Command3, CmdPrint, cmdAdmb})
        pageRow->addWidget(w);
    pageRow->addStretch();
    top->addLayout(pageRow);

    auto* body = new QHBoxLayout;
    model_ = new betlist::ListModel(this);
    MSFlexGrid1 = common::makeListGrid(this, model_);
    body->addWidget(MSFlexGrid1, 5);

    const common::ControlPanel controls = common::addScrollingPanel(this, body, 6);
    QWidget* const panel = controls.panel;
    QVBoxLayout* const panelLay = controls.layout;
    top->addLayout(body, 1);

    // zone tab, lookup and keep modes, the parameter filters and their position boxes
    buildParamControls(panel, panelLay);

    auto* integrated = new QGroupBox(QStringLiteral("整合过滤选择"), panel);
    auto* ig = new QGridLayout(integrated);
    // The index of a box is its ParamMember value, and Option42_Click reads the ticks back by the
    // same index. Five boxes go in a row: member 7 lands in row 1, column 2.
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        Check1[size_t(i)] =
            new QCheckBox(QString::fromUtf8(lists::paramInfo(lists::ParamMember(i)).checkCaption), integrated);
        ig->addWidget(Check1[size_t(i)], i / 5, i % 5);
    }
    panelLay->addWidget(integrated);
    buildIntegratedControls(panel, panelLay);

    auto* superBox = new QGroupBox(QStringLiteral("超级过滤"), panel);
    auto* sg = new QGridLayout(superBox);
    Option25[0] = new QRadioButton(QStringLiteral("相克号过滤"), superBox);
    Option25[1] = new QRadioButton(QStringLiteral("相生号过滤"), superBox);
    Option25[2] = new QRadioButton(QStringLiteral("保留号过滤"), superBox);
    Option27 = new QRadioButton(QStringLiteral("历史同5号滤"), superBox);
    Option28 = new QRadioButton(QStringLiteral("历史同4号滤"), superBox);
    Option26 = new QRadioButton(QStringLiteral("历史同3号滤"), superBox);
    Option30 = new QRadioButton(QStringLiteral("保留号包含过滤"), superBox);
    Option31 = new QRadioButton(QStringLiteral("相克号包含过滤"), superBox);
    Option43 = new QRadioButton(QStringLiteral("组合模版同号滤"), superBox);
    Option42 = new QRadioButton(QStringLiteral("多选参数导出"), superBox);
    int si = 0;
    // The order in this list is the order on screen, three to a row. The tenth button, Option42,
    // has si = 9 and so starts row 3 alone.
    for (QRadioButton* b : {Option25[0], Option25[1], Option25[2], Option27, Option28, Option26, Option30, Option31,
                            Option43, Option42}) {
        sg->addWidget(b, si / 3, si % 3);
        ++si;
    }
    panelLay->addWidget(superBox);

    auto* reasonBox = new QGroupBox(QStringLiteral("过滤缘故显示"), panel);
    auto* rl = new QHBoxLayout(reasonBox);
    optZzuhe[0] = new QRadioButton(QStringLiteral("过滤剩余"), reasonBox);
    optZzuhe[1] = new QRadioButton(QStringLiteral("所有组合(含被过滤)显示"), reasonBox);
    optZzuhe[0]->setChecked(true);
    optZzuhe[1]->installEventFilter(this);
    rl->addWidget(optZzuhe[0]);
    rl->addWidget(optZzuhe[1]);
    panelLay->addWidget(reasonBox);

    buildTemplateControls(panel, panelLay);
    panelLay->addStretch();

    mnuAdm = new QMenu(QStringLiteral("添加模板(&D)"), this);
    mnuAdf = mnuAdm->addAction(QStringLiteral("添加到过滤模板(&A)"));

    // Buttons that tell the mouse button act on release, the super filters on press.
    Command2->installEventFilter(this);
    Command3->installEventFilter(this);
    // Option42 is left out because it does not act on the press; it runs from its clicked signal
    // below.
    for (QRadioButton* b :
         {Option25[0], Option25[1], Option25[2], Option27, Option28, Option26, Option30, Option31, Option43})
        b->installEventFilter(this);
    connect(cmdAdmb, &QPushButton::clicked, this, [this] { cmdAdmb_Click(); });

    connect(Command111, &QPushButton::clicked, this, [this] { Command111_Click(); });
    connect(cmdRetn, &QPushButton::clicked, this, [this] { cmdRetn_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(Option42, &QRadioButton::clicked, this, [this] { Option42_Click(); });
    // The clicked signal comes from the user's action, not from setChecked. Form_Load and
    // eventFilter can therefore switch these two buttons without binding a view.
    connect(optZzuhe[0], &QRadioButton::clicked, this, [this] { optZzuhe_Click(0); });
    connect(optZzuhe[1], &QRadioButton::clicked, this, [this] { optZzuhe_Click(1); });
    connect(MSFlexGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { MSFlexGrid1_DblClick(i.row()); });
    connect(mnuAdf, &QAction::triggered, this, [this] { mnuAdf_Click(); });
    // TabStrip1 is made by the builders called above, so this connection must stay after them. The
    // signal also comes for a click beside the tabs, with index -1, which is dropped.
    // TabStrip1_Click counts from 1, so the first tab passes 1.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0) TabStrip1_Click(i + 1);
    });
    resize(1100, 700);
}

void GAgan::restoreControls() {
    // The switches show what this list's record holds, then keep it up to date.
    Option1[KeepMode ? 0 : 1]->setChecked(true);
    // Any bounds mode other than MeanSpread and MostProbable selects Option22.
    QRadioButton* bounds = st_->Bounds == lists::BoundsMode::MeanSpread     ? Option21
                           : st_->Bounds == lists::BoundsMode::MostProbable ? Option36
                                                                            : Option22;
    bounds->setChecked(true);
    // Connected only after the switches are set, so putting the remembered state back does not run
    // the handlers as if the user had clicked.
    connectParamControls();
    // From here on each change of the bar's value goes into the record, including changes made by
    // code. If Form_Initialize asks for step 10 and there are only 4, the bar stops at 4 and a
    // resulting move is stored as well.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { st_->TemplateStepShown = v; });
}

bool GAgan::eventFilter(QObject* watched, QEvent* event) {
    // The handlers for the parameter and integrated controls see each event first. A true result
    // means the event is used up, and nothing below runs for it.
    if (paramControlEvent(watched, event)) return true;
    if (integratedControlEvent(watched, event)) return true;
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString txt = k->text();
        const bool digit = txt.size() == 1 && txt[0] >= QLatin1Char('0') && txt[0] <= QLatin1Char('9');
        const bool edit = k->key() == Qt::Key_Backspace || txt.isEmpty();  // Backspace, arrows, Tab
        // Shortcuts (select all, copy, paste, undo) work as in any field; the
        // validator keeps a pasted text to digits.
        const bool shortcut = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
                              (txt.size() == 1 && !txt[0].isPrint());
        if (!digit && !edit && !shortcut) {
            QApplication::beep();
            return true;
        }
    }
    // Acting on the release lets the user call the command off by sliding away from the button: a
    // release outside its rectangle falls through to the normal handling.
    if ((watched == Command2 || watched == Command3) && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        auto* b = static_cast<QPushButton*>(watched);
        if (b->rect().contains(m->position().toPoint())) {
            // Only the right button counts as 2; a release of any other button is treated as a
            // left click.
            const int button = m->button() == Qt::RightButton ? 2 : 1;
            // The release is swallowed by the return below, so the button never sees it and has to
            // be raised by hand. Without this it would stay drawn as pressed.
            b->setDown(false);
            if (watched == Command2)
                Command2_MouseUp(button);
            else
                Command3_MouseUp(button);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QRadioButton*>(watched) &&
        superFilterPress(watched, event))
        return true;
    // The choice of all bets lasts only while its button has the focus. Leaving it moves the mark
    // back to the first button, but setChecked sends no click, so the grid keeps the rows it has.
    if (watched == optZzuhe[1] && event->type() == QEvent::FocusOut && optZzuhe[0]) {
        optZzuhe[0]->setFocus();
        optZzuhe[0]->setChecked(true);
    }
    return QWidget::eventFilter(watched, event);
}

void GAgan::closeEvent(QCloseEvent* event) {
    // Closing empties the views and clears loaded_, so a later open() of the same window goes
    // through Form_Load again.
    Form_Unload();
    event->accept();
}

// ------------------------------------------------------------ life cycle

void GAgan::Form_Initialize() {
    // The window keeps a connection of its own on the working database, so a
    // window that reopens the shared handle cannot pull the grid's rows away.
    try {
        db_ = plat::Database::open(workingDbPath());
        try {
            filters::ensureStepColumns(*db_);
        } catch (const plat::DbError&) {
            // Busy or read-only now: the template still reads, and the first
            // recording adds the columns (or says why it cannot).
        }
        // Opened after ensureStepColumns, so the tables are read with any columns it has just
        // added.
        CanshuRecordset = plat::Recordset::openTable(*db_, QStringLiteral("canshu"));
        TemplateSteps = plat::Recordset::openTable(*db_, QStringLiteral("moban"));
        // The maximum is at least 1, even for an empty table, and at most what an int can hold.
        HScroll1->setMaximum(int(std::clamp<long long>(TemplateSteps->recordCount(), 1, INT_MAX)));
        // The browser stands where this list's last window left it (fewer steps now: the last).
        HScroll1->setValue(st_->TemplateStepShown);
        const int shown = HScroll1->value();
        // The bar counts steps from 1 and the records count from 0, so step 3 is record 2. With an
        // empty table the bar can still stand at 1, and the test then skips the move.
        if (shown <= TemplateSteps->recordCount()) TemplateSteps->move(shown - 1);
    } catch (const plat::DbError& e) {
        // The failure is reported but the window still comes up. Whatever was not opened before
        // the error stays unset, and startTemplateBrowser runs in that state too.
        plat::prompter().message(failureText(QStringLiteral("无法打开工作数据库，组合列表不能显示。"), e),
                                 plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
    }
    startTemplateBrowser();
}

void GAgan::Form_Load() {
    common::WaitCursor wait;
    CurrentZone = state::FrontZone;
    HistoryTable = QStringLiteral("fig");
    KeepMode = Option1[0]->isChecked();
    // Setting the tab from code does not send tabBarClicked, which is why applyZone is called
    // explicitly on the next line.
    if (TabStrip1->currentIndex() != 0) TabStrip1->setCurrentIndex(0);
    applyZone(state::FrontZone);
    optZzuhe[0]->setChecked(true);

    // Lists from other sources are loaded by loadSourceList; the rest of this branch deals with
    // the generated list only. Without a list neither branch runs, but the period lists and bounds
    // are still filled.
    if (list_ && source_ != lists::ListSource::Generated) {
        loadSourceList();
    } else if (list_) {
        state::State& s = state::state();
        std::vector<int> front, back;
        std::vector<lists::Bet> simBets;
        // Simulated bets list only when the simulated draw opens the window;
        // the picks' list command always lists the picks.
        const bool fromSim = s.sim.SimMultiMode && s.sim.UsePrediction;
        if (fromSim) {
            // The stored count is held between 0 and the capacity before it is used as an index
            // limit.
            const int runs = std::clamp(s.sim.SimBetCount, 0, state::cap::MaxSimRuns);
            for (int k = 1; k <= runs; ++k) {
                lists::Bet b{};
                // SimBets counts its seven columns from 1 and a Bet counts from 0, so column 1
                // goes to place 0 and column 7 to place 6.
                for (int c = 1; c <= 7; ++c) b[size_t(c - 1)] = s.sim.SimBets(k, c);
                simBets.push_back(b);
            }
        } else if (s.sim.UsePrediction) {
            // The prediction arrays start at index 0, unlike the chosen numbers in the next
            // branch, which start at 1.
            for (int k = 0; k < std::clamp(s.sim.PredictionSize, 0, 16); ++k) front.push_back(s.sim.Prediction[k]);
            for (int k = 0; k < std::clamp(s.sim.PredictionSizeHou, 0, 8); ++k) back.push_back(s.sim.PredictionHou[k]);
        } else {
            for (int k = 1; k <= std::clamp(s.picks.front.ChosenCount, 0, state::cap::MaxPicks); ++k)
                front.push_back(s.picks.front.ChosenNumbers[k]);
            for (int k = 1; k <= std::clamp(s.picks.back.ChosenCount, 0, state::cap::MaxPicks); ++k)
                back.push_back(s.picks.back.ChosenNumbers[k]);
        }
        // For the user's picks a positive PredictionSize caps how many are used: 10 picks with
        // size 8 give P = 8, with size 12 they give 10, and with size 0 all 10 count. A prediction
        // is used whole, as its size was already applied when it was copied.
        const int P =
            s.sim.UsePrediction
                ? int(front.size())
                : std::min<int>(int(front.size()), s.sim.PredictionSize > 0 ? s.sim.PredictionSize : int(front.size()));
        // The back zone follows the same rule with its own size.
        const int H = s.sim.UsePrediction
                          ? int(back.size())
                          : std::min<int>(int(back.size()),
                                          s.sim.PredictionSizeHou > 0 ? s.sim.PredictionSizeHou : int(back.size()));
        // A list past the confirm limit is built only when the user says so.
        const bool built =
            buildFromSource(fromSim ? lists::betsSource(simBets) : lists::generatedSource(front, P, back, H),
                            QStringLiteral("复选组合"));
        // Not built anew: the list as it was, read from the database when it
        // is not in memory yet.
        if (!built) readList();
        // Taken after the build or the read, so it holds the size of whichever list is now in
        // memory.
        GeneratedCount = list_->size();
        showOpeningPage();
        updateCaption();
    }

    FillPeriodLists();
    FillOpeningBounds();
    // Set last, so that listChanged ignores a change signalled while the list is still being
    // loaded.
    loaded_ = true;
}

void GAgan::Form_Unload() {
    // The list stays stored with its flags; only the views go.
    if (model_) {
        model_->clear();
        model_->clearMarks();
    }
    shownPage_ = 0;
    // A row source installed by listRows can outlast the closing of the window. With listed_ empty
    // its visitor returns without giving out a bet.
    listed_ = {};
    shown_ = {};
    loaded_ = false;
}

// ------------------------------------------------------------- grid views

void GAgan::SetGridHeader(const QStringList& extra) {
    // These eight headers take columns 0 to 7, so an extra header is column 8 or 9. sizeColumns
    // relies on exactly these positions.
    QStringList h{QStringLiteral("号码索引"), QStringLiteral("前1位"), QStringLiteral("前2位"),
                  QStringLiteral("前3位"),    QStringLiteral("前4位"), QStringLiteral("前5位"),
                  QStringLiteral("后1位"),    QStringLiteral("后2位")};
    model_->setHeaders(h + extra);
}

void GAgan::updateCaption() { setWindowTitle(listCaption(list_ ? list_->remaining() : 0)); }

void GAgan::readList() {
    if (!list_) return;
    common::readStoredList(*list_, ownCommands_, QStringLiteral("复选组合"), QStringLiteral("正在读取组合…"), this);
}

void GAgan::tellNotice(lists::StoredList& l) { common::tellListNotice(l); }

void GAgan::listChanged() {
    // A command of another window (or plain code): the same view of the list
    // as it is now. This window's own commands refresh as they end.
    if (ownCommands_ > 0 || !loaded_) return;
    // Local copies are needed because bindView takes the view and the headers by reference and
    // overwrites shown_ and shownHeaders_ on the way. shown_ is used rather than listed_, since
    // after a double-click only shown_ still describes the rows in the grid.
    const Listed shown = shown_;
    const QStringList headers = shownHeaders_;
    bindView(shown.view, shown.extra, headers);
    updateCaption();
}

bool GAgan::bindView(const betlist::BetList::View& view, int extra, const QStringList& headers) {
    // Marks belong to the old rows, so they go before new ones are bound. The result is false when
    // no list is in memory; the grid is then empty but still gets its headers.
    model_->clearMarks();
    // The grid holds the list as it stands now: a bet excluded by hand keeps
    // its row until the next view.
    const std::shared_ptr<betlist::BetList> l = list_ ? list_->get() : nullptr;
    const auto kind = betlist::ListModel::Extra(extra);
    if (l)
        model_->setList(l->copy(), view, kind);
    else
        model_->clear();
    // Both records start out equal here. MSFlexGrid1_DblClick later changes listed_ alone.
    listed_ = {l != nullptr, view, extra};
    shown_ = listed_;
    shownHeaders_ = headers;
    // The size of the whole list, not of the view, so the page count does not shrink as filters
    // exclude bets.
    maxIdx_ = l ? l->size() : 0;
    // The headers must be set before the columns are sized, because sizeColumns measures the
    // header texts.
    SetGridHeader(headers);
    sizeColumns();
    updatePageLabel();
    return l != nullptr;
}

void GAgan::sizeColumns() {
    // A rebind resets the header's sections, so every view sizes its own:
    // the usual widths at least, wider where the header or the widest
    // text of the column needs it in the grid's font.
    const QFontMetrics cell(MSFlexGrid1->font());
    const QFontMetrics head(MSFlexGrid1->horizontalHeader()->font());
    constexpr int padding = 14;  // cell margins and grid line
    // Digits can differ in width in a proportional font. Taking the widest one for each place
    // gives room for any number of that length.
    auto widestDigits = [&cell](long long digits) {
        int w = 0;
        for (char d = '0'; d <= '9'; ++d) w = std::max(w, cell.horizontalAdvance(QLatin1Char(d)));
        return int(digits) * w;
    };
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString header = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int content = 0;
        int usual = 0;
        if (c == 0) {
            usual = plat::twipsToPixels(750);
            // The largest index sets the width: 12345 needs five digits. An empty list is measured
            // as 1, so the column still has room for one digit.
            const QString widest = QString::number(std::max<long long>(maxIdx_, 1));
            content = std::max(cell.horizontalAdvance(widest), widestDigits(widest.size()));
        } else if (c <= 7) {
            usual = plat::twipsToPixels(550);
            content = widestDigits(2);
        } else if (c == 9) {
            usual = plat::twipsToPixels(12800);  // the reasons grow with every filter
        } else {
            // Column 8 holds the parameter value; it has no usual width and gets room for six
            // digits or its header.
            content = widestDigits(6);
        }
        MSFlexGrid1->setColumnWidth(c, std::max({usual, content + padding, head.horizontalAdvance(header) + padding}));
    }
}

void GAgan::updatePageLabel() {
    const long long pages = lists::lastPage(maxIdx_);
    // shownPage_ is 0 while the grid shows something other than a page. On page 2 of 3 the label
    // gives both numbers, otherwise just the total of 3.
    PageLabel->setText(shownPage_ > 0 ? QStringLiteral("第%1页/共%2页").arg(shownPage_).arg(pages)
                                      : QStringLiteral("共%1页").arg(pages));
}

void GAgan::showPageRows(long long page) {
    // Must be set before bindView, which refreshes the page label from it.
    shownPage_ = page;
    bindView(betlist::BetList::View::ofPage(page));
}

void GAgan::showOpeningPage() {
    const long long page = lists::openingPage(list_ ? list_->get().get() : nullptr);
    Text1->setText(QString::number(page));
    showPageRows(page);
}

void GAgan::ShowRemainingRows(bool withValue, const QString& header) {
    shownPage_ = 0;
    // The extra column and its header have to go together: with a value there is one of each,
    // without it neither.
    bindView(betlist::BetList::View::ofRemaining(),
             int(withValue ? betlist::ListModel::Extra::Value : betlist::ListModel::Extra::None),
             withValue ? QStringList{header} : QStringList{});
    setWindowTitle(listCaption(model_->rowCount()));
}

bool GAgan::commandLanded(const betlist::CommandResult& r, const QString& what) {
    return common::commandLanded(r, what);
}

template <typename F>
bool GAgan::runListCommand(F&& f) {
    if (!list_) return false;
    common::WaitCursor wait;
    // While the count is above zero, listChanged leaves the grid alone; the caller binds the new
    // view itself when this returns true. A false result, for a missing list or a command that did
    // not land, leaves the grid as it was.
    ++ownCommands_;
    const betlist::CommandResult r = f(*list_);
    --ownCommands_;
    return commandLanded(r, QStringLiteral("列表操作没有完成。"));
}

// ---------------------------------------------------------------- handlers

void GAgan::Command111_Click() {
    // An empty page box shows nothing new. A page outside the list shows the
    // nearest page of it, and the user is told so.
    const auto page = lists::parsePage(Text1->text());
    if (!page || !list_) return;
    const long long last = lists::lastPage(list_->size());
    const long long shown = lists::clampPage(*page, last);
    // Kept before the box is overwritten, because the message below quotes what the user typed.
    const QString typed = Text1->text().trimmed();
    Text1->setText(QString::number(shown));
    {
        // The inner block ends the wait cursor before the message is shown.
        common::WaitCursor wait;
        showPageRows(shown);
    }
    if (shown == *page) return;
    const QString why =
        *page < 1
            ? QStringLiteral("页码从1开始。")
            : QStringLiteral("本列表共%1页(每页至多%2注)，没有第%3页。").arg(last).arg(lists::PageSize).arg(typed);
    plat::prompter().message(why + QStringLiteral("现在显示第%1页。").arg(shown),
                             plat::mb::OKOnly | plat::mb::Information, QStringLiteral("翻页"));
}

void GAgan::MSFlexGrid1_DblClick(int row) {
    if (!list_) return;
    // The key is the bet's index in the whole list, not its row; it is negative where the row
    // holds no bet.
    const long long idx = model_->keyAt(row);
    ++ownCommands_;
    if (idx < 0) {
        // No bet there: only the undo copy is taken.
        const betlist::CommandResult r = list_->takeUndoCopy();
        --ownCommands_;
        commandLanded(r, QStringLiteral("这一注没有删除或恢复。"));
        return;
    }
    const auto excluded = list_->toggleManual(idx);
    --ownCommands_;
    // toggleManual returns the new state of the bet, so success has to be read from lastResult.
    if (!commandLanded(list_->lastResult(), QStringLiteral("这一注没有删除或恢复。"))) return;
    if (excluded) model_->mark(idx, *excluded);
    // The grid keeps its rows; what the list lists now is every remaining bet.
    listed_ = {list_->get() != nullptr, betlist::BetList::View::ofRemaining(), int(betlist::ListModel::Extra::Value)};
    updateCaption();
}

void GAgan::cmdRetn_Click() {
    if (runListCommand([](lists::StoredList& l) { return l.undoLastFilter(); })) ShowRemainingRows();
}

void GAgan::Command1_Click() {
    if (runListCommand([](lists::StoredList& l) { return l.resetAll(); })) ShowRemainingRows();
}

void GAgan::Command2_MouseUp(int Button) {
    // The right button records the inversion as a template step and leaves the list untouched; the
    // left button carries it out.
    if (Button == 2) {
        recordStepWith(StepInvertAll, {});
        return;
    }
    if (runListCommand([](lists::StoredList& l) { return l.invertAll(); })) ShowRemainingRows();
}

void GAgan::Command3_MouseUp(int Button) {
    if (Button == 2) {
        recordStepWith(StepInvertLast, {});
        return;
    }
    if (runListCommand([](lists::StoredList& l) { return l.invertLast(); })) ShowRemainingRows();
}

void GAgan::optZzuhe_Click(int Index) {
    // Going back to the first button does nothing here: the rows already shown stay until another
    // command binds a view.
    if (Index != 1 || !list_) return;
    shownPage_ = 0;
    bindView(betlist::BetList::View::ofAll(), int(betlist::ListModel::Extra::ValueAndReason),
             {QStringLiteral("参数"), QStringLiteral("过滤缘故")});
}

void GAgan::CmdPrint_Click() {
    if (!list_) return;
    // The rows are not passed to the print call as an argument; this window's row source is put
    // into the shared state first.
    listRows();
    state::PrintZuhe(state::state().output.PrintPerLine, false);
}

void GAgan::listRows() {
    // Only the visitor is stored, not the rows. It looks at listed_ and the list when it is run,
    // so it gives out the state at that moment, and its shared pointer keeps the list alive
    // meanwhile.
    state::state().db.ListRecordset = {this, [this](const state::ListedRows::Visit& visit) {
                                           common::WaitCursor wait;
                                           // What the list lists now, as it stands in the list.
                                           const std::shared_ptr<betlist::BetList> l = list_ ? list_->get() : nullptr;
                                           if (!l || !listed_.any) return;
                                           auto add = [&visit](betlist::Packed p) {
                                               const lists::Bet b = lists::unpack(p);
                                               visit(std::vector<int>(b.begin(), b.end()));
                                           };
                                           // Remaining bets are walked in one pass, where
                                           // returning true means go on. The other views are read
                                           // row by row, each row being turned into a bet index
                                           // first.
                                           if (listed_.view.kind == betlist::BetList::View::Remaining) {
                                               l->forEachRemaining([&](long long, betlist::Packed p) {
                                                   add(p);
                                                   return true;
                                               });
                                           } else {
                                               const long long rows = l->rowCount(listed_.view);
                                               for (long long r = 0; r < rows; ++r)
                                                   add(l->bet(l->rowIdx(listed_.view, r)));
                                           }
                                       }};
}

void GAgan::Option42_Click() {
    if (!list_) return;
    common::WaitCursor wait;
    Option42->setChecked(true);
    const state::State& s = state::state();
    std::array<bool, lists::ParamMemberCount> checked{};
    for (int i = 0; i < lists::ParamMemberCount; ++i) checked[size_t(i)] = Check1[size_t(i)]->isChecked();
    listexport::Context ctx;
    // 35 stands in when the shape holds no positive value.
    ctx.Bitnum = s.shape.Bitnum > 0 ? s.shape.Bitnum : 35;
    // Slot 0 of ticked is left alone, so the index is the position from 1 to 5.
    for (int k = 1; k <= 5; ++k) ctx.ticked[size_t(k)] = ChkBt[size_t(k)]->isChecked();
    // The latest draw is the row numbered DrawCount. Without history lastDraw stays empty.
    if (s.history.DrawCount > 0)
        for (int c = 1; c <= 5; ++c) ctx.lastDraw.push_back(s.history.HistoryDraws(s.history.DrawCount, c));
    // Entry 0 is copied too, so that the index into omission is the number itself.
    for (int n = 0; n <= state::cap::MaxNumber; ++n) ctx.omission.push_back(s.figures.Omission[n]);
    ctx.mostProbable = Option36->isChecked();
    ctx.customList = TxtZdqj->text();
    // Mind the order of the boxes: index 3 is the low end and index 2 the high end.
    ctx.customLow = lists::intervalEnd(Text66[3]->text());
    ctx.customHigh = lists::intervalEnd(Text66[2]->text());
    const auto r = listexport::exportList(list_->get().get(), ListTable, checked, ctx, s.user.userFolder());
    if (!r.ok) {
        QString text;
        if (r.fileFailure)
            text = plat::withDetails(
                QStringLiteral("多参数列表无法保存到%1。请确认用户文件夹可以写入、磁盘还有空间后再试。")
                    .arg(QDir::toNativeSeparators(r.path)),
                r.error);
        else
            text = r.error;  // already told in words for the user
        // The wait cursor is taken off for the message and put back after it, so the override
        // cursors are balanced again when the WaitCursor above ends.
        QApplication::restoreOverrideCursor();
        plat::prompter().message(text, plat::mb::OKOnly, QStringLiteral("列表显示错误"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Told when nothing starts, and when the desktop's opener starts but
    // finds no application for the file.
    const auto tellWhere = [path = r.path](const QString& why) {
        common::NormalCursorWhile normal;
        plat::prompter().message(
            plat::withDetails(
                QStringLiteral(
                    "多参数列表已保存到%1，但没有找到能打开电子表格文件的程序。请用电子表格程序打开这个文件。")
                    .arg(QDir::toNativeSeparators(path)),
                why),
            plat::mb::OKOnly | plat::mb::Information, QStringLiteral("多选参数导出"));
    };
    // A false result means nothing was started, so the message is given here directly, with no
    // details to add.
    if (!plat::openWithDefaultApp(r.path, tellWhere)) tellWhere({});
}

}  // namespace zonepick::listwindows
