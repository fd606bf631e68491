#pragma once
// Editing the issue of a stored draw in either program's history grid. An
// issue is year * 1000 + the draw's number in the year, seven digits. The
// edited draw takes the entry and every later draw the next number, one by
// one, whatever issues they had: a gap or a new year below the edit closes
// up, and no year wrap is made.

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

// After a cell entry was refused: when `message` is the range refusal
// `rangeText` (alone or followed by lines saying which entry broke it) or the
// issue refusal, tells it with the critical icon under
// `title` and gives `box` the focus back to correct its entry, and returns
// true; any other message is left to the caller (false).
bool tellRefusedEntry(const QString& message, const char* rangeText, const char* title, QWidget* box);

}  // namespace history
}  // namespace common
