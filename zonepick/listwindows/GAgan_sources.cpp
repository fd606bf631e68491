// The list window on its other sources: the recalled lists, the bets read
// from a text, the group template, the banker/drag list and the rotation
// matrix. Each load fills or reads the window's list; the window code after
// it is the same for every source.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/betlist/listmodel.h"
#include "common/lists/listwindowparts.h"
#include "common/platform/prompter.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zonepick::listwindows {

void GAgan::setupSourceControls() {
    if (source_ != lists::ListSource::GroupTemplate) return;
    // The template window empties the template instead of adding to it, and
    // has no filter against the template itself.
    cmdAdmb->setText(QStringLiteral("清空组号模板(&A)"));
    Option43->hide();
}

void GAgan::sourceCaption(long long count) {
    // Nothing stored yet is an empty list: the count says so.
    const auto l = list_ ? list_->get() : nullptr;
    setWindowTitle(listCaption(l ? count : 0));
}

bool GAgan::buildFromSource(const betlist::Source& source, const QString& title) {
    if (source.total > lists::ConfirmAbove && !common::confirmBigList(source.total)) return false;
    model_->clearMarks();
    // No path may store a bet the game cannot be played with.
    const betlist::Source checked = betlist::playable(source, lists::game());
    const betlist::BuildResult r = common::runOwnCommand(ownCommands_, title, QStringLiteral("正在生成组合…"), this,
                                                         [&](const auto& hook) { return list_->build(checked, hook); });
    if (!checked.refusal->isEmpty()) {
        common::NormalCursorWhile normal;
        plat::prompter().message(
            *checked.refusal + QStringLiteral("\n组合没有生成，列表保持原来的样子。请检查所选号码。"),
            plat::mb::OKOnly | plat::mb::Exclamation, title);
    } else if (r.outcome == betlist::BuildResult::Failed) {
        common::NormalCursorWhile normal;
        plat::prompter().message(filters::failureMessage(QStringLiteral("组合没有生成，列表保持原来的样子。"), r.error,
                                                         r.dbError, r.sqliteCode),
                                 plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
    }
    return r.ok();
}

void GAgan::loadSourceList() {
    Text1->setText(QStringLiteral("1"));
    switch (source_) {
    case lists::ListSource::Generated: return;
    case lists::ListSource::BankerDrag: {
        const lists::sources::BankerDragPicks picks = lists::sources::bankerDragPicks(state::state());
        if (!buildFromSource(lists::sources::bankerDragSource(picks), QStringLiteral("胆拖组合"))) readList();
        GeneratedCount = list_->size();
        showOpeningPage();
        // The bets written; after a cancel, the list as it was.
        sourceCaption(list_->remaining());
        return;
    }
    case lists::ListSource::RotationMatrix: {
        const lists::sources::RotationPlan plan = lists::sources::rotationPlan(state::state());
        const lists::sources::RotationFronts fronts = lists::sources::rotationFronts(plan.rows, plan.pool);
        const auto pairs = lists::sources::backPairs(plan.back, plan.backCount);
        if (fronts.rejected > 0) {
            common::NormalCursorWhile normal;
            plat::prompter().message(
                QStringLiteral("旋转矩阵中有%1行的位置超出了所选号码的个数（或位置重复），这些行已经略去。"
                               "请检查旋转矩阵文件是否完好。")
                    .arg(fronts.rejected),
                plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("旋转矩阵"));
        }
        // A missing matrix gives an empty list: the last rotation list goes.
        if (!buildFromSource(lists::sources::rotationSource(fronts.fronts, pairs), QStringLiteral("旋转矩阵")))
            readList();
        GeneratedCount = list_->size();
        ShowRemainingRows();
        sourceCaption(model_->rowCount());
        return;
    }
    case lists::ListSource::Recalled: {
        readList();
        showOpeningPage();
        // The page holds a part of the remaining bets: the total leads, the
        // page's own count follows.
        const auto l = list_ ? list_->get() : nullptr;
        setWindowTitle(pageCaption(l ? list_->remaining() : 0, model_->rowCount()));
        return;
    }
    case lists::ListSource::ReadFromText:
    case lists::ListSource::RotationRecalled:
    case lists::ListSource::GroupTemplate:
        readList();
        ShowRemainingRows();
        sourceCaption(model_->rowCount());
        return;
    }
}

void GAgan::ClearGroupTemplate() {
    if (!list_) return;
    {
        common::NormalCursorWhile normal;
        if (plat::prompter().message(QStringLiteral("是否把目前组号模板清空？清空后可以重新添加新的组号模板。)"),
                                     plat::mb::OKCancel, QStringLiteral("清空组号模板")) != plat::mb::OK)
            return;
    }
    // The template becomes an empty list of its own; no window's connection
    // is closed, so the others keep their lists, steps and settings.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool cleared = buildFromSource(betlist::given({}), QStringLiteral("清空组号模板"));
    QApplication::restoreOverrideCursor();
    if (!cleared) return;
    ShowRemainingRows();
    model_->setHeaders({QStringLiteral("号码索引"), QStringLiteral("1位"), QStringLiteral("2位"), QStringLiteral("3位"),
                        QStringLiteral("4位"), QStringLiteral("5位"), QStringLiteral("6位"), QStringLiteral("7位")});
}

}  // namespace zonepick::listwindows
