#include "zonepick/filters/grouptemplate.h"

#include "common/lists/grouptemplate.h"
#include "zonepick/lists/listtable.h"

namespace zonepick::filters {

QString addToTemplateTitle() { return common::list::addToTemplateTitle(); }

QString addToTemplateQuestion() { return common::list::addToTemplateQuestion(); }

QString templateFilterCaption(long long remaining) {
    return QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：") +
           QString::number(remaining) + QStringLiteral("注");
}

QString templateFilterColumnHeader() { return QStringLiteral("选择"); }

std::shared_ptr<list::StoredList> groupTemplateOf(const list::StoredList& list) {
    return common::list::templateListOf(list);
}

namespace {

RunResult::Outcome runOutcome(common::list::TemplateAddResult::Outcome o) {
    switch (o) {
    case common::list::TemplateAddResult::Done: return RunResult::Done;
    case common::list::TemplateAddResult::Cancelled: return RunResult::Cancelled;
    case common::list::TemplateAddResult::Failed:
    case common::list::TemplateAddResult::Unreadable: break;
    }
    return RunResult::Failed;
}

}  // namespace

TemplateAddResult addToGroupTemplate(list::StoredList& list, const Progress& progress, bool replaceUnreadable) {
    const common::list::TemplateAddResult c = common::list::addBetsToTemplate(list, progress, replaceUnreadable);
    TemplateAddResult r;
    r.unreadable = c.outcome == common::list::TemplateAddResult::Unreadable;
    r.storedBets = c.storedBets;
    r.adding = c.adding;
    r.outcome = runOutcome(c.outcome);
    r.added = c.added;
    r.templateSize = c.templateSize;
    r.error = c.error;
    r.errorNumber = c.errorNumber;
    r.sqliteCode = c.sqliteCode;
    return r;
}

QString replaceUnreadableTemplateQuestion(const TemplateAddResult& r) {
    common::list::TemplateAddResult c;
    c.outcome = common::list::TemplateAddResult::Unreadable;
    c.storedBets = r.storedBets;
    c.adding = r.adding;
    c.error = r.error;
    return common::list::replaceUnreadableTemplateQuestion(c);
}

RunResult runTemplateSameNumbers(list::StoredList& list, const Progress& progress) {
    auto templ = groupTemplateOf(list);
    RunResult failed;
    common::list::TemplateAddResult::Outcome outcome = common::list::TemplateAddResult::Failed;
    // A damaged template holds nothing that can be matched: it excludes nothing.
    if (!templ || (!common::list::readTemplateList(*templ, progress, &outcome, &failed.error) &&
                   outcome != common::list::TemplateAddResult::Unreadable)) {
        failed.outcome = runOutcome(outcome);
        return failed;
    }
    const std::shared_ptr<const betlist::BetList> bets = templ->get();
    return runResult(list.run([&](betlist::BetList& l) { return betlist::runTemplateFilter(l, bets.get(), progress); }));
}

}  // namespace zonepick::filters
