#pragma once
// The group template `zuheMoban`: bets gathered from earlier lists, each once
// (two bets are the same when their seven numbers are equal place by place),
// and the filter that excludes from a list every bet found in it. The
// template is a list of the working database like any other.

#include "zonepick/filters/filters_common.h"

#include <QString>

#include <memory>
#include <optional>

namespace common {
inline namespace lists {
class StoredList;
}  // namespace lists
}  // namespace common
namespace zonepick::filters {

inline const QString GroupTemplateTable = QStringLiteral("zuheMoban");

// The question of the add, title and text, for the window's OK/Cancel box.
QString addToTemplateTitle();
QString addToTemplateQuestion();
// The caption after the template filter ("...（每页至多显示10000注）   合计：N注")
// and the header of the column over the exclusion flag.
QString templateFilterCaption(long long remaining);
QString templateFilterColumnHeader();

struct TemplateAddResult {
    RunResult::Outcome outcome = RunResult::Failed;
    long long added = 0;         // bets new to the template
    long long templateSize = 0;  // bets in the template afterwards
    QString error;
    int errorNumber = 0;  // of a database failure, as in RunResult
    int sqliteCode = 0;
    // A template is stored but could not be read: it was left as it is
    // (outcome Failed); what it says it holds and what would replace it.
    bool unreadable = false;
    std::optional<long long> storedBets;
    long long adding = 0;
    bool ok() const { return outcome == RunResult::Done; }
};

// The template of the working database that holds `list`.
std::shared_ptr<common::StoredList> groupTemplateOf(const common::StoredList& list);

// Builds the template anew from its bets (excluded ones too) followed by the
// remaining bets of `list`, each bet once (first come first kept): numbered
// 1..n, every bet remaining, no reason. One transaction: on failure or
// cancel the template is as it was. A template that cannot be read is left
// alone (the add fails, unreadable() for a damaged one); only an add with
// `replaceUnreadable` (the user agreed to lose it) replaces a damaged one.
TemplateAddResult addToGroupTemplate(common::StoredList& list, const Progress& progress = {},
                                     bool replaceUnreadable = false);
// The question before a damaged template is replaced (Yes/No, No keeps it).
QString replaceUnreadableTemplateQuestion(const TemplateAddResult& r);

// Excludes every remaining bet of `list` that stands in the template
// (excluded template bets count too). No undo copy is taken and no reason is
// written, so undo still acts on the filter before. A missing, empty or
// damaged template excludes nothing.
RunResult runTemplateSameNumbers(common::StoredList& list, const Progress& progress = {});

}  // namespace zonepick::filters
