/*
 * Builds the prize check window, runs the check and shows its result. Form_Load finds the list and
 * the last draw, loads the rules and stores the outcome in check_, which the two bet grids, the
 * level table and the money figures all read. Sorting and paging grade nothing again: they bind
 * the grid models to another view of the same check. WritePrizeRecord hands check_, table_ and
 * recordOrder_ to the record writer and then closes the window. Until a check has succeeded,
 * sorting and paging do nothing.
 */
#include "zonepick/prize/GAganDj.h"

#include "common/base/childwindows.h"
#include "common/lists/grouptemplate.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/prize/hitgridmodel.h"
#include "zonepick/prize/prizerecord.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zonepick::prize {

namespace {

const QString kTitle = QStringLiteral("中奖查询");
const QString kCaption = QStringLiteral(
    "排列组合中奖查询（最后一次复选/胆拖组合结果与最后一次历史号码对奖，可以在“用户设置”中对中奖规则进行设置）");

// Holds the wait pointer for as long as the object lives, so every early return in Form_Load gives
// the old pointer back without a call of its own.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A message shown with the normal pointer while the check waits.
void tell(const QString& text, int icon = plat::mb::Exclamation, const QString& title = kTitle) {
    // Override cursors form a stack in Qt: the arrow covers the wait pointer of Form_Load during
    // the message, and the restore uncovers it again. The two calls must stay paired, or the wrong
    // pointer remains on top.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    plat::prompter().message(text, plat::mb::OKOnly | icon, title);
    QApplication::restoreOverrideCursor();
}

// The words are put into the "还没有%1" message of Form_Load. Any table name other than the two
// tested gets the general wording.
QString listWords(const QString& table) {
    if (table == u"zuheRote") return QStringLiteral("旋转矩阵组合列表");
    if (table == u"zuheRead") return QStringLiteral("调用文本的组合列表");
    return QStringLiteral("复选/胆拖组合列表");
}

QString money(long long v) { return QString::number(v) + QStringLiteral("元"); }

// Works on a copy of the label's palette, so only the text colour changes and the other roles stay
// as they were.
void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

}  // namespace

// Prefers the path of the combination database already held in the state, so the check reads the
// same file; the path in the user folder serves only while none is held.
QString workingDatabasePath() {
    state::State& s = state::state();
    if (s.db.CombinationDb) return s.db.CombinationDb->path();
    return QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
}

// The positions are a contract with bind and sizeColumns, which switch on the column number: 0
// index, 1 to 7 the bet, 8 and 9 the hits, 10 level, 11 money. A header inserted here shifts all
// of them.
QStringList GAganDj::remainingHeaders() {
    return {QStringLiteral("号码索引"), QStringLiteral("前1"),  QStringLiteral("前2"),  QStringLiteral("前3"),
            QStringLiteral("前4"),      QStringLiteral("前5"),  QStringLiteral("后1"),  QStringLiteral("后2"),
            QStringLiteral("中前"),     QStringLiteral("中后"), QStringLiteral("奖级"), QStringLiteral("奖金")};
}

// The reason becomes column 12, after the twelve shared columns, so both grids can use one cell
// function.
QStringList GAganDj::filteredHeaders() { return remainingHeaders() << QStringLiteral("过滤缘故"); }

GAganDj::GAganDj(QWidget* parent) : QWidget(parent) { buildUi(); }

GAganDj::~GAganDj() = default;

void GAganDj::buildUi() {
    setObjectName(QStringLiteral("GAganDj"));
    setWindowTitle(kCaption);
    resize(1200, 640);

    auto makeGrid = [this](const char* name) {
        auto* g = new QTableView(this);
        g->setObjectName(QLatin1String(name));
        g->verticalHeader()->hide();
        // Rows have one fixed height, a line of text plus 6 pixels, so the view need not measure
        // their contents, however many bets there are.
        g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setWordWrap(false);
        return g;
    };
    MSFlexGrid1 = makeGrid("MSFlexGrid1");
    MSFlexGrid3 = makeGrid("MSFlexGrid3");
    MSFlexGrid2 = makeGrid("MSFlexGrid2");
    // The window owns the models as their parent; setModel does not take ownership in Qt.
    remaining_ = new HitGridModel(this);
    filtered_ = new HitGridModel(this);
    remaining_->setHeaders(remainingHeaders());
    filtered_->setHeaders(filteredHeaders());
    MSFlexGrid1->setModel(remaining_);
    MSFlexGrid3->setModel(filtered_);
    levels_ = new plat::CellGridModel(this);
    // A blank single row stands in until showFigures supplies the level rows.
    levels_->setGrid(1, 3, [](int, int) { return plat::GridCell{}; });
    plat::showCellGrid(MSFlexGrid2, levels_);
    MSFlexGrid2->verticalHeader()->hide();

    Label7[0] = new QLabel(QStringLiteral("投注组合情况排列总表"), this);
    Label7[1] = new QLabel(QStringLiteral("被过滤滤掉组合情况排列总表"), this);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    Text2 = new QLineEdit(QStringLiteral("1"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaximumWidth(80);
    Command111 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    Command111->setObjectName(QStringLiteral("Command111"));
    Command2 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("中奖排序(&A)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdQut = new QPushButton(QStringLiteral("添加到盈亏报告并返回(&E)"), this);
    cmdQut->setObjectName(QStringLiteral("cmdQut"));
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));

    auto pageRow = [this](QLineEdit* box, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("页"), this));
        row->addWidget(button);
        row->addStretch();
        return row;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(Label7[0]);
    left->addWidget(MSFlexGrid1, 1);
    left->addLayout(pageRow(Text1, Command111));
    auto* right = new QVBoxLayout;
    right->addWidget(Label7[1]);
    right->addWidget(MSFlexGrid3, 1);
    right->addLayout(pageRow(Text2, Command2));
    auto* middle = new QVBoxLayout;
    middle->addWidget(MSFlexGrid2, 1);

    auto* grids = new QHBoxLayout;
    // The bet grids share the spare width 5 to 6, the larger part going to the side with the extra
    // reason column. The level table has stretch 0 and keeps the fixed width showFigures gives it.
    grids->addLayout(left, 5);
    grids->addLayout(middle, 0);
    grids->addLayout(right, 6);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command1);
    bottom->addWidget(cmdQut);
    bottom->addSpacing(20);
    const std::pair<const char*, QLabel*> amounts[] = {
        {"所需金额:", Label6}, {"收入金额:", Label1}, {"盈亏金额:", Label8}};
    for (const auto& [caption, value] : amounts) {
        bottom->addWidget(new QLabel(QString::fromUtf8(caption), this));
        bottom->addWidget(value);
        bottom->addSpacing(12);
    }
    bottom->addStretch();

    auto* top = new QVBoxLayout(this);
    top->addLayout(grids, 1);
    top->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &GAganDj::SortByPrize);
    connect(Command111, &QPushButton::clicked, this, &GAganDj::ShowRemainingPage);
    connect(Command2, &QPushButton::clicked, this, &GAganDj::ShowFilteredPage);
    connect(cmdQut, &QPushButton::clicked, this, [this] { WritePrizeRecord(); });
}

// Each step either ends the load with false or supplies what the next one needs: table name, draw,
// list, rules, check. The grids and figures are filled last because they read check_.
bool GAganDj::Form_Load() {
    WaitCursor wait;
    table_ = lists::listName(state::state().handoff.PrizeCheckTable);
    if (table_.isEmpty()) {
        tell(QStringLiteral("还没有选定要对奖的组合列表。请从“组合中奖查询”等菜单选择要对奖的列表。"));
        return false;
    }
    // With no draw there is nothing to grade against: an all-zero draw would
    // give every bet 0 hits and report a loss that means nothing.
    const std::optional<DrawNumbers> draw = lastDraw();
    if (!draw) {
        tell(QStringLiteral("历史号码是空的，没有开奖号码可以对奖。请先读入或输入历史号码，再做中奖查询。"));
        return false;
    }
    std::shared_ptr<lists::StoredList> stored = lists::openList(workingDatabasePath(), table_);
    if (!stored) {
        tell(QStringLiteral("无法打开工作数据库，不能对奖。"));
        return false;
    }
    // A list that is already present is not read again. The block also ends the progress display
    // before any message below can appear.
    if (stored->state() != lists::StoredList::State::Present) {
        common::RunProgress progress(kTitle, QStringLiteral("正在读取组合…"), this);
        stored->open(progress.hook());
    }
    const std::shared_ptr<betlist::BetList> l = stored->get();
    // A notice can come with a usable list, and then the check goes on after the message. Without
    // a list the notice has already told the user why, so the load ends without a second message.
    if (const auto notice = stored->takeNotice()) {
        tell(*notice, plat::mb::Exclamation, QStringLiteral("列表显示错误"));
        if (!l) return false;
    }
    if (!l && stored->state() == lists::StoredList::State::NotRead) return false;  // reading cancelled
    // A template with no bet has nothing to check: a window of 0 bets would say nothing of why.
    if (table_ == common::GroupTemplateTable && (!l || l->size() == 0)) {
        tell(common::emptyTemplateCheckText(), plat::mb::Exclamation, common::emptyTemplateCheckTitle());
        return false;
    }
    // The template table has been dealt with above, so this message is for the other lists. It
    // tests only for a missing list; one that exists with no bets goes on to the check.
    if (!l) {
        tell(QStringLiteral("还没有%1，无法对奖。请先生成或调用组合列表，再做中奖查询。").arg(listWords(table_)));
        return false;
    }

    // The stored rules, read anew for each check, go into the process state,
    // and the check grades and names its levels by what stands there.
    toState(readRules(rulesApp()));
    {
        common::RunProgress progress(kTitle, QStringLiteral("正在对奖…"), this);
        check_ = PrizeCheck::run(*l, *draw, fromState(), progress.hook());
    }
    // No message here: the run ended without a result because the user cancelled it.
    if (!check_) return false;

    // A sort chosen for an earlier check must not carry over into the record of this one.
    recordOrder_ = Order::List;
    bind(filtered_, HitCheck::View::all(Side::Filtered));
    bind(remaining_, HitCheck::View::all(Side::Remaining));
    showFigures();
    return true;
}

// Gives a model a view of the current check together with a function that works out a cell on
// request. check_ must be set. The function holds its own shared pointer, so a grid can still draw
// from its check after check_ has been replaced.
void GAganDj::bind(HitGridModel* model, HitCheck::View view) {
    const std::shared_ptr<const PrizeCheck> check = check_;
    const bool withReason = model == filtered_;
    // This shared_ptr points at the classes inside the check but shares ownership of the whole
    // PrizeCheck, so the model cannot be left with classes whose owner is gone.
    model->setView(std::shared_ptr<const common::prize::ClassCheck>(check, &check->hits().classes()),
                   HitCheck::classView(view),
                   [check, withReason](long long idx, betlist::Packed bet, int column) -> QVariant {
                       if (column == 0) return idx;
                       // Column 1 is place 0 of the bet and column 7 is place 6, which makes five
                       // front numbers and then two back numbers.
                       if (column <= 7) return betlist::place(bet, column - 1);
                       // Hits, level and money are derived from the bet at each call and not
                       // stored per row, so a long list costs no extra memory here.
                       const Hits h = check->hits().hits(bet);
                       switch (column) {
                       case 8: return h.front;
                       case 9: return h.back;
                       case 10: {
                           // A bet that reaches no level has no name, and the invalid QVariant
                           // leaves its cell blank. The money column does the same.
                           const auto name = check->levelOf(bet);
                           return name ? QVariant(*name) : QVariant();
                       }
                       case 11: {
                           const auto m = check->moneyOf(bet);
                           return m ? QVariant(*m) : QVariant();
                       }
                       // The reason belongs to the bet's place in the list, so it is looked up by
                       // index and not by the numbers.
                       case 12: return withReason ? QVariant(check->hits().list().reason(idx)) : QVariant();
                       default: return {};
                       }
                   });
    // Headers come before the sizing, because sizeColumns reads their texts and the column count
    // back from the model.
    model->setHeaders(withReason ? filteredHeaders() : remainingHeaders());
    sizeColumns(withReason ? MSFlexGrid3 : MSFlexGrid1);
}

// Sets each column to the largest of three widths: a minimum in twips, a sample of the content and
// the header text. Samples replace a scan of the rows, so the time does not grow with the number
// of bets. Needs check_ for the level names and the list size.
void GAganDj::sizeColumns(QTableView* grid) {
    const QFontMetrics cell(grid->font());
    const QFontMetrics head(grid->horizontalHeader()->font());
    constexpr int padding = 14;
    QString widestName;
    for (const PrizeRule& r : check_->rules())
        if (cell.horizontalAdvance(r.LevelName) > cell.horizontalAdvance(widestName)) widestName = r.LevelName;
    // The list size has at least as many digits as any index: for 12345 bets the sample is five
    // digits wide. The lower bound of 1 applies to an empty list.
    const QString widestIdx = QString::number(std::max<long long>(check_->hits().list().size(), 1));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        int twips = 400, content = 0;
        switch (c) {
        case 0:
            twips = 500;
            content = cell.horizontalAdvance(widestIdx);
            break;
        case 8:
        case 9:
            twips = 500;
            // One digit is enough, as a bet has five front and two back numbers.
            content = cell.horizontalAdvance(QStringLiteral("0"));
            break;
        case 10:
            twips = 500;
            content = cell.horizontalAdvance(widestName);
            break;
        case 11:
            twips = 500;
            content = cell.horizontalAdvance(QStringLiteral("5000000"));
            break;
        // Content stays 0, so a long reason does not widen the column. At 1440 twips to the inch,
        // 4800 twips are 320 pixels on a 96 dpi screen.
        case 12: twips = 4800; break;
        default: content = cell.horizontalAdvance(QStringLiteral("00")); break;
        }
        const QString header = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        grid->setColumnWidth(
            c, std::max({plat::twipsToPixels(twips), content + padding, head.horizontalAdvance(header) + padding}));
    }
}

// Copies the summary of check_ into the labels, the level table and the public result fields. It
// must run again after each new check, since none of these follow check_ by themselves.
void GAganDj::showFigures() {
    const PrizeSummary& s = check_->summary();
    Label7[0]->setText(QStringLiteral("投注组合情况排列总表(合计：%1注)").arg(s.keptBets));
    Label7[1]->setText(QStringLiteral("被过滤滤掉组合情况排列总表(合计：%1注)").arg(s.filteredBets));

    levelRows_ = levelGrid(s);
    // The cell function captures this copy, so it does not depend on the window's member, which
    // the next check overwrites.
    const auto rows = levelRows_;
    // Row 0 holds the headings, so the grid has one row more than there are entries and row 3
    // shows rows[2]. Column 0 stays blank.
    levels_->setGrid(int(rows.size()) + 1, 3, [rows](int row, int col) {
        plat::GridCell cell;
        if (row == 0)
            cell.text = col == 1 ? QStringLiteral("奖级") : col == 2 ? QStringLiteral("中注") : QString();
        else if (row <= int(rows.size()) && col > 0)
            cell.text = col == 1 ? rows[size_t(row - 1)].first : rows[size_t(row - 1)].second;
        return cell;
    });
    for (int c = 1; c <= 2; ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid2, c, 600);
    MSFlexGrid2->resizeColumnsToContents();
    // Must follow the column sizing, because length() adds up the current column widths. Frame and
    // scroll bar are added so that a vertical scroll bar does not cover the counts.
    MSFlexGrid2->setFixedWidth(MSFlexGrid2->horizontalHeader()->length() + 2 * MSFlexGrid2->frameWidth() +
                               MSFlexGrid2->verticalScrollBar()->sizeHint().width());

    // Cleared first, or a second check would append to the counts of the first. Entry i belongs to
    // s.levels[i] and counts only the bets that were kept.
    LevelWinCounts.clear();
    for (const LevelCount& l : s.levels) LevelWinCounts.push_back(l.kept);
    CheckCost = s.cost;
    CheckIncome = s.income;
    Label6->setText(money(CheckCost));
    Label1->setText(money(CheckIncome));
    Label8->setText(money(s.balance()));
    colour(Label6, Qt::red);
    colour(Label1, Qt::red);
    // Only a real gain is green; a balance of exactly 0 is shown in red like a loss.
    colour(Label8, s.balance() > 0 ? QColor(Qt::darkGreen) : QColor(Qt::red));
}

// Binds both grids to their whole lists in hit order, which also replaces a page being shown. The
// order is remembered so that the record is written in the order the user chose.
void GAganDj::SortByPrize() {
    if (!check_) return;
    bind(filtered_, HitCheck::View::all(Side::Filtered, Order::ByHits));
    bind(remaining_, HitCheck::View::all(Side::Remaining, Order::ByHits));
    recordOrder_ = Order::ByHits;
}

// Shared by both page buttons; model, box and side must belong to the same grid. recordOrder_ is
// left alone, so turning pages does not affect the order of the record.
void GAganDj::showPage(HitGridModel* model, QLineEdit* box, Side side) {
    if (!check_) return;
    const std::optional<long long> page = lists::parsePage(box->text());
    if (!page) {
        // The grid keeps what it shows.
        tell(QStringLiteral("请输入数字"), plat::mb::Exclamation, QStringLiteral("翻页"));
        return;
    }
    bind(model, HitCheck::View::ofPage(side, *page));
}

void GAganDj::ShowRemainingPage() { showPage(remaining_, Text1, Side::Remaining); }

void GAganDj::ShowFilteredPage() { showPage(filtered_, Text2, Side::Filtered); }

// Cancelling or a failed write returns early and keeps the window open for another try. With no
// check there is nothing to write: the window still closes, and the result is false.
bool GAganDj::WritePrizeRecord() {
    if (check_) {
        // Declared outside the block so that the result outlives the progress display, which is
        // gone before an error message is shown.
        RecordWrite r;
        {
            common::RunProgress progress(QStringLiteral("盈亏报告"), QStringLiteral("正在写入盈亏记录…"), this);
            r = writePrizeRecord(state::state().user.userFolder(), QDateTime::currentDateTime(), table_, *check_,
                                 recordOrder_, progress.hook());
        }
        // The user cancelled, so no message is needed.
        if (r.outcome == RecordWrite::Cancelled) return false;
        if (!r.ok()) {
            // The window stays, so the check is not lost with the record.
            tell(r.error, plat::mb::Exclamation, QStringLiteral("盈亏报告"));
            return false;
        }
    }
    closeWindow();
    // Form1 is opened only if an opener is registered for it; otherwise the window just closes.
    if (common::hasWindowOpener(QStringLiteral("Form1")))
        common::openWindow(QStringLiteral("Form1"), common::OpenMode::Show);
    return check_ != nullptr;
}

// In an MDI area the parent is the QMdiSubWindow frame, and closing the frame takes the content
// with it. Anywhere else the cast gives null and the widget closes itself.
void GAganDj::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace zonepick::prize
