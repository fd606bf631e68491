/*
 * Shows one stored list of bets in a grid window, where the user can turn pages, drop or restore
 * single bets, reset or invert the filter flags, print, and add bets to the group template. The
 * constructor builds the controls, gives them their first values and opens the database and the
 * list; Form_Load then builds or reads the list and shows its opening page. Commands raise
 * ownCommands_ while they change the list, so its changed signal does not rebind the grid midway,
 * and update the view themselves afterwards. bindView feeds the grid and also publishes the list
 * and view in the shared state for printing.
 */
#include "digitpick/listwindows/GAgan.h"

#include "common/base/childwindows.h"
#include "common/base/teardown.h"
#include "common/base/waitcursor.h"
#include "common/betlist/listmodel.h"
#include "common/lists/grouptemplate.h"
#include "common/lists/listwindowparts.h"
#include "common/lists/runprogress.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "digitpick/listwindows/Dialog.h"
#include "digitpick/state/paramrows.h"
#include "digitpick/state/printzuhe.h"
#include "digitpick/state/rangeboxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace digitpick::listwindows {

namespace {

// Composed anew on each call from the shared state, so the path follows whatever user folder is in
// force then. The constructor already needs it in its initializer list, before any control exists.
QString workingDbPath() { return QDir(state::state().user.userFolder()).filePath(QStringLiteral("filnum.mdb")); }

// Where each parameter member's controls stand in the window, by member (the
// order of state/paramrows.h): its option button, a member of its own or an
// element of an array, and its lower, upper, N and value-list boxes in its box
// array. An index past its array fails to compile.
using BoxSlots = std::array<QLineEdit**, 4>;
// Plain functions taking the window, not member pointers, because a single button and an element
// of an array have different member types. This way one row type fits both, and the table can stay
// constexpr.
struct MemberControls {
    QRadioButton*& (*option)(GAgan&);
    BoxSlots (*boxes)(GAgan&);
};

// The member is a template argument, so every instantiation is an ordinary function that fits the
// option field. It returns a reference to the pointer, which lets buildParamRows store the new
// button in the window's member.
template <QRadioButton* GAgan::*Option>
QRadioButton*& own(GAgan& w) {
    return w.*Option;
}
template <auto Options, std::size_t I>
QRadioButton*& inArray(GAgan& w) {
    return std::get<I>(w.*Options);
}
// The arguments go lower, upper, N, value list, which is not the order in the shared arrays: those
// hold all bound pairs first, then the value lists, then the N boxes. In txtW the member with
// index 2 has its bounds at 4 and 5, its list at 14 + 2 = 16 and its N at 21 + 2 = 23.
template <auto Boxes, std::size_t Lower, std::size_t Upper, std::size_t Count, std::size_t List>
BoxSlots boxesAt(GAgan& w) {
    auto& b = w.*Boxes;
    // Addresses of the box pointers are returned, not the pointers, because buildParamRows takes
    // the slots before it has made the boxes and then writes through them.
    return {&std::get<Lower>(b), &std::get<Upper>(b), &std::get<Count>(b), &std::get<List>(b)};
}

// clang-format off
constexpr MemberControls kMembers[] = {
    {own<&GAgan::OptSh>, boxesAt<&GAgan::txtSh, 0, 1, 2, 3>},
    {own<&GAgan::OptDs>, boxesAt<&GAgan::txtDS, 0, 1, 2, 3>},
    {own<&GAgan::OptJs>, boxesAt<&GAgan::txtJs, 0, 1, 2, 3>},
    {own<&GAgan::OptLt>, boxesAt<&GAgan::txtLt, 0, 1, 2, 3>},
    {own<&GAgan::OptLs>, boxesAt<&GAgan::txtLs, 0, 1, 2, 3>},
    {own<&GAgan::OptNs>, boxesAt<&GAgan::txtNs, 0, 1, 2, 3>},
    {inArray<&GAgan::OptW, 0>, boxesAt<&GAgan::txtW, 0, 1, 21, 14>},
    {inArray<&GAgan::OptW, 1>, boxesAt<&GAgan::txtW, 2, 3, 22, 15>},
    {inArray<&GAgan::OptW, 2>, boxesAt<&GAgan::txtW, 4, 5, 23, 16>},
    {inArray<&GAgan::OptW, 3>, boxesAt<&GAgan::txtW, 6, 7, 24, 17>},
    {inArray<&GAgan::OptW, 4>, boxesAt<&GAgan::txtW, 8, 9, 25, 18>},
    {inArray<&GAgan::OptW, 5>, boxesAt<&GAgan::txtW, 10, 11, 26, 19>},
    {inArray<&GAgan::OptW, 6>, boxesAt<&GAgan::txtW, 12, 13, 27, 20>},
    {inArray<&GAgan::Opt5c, 0>, boxesAt<&GAgan::txt5c, 0, 1, 15, 10>},
    {inArray<&GAgan::Opt5c, 1>, boxesAt<&GAgan::txt5c, 2, 3, 16, 11>},
    {inArray<&GAgan::Opt5c, 2>, boxesAt<&GAgan::txt5c, 4, 5, 17, 12>},
    {inArray<&GAgan::Opt5c, 3>, boxesAt<&GAgan::txt5c, 6, 7, 18, 13>},
    {inArray<&GAgan::Opt5c, 4>, boxesAt<&GAgan::txt5c, 8, 9, 19, 14>},
    {inArray<&GAgan::Opt3c, 0>, boxesAt<&GAgan::txt3c, 0, 1, 9, 6>},
    {inArray<&GAgan::Opt3c, 1>, boxesAt<&GAgan::txt3c, 2, 3, 10, 7>},
    {inArray<&GAgan::Opt3c, 2>, boxesAt<&GAgan::txt3c, 4, 5, 11, 8>},
    {own<&GAgan::OptSzgs>, boxesAt<&GAgan::txtSzgs, 0, 1, 2, 3>},
    {own<&GAgan::OptAcz>, boxesAt<&GAgan::txtAcz, 0, 1, 2, 3>},
    {own<&GAgan::OptCsq>, boxesAt<&GAgan::txtCsq, 0, 1, 2, 3>},
    {own<&GAgan::OptThs>, boxesAt<&GAgan::txtThs, 0, 1, 2, 3>},
    {own<&GAgan::OptZf>, boxesAt<&GAgan::txtZf, 0, 1, 2, 3>},
    {own<&GAgan::OptJot>, boxesAt<&GAgan::txtCjo, 0, 1, 2, 3>},
    {own<&GAgan::OptDxt>, boxesAt<&GAgan::txtCdx, 0, 1, 2, 3>},
    {own<&GAgan::OptSjt>, boxesAt<&GAgan::txtCsj, 0, 1, 2, 3>},
};
// clang-format on
static_assert(std::size(kMembers) == state::DigitParamCount, "the controls of each parameter member");

// Options, check boxes, bounds, value lists and choosers stand in separate layouts without
// spacing. Giving each the same fixed height is what keeps row k level across all the columns; a
// different height in one of them would shift every row below it.
constexpr int kRowHeight = 24;

const char* const kChooserTip = "选择检索期数范围来检索历史号码参数最值或均值差幅自动设置过滤条件";

// The parent owns the button, so the returned pointer is not to be deleted. Without a tip the
// button gets no tooltip.
QPushButton* makeButton(const char* name, const char* caption, QWidget* parent, const char* tip = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// Qt makes radio buttons under one parent exclusive of each other, so the parent given here also
// decides which options form a group.
QRadioButton* makeOption(const QString& name, const char* caption, QWidget* parent) {
    auto* o = new QRadioButton(QString::fromUtf8(caption), parent);
    o->setObjectName(name);
    return o;
}

}  // namespace

// ------------------------------------------------------------------ creation

GAgan::GAgan(lists::ListSource source, QWidget* parent)
    : QWidget(parent), ListTable(lists::listTable(source)),
      st(lists::digitListWindowState(workingDbPath(), lists::formName(source))), source_(source) {
    setObjectName(lists::formName(source));
    // The count from the state is held between 3 and the cap: a stored 2 becomes 3. Choosing
    // digits and emptying the template rely on this value, while positions() prefers the shape of
    // the loaded list.
    PositionCount = std::clamp(state::state().shape.PositionCount, 3, state::cap::MaxPositions);
    // The order matters: resetControls writes to controls that buildUi makes, and Form_Initialize
    // sets the range and value of HScroll1.
    buildUi();
    resetControls();
    // When the database cannot be opened, list_ stays null and the window still exists. The
    // methods that work on the list therefore test list_ first, and new ones must do so too.
    if (Form_Initialize()) {
        list_ = lists::openDigitList(workingDbPath(), source_, PositionCount);
        if (list_) connect(list_.get(), &common::StoredList::changed, this, [this] { listChanged(); });
    }
}

// The child widgets are deleted later, by the QWidget destructor, when the members of this class
// no longer exist. Whatever ties the children to those members has to be undone here.
GAgan::~GAgan() {
    common::dropEventFilters(this);
    // The shown bets it handed out go with it: a closed window's list is
    // neither printed nor held.
    auto& shown = state::state().db.ListRecordset;
    // Compares the list itself, so the shared entry is dropped only when it still points to this
    // window's list. If another window has shown its bets since, its entry stays.
    if (shown && list_ && shown->list == list_->get()) shown.reset();
    if (model_) model_->clear();
    // Both recordsets were opened on db_, so they are let go while the connection still exists.
    TemplateSteps.reset();
    CanshuRecordset.reset();
}

// Returns true with the connection and both recordsets open. On failure it has told the user, all
// three are empty, and the constructor opens no list.
bool GAgan::Form_Initialize() {
    // The window keeps a connection of its own: no other window's reopening
    // of the working database can pull its settings or template steps away.
    const QString path = workingDbPath();
    // Runs at most twice. A missing file on attempt 0 is copied from the template and opened again
    // on attempt 1; if that fails too, or the copy or the first opening fails for another reason,
    // the message below ends it.
    for (int attempt = 0;; ++attempt) {
        try {
            db_ = plat::Database::open(path);
            CanshuRecordset = plat::Recordset::openTable(*db_, QStringLiteral("Canshu"));
            TemplateSteps = plat::Recordset::openTable(*db_, QStringLiteral("moban"));
            // An empty table still gives a maximum of 1, equal to the minimum, so the range stays
            // valid. The upper limit is applied to the long long before the cast, so a huge count
            // cannot overflow int.
            HScroll1->setMaximum(int(std::clamp<long long>(TemplateSteps->recordCount(), 1, INT_MAX)));
            // Must follow setMaximum, because a scroll bar cuts its value to its range. With 5
            // steps and a remembered step 7 the bar stops at 5, and its valueChanged handler
            // writes that 5 back to the state.
            HScroll1->setValue(st->TemplateStepShown);
            startTemplateBrowser();
            return true;
        } catch (const plat::DbError& e) {
            // What a partly successful attempt opened is released, recordsets before their
            // connection, so that a retry starts from nothing and a failure leaves no half-open
            // state.
            TemplateSteps.reset();
            CanshuRecordset.reset();
            db_.reset();
            // A missing file comes from the template, once.
            if (e.number() == plat::dberr::FileMissing && attempt == 0 &&
                plat::copyTemplate(QStringLiteral("filnum.mdb"), path))
                continue;
            common::NormalCursorWhile normal;
            plat::prompter().message(
                common::failureMessage(
                    QStringLiteral("无法打开工作数据库%1，组号列表不能显示。").arg(QDir::toNativeSeparators(path)),
                    e.message(), e.number(), e.sqliteCode()),
                plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
            return false;
        }
    }
}

// ------------------------------------------------------------------ layout

void GAgan::buildUi() {
    setWindowTitle(lists::initialCaption());
    auto* body = new QHBoxLayout(this);

    // Grid, template browser, page box and the operation buttons.
    auto* left = new QVBoxLayout;
    // The model has to exist before the grid, which is made on top of it.
    model_ = new betlist::ListModel(this);
    MSFlexGrid1 = common::makeListGrid(this, model_);
    MSFlexGrid1->setToolTip(QStringLiteral("双击一注可删除，再双击可恢复"));
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    left->addWidget(MSFlexGrid1, 1);

    Frame8 = new QGroupBox(QStringLiteral("模板过滤浏览（绿色按钮和超级过滤选项都可以右键添加入模板）"), this);
    Label3 = new QLabel(Frame8);
    Label3->setObjectName(QStringLiteral("Label3"));
    (new QVBoxLayout(Frame8))->addWidget(Label3);
    left->addWidget(Frame8);

    // The template browser on one row, the page box beside the buttons.
    Frame7[0] = new QGroupBox(QStringLiteral("过滤模板浏览"), this);
    auto* browse = new QGridLayout(Frame7[0]);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame7[0]);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Raises the bar's value from 0 to 1. This happens before valueChanged is connected further
    // down, so the remembered template step in the state is not overwritten by it.
    HScroll1->setMinimum(1);
    Command4 = makeButton("Command4", "过滤模板清空(&L)", Frame7[0]);
    Command5 = makeButton("Command5", "过滤模板末次删除(&D)", Frame7[0]);
    Command9 = makeButton("Command9", "过滤模板调用过滤(&B)", Frame7[0]);
    browse->addWidget(HScroll1, 0, 0, 1, 3);
    browse->addWidget(Command4, 1, 0);
    browse->addWidget(Command5, 1, 1);
    browse->addWidget(Command9, 1, 2);
    left->addWidget(Frame7[0]);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(60);
    Text1->setToolTip(QStringLiteral("输入页码后按“翻页”"));
    Text1->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("页"), this);
    Command111 = makeButton("Command111", "翻页(&U)", this);
    Command3 = makeButton("Command3", "上次反选(&R)", this, "反选上次被滤掉的组合");
    Command2 = makeButton("Command2", "全部反选(&U)", this, "反选所有被滤掉的组合");
    cmdRetn = makeButton("cmdRetn", "过滤复位(&T)", this, "回收上次过滤被滤掉的组合");
    Command1 = makeButton("Command1", "全部复位(&A)", this, "回收所有被滤掉的组合");
    Command7 = makeButton("Command7", "保存过滤设置(&S)", this);
    Command6 = makeButton("Command6", "调用过滤设置(&C)", this);
    CmdPrint = makeButton("CmdPrint", "打印预览(&P)", this, "打印预览");
    cmdAdmb = makeButton("cmdAdmb", "添加到组号模板(&A)", this, "添加到组号模板供调用");
    auto* buttons = new QGridLayout;
    auto* pageBox = new QHBoxLayout;
    pageBox->addWidget(Text1);
    pageBox->addWidget(Label2);
    pageBox->addWidget(Command111);
    buttons->addLayout(pageBox, 0, 0);
    // Cell 0 is taken by the page box, so the buttons start at 1 and fill the rest of a 3 by 3
    // grid: Command3 at 1 goes to row 0, column 1, and cmdAdmb at 8 to row 2, column 2.
    int at = 1;
    for (QPushButton* b : {Command3, Command2, cmdRetn, Command1, Command7, Command6, CmdPrint, cmdAdmb}) {
        buttons->addWidget(b, at / 3, at % 3);
        ++at;
    }
    left->addLayout(buttons);
    body->addLayout(left, 3);

    // Option column.
    auto* options = new QVBoxLayout;
    Frame3 = new QGroupBox(QStringLiteral("超级过滤"), this);
    Frame3Layout = new QVBoxLayout(Frame3);
    Option29 = makeOption(QStringLiteral("Option29"), "多(名称勾选)参数整合过滤", Frame3);
    Option29->setToolTip(QStringLiteral("在参数整合过滤选择栏目中打勾选中的参数将一次性的过滤"));
    Frame3Layout->addWidget(Option29);
    buildSuperFilters();
    options->addWidget(Frame3);

    // The frame and both options are taken by reference so that the new widgets land in the
    // window's members. Each frame is the parent of its two options, which makes them an exclusive
    // pair: Option1 is one array but holds two independent pairs, 0 with 1 and 2 with 3.
    auto pair = [&](QGroupBox*& frame, const char* title, QRadioButton*& a, const QString& aName, const char* aText,
                    QRadioButton*& b, const QString& bName, const char* bText) {
        frame = new QGroupBox(QString::fromUtf8(title), this);
        auto* l = new QHBoxLayout(frame);
        a = makeOption(aName, aText, frame);
        b = makeOption(bName, bText, frame);
        l->addWidget(a);
        l->addWidget(b);
        options->addWidget(frame);
    };
    pair(Frame7[1], "是否多参数整合过滤", OptCz[0], QStringLiteral("OptCz_0"), "是", OptCz[1],
         QStringLiteral("OptCz_1"), "否");
    pair(Frame11, "参数过滤选项设置", Option1[0], QStringLiteral("Option1_0"), "保留", Option1[1],
         QStringLiteral("Option1_1"), "排除");
    pair(Frame6, "多参数整合过滤", Option37[0], QStringLiteral("Option37_0"), "逻辑和", Option37[1],
         QStringLiteral("Option37_1"), "逻辑或");
    pair(Frame4[1], "生克过滤按输入序对应", Option1[2], QStringLiteral("Option1_2"), "是", Option1[3],
         QStringLiteral("Option1_3"), "否");
    Frame4[1]->setToolTip(QStringLiteral("生克号过滤是否按照输入顺序先后对应"));

    Frame1 = new QGroupBox(QStringLiteral("参数检索设置方式"), this);
    auto* f1 = new QVBoxLayout(Frame1);
    Option22 = makeOption(QStringLiteral("Option22"), "范围查询", Frame1);
    // The long caption on two lines, so the column stays narrow.
    Option36 = makeOption(QStringLiteral("Option36"), "最值查询\n（出现概率最大的若干个参数）", Frame1);
    Label14[1] = new QLabel(QStringLiteral("所有参数检索"), Frame1);
    Combo1[20] = new QComboBox(Frame1);
    Combo1[20]->setObjectName(QStringLiteral("Combo1_20"));
    // The element type is spelled out because the pointers are of different classes, and no common
    // type would be deduced from the braces.
    for (QWidget* w : std::initializer_list<QWidget*>{Option22, Option36, Label14[1], Combo1[20]}) f1->addWidget(w);
    options->addWidget(Frame1);
    options->addStretch();
    auto* optionColumn = new QWidget(this);
    optionColumn->setLayout(options);
    // Fixed after the layout is filled, since the size hint is only right once every option is in
    // it. Extra window width then goes to the other columns.
    optionColumn->setFixedWidth(optionColumn->sizeHint().width());
    body->addWidget(optionColumn);

    // Filter, bounds and chooser columns, one row per parameter.
    auto* filters = new QWidget(this);
    auto* choosers = new QWidget(this);
    buildParamRows(filters, choosers);
    auto* columns = new QWidget(this);
    auto* cl = new QHBoxLayout(columns);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(filters);
    cl->addWidget(choosers);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(columns);
    // The columns keep their own size and scroll vertically together, so filters and choosers of
    // one row stay side by side. With the horizontal bar switched off, the minimum width must
    // cover all the columns; the 24 pixels on top leave room for the vertical bar.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(columns->sizeHint().width() + 24);
    body->addWidget(scroll);

    mnuAdm = new QMenu(QStringLiteral("添加模板(&D)"), this);
    mnuAdf = mnuAdm->addAction(QStringLiteral("添加到过滤模板(&A)"));
    mnuAdf->setObjectName(QStringLiteral("mnuAdf"));

    // The inversions tell the mouse button, so they act on release.
    Command2->installEventFilter(this);
    Command3->installEventFilter(this);
    connect(Command111, &QPushButton::clicked, this, [this] { Command111_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdRetn, &QPushButton::clicked, this, [this] { cmdRetn_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(cmdAdmb, &QPushButton::clicked, this, [this] { cmdAdmb_Click(); });
    connect(mnuAdf, &QAction::triggered, this, [this] { mnuAdf_Click(); });
    connect(MSFlexGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { MSFlexGrid1_DblClick(i.row()); });
    // clicked comes from the user's action and not from setChecked, so code that selects one of
    // these options must also set what the handler would have set. resetControls does this for
    // KeepMode and the visible page.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_MouseUp(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_MouseUp(1); });
    connect(Option1[3], &QRadioButton::clicked, this, [this] { Option1_MouseUp(3); });
    connect(OptCz[0], &QRadioButton::clicked, this, [this] { OptCz_Click(0); });
    connect(OptCz[1], &QRadioButton::clicked, this, [this] { OptCz_Click(1); });
    connect(Option22, &QRadioButton::clicked, this, [this] { SelectMinMaxMode(); });
    // Selected by the user or from code (settings, template steps), as the
    // options of the design run their click handler.
    connect(Option36, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SelectMostProbableMode();
    });
    // Lets eventFilter see this option lose the focus, which is when LeaveMostProbableMode runs.
    Option36->installEventFilter(this);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { st->TemplateStepShown = v; });
    connectTemplateControls();
    // The press tells the mouse button; a press by keyboard runs the filter.
    Option29->installEventFilter(this);
    // eventFilter consumes the mouse press on this option, so an ordinary click does not arrive
    // here as a second run.
    connect(Option29, &QRadioButton::clicked, this, [this] { Option29_MouseDown(1); });
    connectParamRows();
    // Every entry of Combo1 must exist by now: number 20 was made with Frame1, the others come
    // from buildParamRows. The activated signal is sent for a choice by the user, not for an index
    // set in code, so refilling the boxes starts no computation.
    for (int c = 0; c < int(Combo1.size()); ++c)
        connect(Combo1[size_t(c)], qOverload<int>(&QComboBox::activated), this, [this, c] { ComputeParamBounds(c); });

    // In the template's own window the button empties the template instead of adding to it.
    // cmdAdmb_Click makes the same test, and the two must agree or the caption would promise the
    // wrong action.
    if (source_ == lists::ListSource::GroupTemplate) {
        cmdAdmb->setText(QStringLiteral("清空组号模板(&A)"));
        cmdAdmb->setToolTip({});
    }
    // A twip is 1/1440 inch, so the window opens at 8.25 by 5.25 inches.
    resize(plat::twipsToPixels(11880), plat::twipsToPixels(7560));
}

// Makes one line per parameter in each column. The same index k picks the entry in digitParams(),
// rows_ and kMembers, so these three must keep one order; a parameter inserted in only one of them
// would tie captions to the wrong boxes.
void GAgan::buildParamRows(QWidget* filters, QWidget* choosers) {
    auto column = [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return std::make_pair(w, l);
    };
    auto* fl = new QHBoxLayout(filters);
    fl->setContentsMargins(0, 0, 0, 0);
    Frame2 = new QStackedWidget(filters);
    auto [optionsPage, optionsLay] = column(Frame2);
    auto [checksPage, checksLay] = column(Frame2);
    optionsPage->setObjectName(QStringLiteral("Frame2_0"));
    checksPage->setObjectName(QStringLiteral("Frame2_1"));
    // The order gives the page numbers: options are page 0 and check boxes page 1, as OptCz_Click
    // and resetControls expect.
    Frame2->addWidget(optionsPage);
    Frame2->addWidget(checksPage);
    FrameBounds = new QStackedWidget(filters);
    auto [boundsPage, boundsLay] = column(FrameBounds);
    auto [listsPage, listsLay] = column(FrameBounds);
    Frame9 = boundsPage;
    Frame10 = listsPage;
    Frame9->setObjectName(QStringLiteral("Frame9"));
    Frame10->setObjectName(QStringLiteral("Frame10"));
    // Bounds become page 0 and value lists page 1; resetControls opens on the bounds by that
    // number.
    FrameBounds->addWidget(Frame9);
    FrameBounds->addWidget(Frame10);
    fl->addWidget(Frame2);
    fl->addWidget(FrameBounds);
    auto* chl = new QVBoxLayout(choosers);
    chl->setContentsMargins(0, 0, 0, 0);
    chl->setSpacing(0);

    auto box = [](QWidget* parent, int width) {
        auto* e = new QLineEdit(parent);
        e->setFixedWidth(width);
        return e;
    };
    auto line = [](QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setFixedHeight(kRowHeight);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(2, 0, 2, 0);
        l->setSpacing(2);
        return std::make_pair(w, l);
    };
    for (int k = 0; k < ParamRows; ++k) {
        const state::DigitParamInfo& d = state::digitParams()[size_t(k)];
        ParamRow& r = rows_[size_t(k)];
        r.column = QString::fromLatin1(d.column);
        const QString caption = QString::fromUtf8(d.caption);

        // All these buttons share the page as parent, so one parameter at a time can be selected.
        // The check boxes on the other page carry the same captions but may be ticked together.
        r.option = new QRadioButton(caption, optionsPage);
        r.option->setObjectName(QStringLiteral("Opt_%1").arg(k));
        r.option->setFixedHeight(kRowHeight);
        // The button is now reachable both by row number and by its own member. Both must point to
        // the same widget, because code may use either way.
        kMembers[size_t(k)].option(*this) = r.option;
        optionsLay->addWidget(r.option);
        r.check = new QCheckBox(caption, checksPage);
        r.check->setObjectName(QStringLiteral("Check1_%1").arg(k));
        r.check->setFixedHeight(kRowHeight);
        Check1[size_t(k)] = r.check;
        checksLay->addWidget(r.check);

        const BoxSlots boxes = kMembers[size_t(k)].boxes(*this);
        auto [bounds, bl] = line(boundsPage);
        // The chained assignment stores the new box twice, in the window's box array through its
        // slot and in the row. The other three boxes are stored the same way.
        r.lower = *boxes[0] = box(bounds, 36);
        r.upper = *boxes[1] = box(bounds, 36);
        bl->addWidget(r.lower);
        bl->addWidget(new QLabel(QStringLiteral("到"), bounds));
        bl->addWidget(r.upper);
        bl->addStretch();
        boundsLay->addWidget(bounds);
        auto [lists, ll] = line(listsPage);
        r.count = *boxes[2] = box(lists, 28);
        r.values = *boxes[3] = box(lists, 96);
        ll->addWidget(r.count);
        ll->addWidget(new QLabel(QStringLiteral("个"), lists));
        ll->addWidget(r.values);
        listsLay->addWidget(lists);
        r.lower->setObjectName(QStringLiteral("lower_%1").arg(k));
        r.upper->setObjectName(QStringLiteral("upper_%1").arg(k));
        r.count->setObjectName(QStringLiteral("count_%1").arg(k));
        r.values->setObjectName(QStringLiteral("values_%1").arg(k));

        // The chooser's index comes from the parameter's combo field, not from k, and its object
        // name follows that index too. ComputeParamBounds is later called with this number, so it
        // must not be taken for a row number.
        r.chooser = Combo1[size_t(d.combo)] = new QComboBox(choosers);
        r.chooser->setObjectName(QStringLiteral("Combo1_%1").arg(d.combo));
        r.chooser->setFixedHeight(kRowHeight);
        r.chooser->setFixedWidth(88);
        chl->addWidget(r.chooser);
    }
    // Covers the chooser for all parameters as well, which buildUi makes before it calls this
    // method. They are editable so that a text can stand there with no entry chosen, and NoInsert
    // keeps typed text from becoming an entry.
    for (int c = 0; c < int(Combo1.size()); ++c) {
        Combo1[size_t(c)]->setToolTip(QString::fromUtf8(kChooserTip));
        Combo1[size_t(c)]->setEditable(true);
        Combo1[size_t(c)]->setInsertPolicy(QComboBox::NoInsert);
    }
}

void GAgan::resetControls() {
    // Every opening starts from the controls' first values.
    Text1->setText(QStringLiteral("1"));
    Option1[0]->setChecked(true);
    Option1[3]->setChecked(true);
    OptCz[1]->setChecked(true);
    Option37[0]->setChecked(true);
    Option22->setChecked(true);
    // Set by hand because setChecked on the OptCz option above does not run OptCz_Click.
    Frame2->setCurrentIndex(0);
    FrameBounds->setCurrentIndex(0);
    for (int k = 0; k < ParamRows; ++k) {
        const state::DigitParamInfo& d = state::digitParams()[size_t(k)];
        ParamRow& r = rows_[size_t(k)];
        r.lower->setText(QStringLiteral("0"));
        r.upper->setText(QString::fromLatin1(d.upperText));
        r.count->setText(QString::fromLatin1(d.countText));
        r.values->clear();
        r.check->setChecked(false);
    }
    for (QComboBox* c : Combo1) {
        // No entries yet, only the text; fillParamBoxes adds them when a list is shown.
        c->clear();
        c->setEditText(QStringLiteral("所有期"));
    }
    // Matches Option1[0] checked above, whose click handler did not run.
    KeepMode = true;
}

// Fills every chooser with 26 entries: one for all periods, whose data is 0, and then 10 to 250 in
// steps of 10. The data holds the number itself, so readers need not parse the caption.
void GAgan::fillParamBoxes() {
    for (QComboBox* c : Combo1) {
        c->clear();
        c->addItem(QStringLiteral("前所有期"), 0);
        for (int k = 1; k <= 25; ++k) c->addItem(QStringLiteral("前%1期").arg(10 * k), 10 * k);
        // The first entry added to an empty box becomes current, so the choice is taken back. That
        // also clears the edit text, which is why the text is set after it and not before.
        c->setCurrentIndex(-1);
        c->setEditText(QStringLiteral("所有期"));
    }
    for (const ParamRow& r : rows_) state::FillRange(r.lower, r.upper, r.column, 0);
    // Reads each row's N box as it stands now, so the counts must have been set before, as
    // resetControls does.
    for (const ParamRow& r : rows_) state::BuildCsGailv(lists::countBoxValue(r.count->text()), r.values, r.column, 0);
}

// ---------------------------------------------------------------- loading

void GAgan::Form_Load() {
    // Only a generated list is built from the chosen digits; the sources of the other kinds are
    // read as they were stored.
    if (source_ == lists::ListSource::Generated)
        BuildGeneratedList();
    else
        OpenRecalledList();
}

// The loaded list's own shape comes first, since a stored list may have another number of
// positions than the present game. PositionCount serves only while no list is loaded.
int GAgan::positions() const {
    const auto l = list_ ? list_->get() : nullptr;
    return l ? l->shape().places : PositionCount;
}

void GAgan::BuildGeneratedList() {
    common::WaitCursor wait;
    KeepMode = Option1[0]->isChecked();
    if (!list_) return;
    const auto chosen = lists::chosenDigits(state::state().selection, PositionCount);
    const long long n = lists::betCount(chosen);
    bool build = true;
    // The count is worked out from the chosen digits before anything is built, so a big list can
    // be declined while the old one is untouched. Exactly ConfirmAbove bets do not ask yet, and
    // the preselected answer is No.
    if (n > common::ConfirmAbove) {
        common::NormalCursorWhile normal;
        build = plat::prompter().message(lists::bigListQuestion(n),
                                         plat::mb::YesNo | plat::mb::Question | plat::mb::DefaultButton2,
                                         QStringLiteral("组合注数")) == plat::mb::Yes;
    }
    bool built = false;
    if (build) {
        // The grid lets go of the old bets before the new ones are made. If the build does not
        // succeed, showOpeningPage fills it again from the list read back.
        model_->clear();
        betlist::BuildResult r;
        {
            // The inner block ends the life of the progress window before a failure message can
            // appear. The counter is raised first, because the build lets events through and
            // announces its change while it runs.
            ++ownCommands_;
            Dialog progress(n, this);
            r = lists::buildFromDigits(*list_, chosen, progress.hook());
            --ownCommands_;
        }
        built = r.ok();
        // A cancelled build also leaves r.ok() false but needs no message, as the user asked for
        // it; only a real failure is reported.
        if (r.outcome == betlist::BuildResult::Failed) {
            common::NormalCursorWhile normal;
            plat::prompter().message(common::failureMessage(QStringLiteral("组号没有生成，列表保持原来的样子。"),
                                                            r.error, r.dbError, r.sqliteCode),
                                     plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
        }
    }
    // Not built anew (declined, cancelled, failed): the list as it was, or
    // no window when there is none.
    if (!built && !readList()) {
        // Reached when nothing was built and nothing could be read. loaded_ stays false, so later
        // changes of the list are not shown in this window either.
        hasListToShow_ = false;
        return;
    }
    showOpeningPage();
    // A new list counts all its bets. The old list keeps its flags, so its caption counts the bets
    // that remain: of 1000 bets with 400 excluded it gives 600.
    if (built)
        setWindowTitle(lists::generatedCaption(list_->size()));
    else
        setWindowTitle(list_->get() ? lists::generatedCaption(list_->remaining()) : lists::initialCaption());
    fillParamBoxes();
    // Set last, because listChanged repeats the current view and there is none before
    // showOpeningPage has bound it.
    loaded_ = true;
}

void GAgan::OpenRecalledList() {
    common::WaitCursor wait;
    KeepMode = Option1[0]->isChecked();
    if (!list_) return;
    // An absent template is nothing unusual and opens as an empty window without a message. For
    // the other sources the message tells how to get a list, and the window goes on to open empty
    // as well.
    if (!readList() && source_ != lists::ListSource::GroupTemplate) {
        // No list stored yet: say where one comes from.
        common::NormalCursorWhile normal;
        plat::prompter().message(
            source_ == lists::ListSource::ReadFromText
                ? QStringLiteral("还没有读入过组号文本。请先用“读取组号文本过滤”读入一个文本文件。")
                : QStringLiteral("还没有生成过组号排列。请先在选号区每一位选择号码，再用“组号缩水”生成。"),
            plat::mb::OKOnly | plat::mb::Information,
            source_ == lists::ListSource::ReadFromText ? QStringLiteral("调用已读文本过滤")
                                                       : QStringLiteral("调用上次组号排列"));
    }
    showOpeningPage();
    // Every bet that remains, not only those of the page.
    setWindowTitle(lists::recalledCaption(list_->remaining()));
    fillParamBoxes();
    loaded_ = true;
}

void GAgan::Form_Unload() {
    // The list stays stored with its flags; only the view goes.
    if (model_) model_->clear();
    // Makes the next choice of Option1[3] call confirmFreeOrder again.
    st->SortedStringsReady = false;
    // From here listChanged does nothing, so a change made elsewhere cannot fill the cleared grid
    // again.
    loaded_ = false;
}

void GAgan::closeEvent(QCloseEvent* event) {
    // A run pumps events while it works: the window stays until it ends.
    if (common::RunProgress::running()) {
        // Unloading now would clear the model under a command that is still on the call stack.
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// True means a list is there after the reading, even one without any bets, since only the pointer
// is tested.
bool GAgan::readList() {
    if (!list_) return false;
    common::readStoredList(*list_, ownCommands_, windowTitle(), QStringLiteral("正在读取组号…"), this);
    return list_->get() != nullptr;
}

void GAgan::tellNotice(common::StoredList& l) { common::tellListNotice(l); }

void GAgan::listChanged() {
    // A change made through another window (or plain code): the same view
    // of the list as it is now. This window's own commands refresh as they end.
    if (ownCommands_ > 0 || !loaded_) return;
    // Copies, because bindView takes references and assigns these same members while it works.
    const betlist::BetList::View view = shown_;
    const bool withValue = shownValue_;
    const QStringList headers = shownHeaders_;
    bindView(view, withValue, headers);
    setWindowTitle(lists::refreshCaption(list_ ? list_->remaining() : 0));
}

// ------------------------------------------------------------- grid views

void GAgan::bindView(const betlist::BetList::View& view, bool withValue, const QStringList& headers) {
    // The grid holds the list as it stands now; a bet removed or restored by
    // hand keeps its row until the next view.
    const std::shared_ptr<betlist::BetList> l = list_ ? list_->get() : nullptr;
    // The model receives a copy, while setListed publishes the list itself. A later change of the
    // list therefore reaches the grid only through model_->mark or another bindView.
    if (l)
        model_->setList(l->copy(), view,
                        withValue ? betlist::ListModel::Extra::Value : betlist::ListModel::Extra::None);
    else
        model_->clear();
    model_->setHeaders(headers);
    // shown_ is what the grid holds, listed_ what a print takes. They are equal here; a bet
    // toggled by hand changes listed_ alone, so the grid can keep its rows.
    shown_ = view;
    setListed(view);
    shownValue_ = withValue;
    shownHeaders_ = headers;
    // Comes last, because it measures the headers and counts the columns the model has now.
    sizeColumns();
}

void GAgan::setListed(const betlist::BetList::View& view) {
    listed_ = view;
    // What the window lists is what a print takes: this window owns the
    // shown bets until another list window shows its own.
    const std::shared_ptr<betlist::BetList> l = list_ ? list_->get() : nullptr;
    // A new constant object is made each time instead of changing the old one, so whoever still
    // holds the earlier pointer keeps a consistent list and view. Without a list the entry is
    // cleared.
    state::state().db.ListRecordset = l ? std::make_shared<const state::ShownBets>(state::ShownBets{l, view}) : nullptr;
}

// Puts the same page number in the box and in the view, so the box tells the truth from the start.
// With no list, openingPage is given null.
void GAgan::showOpeningPage() {
    const long long page = common::openingPage(list_ ? list_->get().get() : nullptr);
    Text1->setText(QString::number(page));
    bindView(betlist::BetList::View::ofPage(page), false, lists::positionHeaders(positions()));
}

void GAgan::sizeColumns() {
    // The designed widths at least, wider where the header or the widest
    // bet number needs it in the grid's font.
    const QFontMetrics cell(MSFlexGrid1->font());
    const QFontMetrics head(MSFlexGrid1->horizontalHeader()->font());
    constexpr int padding = 14;
    // Measures by the size of the whole list, not by the remaining bets, as a late bet keeps its
    // high number after filtering. An empty list is measured as 1.
    const long long widest = std::max<long long>(list_ ? list_->size() : 0, 1);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString header = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int usual = plat::twipsToPixels(c == 0 ? 800 : 500);
        const int content =
            c == 0 ? cell.horizontalAdvance(QString::number(widest)) : cell.horizontalAdvance(QStringLiteral("00"));
        // Takes the widest of three needs. With a usual width of 33, a content of 20 and a header
        // of 30 pixels these are 33, 34 and 44, so the column gets 44.
        MSFlexGrid1->setColumnWidth(c, std::max({usual, content + padding, head.horizontalAdvance(header) + padding}));
    }
}

// Shows the remaining bets with one more column for a value; the header given is appended after
// the position headers and so stands over that column.
void GAgan::xianshi(const QString& header) {
    bindView(betlist::BetList::View::ofRemaining(), true, lists::positionHeaders(positions()) << header);
    setWindowTitle(lists::refreshCaption(list_ ? list_->remaining() : 0));
}

void GAgan::xianshijb() {
    bindView(betlist::BetList::View::ofRemaining(), false, lists::positionHeaders(positions()));
    setWindowTitle(lists::refreshCaption(list_ ? list_->remaining() : 0));
}

// ---------------------------------------------------------------- handlers

bool GAgan::eventFilter(QObject* watched, QEvent* event) {
    // The three helpers get every event first, and one that returns true ends the handling. The
    // tests below see only what they leave.
    if (paramBoxKeyPress(watched, event)) return true;
    if (paramOptionPress(watched, event)) return true;
    if (superFilterPress(watched, event)) return true;
    if (watched == Option29 && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Buttons are told by number: 1 left, 2 right, 4 middle. Any further button counts as
        // left.
        Option29_MouseDown(m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1);
        return true;
    }
    // Does not return, so the option still gets the event and draws itself without focus.
    if (watched == Option36 && event->type() == QEvent::FocusOut) LeaveMostProbableMode();
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keys that type no character (arrows, Home, End, Delete) edit as
        // usual, and Tab moves on.
        const bool moves = k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (k->key() != Qt::Key_Backspace && (k->text().isEmpty() || moves))
            return QWidget::eventFilter(watched, event);
        // Text1_KeyPress answers through this variable: 0 means the key is refused. A typed a
        // arrives as 97, is set to 0 and the event is eaten; a 7 arrives as 55, stays, and goes on
        // to the line edit. Backspace is always passed as 8.
        int key = k->key() == Qt::Key_Backspace ? 8 : int(k->text().at(0).unicode());
        Text1_KeyPress(key);
        if (key == 0) return true;
    }
    if ((watched == Command2 || watched == Command3) && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        auto* b = static_cast<QPushButton*>(watched);
        // A release outside the button falls through to the normal handling, so dragging off the
        // button still calls the action off.
        if (b->rect().contains(m->position().toPoint())) {
            const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1;
            // The release is consumed below, so the button never sees it and would stay drawn as
            // pressed.
            b->setDown(false);
            if (watched == Command2)
                Command2_MouseUp(button);
            else
                Command3_MouseUp(button);
            return true;
        }
    }
    if ((watched == Command2 || watched == Command3) && event->type() == QEvent::KeyRelease) {
        // Space on a focused button acts as a left click.
        auto* k = static_cast<QKeyEvent*>(event);
        // Holding the key down sends repeated releases; only the real one counts, so the list is
        // not inverted again and again.
        if (k->key() == Qt::Key_Space && !k->isAutoRepeat()) {
            static_cast<QPushButton*>(watched)->setDown(false);
            if (watched == Command2)
                Command2_MouseUp(1);
            else
                Command3_MouseUp(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GAgan::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    KeyAscii = 0;
    QApplication::beep();
}

void GAgan::Command111_Click() {
    // An empty box, other characters (pasted) or a page beyond every bet
    // number change nothing; page 0 and pages past the end show no bet.
    const auto page = lists::pageFromText(Text1->text());
    // Tests whether the box gave a page at all, not whether the page is 0: page 0 goes on and
    // shows an empty view.
    if (!page || !list_) return;
    common::WaitCursor wait;
    // Columns of the game's positions, as every other view has them.
    bindView(betlist::BetList::View::ofPage(*page), false, lists::positionHeaders(positions()));
}

void GAgan::MSFlexGrid1_DblClick(int row) {
    if (!list_) return;
    // Only a bet changes anything: elsewhere the undo copy stays as it was.
    const long long idx = model_->keyAt(row);
    // A row that holds no bet has a negative key.
    if (idx < 0) return;
    ++ownCommands_;
    const auto excluded = list_->toggleManual(idx);
    --ownCommands_;
    // The counter is already back down here, so a change from another window is followed again
    // while a message stands open.
    if (!commandLanded(list_->lastResult(), QStringLiteral("这一注没有删除或恢复。"))) return;
    // The first test asks whether there is an answer, the second use reads it. A restored bet
    // answers false and must still be marked, or its row would go on looking deleted.
    if (excluded) model_->mark(idx, *excluded);
    // The grid keeps its rows; what the list lists now is every remaining bet.
    setListed(betlist::BetList::View::ofRemaining());
    setWindowTitle(lists::manualCaption(list_->remaining()));
}

bool GAgan::commandLanded(const betlist::CommandResult& r, const QString& what) {
    return common::commandLanded(r, what);
}

// The common path of reset, undo and both inversions. It returns true only when the change has
// landed and the view is renewed; otherwise the grid stays as it was.
bool GAgan::runFlagOp(lists::FlagOp op) {
    if (!list_) return false;
    common::WaitCursor wait;
    ++ownCommands_;
    const betlist::CommandResult r = lists::applyFlagOp(*list_, op);
    --ownCommands_;
    if (!commandLanded(r, QStringLiteral("列表操作没有完成，列表保持原来的样子。"))) return false;
    // Whatever page was open, the grid now lists all remaining bets, because the change may touch
    // bets outside that page.
    xianshijb();
    return true;
}

void GAgan::Command1_Click() { runFlagOp(lists::FlagOp::Reset); }

void GAgan::cmdRetn_Click() { runFlagOp(lists::FlagOp::Undo); }

// The right button records the inversion as a template step and leaves the list alone; the others
// run it at once.
void GAgan::Command2_MouseUp(int Button) {
    if (Button == 2) {
        RecordStep(StepInvertAll);
        return;
    }
    runFlagOp(lists::FlagOp::InvertAll);
}

void GAgan::Command3_MouseUp(int Button) {
    if (Button == 2) {
        RecordStep(StepInvertLast);
        return;
    }
    runFlagOp(lists::FlagOp::InvertLast);
}

void GAgan::CmdPrint_Click() {
    // Another list window may have shown its bets since this one did, and a
    // window brought forward shows its own again without a new view: the
    // press takes the shown bets back for the window pressed.
    setListed(listed_);
    state::PrintZuhe(state::state().output.PrintPerLine);
}

// Options 0 and 1 share one answer, read from the button itself and not from the index. Option 3
// asks through confirmFreeOrder only as long as SortedStringsReady is not set.
void GAgan::Option1_MouseUp(int Index) {
    if (Index == 0 || Index == 1)
        KeepMode = Option1[0]->isChecked();
    else if (Index == 3 && !st->SortedStringsReady)
        confirmFreeOrder();
}

// The option for yes has index 0 but shows page 1, the check boxes for several parameters; no
// shows page 0 with the single options.
void GAgan::OptCz_Click(int Index) { Frame2->setCurrentIndex(Index == 0 ? 1 : 0); }

// ------------------------------------------------------------ group template

void GAgan::cmdAdmb_Click() {
    if (source_ == lists::ListSource::GroupTemplate)
        ClearGroupTemplate();
    else
        AddToGroupTemplate();
}

void GAgan::AddToGroupTemplate() {
    if (!list_) return;
    if (plat::prompter().message(common::addToTemplateQuestion(), plat::mb::OKCancel, common::addToTemplateTitle()) !=
        plat::mb::OK)
        return;
    // May be null, so each use tests it.
    const auto templ = common::templateListOf(*list_);
    // Run once with false, and a second time with true only after the user has agreed to replace a
    // template that cannot be read. The wait cursor lives inside, so the questions between the
    // runs appear without it.
    auto add = [&](bool replaceUnreadable) {
        common::WaitCursor wait;
        return common::runOwnCommand(
            ownCommands_, common::addToTemplateTitle(), QStringLiteral("正在加入组号模板…"), this,
            [&](const auto& hook) { return common::addBetsToTemplate(*list_, hook, replaceUnreadable); });
    };
    common::TemplateAddResult r = add(false);
    if (r.outcome == common::TemplateAddResult::Unreadable) {
        // The question says what the read found; the notice would say it again.
        if (templ) templ->takeNotice();
        if (plat::prompter().message(common::replaceUnreadableTemplateQuestion(r),
                                     plat::mb::YesNo | plat::mb::Exclamation | plat::mb::DefaultButton2,
                                     common::addToTemplateTitle()) != plat::mb::Yes)
            return;
        r = add(true);
    }
    if (templ) tellNotice(*templ);
    // Bets of different lengths cannot share a template: with 5 positions there and 7 here nothing
    // is added. In the text the first arg fills %1 and the second fills every %2. A successful
    // addition gives no message here.
    if (r.shapeDiffers())
        plat::prompter().message(
            QStringLiteral("组号模板中是%1位的组号，这个列表是%2位的组号，两者不能放在同一个模板里。\n"
                           "没有加入组号模板，模板保持原样。如果要改用%2位的组号模板，"
                           "请先用“调用组号模板功能”打开组号模板，清空以后再添加。")
                .arg(r.templatePlaces)
                .arg(r.listPlaces),
            plat::mb::OKOnly | plat::mb::Exclamation, common::addToTemplateTitle());
    else if (r.outcome == common::TemplateAddResult::Failed)
        plat::prompter().message(common::failureMessage(QStringLiteral("没有加入组号模板，模板保持原样。"), r.error,
                                                        r.errorNumber, r.sqliteCode),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
}

void GAgan::ClearGroupTemplate() {
    if (!list_) return;
    if (plat::prompter().message(QStringLiteral("是否把目前组号模板清空？清空后可以重新添加新的组号模板。)"),
                                 plat::mb::OKCancel, QStringLiteral("清空组号模板")) != plat::mb::OK)
        return;
    // The template becomes an empty list in one transaction; no connection
    // is closed, so every other window keeps its settings and steps.
    betlist::BuildResult r;
    {
        common::WaitCursor wait;
        ++ownCommands_;
        // The kind is set before the build, so the empty template is made for the current number
        // of positions and can then take lists of that length.
        list_->setKind(lists::digitKind(PositionCount));
        r = list_->build(betlist::given({}));
        --ownCommands_;
    }
    if (!r.ok()) {
        plat::prompter().message(common::failureMessage(QStringLiteral("组号模板没有清空，模板保持原样。"), r.error,
                                                        r.dbError, r.sqliteCode),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
        // Returns without touching the page box or the grid, which still show the template that
        // was kept.
        return;
    }
    Text1->setText(QStringLiteral("1"));
    // Binds the now empty list, so the grid, the caption and the bets offered for printing all
    // agree.
    xianshijb();
}

}  // namespace digitpick::listwindows
