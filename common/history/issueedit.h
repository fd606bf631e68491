#pragma once
// Editing the issue of a stored draw in either program's history grid. An
// issue is year * 1000 + the draw's number in the year, seven digits. The
// edit never renumbers the history blindly: only the run of draws whose
// issues followed the edited one by one each moves along with it, so a gap
// or a new year below the edit stays as stored, and the issues must still
// ascend afterwards.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace common::inline history {

inline const char* const kIssueEditText = "期号必须是七位数字，并且大于上一期的期号、小于其后各期的期号。";

struct IssueChange {
    int row = 0;
    std::int32_t issue = 0;
};

// The issue edit of draw `row` (1-based) of `issues` (issues[0] is row 1) to
// `text`: the edited draw takes the entry; each later draw whose issue
// followed its predecessor's by one keeps following it, so a consecutive run
// moves along; the first gap ends the run and later issues stay as stored.
// nullopt when the entry is not a seven-digit issue or the issues would no
// longer ascend (draws without an issue, 0, are not compared).
std::optional<std::vector<IssueChange>> renumberIssues(const std::vector<std::int32_t>& issues, int row,
                                                       const QString& text);

// After a cell entry was refused: when `message` is the range refusal
// `rangeText` (alone or followed by lines saying which entry broke it) or the
// issue refusal, tells it with the critical icon under
// `title` and gives `box` the focus back to correct its entry, and returns
// true; any other message is left to the caller (false).
bool tellRefusedEntry(const QString& message, const char* rangeText, const char* title, QWidget* box);

}  // namespace common::inline history
