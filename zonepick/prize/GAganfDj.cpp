/*
 * Compares every remaining bet of the stored six-number list with the last draw and shows the
 * front hits in a paged, sortable grid. Form_Load takes the draw, then the list, runs the check
 * and keeps the result in check_; until that has succeeded, the sort and page buttons do nothing.
 * Both buttons only ask bind for another view of the same check, so the list is neither read nor
 * counted again. The list comes from the copy the list windows share when there is one, otherwise
 * from the working database directly.
 */
#include "zonepick/prize/GAganfDj.h"

#include "common/base/childwindows.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/lists/sixnumber.h"
#include "zonepick/prize/GAganDj.h"
#include "zonepick/prize/hitgridmodel.h"
#include "zonepick/prize/prizecheck.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace zonepick::prize {

namespace {

const QString kTitle = QStringLiteral("中奖查询");
const QString kSixList = QStringLiteral("zuhef");

// Qt stacks override cursors, so each set needs its own restore. Doing that in the destructor
// covers the early returns of Form_Load too.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Pushes an arrow over a wait cursor that may be active, so the user doesn't face a message box
// with an hourglass. The restore afterwards uncovers the wait cursor again.
void tell(const QString& text, const QString& title = kTitle) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Exclamation, title);
    QApplication::restoreOverrideCursor();
}

const QString kNoList =
    QStringLiteral("还没有生成前区复式组合列表，无法对奖。请先生成前区复式组合列表，再做前区复式中奖查询。");

// The stored list of the working database, read through a connection of
// its own (the check only reads it).
std::shared_ptr<const betlist::BetList> readStoredSixList(QString* notice) {
    // The list the six-number list windows share.
    if (auto shared = lists::six::openList(workingDatabasePath())) {
        // A shared list that isn't loaded yet is opened here first. A notice it left is passed on,
        // and kNoList fills in only when there is neither a list nor a notice.
        if (shared->state() != lists::StoredList::State::Present) shared->open();
        if (auto n = shared->takeNotice()) *notice = *n;
        if (!shared->get() && notice->isEmpty()) *notice = kNoList;
        return shared->get();
    }
    try {
        std::shared_ptr<plat::Database> db(plat::Database::open(workingDatabasePath()).release());
        betlist::Store::LoadResult r = betlist::Store::load(*db, kSixList);
        switch (r.status) {
        case betlist::Store::LoadResult::Loaded: {
            // The list stays attached to the connection; keep it open with it.
            auto list = r.list;
            // The returned pointer owns both the list and its connection through the deleter. The
            // deleter drops the list before the database, because the list is still attached to
            // that connection; the explicit resets fix this order, which the destruction of the
            // captures alone would not.
            return std::shared_ptr<const betlist::BetList>(list.get(), [list, db](const betlist::BetList*) mutable {
                list.reset();
                db.reset();
            });
        }
        case betlist::Store::LoadResult::Absent: *notice = kNoList; return nullptr;
        case betlist::Store::LoadResult::Damaged:
            *notice = plat::withDetails(
                QStringLiteral("保存的前区复式组合列表已经损坏，无法对奖。请重新生成前区复式组合列表。"), r.error);
            return nullptr;
        case betlist::Store::LoadResult::Failed:
            *notice = plat::describeDbFailure(r.dbError, r.sqliteCode, r.error);
            return nullptr;
        }
    } catch (const plat::DbError& e) {
        *notice = plat::withDetails(QStringLiteral("无法打开工作数据库，不能对奖。"), plat::describeDbFailure(e));
    }
    return nullptr;
}

}  // namespace

// The caller may pass null when it doesn't want the reason; the text then goes to a local string.
std::shared_ptr<const betlist::BetList> sixNumberList(QString* notice) {
    QString ignored;
    QString& n = notice ? *notice : ignored;
    return readStoredSixList(&n);
}

std::optional<long long> sixNumberPage(const QString& text) {
    const auto page = common::pageNumber(text, common::PageText::Number);
    // A page whose bet numbers leave 32 bits is no page.
    const long long maxPage = std::numeric_limits<std::int32_t>::max() / betlist::PageSize;
    // The limit is symmetric, so zero and negative pages within it are returned like others. With
    // the 10000 bets a page that Label7 announces, it would be 2147483647 / 10000 = 214748, and
    // page 214749 would give nullopt.
    if (!page || *page > maxPage || *page < -maxPage) return std::nullopt;
    return page;
}

QStringList GAganfDj::headers() {
    return {QStringLiteral("号码索引"), QStringLiteral("1位"), QStringLiteral("2位"),    QStringLiteral("3位"),
            QStringLiteral("4位"),      QStringLiteral("5位"), QStringLiteral("第六位"), QStringLiteral("中基号")};
}

GAganfDj::GAganfDj(QWidget* parent) : QWidget(parent) { buildUi(); }

GAganfDj::~GAganfDj() = default;

void GAganfDj::buildUi() {
    setObjectName(QStringLiteral("GAganfDj"));
    setWindowTitle(
        QStringLiteral("排列组合中奖查询（最后一次复选/胆拖复6结果与最后一次历史号码对奖，"
                       "可以在“用户设置”中对中奖规则进行设置）"));
    resize(760, 600);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->verticalHeader()->hide();
    // Fixed row heights spare the view from measuring row contents, which matters for a list of
    // many bets.
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new HitGridModel(this);
    model_->setHeaders(headers());
    MSFlexGrid1->setModel(model_);

    Label7 = new QLabel(QStringLiteral("复选组合情况排列总表（每页至多显示10000注）："), this);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    Command111 = new QPushButton(QStringLiteral("翻页(&U)"), this);
    Command1 = new QPushButton(QStringLiteral("中奖排序(&A)"), this);
    cmdQut = new QPushButton(QStringLiteral("返回(&E)"), this);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));

    auto* row = new QHBoxLayout;
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("页"), this));
    row->addWidget(Command111);
    row->addWidget(Command1);
    row->addWidget(cmdQut);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("所需金额:"), this));
    row->addWidget(Label6);
    row->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label7);
    top->addWidget(MSFlexGrid1, 1);
    top->addLayout(row);

    connect(Command1, &QPushButton::clicked, this, &GAganfDj::Command1_Click);
    connect(Command111, &QPushButton::clicked, this, &GAganfDj::Command111_Click);
    connect(cmdQut, &QPushButton::clicked, this, &GAganfDj::cmdQut_Click);
}

bool GAganfDj::Form_Load() {
    WaitCursor wait;
    const std::optional<DrawNumbers> draw = lastDraw();
    if (!draw) {
        tell(QStringLiteral("历史号码是空的，没有开奖号码可以对奖。请先读入或输入历史号码，再做中奖查询。"));
        return false;
    }
    QString notice;
    const std::shared_ptr<const betlist::BetList> l = sixNumberList(&notice);
    if (!l) {
        if (!notice.isEmpty()) tell(notice);
        return false;
    }
    {
        // The inner block ends the progress display before the grid is filled. A cancelled run
        // leaves check_ null, which the button handlers test for.
        common::RunProgress progress(kTitle, QStringLiteral("正在对奖…"), this);
        check_ = HitCheck::run(*l, *draw, progress.hook());
    }
    if (!check_) return false;
    bind(HitCheck::View::all(Side::Remaining));
    // Only the check sets the cost; the sort and the pages leave it.
    Label6->setText(QString::number(check_->sideCount(Side::Remaining) * SixNumberBetPrice) + QStringLiteral("元"));
    return true;
}

void GAganfDj::bind(HitCheck::View view) {
    const std::shared_ptr<const HitCheck> check = check_;
    // This pointer refers to the classes but shares ownership of the whole HitCheck, and the cell
    // function holds the check as well. The model therefore stays valid when a later Form_Load
    // replaces check_.
    model_->setView(std::shared_ptr<const common::prize::ClassCheck>(check, &check->classes()),
                    HitCheck::classView(view), [check](long long idx, betlist::Packed bet, int column) -> QVariant {
                        if (column == 0) return idx;
                        // Columns 1 to 6 map to places 0 to 5, so column 6 reads place(bet, 5).
                        // Column 7 classifies the bet again on demand instead of storing hits per
                        // bet.
                        if (column <= 6) return betlist::place(bet, column - 1);
                        if (column == 7) return check->hits(bet).front;
                        return {};
                    });
    model_->setHeaders(headers());
    const QFontMetrics cell(MSFlexGrid1->font());
    // Sized for the largest index, which is the list size, so the column needn't change between
    // pages. A list of 1234567 bets needs seven digits plus 14 pixels, and 1000 twips is the
    // minimum.
    const int idxWidth = cell.horizontalAdvance(QString::number(std::max<long long>(check->list().size(), 1))) + 14;
    MSFlexGrid1->setColumnWidth(0, std::max(plat::twipsToPixels(1000), idxWidth));
    for (int c = 1; c <= 7; ++c) MSFlexGrid1->setColumnWidth(c, plat::twipsToPixels(800));
}

void GAganfDj::Command1_Click() {
    // Sorting drops any page restriction: all remaining bets are shown, most hits first.
    if (check_) bind(HitCheck::View::all(Side::Remaining, Order::ByHits));
}

void GAganfDj::Command111_Click() {
    if (!check_) return;
    const std::optional<long long> page = sixNumberPage(Text1->text());
    if (!page) {
        // The grid keeps what it shows.
        tell(QStringLiteral("请输入数字"), QStringLiteral("翻页"));
        return;
    }
    bind(HitCheck::View::ofPage(Side::Remaining, *page));
}

void GAganfDj::cmdQut_Click() {
    // Inside an MDI area the parent is the sub-window, and closing that takes the frame away too;
    // closing only this widget would leave the frame behind. Nothing after the close touches a
    // member.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
    if (common::hasWindowOpener(QStringLiteral("Form1")))
        common::openWindow(QStringLiteral("Form1"), common::OpenMode::Show);
}

}  // namespace zonepick::prize
