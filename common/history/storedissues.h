#pragma once
// The rule every stored history keeps for its issues, one for the check of a
// downloaded history and for what a start reads: each row's issue is a whole
// number from 1 (common::storedIssue), above the issue of the row before it.
// A history stored otherwise (a table changed outside the program) is told
// once at start, naming its first bad row and how the grid's issue edit
// corrects it; until then no draw joins it, as the issue a new draw would
// take comes from the stored ones.

#include "common/platform/alias.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace common {
inline namespace history {

struct IssueFault {
    int row = 0;                // from 1, in stored order
    QVariant stored;            // the value the row holds
    std::int32_t previous = 0;  // the issue of the row before it (0 for the first row)
    bool notAnIssue = false;    // no issue at all; else not above the previous one
};

// The first of `issues` (stored order) that breaks the rule; nullopt when none does.
std::optional<IssueFault> firstIssueFault(const std::vector<QVariant>& issues);

// The first row of the history table fig, after its first `skipped` rows in
// the loaders' order (the older rows a history keeps unread), whose issue
// (fig0) breaks the rule; row counts from the first row after them. A table
// that cannot be read gives none: the command's own write tells it.
std::optional<IssueFault> storedIssueFault(plat::Database& db, long long skipped = 0);

// What the user is told of it: the row, its issue, and how the grid's issue
// edit corrects it.
QString issueFaultText(const IssueFault& fault);
inline const char* const kIssueFaultTitle = "期号有误";

// Tells the first fault of the history at `db` (after its `skipped` older
// rows) under kIssueFaultTitle; true when it told one: the history then
// takes no new draw.
bool tellIssueFault(plat::Database& db, long long skipped);

// The caption of the next issue beside the entry boxes, while the history
// holds `fault`: no issue offered, the row to correct named.
QString faultyIssueCaption(const IssueFault& fault);

}  // namespace history
}  // namespace common
