/*
 * Grades a stored list of bets against the last draw and shows the outcome in two grids and three
 * money labels. The constructor only builds widgets; Form_Load then reads the draw, the list and
 * the rules, runs the check and keeps the result in check_. Sorting and paging don't grade again:
 * they bind a new view of that same result, with order_ remembering the current order between
 * them. Leaving through the return button writes the result as a record before the window closes.
 * Until a check exists, sorting and paging do nothing.
 */
#include "digitpick/prize/GAganDj.h"

#include "common/base/waitcursor.h"
#include "common/lists/grouptemplate.h"
#include "common/lists/runprogress.h"
#include "common/platform/cellgrid.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "common/prize/classgridmodel.h"
#include "digitpick/prize/prizerecord.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/state/state.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace digitpick::prize {

namespace {

const QString kTitle = QStringLiteral("中奖查询");

void tell(const QString& text, const QString& title = kTitle) {
    // Form_Load holds a wait cursor while it reports problems, so the normal one is put back for
    // as long as the message is up.
    common::NormalCursorWhile normal;
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Exclamation, title);
}

QString yuan(long long v) { return QString::number(v) + QStringLiteral("元"); }

// Works on a copy of the label's own palette, so just the text colour of this one label changes.
void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

// Built anew on each call, so the path follows the user folder currently held in the state.
QString workingDbPath() { return QDir(state::state().user.userFolder()).filePath(QStringLiteral("filnum.mdb")); }

}  // namespace

// The order here must match the column arithmetic in bind, which fills cells by number alone. Five
// positions give 9 columns: index, five places, run, level and money; a special number adds one
// more after the run, making 10.
QStringList GAganDj::betHeaders(int positions, bool hasSpecialNumber) {
    static const char* const places[] = {"第一位", "第二位", "第三位", "第四位", "第五位", "第六位", "第七位"};
    QStringList h{QStringLiteral("号码索引")};
    for (int p = 0; p < positions && p < 7; ++p) h << QString::fromUtf8(places[p]);
    if (hasSpecialNumber)
        h << QStringLiteral("中基号") << QStringLiteral("中特号");
    else
        h << QStringLiteral("中号");
    return h << QStringLiteral("奖项级别") << QStringLiteral("奖金金额");
}

GAganDj::GAganDj(lists::ListSource source, QWidget* parent)
    : QWidget(parent), source_(source == lists::ListSource::GroupTemplate ? source : lists::ListSource::Generated) {
    buildUi();
}

GAganDj::~GAganDj() = default;

void GAganDj::buildUi() {
    setObjectName(source_ == lists::ListSource::GroupTemplate ? QStringLiteral("GAganDjMb")
                                                              : QStringLiteral("GAganDj"));
    // The template's check says so: its bets are the group template's, not the last list's.
    setWindowTitle(source_ == lists::ListSource::GroupTemplate
                       ? QStringLiteral("组号模板中奖查询（组号模板中的组合与最后一次历史号码对奖，"
                                        "可以在“用户设置”中对中奖规则进行设置）")
                       : QStringLiteral("排列组合中奖查询（最后一次复选/胆拖组合结果与最后一次历史号码对奖，"
                                        "可以在“用户设置”中对中奖规则进行设置）"));
    resize(plat::twipsToPixels(11880), plat::twipsToPixels(7560));

    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height taken from the font serves all rows, so row heights don't depend on cell
    // contents; wrapping is switched off below to match.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setWordWrap(false);
    bets_ = new common::prize::ClassGridModel(this);
    MSFlexGrid1->setModel(bets_);

    MSFlexGrid2 = new QTableView(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    levels_ = new plat::CellGridModel(this);
    // A blank header row stands in until showFigures supplies the real levels.
    levels_->setGrid(1, 3, [](int, int) { return plat::GridCell{}; });
    plat::showCellGrid(MSFlexGrid2, levels_);
    MSFlexGrid2->verticalHeader()->hide();
    MSFlexGrid2->setFixedWidth(plat::twipsToPixels(2055));

    Label7 = new QLabel(QStringLiteral("复选组合情况排列总表（每页至多显示10000注）："), this);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(plat::twipsToPixels(900));
    Command111 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    Command111->setObjectName(QStringLiteral("Command111"));
    Command1 = new QPushButton(QStringLiteral("中奖排序(&A)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdQut = new QPushButton(QStringLiteral("返回(&E)"), this);
    cmdQut->setObjectName(QStringLiteral("cmdQut"));
    cmdQut->setToolTip(QStringLiteral("返回主页面"));
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));

    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Label7);
    left->addWidget(MSFlexGrid1, 1);
    grids->addLayout(left, 1);
    grids->addWidget(MSFlexGrid2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Text1);
    bottom->addWidget(new QLabel(QStringLiteral("页"), this));
    bottom->addWidget(Command111);
    // Pairs captions with value labels, so the order in this table is the order on screen: cost,
    // income, balance.
    const std::pair<const char*, QLabel*> amounts[] = {
        {"所需金额:", Label6}, {"收入金额:", Label1}, {"盈亏金额:", Label8}};
    for (const auto& [caption, value] : amounts) {
        bottom->addSpacing(12);
        bottom->addWidget(new QLabel(QString::fromUtf8(caption), this));
        bottom->addWidget(value);
    }
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(cmdQut);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grids, 1);
    top->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &GAganDj::SortByPrize);
    connect(Command111, &QPushButton::clicked, this, &GAganDj::ShowRemainingPage);
    // Returning is more than closing: WritePrizeRecord closes the window itself, and keeps it open
    // when writing fails or is cancelled.
    connect(cmdQut, &QPushButton::clicked, this, [this] { WritePrizeRecord(); });
}

// Must be called after construction, since the constructor grades nothing. The tests run from
// cheap to costly: game shape, draw, database, list, and last the grading itself. Each early
// return precedes the binding, so the grids are filled only from a finished check.
bool GAganDj::Form_Load() {
    common::WaitCursor wait;
    const state::GameShape& shape = state::state().shape;
    const int positions = shape.PositionCount;
    const bool special = shape.HasSpecialNumber;
    if (const auto why = uncheckableReason(positions, special)) {
        tell(*why);
        return false;
    }
    // With no draw there is nothing to grade against.
    std::optional<DigitDraw> draw = lastDigitDraw();
    if (!draw) {
        tell(QStringLiteral("历史号码是空的，没有开奖号码可以对奖。请先读入或输入历史号码，再做中奖查询。"));
        return false;
    }
    std::shared_ptr<lists::StoredList> stored = lists::openDigitList(workingDbPath(), source_, positions);
    if (!stored) {
        tell(QStringLiteral("无法打开工作数据库，不能对奖。"));
        return false;
    }
    // A list that is already present is used as it is; otherwise it is read here under a progress
    // display, which ends with this block, before any message appears.
    if (stored->state() != lists::StoredList::State::Present) {
        common::RunProgress progress(kTitle, QStringLiteral("正在读取组合…"), this);
        stored->open(progress.hook());
    }
    const std::shared_ptr<betlist::BetList> list = stored->get();
    // A notice doesn't have to mean failure: when a list came with it, the user sees the text and
    // the check goes on.
    if (const auto notice = stored->takeNotice()) {
        tell(*notice, QStringLiteral("列表显示错误"));
        if (!list) return false;
    }
    // This test must come before the two below, or a user who cancelled the reading would be told
    // that there is no list.
    if (!list && stored->state() == lists::StoredList::State::NotRead) return false;  // reading cancelled
    // A template with no bet has nothing to check: a window of 0 bets would say nothing of why.
    if (source_ == lists::ListSource::GroupTemplate && (!list || list->size() == 0)) {
        tell(common::emptyTemplateCheckText(), common::emptyTemplateCheckTitle());
        return false;
    }
    // Only a missing list stops here. A generated list that exists but holds no bets goes on to
    // the check, unlike an empty template.
    if (!list) {
        tell(QStringLiteral("还没有组合列表，无法对奖。请先生成或调用组合列表，再做中奖查询。"));
        return false;
    }
    // The rule set depends on whether the game has a special number, the same flag that is passed
    // to the check and that decides the grid's columns.
    const RuleSet rules = readRules(rulesApp(), ruleKindOf(special));
    {
        common::RunProgress progress(kTitle, QStringLiteral("正在对奖…"), this);
        check_ = DigitPrizeCheck::run(*list, *draw, special, rules, progress.hook());
    }
    // An empty result means the grading was not completed. check_ has already been overwritten by
    // then, so an earlier result is gone too.
    if (!check_) return false;
    // Reset together with the view, so that a later page request continues in list order.
    order_ = Order::List;
    bind({Side::Remaining, Order::List, std::nullopt});
    showFigures();
    return true;
}

void GAganDj::bind(ClassCheck::View view) {
    // The cell callback below captures this local shared_ptr, not `this` or check_. The model may
    // ask for cells long after bind returns, and the result it reads stays alive even if check_ is
    // replaced meanwhile.
    const std::shared_ptr<const DigitPrizeCheck> check = check_;
    const int positions = check->draw().positions;
    const bool special = check->hasSpecialNumber();
    bets_->setHeaders(betHeaders(positions, special));
    bets_->setView(check->classesPtr(), view,
                   [check, positions, special](long long idx, betlist::Packed bet, int column) -> QVariant {
                       if (column == 0) return idx;
                       // Grid places start at column 1 because column 0 is the index, while
                       // betlist::place counts from 0.
                       if (column <= positions) return betlist::place(bet, column - 1);
                       // Counts from 1 past the place columns. With 5 positions, column 6 is the
                       // run. With a special number, column 7 is the hit, and columns 8 and 9 are
                       // shifted down by one to c = 2 and c = 3, so level and money share the code
                       // used by games without it, where they are columns 7 and 8.
                       int c = column - positions;
                       if (c == 1) return check->runOf(bet);
                       if (special) {
                           if (c == 2) return check->hitOf(bet);
                           --c;
                       }
                       if (c == 2) {
                           // Level and money are optional; an empty one becomes an invalid
                           // QVariant, which shows as a blank cell rather than as 0.
                           const auto name = check->levelNameOf(bet);
                           return name ? QVariant(*name) : QVariant();
                       }
                       if (c == 3) {
                           const auto m = check->moneyOf(bet);
                           return m ? QVariant(*m) : QVariant();
                       }
                       return {};
                   });
    // Runs on every bind, so sorting or turning a page also puts back widths the user has dragged.
    for (int c = 0; c < bets_->columnCount(); ++c)
        MSFlexGrid1->setColumnWidth(c, plat::twipsToPixels(c == 0 ? 1000 : c <= positions ? 700 : 800));
}

void GAganDj::showFigures() {
    const PrizeSummary& s = check_->summary();
    // Copied because the cell callback keeps it by value; a reference into the summary would tie
    // the grid to the lifetime of check_.
    const std::vector<LevelRow> rows = s.rows;
    // Row 0 is the header, so level row n reads rows[n - 1] and the grid has one row more than
    // there are levels.
    levels_->setGrid(int(rows.size()) + 1, 3, [rows](int row, int col) {
        plat::GridCell cell;
        if (row == 0)
            cell.text = col == 1 ? QStringLiteral("中奖等级") : col == 2 ? QStringLiteral("中奖注数") : QString();
        else if (row <= int(rows.size()) && col > 0)
            cell.text = col == 1 ? rows[size_t(row - 1)].name : QString::number(rows[size_t(row - 1)].count);
        return cell;
    });
    // Column 0 has no text in any row and is folded away to zero width.
    plat::setCellGridColumnWidthTwips(MSFlexGrid2, 0, 0);
    for (int c = 1; c <= 2; ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid2, c, 950);
    Label6->setText(yuan(s.cost));
    Label1->setText(yuan(s.income));
    Label8->setText(yuan(s.balance()));
    colour(Label6, Qt::red);
    colour(Label1, Qt::red);
    // Green is for a real gain; breaking even at exactly 0 shows red, like a loss.
    colour(Label8, s.balance() > 0 ? QColor(0, 255, 0) : QColor(255, 0, 0));
}

void GAganDj::SortByPrize() {
    if (!check_) return;
    // Remembered so that paging afterwards moves through the sorted bets, not the original list.
    // The sorted view itself is bound without a page number, and Text1 keeps whatever it says.
    order_ = Order::BestFirst;
    bind({Side::Remaining, Order::BestFirst, std::nullopt});
}

void GAganDj::ShowRemainingPage() {
    if (!check_) return;
    // Text that is no number leaves the grid as it is.
    const std::optional<long long> page = pageOfText(Text1->text());
    if (!page) return;
    bind({Side::Remaining, order_, *page});
}

bool GAganDj::WritePrizeRecord() {
    // Without a result there is no record to write, so the window just closes. The return value is
    // false here as well, so false alone doesn't tell a caller that the window is still open.
    if (!check_) {
        closeWindow();
        return false;
    }
    common::RecordWrite r;
    {
        common::RunProgress progress(QStringLiteral("盈亏报告"), QStringLiteral("正在写入盈亏记录…"), this);
        // order_ goes along with the result, so the writer knows which order the user last chose.
        r = writeDigitPrizeRecord(state::state().user.userFolder(), QDateTime::currentDateTime(), *check_, order_,
                                  progress.hook());
    }
    // The user cancelled and knows it, so the window stays without a message; real errors are
    // reported below.
    if (r.outcome == common::RecordWrite::Cancelled) return false;
    if (!r.ok()) {
        // The window stays, so the check is not lost with the record.
        tell(r.error, QStringLiteral("盈亏报告"));
        return false;
    }
    // Closed before the main window is opened. The lines after it use no member of this object.
    closeWindow();
    session::openWindow(session::ChildWindow::Frmmain, session::OpenMode::Show);
    return true;
}

void GAganDj::closeWindow() {
    // As an MDI child the widget sits inside a QMdiSubWindow. Closing the widget alone would leave
    // that frame behind, so the frame is closed; a free-standing window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace digitpick::prize
