/*
 * Puts this program's result types and window texts around the shared group template code. Adding
 * is delegated and the shared result copied over with its outcome mapped; the question about a
 * damaged template goes the other way and rebuilds a shared result from the local one. The filter
 * run reads the template first and then tests the list against its bets.
 */
#include "zonepick/filters/grouptemplate.h"

#include "common/lists/grouptemplate.h"
#include "zonepick/lists/listtable.h"

namespace zonepick::filters {

QString addToTemplateTitle() { return common::addToTemplateTitle(); }

QString addToTemplateQuestion() { return common::addToTemplateQuestion(); }

QString templateFilterCaption(long long remaining) {
    return QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：") + QString::number(remaining) +
           QStringLiteral("注");
}

QString templateFilterColumnHeader() { return QStringLiteral("选择"); }

std::shared_ptr<lists::StoredList> groupTemplateOf(const lists::StoredList& list) {
    return common::templateListOf(list);
}

namespace {

RunResult::Outcome runOutcome(common::TemplateAddResult::Outcome o) {
    switch (o) {
    case common::TemplateAddResult::Done: return RunResult::Done;
    case common::TemplateAddResult::Cancelled: return RunResult::Cancelled;
    case common::TemplateAddResult::Failed:
    case common::TemplateAddResult::Unreadable: break;
    }
    // Failed and Unreadable both end here, so the outcome alone no longer tells them apart.
    return RunResult::Failed;
}

}  // namespace

TemplateAddResult addToGroupTemplate(lists::StoredList& list, const Progress& progress, bool replaceUnreadable) {
    const common::TemplateAddResult c = common::addBetsToTemplate(list, progress, replaceUnreadable);
    TemplateAddResult r;
    // Taken from the shared outcome, because the mapping below folds Unreadable into Failed.
    r.unreadable = c.outcome == common::TemplateAddResult::Unreadable;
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
    common::TemplateAddResult c;
    c.outcome = common::TemplateAddResult::Unreadable;
    c.storedBets = r.storedBets;
    c.adding = r.adding;
    c.error = r.error;
    return common::replaceUnreadableTemplateQuestion(c);
}

RunResult runTemplateSameNumbers(lists::StoredList& list, const Progress& progress) {
    auto templ = groupTemplateOf(list);
    RunResult failed;
    // Starts as Failed because a null template skips the read, which would otherwise set it.
    common::TemplateAddResult::Outcome outcome = common::TemplateAddResult::Failed;
    // A damaged template holds nothing that can be matched: it excludes nothing.
    if (!templ || (!common::readTemplateList(*templ, progress, &outcome, &failed.error) &&
                   outcome != common::TemplateAddResult::Unreadable)) {
        failed.outcome = runOutcome(outcome);
        return failed;
    }
    // Holds the template's bets for the whole run, which gets only a raw pointer to them.
    const std::shared_ptr<const betlist::BetList> bets = templ->get();
    return runResult(
        list.run([&](betlist::BetList& l) { return betlist::runTemplateFilter(l, bets.get(), progress); }));
}

}  // namespace zonepick::filters
