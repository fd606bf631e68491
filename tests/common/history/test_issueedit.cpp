// The issue edit of either program's history grid: the edited draw and every
// later one numbered on from the entry, whatever issues they had.
#include "common/history/issueedit.h"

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
