#pragma once
// Editing the issue of a stored draw in either program's history grid. An
// issue is year * 1000 + the draw's number in the year, seven digits. The
// renumbering gives the edited draw the entry and every later draw the next
// number, one by one, whatever issues they had: a gap or a new year below the
// edit closes up, and no year wrap is made. That is right only when the later
// issues are wrong too: an edit that would change a later issue asks first,
// and can change the edited draw alone.

#include "common/base/checked.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace common {
inline namespace history {

inline const char* const kIssueEditText = "期号必须是七位数字，其后各期的期号依次加1，也都必须是七位数字。";

struct IssueChange {
    int row = 0;
    std::int32_t issue = 0;
};

// The issue edit of draw `row` (1-based) of `issues` (issues[0] is row 1) to
// `text`: draw row + k takes the entry plus k, up to the last draw. nullopt
// when the entry is not a seven-digit issue or the last draw's would pass
// seven digits (`refusal` then kIssueEditText), or when it is not above the
// issue of the draw before (then issueNotAboveText): a history's issues rise
// from draw to draw, and an edit never leaves them otherwise.
std::optional<std::vector<IssueChange>> renumberIssues(const std::vector<std::int32_t>& issues, int row,
                                                       const QString& text, QString* refusal = nullptr);

// The refusal of an entry not above the issue of the draw before it.
QString issueNotAboveText(std::int32_t entry, std::int32_t previous);

// What an issue edit of draw `row` to `text` may store. `refusal` is set when
// it may store nothing; else `alone` changes the edited draw only and
// `renumbered` (empty when the last draw would pass seven digits) is the
// renumbering above. The question is asked when the renumbering would change
// a later issue (`laterChanged` of them, the first and the last of them in
// `firstChanged` and `lastChanged`); the edited draw alone is offered when the
// entry stays below the issue of the draw after it (`aloneFits`).
struct IssueEditPlan {
    int row = 0;
    std::int32_t before = 0;  // the edited draw's issue now
    std::int32_t entry = 0;
    QString refusal;
    IssueChange alone;
    std::vector<IssueChange> renumbered;
    int laterChanged = 0;
    IssueChange firstChanged, lastChanged;
    std::int32_t firstBefore = 0, lastBefore = 0;
    bool aloneFits = false;
    std::int32_t next = 0;  // the issue of the draw after the edited one (0 for the last)
};
// `beforeFirst` is the issue of a stored draw before `issues[0]` (the older
// rows a history keeps unread), 0 when there is none.
IssueEditPlan planIssueEdit(const std::vector<std::int32_t>& issues, int row, const QString& text,
                            std::int32_t beforeFirst = 0);
inline bool asksFirst(const IssueEditPlan& p) {
    return p.refusal.isEmpty() && p.laterChanged > 0 && !p.renumbered.empty();
}

// The question of a plan that asks first, and its buttons: 是, 否 and 取消,
// or 是 and 取消 with the reason when the edited draw alone cannot be.
QString issueEditQuestion(const IssueEditPlan& p);
int issueEditButtons(const IssueEditPlan& p);
inline const char* const kIssueEditTitle = "修改期号";

// The changes an issue edit stores: the plan's, after the question when it
// asks one. nullopt when the player cancelled; `refusal` set, and nothing to
// store, when the entry is refused.
std::optional<std::vector<IssueChange>> chooseIssueEdit(const std::vector<std::int32_t>& issues, int row,
                                                        const QString& text, QString* refusal,
                                                        std::int32_t beforeFirst = 0);

// The grid edit's result when the player cancelled at the question: nothing
// stored and nothing to tell, the edit box left open with the entry.
inline Status cancelledEdit() { return Status{false, {}}; }
inline bool isCancelledEdit(const Status& st) { return !st.ok && st.message.isEmpty(); }

// After a cell entry was refused: when `message` is the range refusal
// `rangeText` (alone or followed by lines saying which entry broke it) or the
// issue refusal, tells it with the critical icon under
// `title` and gives `box` the focus back to correct its entry, and returns
// true; any other message is left to the caller (false).
bool tellRefusedEntry(const QString& message, const char* rangeText, const char* title, QWidget* box);

}  // namespace history
}  // namespace common
