#pragma once
// The two questions a history grid asks on a double-click: over how many of
// the latest draws to count appearances, and which issue's omission figures
// to show. Both programs' history grids use them.

#include <QString>

#include <cstdint>
#include <optional>

#include "common/platform/alias.h"

namespace common::platform {
class Prompter;
}

namespace common {
inline namespace history {

// The first sequence number not counted when counting over the last `n` of
// `drawCount` draws numbered 1..drawCount: the draws counted are those above
// it. `n` is rounded half to even; 1 <= n < drawCount counts exactly the last
// n draws (drawCount - n); any other n (0, drawCount or more) counts every
// draw (0). Wide figures count as such: no 16-bit wrap.
int recountStart(double n, int drawCount);

// How the recount question ends besides an empty answer: with `zeroEnds` an
// answer of 0 ends it too; with `complaintsCancel` the complaints offer OK and
// Cancel, and Cancel ends it.
struct RecountRules {
    bool zeroEnds = false;
    bool complaintsCancel = false;
};

// Asks how many of the latest draws to count, offering `drawCount`. Asks
// again after "请输入数字" (not a number) and "请输入一个正数" (negative);
// nullopt when the answer is empty or cancelled, or as `rules` end it.
std::optional<double> askRecountDraws(plat::Prompter& p, int drawCount, RecountRules rules = {});
// The same question in the caller's words and title.
std::optional<double> askDrawCount(plat::Prompter& p, const QString& prompt, const QString& title, int drawCount,
                                   RecountRules rules = {});

struct IssueAnswer {
    enum Kind {
        Ended,          // empty, cancelled, "0", or Cancel after a complaint
        Issue,          // `issue` holds the answer
        WrongAnswerOk,  // a complaint confirmed with OK
    };
    Kind kind = Ended;
    std::int64_t issue = 0;
};

// Asks for an issue, offering `defaultIssue` (the newest). A text that is not
// a number gets "请输入数字", a negative one "请输入一个正数", each with OK
// and Cancel. The answer is rounded half to even.
IssueAnswer askIssue(plat::Prompter& p, std::int64_t defaultIssue);

// What the user is told when no stored draw has `issue`.
QString issueNotFoundText(std::int64_t issue, std::int64_t newestIssue);

extern const char* const kRecountPrompt;
extern const char* const kIssuePrompt;
extern const char* const kHistoryLookupTitle;

}  // namespace history
}  // namespace common
