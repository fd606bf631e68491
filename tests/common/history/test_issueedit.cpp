// The issue edit of either program's history grid: the edited draw and every
// later one numbered on from the entry, whatever issues they had.
#include "common/history/issueedit.h"
#include "common/platform/prompter_scripted.h"

#include <gtest/gtest.h>

#include <numeric>

using common::renumberIssues;

namespace {

std::vector<std::int32_t> consecutive(int count, std::int32_t first) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// The rows and issues of the changes, "row:issue".
std::vector<std::string> told(const std::optional<std::vector<common::IssueChange>>& ch) {
    std::vector<std::string> out;
    if (!ch) return {"refused"};
    for (const common::IssueChange& c : *ch) out.push_back(std::to_string(c.row) + ":" + std::to_string(c.issue));
    return out;
}

}  // namespace

TEST(RenumberIssues, EveryLaterDrawTakesTheNextNumberWhateverItHad) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> issues;
        int row;
        const char* entry;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"draws 5..8 of 8 become v..v+3",
         consecutive(8, 2004001),
         5,
         "2004010",
         {"5:2004010", "6:2004011", "7:2004012", "8:2004013"}},
        {"a new year below the edit closes up",
         {2004151, 2004152, 2004153, 2005001, 2005002},
         2,
         "2004160",
         {"2:2004160", "3:2004161", "4:2004162", "5:2004163"}},
        {"an unchanged entry closes the gaps below it",
         {2004001, 2004003, 2004009, 2004020},
         2,
         "2004003",
         {"2:2004003", "3:2004004", "4:2004005"}},
        {"below the draw before it", consecutive(3, 2004001), 2, "2003100", {"refused"}},
        {"equal to the draw before it", consecutive(3, 2004001), 2, "2004001", {"refused"}},
        {"just above the draw before it", consecutive(3, 2004001), 3, "2004003", {"3:2004003"}},
        {"draws without issues are numbered too", {0, 0, 0}, 2, "2004002", {"2:2004002", "3:2004003"}},
        {"the last draw alone", consecutive(3, 2004001), 3, "2004100", {"3:2004100"}},
        {"blanks around the entry", consecutive(2, 2004001), 1, " 2004005 ", {"1:2004005", "2:2004006"}},
        {"the last draw at 9999999", consecutive(3, 2004001), 2, "9999998", {"2:9999998", "3:9999999"}},
        {"the last draw past seven digits", consecutive(3, 2004001), 2, "9999999", {"refused"}},
        {"no such draw", consecutive(3, 2004001), 4, "2004001", {"refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(told(renumberIssues(c.issues, c.row, QString::fromUtf8(c.entry))), c.changes);
    }
}

TEST(RenumberIssues, EntryMustBeASevenDigitIssue) {
    const auto issues = consecutive(3, 2004001);
    QString why;
    EXPECT_FALSE(renumberIssues(issues, 2, QStringLiteral("2003100"), &why));
    EXPECT_EQ(why,
              QStringLiteral("期号2003100不大于上一期的期号2004001，各期应按期号从小到大排列，请输入更大的七位期号。"));
    EXPECT_FALSE(renumberIssues(issues, 2, QStringLiteral("20041"), &why));
    EXPECT_EQ(why, QString::fromUtf8(common::kIssueEditText));
    for (const char* bad : {"", "abc", "0", "999999", "10000000", "2004 01", "2004.001", "-2004001", "+2004001"})
        EXPECT_FALSE(renumberIssues(issues, 1, QString::fromUtf8(bad))) << bad;
}

namespace {

// What the edit of `row` to `entry` stores after the player's `answer`
// (0 when no question may come), and the question shown, if any.
struct Chosen {
    std::vector<std::string> stored;
    QString asked;
    int buttons = -1;
};
Chosen chooseWith(const std::vector<std::int32_t>& issues, int row, const char* entry, int answer) {
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString&) {};
    const plat::ScopedPrompter scoped(prompts);
    if (answer) prompts.expectMessage(answer);
    QString refusal;
    const auto changes = common::chooseIssueEdit(issues, row, QString::fromUtf8(entry), &refusal);
    Chosen c;
    if (!refusal.isEmpty())
        c.stored = {"refused"};
    else if (!changes)
        c.stored = {"cancelled"};
    else
        c.stored = told(changes);
    if (!prompts.shown().empty()) {
        c.asked = prompts.shown().front().text;
        c.buttons = prompts.shown().front().buttons;
    }
    return c;
}

}  // namespace

// The edit asks before it changes a later issue: 是 renumbers every later
// draw, 否 changes the edited draw alone when it fits between its
// neighbours, 取消 changes nothing. An edit that changes no later issue
// stores at once.
TEST(ChooseIssueEdit, AsksBeforeItChangesALaterIssue) {
    // A draw of 2004 stored as 0 among draws of two years.
    const std::vector<std::int32_t> years{2004150, 0, 2004152, 2005001, 2005002};
    struct Case {
        const char* what;
        std::vector<std::int32_t> issues;
        int row;
        const char* entry;
        int answer;  // 0: no question expected
        std::vector<std::string> stored;
        int buttons;  // the question's button set, -1 when none is asked
    };
    using plat::mb::Cancel, plat::mb::No, plat::mb::Yes;
    const Case cases[] = {
        {"no later issue changes",
         consecutive(4, 2004001),
         2,
         "2004002",
         0,
         {"2:2004002", "3:2004003", "4:2004004"},
         -1},
        {"the last draw", years, 5, "2005010", 0, {"5:2005010"}, -1},
        {"否 keeps every other issue", years, 2, "2004151", No, {"2:2004151"}, plat::mb::YesNoCancel},
        {"是 renumbers as the grid always did",
         years,
         2,
         "2004151",
         Yes,
         {"2:2004151", "3:2004152", "4:2004153", "5:2004154"},
         plat::mb::YesNoCancel},
        {"取消 stores nothing", years, 2, "2004151", Cancel, {"cancelled"}, plat::mb::YesNoCancel},
        {"closed without an answer stores nothing", years, 2, "2004151", 0, {"cancelled"}, plat::mb::YesNoCancel},
        {"an entry not below the next draw: 否 is not offered",
         years,
         2,
         "2004160",
         Yes,
         {"2:2004160", "3:2004161", "4:2004162", "5:2004163"},
         plat::mb::YesCancel},
        {"an entry not below the next draw, cancelled",
         years,
         2,
         "2004152",
         Cancel,
         {"cancelled"},
         plat::mb::YesCancel},
        {"renumbering would pass seven digits: the draw alone",
         {9999990, 0, 9999998, 0, 0},
         2,
         "9999997",
         0,
         {"2:9999997"},
         -1},
        {"neither fits", {9999990, 0, 9999995}, 2, "9999999", 0, {"refused"}, -1},
        {"below the draw before", years, 2, "2004150", 0, {"refused"}, -1},
        {"not an issue", years, 2, "20041", 0, {"refused"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Chosen got = chooseWith(c.issues, c.row, c.entry, c.answer);
        EXPECT_EQ(got.stored, c.stored);
        EXPECT_EQ(got.buttons < 0 ? -1 : plat::mb::buttonSet(got.buttons), c.buttons);
    }
}

// The question names how many later issues change, the first and the last
// of them with their old and new issues, and what each button does.
TEST(ChooseIssueEdit, TheQuestionNamesWhatChanges) {
    const std::vector<std::int32_t> issues{2004150, 0, 2004152, 2005001, 2005002};
    EXPECT_EQ(chooseWith(issues, 2, "2004151", plat::mb::No).asked,
              QStringLiteral("第2行的期号由0改为2004151。\n"
                             "若其后各期的期号随之依次加1，其后将有2期的期号改变：第4行由2005001改为2004153，……，"
                             "第5行由2005002改为2004154。\n"
                             "点击“是”依次改写其后各期的期号；点击“否”只改第2行，其后各期的期号保持不变；"
                             "点击“取消”不作改动。"));
    EXPECT_EQ(chooseWith({2004150, 0, 2004152, 2005001}, 2, "2004151", plat::mb::No).asked,
              QStringLiteral("第2行的期号由0改为2004151。\n"
                             "若其后各期的期号随之依次加1，其后将有1期的期号改变：第4行由2005001改为2004153。\n"
                             "点击“是”依次改写其后各期的期号；点击“否”只改第2行，其后各期的期号保持不变；"
                             "点击“取消”不作改动。"));
    EXPECT_EQ(chooseWith(issues, 2, "2004152", plat::mb::Cancel).asked,
              QStringLiteral("第2行的期号由0改为2004152。\n"
                             "若其后各期的期号随之依次加1，其后将有3期的期号改变：第3行由2004152改为2004153，……，"
                             "第5行由2005002改为2004155。\n"
                             "不能只改第2行：2004152不小于第3行的期号2004152，各期应按期号从小到大排列。\n"
                             "点击“是”依次改写其后各期的期号；点击“取消”不作改动。"));
}

// The first draw a long history shows follows the older rows it keeps
// unread: its issue stays above the newest of them.
TEST(ChooseIssueEdit, TheFirstDrawShownStaysAboveTheStoredOneBeforeIt) {
    const std::vector<std::int32_t> shown{2004010, 2004011};
    EXPECT_EQ(common::planIssueEdit(shown, 1, QStringLiteral("2004008"), 2004008).refusal,
              common::issueNotAboveText(2004008, 2004008));
    EXPECT_EQ(common::planIssueEdit(shown, 1, QStringLiteral("2004009"), 2004008).refusal, QString());
    EXPECT_EQ(common::planIssueEdit(shown, 1, QStringLiteral("2004001")).refusal, QString());
}
