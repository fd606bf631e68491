/*
 * Shows a stored list of six-number bets in a grid and runs filters on it. Form_Load builds the
 * list from the picks or reads the stored one; after that, a press on a filter option collects its
 * settings and hands them to runCommand, while the reset and invert buttons go through
 * flagCommand. Both change the shared list and not the grid, so RefreshSixNumberList then binds
 * the remaining bets again. The counter ownCommands_ keeps the list's change signal from redrawing
 * the window during its own commands. shownPage_ and shownAll_ remember which view to rebuild when
 * the signal comes from elsewhere.
 */
#include "zonepick/listwindows/Gdanaganf.h"

#include "common/base/teardown.h"
#include "common/base/waitcursor.h"
#include "common/filters/boxkeys.h"
#include "common/lists/listwindowparts.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/sixprompts.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/state/printsheet.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zonepick::listwindows {

namespace {

// Prefers the path of the combination database already open in the state and falls back to
// filnum.mdb in the user's folder. The constructor's initializer list calls it, so the state has
// to be set up before a window is created.
QString workingDbPath() {
    state::State& s = state::state();
    if (s.db.CombinationDb) return s.db.CombinationDb->path();
    return QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
}

// Database details take precedence over the plain error text; with neither, the message is the
// bare sentence in what.
void tellFailure(const QString& what, const betlist::CommandResult& r) {
    // Callers may hold a wait cursor. Qt stacks override cursors, so the arrow lies on top while
    // the message is open, and the restore at the end takes off just this one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QString text = what;
    if (r.dbError)
        text = plat::withDetails(what, plat::describeDbFailure(r.dbError, r.sqliteCode, r.error));
    else if (!r.error.isEmpty())
        text = plat::withDetails(what, r.error);
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    QApplication::restoreOverrideCursor();
}

}  // namespace

// ------------------------------------------------------------- grid model

namespace six {

// Binds a window of count remaining bets starting at the zero-based rank first. The row count is
// cut to what the list still has: with 25000 bets remaining, first 20000 and count 10000, have is
// 5000 and the grid gets 5000 rows. A null list, or a start past the end, gives no rows.
void SixListModel::setRows(std::shared_ptr<const betlist::BetList> list, long long first, long long count,
                           const QString& valueHeader) {
    // A full reset is needed because the header can change the number of columns as well as the
    // rows; views must not read the model between the two reset calls.
    beginResetModel();
    list_ = std::move(list);
    first_ = std::max(0LL, first);
    const long long have = list_ ? std::max(0LL, list_->remaining() - first_) : 0;
    rows_ = int(std::clamp(std::min(count, have), 0LL, (long long)INT_MAX));
    valueHeader_ = valueHeader;
    endResetModel();
}

// Drops the model's hold on the list and leaves an empty grid with no value column.
void SixListModel::clear() { setRows(nullptr, 0, 0); }

// Turns a grid row into the bet's index in the list by its rank among the remaining bets. On page
// 3, with first_ 20000, row 5 asks for rank 20005. The result 0 means no bet, and cell relies on
// that.
long long SixListModel::idxAt(int row) const {
    if (!list_ || row < 0 || row >= rows_) return 0;
    return list_->selectRemaining(first_ + row);
}

// Column 0 is the bet's index, 1 to 6 its numbers and 7 the value of the last parameter filter. An
// invalid index, an unknown column or a bet without a value gives an empty cell.
QVariant SixListModel::cell(int row, int column) const {
    const long long idx = idxAt(row);
    if (!idx) return {};
    if (column == 0) return idx;
    // Grid columns count from 1 here and places in a bet from 0, so column 1 reads place 0 and
    // column 6 reads place 5.
    if (column >= 1 && column <= 6) return betlist::place(list_->bet(idx), column - 1);
    if (column == 7 && !valueHeader_.isEmpty()) {
        const auto v = list_->value(idx);
        return v ? QVariant(*v) : QVariant();
    }
    return {};
}

int SixListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
// The value column exists just while a header for it is set: seven columns without one, eight with
// it. This has to agree with the test for column 7 in cell.
int SixListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (valueHeader_.isEmpty() ? 7 : 8);
}

QVariant SixListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    return cell(index.row(), index.column());
}

QVariant SixListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 7) return valueHeader_;
    const QStringList h = lists::six::gridHeaders();
    return section >= 0 && section < h.size() ? QVariant(h[section]) : QVariant();
}

}  // namespace six

// ------------------------------------------------------------------ window

QString Gdanaganf::formName(SixSource source) {
    // The object name depends on the source, so the same class appears under three names; code
    // that looks a window up by name has to use the one for its source.
    switch (source) {
    case SixSource::BankerDrag: return QStringLiteral("Gdanaganf");
    case SixSource::Generated: return QStringLiteral("GAganf");
    case SixSource::Recalled: return QStringLiteral("GAganfMb");
    }
    return {};
}

// The constructor only opens the list and lays out the controls; the bets come with Form_Load. The
// signal is connected after buildUi because listChanged uses the grid and the labels.
Gdanaganf::Gdanaganf(SixSource source, QWidget* parent)
    : QWidget(parent), source_(source), list_(lists::six::openList(workingDbPath())) {
    setObjectName(formName(source));
    buildUi();
    if (list_) connect(list_.get(), &common::StoredList::changed, this, [this] { listChanged(); });
}

// The teardown order matters: child widgets outlive this destructor's body, so they must stop
// sending events to eventFilter first.
Gdanaganf::~Gdanaganf() {
    common::dropEventFilters(this);
    // The recordset's callback captures this window, so it must not outlive it. The owner is
    // compared because another window may have registered its own rows since, and those have to
    // stay.
    if (state::state().db.ListRecordset.owner == this) state::state().db.ListRecordset.reset();
    if (model_) model_->clear();
}

void Gdanaganf::buildUi() {
    setWindowTitle(captionHead() + QStringLiteral("："));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label5 = new QLabel(QStringLiteral("所需金额:"), this);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    // Sends the box's events to eventFilter, which recognises it by its pointer and applies the
    // page rule instead of the bound rule.
    Text1->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("页"), this);
    Command111 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    CmdPrint = new QPushButton(QStringLiteral("打印预览(&P)"), this);
    CmdPrint->setToolTip(QStringLiteral("打印预览"));
    cmdQut = new QPushButton(QStringLiteral("返回(&E)"), this);
    cmdQut->setToolTip(QStringLiteral("返回主页面"));
    Command1 = new QPushButton(QStringLiteral("全部复位(&S)"), this);
    Command1->setToolTip(QStringLiteral("回收所有被滤掉的组合"));
    cmdRetn = new QPushButton(QStringLiteral("过滤复位(&T)"), this);
    cmdRetn->setToolTip(QStringLiteral("回收上次过滤被滤掉的组合"));
    Command2 = new QPushButton(QStringLiteral("全部反选(&l)"), this);
    Command2->setToolTip(QStringLiteral("反选所有被滤掉的组合"));
    Command3 = new QPushButton(QStringLiteral("上次反选(&R)"), this);
    Command3->setToolTip(QStringLiteral("反选上次被滤掉的组合"));
    Command6 = new QPushButton(QStringLiteral("调用过滤设置(&C)"), this);
    Command7 = new QPushButton(QStringLiteral("保存过滤设置(&S)"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label6, Text1, Label2, Command111, CmdPrint, cmdQut,
                                                      Command1, cmdRetn, Command2, Command3, Command6, Command7})
        row->addWidget(w);
    row->addStretch();
    top->addLayout(row);

    auto* body = new QHBoxLayout;
    model_ = new six::SixListModel(this);
    MSFlexGrid1 = common::makeListGrid(this, model_, QAbstractItemView::ExtendedSelection);
    body->addWidget(MSFlexGrid1, 4);

    const common::ControlPanel controls = common::addScrollingPanel(this, body, 5);
    QWidget* const panel = controls.panel;
    QVBoxLayout* const pl = controls.layout;
    top->addLayout(body, 1);

    auto* frame2 = new QGroupBox(
        QStringLiteral("参数过滤选择（选择某项参数过后该参数在列表右边范围值之外的组合将被过滤）"), panel);
    auto* g2 = new QGridLayout(frame2);
    // Counts the parameters in display order, while the arrays are indexed by info.member. The
    // table may therefore list them in another order than the enum without mixing up boxes and
    // options.
    int r = 0;
    for (const lists::six::SixParamInfo& info : lists::six::sixParams()) {
        const auto k = size_t(info.member);
        auto* opt = new QRadioButton(QString::fromUtf8(info.caption), frame2);
        opt->setObjectName(QString::fromLatin1(info.option));
        opt->installEventFilter(this);
        paramOptions_[k] = opt;
        for (int b = 0; b < 2; ++b) {
            auto* box = new QLineEdit(QString::fromLatin1(b == 0 ? info.low : info.high), frame2);
            box->setObjectName(QString::fromLatin1(info.boxes) + QStringLiteral("(%1)").arg(b));
            box->setMaximumWidth(60);
            // Boxes without digitKeys get no event filter and take whatever is typed; their text
            // is first interpreted by boxNumber when a filter runs.
            if (info.digitKeys) box->installEventFilter(this);
            paramBoxes_[k][size_t(b)] = box;
        }
        // Two parameters share a grid row and each takes four columns: option, low box, separator,
        // high box. The parameter with r 3 lands in row 1 from column 4.
        const int col = (r % 2) * 4;
        g2->addWidget(opt, r / 2, col);
        g2->addWidget(paramBoxes_[k][0], r / 2, col + 1);
        g2->addWidget(new QLabel(QStringLiteral("到"), frame2), r / 2, col + 2);
        g2->addWidget(paramBoxes_[k][1], r / 2, col + 3);
        ++r;
    }
    g2->setColumnStretch(8, 1);  // the rows keep to the left
    pl->addWidget(frame2);

    auto* frame4 = new QGroupBox(QStringLiteral("参数过滤选项设置"), panel);
    auto* g4 = new QGridLayout(frame4);
    // Radio buttons with the same parent exclude each other in Qt. The keep/exclude pair, the
    // and/or pair and the query pair each get a parent of their own so that a choice in one does
    // not clear another.
    auto* keepBox = new QWidget(frame4);
    auto* kl = new QHBoxLayout(keepBox);
    Option1[0] = new QRadioButton(QStringLiteral("保留"), keepBox);
    Option1[1] = new QRadioButton(QStringLiteral("排除"), keepBox);
    Option1[0]->setChecked(true);
    kl->addWidget(Option1[0]);
    kl->addWidget(Option1[1]);
    g4->addWidget(keepBox, 0, 0);
    auto* frame6 = new QGroupBox(QStringLiteral("多参数整合过滤选择"), frame4);
    auto* l6 = new QHBoxLayout(frame6);
    Option37[0] = new QRadioButton(QStringLiteral("逻辑和"), frame6);
    Option37[1] = new QRadioButton(QStringLiteral("逻辑或"), frame6);
    Option37[0]->setChecked(true);
    l6->addWidget(Option37[0]);
    l6->addWidget(Option37[1]);
    g4->addWidget(frame6, 0, 1);
    auto* frame1 = new QGroupBox(frame4);
    auto* l1 = new QHBoxLayout(frame1);
    Option22 = new QRadioButton(QStringLiteral("最值查询"), frame1);
    Option21 = new QRadioButton(QStringLiteral("均值差幅查询"), frame1);
    Option22->setChecked(true);
    Combo2 = new QComboBox(frame1);
    Combo2->setEditable(true);
    for (const char* t :
         {"100", "90", "80", "75", "70", "66", "60", "50", "40", "33", "30", "25", "20", "16", "12", "10", "05"})
        Combo2->addItem(QString::fromLatin1(t));
    l1->addWidget(Option22);
    l1->addWidget(Option21);
    l1->addWidget(Combo2);
    l1->addWidget(new QLabel(QStringLiteral("差幅百分比"), frame1));
    g4->addWidget(frame1, 1, 0, 1, 2);
    Combo1_20 = new QComboBox(frame4);
    Combo1_20->setEditable(true);
    // The edit text can be set only once the box is editable, so this must follow setEditable.
    Combo1_20->setEditText(QStringLiteral("所有期"));
    Combo1_20->setToolTip(QStringLiteral("选择检索期数范围来检索历史号码参数最值或均值差幅自动设置过滤条件"));
    g4->addWidget(new QLabel(QStringLiteral("所有参数检索："), frame4), 2, 0);
    g4->addWidget(Combo1_20, 2, 1);
    pl->addWidget(frame4);

    auto* checks = new QGroupBox(panel);
    auto* gc = new QGridLayout(checks);
    for (const lists::six::SixParamInfo& info : lists::six::sixParams()) {
        // The boxes stand in rows of four by their enum value, so k 14 goes to row 3, column 2.
        // Its caption is replaced unless the list comes from bankers.
        const int k = int(info.member);
        QString caption = QString::fromUtf8(info.check);
        if (k == 14 && source_ != SixSource::BankerDrag) caption = QStringLiteral("最大差值");
        Check1[size_t(k)] = new QCheckBox(caption, checks);
        gc->addWidget(Check1[size_t(k)], k / 4, k % 4);
    }
    pl->addWidget(checks);

    auto* frame3 = new QGroupBox(QStringLiteral("超级过滤"), panel);
    auto* g3 = new QGridLayout(frame3);
    Option25[0] = new QRadioButton(QStringLiteral("相克号过滤"), frame3);
    Option25[1] = new QRadioButton(QStringLiteral("相生号过滤"), frame3);
    Option25[2] = new QRadioButton(QStringLiteral("保留号过滤"), frame3);
    Option27 = new QRadioButton(QStringLiteral("历史同5号滤"), frame3);
    Option28 = new QRadioButton(QStringLiteral("历史同4号滤"), frame3);
    Option26 = new QRadioButton(QStringLiteral("历史同3号滤"), frame3);
    Option27->setToolTip(QStringLiteral("在指定期数内检索历史号码的基本号，每组有5个号码与之相同则滤掉"));
    Option28->setToolTip(QStringLiteral("在指定期数内检索历史号码的基本号，每组有4个号码与之相同则滤掉"));
    Option26->setToolTip(QStringLiteral("在指定期数内检索历史号码的基本号，每组有3个号码与之相同则滤掉"));
    Option30 = new QRadioButton(QStringLiteral("保留号分组过滤"), frame3);
    Option31 = new QRadioButton(QStringLiteral("相克号分组过滤"), frame3);
    Option29 = new QRadioButton(QStringLiteral("多(名称勾选)参数整合过滤"), frame3);
    int si = 0;
    for (QRadioButton* b :
         {Option25[0], Option25[1], Option25[2], Option27, Option28, Option26, Option30, Option31, Option29}) {
        // These options have no clicked handler; eventFilter runs their filter on the mouse press.
        // A button left out of this loop would look right and do nothing.
        b->installEventFilter(this);
        g3->addWidget(b, si / 3, si % 3);
        ++si;
    }
    pl->addWidget(frame3);
    pl->addStretch();

    connect(Command111, &QPushButton::clicked, this, [this] { Command111_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(cmdQut, &QPushButton::clicked, this, [this] { cmdQut_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdRetn, &QPushButton::clicked, this, [this] { cmdRetn_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    // Both buttons call the same slot, which reads the state of the pair and ignores the argument.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { SetKeepMode(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { SetKeepMode(1); });
    connect(Option21, &QRadioButton::clicked, this, [this] { Combo2->setEnabled(true); });
}

bool Gdanaganf::AcceptNumericKey(int KeyAscii) { return lists::acceptsKey(KeyAscii); }

// 8 is the character code of Backspace, which must pass so that the page number can be corrected.
bool Gdanaganf::AcceptPageKey(int KeyAscii) { return KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'); }

// Returning true eats an event, returning false lets the widget handle it. Line edits are checked
// first for input that is not an ordinary key press, then key presses are tested, and last a mouse
// press on an option is turned into its filter command.
bool Gdanaganf::eventFilter(QObject* watched, QEvent* event) {
    // These two tests judge a whole text, not one key. An empty text passes both.
    const auto bound = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return AcceptNumericKey(c.unicode()); });
    };
    // Backspace is allowed as a key but not as a character inside a text, so 8 is ruled out again
    // here.
    const auto pageDigits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return AcceptPageKey(c.unicode()) && c.unicode() != 8; });
    };
    if (auto* box = qobject_cast<QLineEdit*>(watched))
        if (const auto eaten = common::filters::eatsOtherInput(*box, *event, box == Text1 ? pageDigits : bound))
            return *eaten;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const QString t = ke->text();
        const bool page = watched == Text1;
        // The bound boxes let the editing shortcuts through; the page box takes digits alone.
        if (!page)
            if (const auto eaten = common::filters::eatsShortcut(*ke, bound)) return *eaten;
        // Keys that type nothing (arrows, Tab, Delete) move as usual.
        if (t.isEmpty() || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;
        // Backspace is mapped to 8 whatever text its event carries; other keys are judged by the
        // first character they type.
        const int code = ke->key() == Qt::Key_Backspace ? 8 : int(t.at(0).unicode());
        if (page ? AcceptPageKey(code) : AcceptNumericKey(code)) return false;
        QApplication::beep();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The line edits are watched too; a press on one gives null here and goes on to the box,
        // so the text cursor can still be placed.
        auto* b = qobject_cast<QRadioButton*>(watched);
        if (!b) return false;
        // Any mouse button runs the filter; the press itself is taken here.
        for (int k = 0; k < lists::six::SixParamCount; ++k)
            if (b == paramOptions_[size_t(k)]) {
                // The press is eaten below, so Qt will not check the button itself. It is done
                // here because runParamFilter colours the option without selecting it; the other
                // filters select theirs through markBlue.
                b->setChecked(true);
                runParamFilter(lists::six::SixParam(k));
                return true;
            }
        for (int i = 0; i < 3; ++i)
            if (b == Option25[size_t(i)]) {
                // The button's position is passed on and becomes the number mode, so the order of
                // Option25 must stay that of the enum.
                FilterNumbers(i);
                return true;
            }
        if (b == Option27)
            FilterHistorySameLevel(1);
        else if (b == Option28)
            FilterHistorySameLevel(2);
        else if (b == Option26)
            FilterHistorySameLevel(3);
        else if (b == Option30)
            FilterKeepGroups();
        else if (b == Option31)
            FilterConflictGroups();
        else if (b == Option29)
            RunIntegratedFilter();
        else
            return false;
        // Reached after one of the filters above has run; the press must not reach the button as
        // well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- loads

void Gdanaganf::Form_Load() {
    // runParamFilter reads KeepMode and not the button, so it takes its first value from the
    // option buildUi has checked before any filter can run.
    KeepMode = Option1[0]->isChecked();
    switch (source_) {
    case SixSource::BankerDrag: BuildSixNumberList(); break;
    case SixSource::Generated: BuildSixNumberSubsets(); break;
    case SixSource::Recalled: OpenRecalledSixNumberList(); break;
    }
}

namespace {

// Takes the first chosen front numbers, as many as PredictionSize asks but never more than were
// chosen or fit the array. With PredictionSize 12 and 10 numbers chosen, 10 are used. The state's
// array counts from 1.
std::vector<int> chosenNumbers() {
    const state::State& s = state::state();
    const int P = std::clamp(s.sim.PredictionSize, 0, std::min(s.picks.front.ChosenCount, state::cap::MaxPicks));
    std::vector<int> out;
    for (int k = 1; k <= P; ++k) out.push_back(s.picks.front.ChosenNumbers[k]);
    return out;
}

}  // namespace

// Adds the banker numbers to the chosen ones. The banker count is clamped to the array's capacity
// before it is used as a loop bound.
void Gdanaganf::BuildSixNumberList() {
    const state::State& s = state::state();
    std::vector<int> bankers;
    for (int k = 1; k <= std::clamp(s.picks.front.BankerCount, 0, state::cap::MaxPicks); ++k)
        bankers.push_back(s.picks.front.BankerNumbers[k]);
    const std::vector<int> chosen = chosenNumbers();
    buildFrom(lists::six::bankerDragSource(chosen, int(chosen.size()), bankers));
}

// Uses the same source with no bankers, so the bets are built from the chosen numbers alone.
void Gdanaganf::BuildSixNumberSubsets() {
    const std::vector<int> chosen = chosenNumbers();
    buildFrom(lists::six::bankerDragSource(chosen, int(chosen.size()), {}));
}

// Replaces the stored list with the bets of the source and shows the first page. When the user
// declines, cancels or the build fails, the window falls back to the list already stored, so it is
// not left blank while bets exist.
void Gdanaganf::buildFrom(const betlist::Source& source) {
    if (!list_) return;
    common::WaitCursor wait;
    // The size is known from the source before a single bet is made, so the question comes before
    // the work and a refusal costs nothing.
    if (source.total > betlist::ConfirmAbove && !common::confirmBigList(source.total)) {
        OpenRecalledSixNumberList();
        return;
    }
    list_->setKind(lists::six::listKind());
    // No path may store a bet the game cannot be played with.
    const int size = state::state().shape.Bitnum > 0 ? state::state().shape.Bitnum : state::cap::MaxNumber;
    const betlist::Source checked = betlist::playable(source, betlist::Shape::sixNumber(size));
    // The build runs with ownCommands_, the counter listChanged tests, so that the list's own
    // signal does not redraw the grid halfway through.
    const betlist::BuildResult r =
        common::runOwnCommand(ownCommands_, QStringLiteral("前区复式组合"), QStringLiteral("正在生成组合…"), this,
                              [&](const auto& hook) { return list_->build(checked, hook); });
    // The refusal is tested ahead of the build result: the user then reads which rule the numbers
    // break and not a database error, and sees one message only.
    if (!checked.refusal->isEmpty()) {
        common::NormalCursorWhile normal;
        plat::prompter().message(
            *checked.refusal + QStringLiteral("\n组合没有生成，列表保持原来的样子。请检查所选号码。"),
            plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("前区复式组合"));
    } else if (r.outcome == betlist::BuildResult::Failed) {
        // tellFailure takes a CommandResult, so the three error fields are carried over from the
        // build result.
        betlist::CommandResult c;
        c.error = r.error;
        c.dbError = r.dbError;
        c.sqliteCode = r.sqliteCode;
        tellFailure(QStringLiteral("组合没有生成，列表保持原来的样子。"), c);
    }
    if (!r.ok()) {
        OpenRecalledSixNumberList();
        return;
    }
    // The count is kept from the fresh list, before any filter. The cost label uses it, so it
    // covers the whole list although the grid shows one page.
    GeneratedCount = list_->size();
    Text1->setText(QStringLiteral("1"));
    // Must be set before showRows, which works out shownAll_ from it.
    shownPage_ = 1;
    showRows(0, betlist::PageSize, {});
    Label6->setText(lists::six::costText(GeneratedCount, true));
}

// Reads the stored list and shows all that remains of it. It serves both as the load of a recalled
// list and as the fallback of buildFrom.
void Gdanaganf::OpenRecalledSixNumberList() {
    if (!list_) return;
    common::WaitCursor wait;
    common::readStoredList(*list_, ownCommands_, QStringLiteral("前区复式组合"), QStringLiteral("正在读取组合…"), this);
    // Page 0 stands for the whole list and not for a page, so a later change elsewhere lists all
    // remaining bets again.
    shownPage_ = 0;
    showRows(0, list_->remaining(), {});
    // With nothing stored, the label stays blank instead of showing a cost of zero.
    Label6->setText(list_->get() ? lists::six::costText(list_->remaining(), true) : QString());
}

// ---------------------------------------------------------------- views

QString Gdanaganf::captionHead() const {
    return source_ == SixSource::BankerDrag ? QStringLiteral("胆拖组合情况排列总表（每页至多显示10000注）")
                                            : QStringLiteral("复选组合情况排列总表（每页至多显示10000注）");
}

// Binds the given ranks to the grid and updates the title, whose total counts all remaining bets
// and not just the rows shown. Callers set shownPage_ beforehand.
void Gdanaganf::showRows(long long firstRank, long long count, const QString& header) {
    const std::shared_ptr<betlist::BetList> l = list_ ? list_->get() : nullptr;
    // The sets that remain, as every list window's caption counts them;
    // nothing stored yet is none.
    setWindowTitle(captionHead() + QStringLiteral("   合计：%1注").arg(l ? l->remaining() : 0));
    // The grid keeps the rows as they were bound; a copy shares the list's
    // blocks, so it costs nothing.
    if (l)
        model_->setRows(l->copy(), firstRank, count, header);
    else
        model_->clear();
    // Kept so that listChanged can bind the same value column again.
    shownHeader_ = header;
    // Page 0 is taken as the whole list here. A caller that shows an empty page 0 has to set
    // shownAll_ back to false afterwards.
    shownAll_ = shownPage_ == 0;
    MSFlexGrid1->setColumnWidth(0, plat::twipsToPixels(1000));
    for (int c = 1; c <= 6; ++c) MSFlexGrid1->setColumnWidth(c, plat::twipsToPixels(800));
    // Column 7 exists only when a header is given, so its width is set under the same condition.
    if (!header.isEmpty()) MSFlexGrid1->setColumnWidth(7, plat::twipsToPixels(1200));
}

// Leaves any page view and lists all remaining bets, with a value column when header is not empty.
// The filter commands end here, also after a failure or a cancel, so the grid always matches the
// list.
void Gdanaganf::RefreshSixNumberList(const QString& header) {
    shownPage_ = 0;
    showRows(0, list_ && list_->get() ? list_->remaining() : 0, header);
    Label6->setText(lists::six::costText(list_ ? list_->remaining() : 0, false));
}

void Gdanaganf::listChanged() {
    // Another window's command on the list: this one lists the bets again.
    if (ownCommands_ > 0) return;
    // The view is rebuilt as it was: the whole list with its value column, or the same page. On
    // page 3 the first rank is 20000, but the bets there may differ, since ranks count only what
    // remains.
    if (shownAll_) {
        RefreshSixNumberList(shownHeader_);
    } else {
        const long long page = shownPage_;
        showRows(page < 1 ? 0 : (page - 1) * betlist::PageSize, page < 1 ? 0 : betlist::PageSize, {});
        // For a page below 1, showRows has just marked the view as the whole list; without this
        // the next change would fill a grid the user had emptied.
        shownAll_ = false;
    }
    Label6->setText(lists::six::costText(list_ ? list_->remaining() : 0, false));
}

void Gdanaganf::Command111_Click() {
    // Pages count the remaining bets: page N lists the remaining bets of
    // rank (N-1)*10000 .. N*10000-1. An empty box or a page past the
    // 32-bit range leaves the grid as it is.
    const auto page = common::parsePage(Text1->text());
    if (!page || !list_) return;
    // With 10000 bets a page, 214748 is the last page accepted. The test comes before shownPage_
    // changes, so a rejected number leaves the remembered view intact too.
    if (*page > (long long)(INT_MAX / betlist::PageSize)) return;
    shownPage_ = *page;
    if (*page < 1)
        showRows(0, 0, {});
    else
        showRows((*page - 1) * betlist::PageSize, betlist::PageSize, {});
    // Page 0 shows an empty grid, yet showRows reads it as the whole list, so the mark is taken
    // back here.
    shownAll_ = false;
}

// The rows are registered first, so that the state's recordset belongs to this window when the
// print sheet is asked for.
void Gdanaganf::CmdPrint_Click() {
    listRows();
    state::PrintZuhe(state::state().output.PrintPerLine, true);
}

// Registers a callback, not a copy of the rows: it reads the model when it is called, so it
// delivers the page or list the grid holds at that moment. It captures this, which is why the
// destructor withdraws it.
void Gdanaganf::listRows() {
    state::state().db.ListRecordset = {this, [this](const state::ListedRows::Visit& visit) {
                                           common::WaitCursor wait;
                                           // An empty grid has a row count of 0, so the loop does
                                           // not touch the list pointer, which may then be null.
                                           const int rows = model_->rowCount();
                                           for (int r = 0; r < rows; ++r) {
                                               const lists::six::SixBet b =
                                                   lists::six::unpack(model_->list()->bet(model_->idxAt(r)));
                                               visit(std::vector<int>(b.begin(), b.end()));
                                           }
                                       }};
}

void Gdanaganf::cmdQut_Click() {
    // Inside the main window this widget sits in an MDI frame. The frame has to be closed, or it
    // would remain behind empty.
    QWidget* top = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    top->close();
    session::openWindow(session::ChildWindow::Form1, common::OpenMode::Show);
}

// Reads the button instead of the argument, so KeepMode agrees with what the window shows.
void Gdanaganf::SetKeepMode(int) { KeepMode = Option1[0]->isChecked(); }

// -------------------------------------------------------------- commands

bool Gdanaganf::flagCommand(const std::function<betlist::CommandResult(common::StoredList&)>& f) {
    // Without a stored list there is nothing to change, and the command ends without a message.
    if (!list_ || !list_->get()) return false;
    common::WaitCursor wait;
    // While the counter is above 0, listChanged ignores the signal this command may raise; the
    // single refresh below then shows the result. A counter rather than a flag lets commands nest.
    ++ownCommands_;
    const betlist::CommandResult r = f(*list_);
    --ownCommands_;
    // A cancel is the user's own choice and is not reported as a failure.
    if (!r.ok() && r.outcome != betlist::CommandResult::Cancelled) tellFailure(QStringLiteral("列表操作没有完成。"), r);
    RefreshSixNumberList();
    return r.ok();
}

// This and the three handlers below differ only in the list command they pass; the checks, the
// failure message and the refresh are all in flagCommand.
void Gdanaganf::cmdRetn_Click() {
    flagCommand([](common::StoredList& l) { return l.restoreUndoCopy(); });
}
void Gdanaganf::Command1_Click() {
    flagCommand([](common::StoredList& l) { return l.resetAll(); });
}
void Gdanaganf::Command2_Click() {
    flagCommand([](common::StoredList& l) { return l.invertAll(); });
}
void Gdanaganf::Command3_Click() {
    flagCommand([](common::StoredList& l) { return l.invertLast(); });
}

// Runs a filter on the bets with two wrappers: runFilterCommand supplies the progress hook, and
// list_->run supplies the bet list. Unlike flagCommand it does not refresh the grid, because the
// caller knows which value header belongs to the result.
bool Gdanaganf::runCommand(
    const std::function<betlist::CommandResult(betlist::BetList&, const betlist::Progress&)>& f) {
    if (!list_ || !list_->get()) return false;
    common::WaitCursor wait;
    const betlist::CommandResult r = lists::runFilterCommand(ownCommands_, this, [&](const auto& hook) {
        return list_->run([&](betlist::BetList& l) { return f(l, hook); });
    });
    if (!r.ok() && r.outcome != betlist::CommandResult::Cancelled)
        tellFailure(QStringLiteral("过滤没有完成，列表保持原来的样子。"), r);
    return r.ok();
}

// Colours an option blue and, when select is set, checks it as well. The integrated filter colours
// several parameters at once and passes false for them, since checking each in turn would move the
// selection through the group.
void Gdanaganf::markBlue(QRadioButton* option, bool select) {
    QPalette p = option->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    option->setPalette(p);
    option->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    if (select) option->setChecked(true);
}

// Gathers what the filters need from the state: the highest number, 35 when none is set, and the
// five front numbers of the draw at DrawCount. Without history lastDraw stays empty, so filters
// must not count on five entries.
lists::six::SixContext Gdanaganf::context() const {
    const state::State& s = state::state();
    lists::six::SixContext c;
    c.Bitnum = s.shape.Bitnum > 0 ? s.shape.Bitnum : 35;
    if (s.history.DrawCount > 0)
        for (int k = 1; k <= 5; ++k) c.lastDraw.push_back(s.history.HistoryDraws(s.history.DrawCount, k));
    return c;
}

// Runs one parameter with the bounds in its two boxes and the current KeepMode, then shows the
// parameter's value beside each bet.
void Gdanaganf::runParamFilter(lists::six::SixParam m) {
    markBlue(paramOption(m), false);
    lists::six::SixFilterSpec asked;
    asked.member = m;
    asked.low = lists::boxNumber(paramBoxes(m)[0]->text());
    asked.high = lists::boxNumber(paramBoxes(m)[1]->text());
    asked.keep = KeepMode;
    asked.ctx = context();
    runCommand(
        [&](betlist::BetList& l, const betlist::Progress& p) { return lists::six::runSixParamFilter(l, asked, p); });
    // A parameter may have no header; the empty string then leaves the value column out.
    const char* header = lists::six::sixParam(m).header;
    RefreshSixNumberList(header ? QString::fromUtf8(header) : QString());
}

// Combines the ticked parameters in one pass over the list. The bounds of all parameters are read,
// and ticked says which of them count.
void Gdanaganf::RunIntegratedFilter() {
    markBlue(Option29, true);
    lists::six::SixIntegratedSpec asked;
    for (int k = 0; k < lists::six::SixParamCount; ++k) {
        const auto m = lists::six::SixParam(k);
        asked.ticked[size_t(k)] = Check1[size_t(k)]->isChecked();
        asked.low[size_t(k)] = lists::boxNumber(paramBoxes(m)[0]->text());
        asked.high[size_t(k)] = lists::boxNumber(paramBoxes(m)[1]->text());
        if (asked.ticked[size_t(k)]) markBlue(paramOption(m), false);
    }
    asked.keepOption = Option1[0]->isChecked();
    asked.andOption = Option37[0]->isChecked();
    asked.ctx = context();
    runCommand(
        [&](betlist::BetList& l, const betlist::Progress& p) { return lists::six::runSixIntegrated(l, asked, p); });
    // Brings KeepMode in line with the option just used, so a single parameter filter run next
    // works the same way.
    KeepMode = Option1[0]->isChecked();
    RefreshSixNumberList();
}

// Asks how many numbers, then for the numbers themselves, and filters by them. Leaving either
// question ends the command with the list unchanged.
void Gdanaganf::FilterNumbers(int Index) {
    markBlue(Option25[size_t(Index)], true);
    const auto count = six::askNumberCount();
    if (!count) return;
    // The previous entry is cleared once the count is known, so leaving the second question does
    // not bring the old numbers back.
    EnteredNumbers.fill(0);
    NumberPattern.clear();
    const int Bitnum = context().Bitnum;
    const auto numbers = six::askNumbers(*count, Bitnum);
    if (!numbers) return;
    std::vector<int> sorted = *numbers;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EnteredNumbers[i] = sorted[i];
        // Each number is padded to two digits and put between stars: 3 and 12 give *03**12*.
        NumberPattern += QStringLiteral("*") + QString::number(sorted[i]).rightJustified(2, u'0') + QStringLiteral("*");
    }
    const auto mode = lists::six::NumberMode(Index);
    runCommand([&](betlist::BetList& l, const betlist::Progress& p) {
        return lists::six::runSixNumberFilter(l, mode, sorted, p);
    });
    RefreshSixNumberList();
}

void Gdanaganf::FilterHistorySameLevel(int level) {
    QRadioButton* option = level == 1 ? Option27 : level == 2 ? Option28 : Option26;
    markBlue(option, true);
    // The level runs against the number of matches: level 1 means 5 equal numbers, level 2 means 4
    // and level 3 means 3, as the tooltips of the options say.
    const int k = 6 - level;
    const state::State& s = state::state();
    const int drawCount = std::max(0, s.history.DrawCount);
    const auto N = six::askHistoryDraws(k, drawCount);
    if (!N) return;
    // D is used below to count back through the history, so it must not exceed drawCount, or the
    // draw index would fall below 1.
    const int D = lists::six::historyDrawsSearched(k, *N, drawCount);
    std::vector<std::array<int, 5>> draws;
    draws.reserve(size_t(D));
    for (int i = 0; i < D; ++i) {
        std::array<int, 5> d{};
        // Goes backwards from the draw at drawCount: with 200 draws and D 3, draws 200, 199 and
        // 198 are taken. State columns count from 1, the array from 0.
        for (int c = 1; c <= 5; ++c) d[size_t(c - 1)] = s.history.HistoryDraws(drawCount - i, c);
        draws.push_back(d);
    }
    runCommand([&](betlist::BetList& l, const betlist::Progress& p) {
        return lists::six::runSixHistoryFilter(l, k, draws, p);
    });
    RefreshSixNumberList();
}

void Gdanaganf::FilterKeepGroups() { runGroups(true); }
void Gdanaganf::FilterConflictGroups() { runGroups(false); }

// Asks for the total of numbers, the group size and the numbers, in that order, because the size
// question depends on the total. Leaving a question ends the command before the list is touched.
void Gdanaganf::runGroups(bool keep) {
    markBlue(keep ? Option30 : Option31, true);
    const auto total = six::askGroupTotal();
    if (!total) return;
    const auto k = six::askGroupSize(*total);
    if (!k) return;
    EnteredNumbers.fill(0);
    NumberPattern.clear();
    const auto numbers = six::askNumbers(*total, context().Bitnum);
    if (!numbers) return;
    std::vector<int> sorted = *numbers;
    std::sort(sorted.begin(), sorted.end());
    // Unused places keep the 0 from the fill above. NumberPattern stays empty here, as the group
    // filter works from the sorted numbers and the size.
    for (std::size_t i = 0; i < sorted.size(); ++i) EnteredNumbers[i] = sorted[i];
    runCommand([&](betlist::BetList& l, const betlist::Progress& p) {
        return lists::six::runSixGroupFilter(l, keep, sorted, *k, p);
    });
    RefreshSixNumberList();
}

}  // namespace zonepick::listwindows
