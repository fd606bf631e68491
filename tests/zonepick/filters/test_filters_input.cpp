// Reading the answers of the super filters' input boxes.
#include "zonepick/filters/filters_common.h"

#include "common/platform/db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>

using namespace zonepick::filters;

namespace {

// One row is one answer typed into one box. The value is compared only for an accepted answer and
// the message only for a complaint, so the 0 and "" in other rows are fillers.
struct BoxCase {
    const char* box;
    std::function<BoxVerdict(const QString&)> check;
    const char* text;
    BoxVerdict::Kind kind;
    int value;            // when accepted
    const char* message;  // when complaining
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.box << " <" << c.text << ">"; }

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, VerdictValueAndMessage) {
    const BoxCase& c = GetParam();
    const BoxVerdict v = c.check(QString::fromUtf8(c.text));
    // Fatal, because the value and message checks below depend on the kind being the expected one.
    ASSERT_EQ(v.kind, c.kind);
    if (c.kind == BoxVerdict::Accept) {
        EXPECT_EQ(v.value, c.value);
    }
    if (c.kind == BoxVerdict::Complain) {
        EXPECT_EQ(v.message, QString::fromUtf8(c.message));
        EXPECT_EQ(v.title, QStringLiteral("输入错误"));
    }
}

// These wrappers give every box the same one-argument form, so one table can hold them all. The
// two boxes with a variable upper limit get theirs fixed here: 35 for entered numbers, 4 for the
// group size.
const auto count = [](const QString& t) { return checkNumberCount(t); };
const auto number35 = [](const QString& t) { return checkEnteredNumber(t, 35); };
const auto depth = [](const QString& t) { return checkHistoryDepth(t); };
const auto groups = [](const QString& t) { return checkGroupCount(t); };
const auto size4 = [](const QString& t) { return checkGroupSize(t, 4); };
const auto bankers = [](const QString& t) { return checkBankerCount(t); };

constexpr auto A = BoxVerdict::Accept;
constexpr auto E = BoxVerdict::End;
constexpr auto C = BoxVerdict::Complain;

// The boxes differ in how they take bad input. An empty answer ends the prompt everywhere except
// for the group size, which complains; plain letters complain everywhere except for an entered
// number, where they end the prompt. Fractions become whole numbers first: 2.5 counts as 2, and
// 0.4 becomes 0 and so ends the number prompts. Large input must not overflow: 99999 is reported
// as out of range, and a depth of 1e12 is accepted as INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    AllBoxes, Boxes,
    ::testing::Values(
        BoxCase{"count", count, "", E, 0, ""}, BoxCase{"count", count, "   ", E, 0, ""},
        BoxCase{"count", count, "abc", C, 0, "请按照号码排列依次输入数字"},
        BoxCase{"count", count, "0", C, 0, "请输入1~5的数字"}, BoxCase{"count", count, "6", C, 0, "请输入1~5的数字"},
        BoxCase{"count", count, "5", A, 5, ""}, BoxCase{"count", count, " 2 ", A, 2, ""},
        BoxCase{"count", count, "2.5", A, 2, ""}, BoxCase{"count", count, "99999", C, 0, "请输入1~5的数字"},
        // numbers and bankers: nothing usable or 0 ends the prompts
        BoxCase{"number", number35, "", E, 0, ""}, BoxCase{"number", number35, "x", E, 0, ""},
        BoxCase{"number", number35, "0", E, 0, ""}, BoxCase{"number", number35, "0.4", E, 0, ""},
        BoxCase{"number", number35, "35", A, 35, ""}, BoxCase{"number", number35, "36", C, 0, "请输入1~35之间的数字"},
        BoxCase{"number", number35, "-3", C, 0, "请输入1~35之间的数字"},
        BoxCase{"number", number35, "99999", C, 0, "请输入1~35之间的数字"}, BoxCase{"number", number35, "7", A, 7, ""},
        // draws searched: 0 searches none, huge searches all
        BoxCase{"depth", depth, "", E, 0, ""}, BoxCase{"depth", depth, "abc", C, 0, "请输入数字"},
        BoxCase{"depth", depth, "-1", C, 0, "请输入一个正数"}, BoxCase{"depth", depth, "0", A, 0, ""},
        BoxCase{"depth", depth, "100", A, 100, ""}, BoxCase{"depth", depth, "1e12", A, INT_MAX, ""},
        BoxCase{"groups", groups, "0", C, 0, "请输入1~9之间的数字"},
        BoxCase{"groups", groups, "10", C, 0, "请输入1~9之间的数字"}, BoxCase{"groups", groups, "9", A, 9, ""},
        BoxCase{"groups", groups, "", E, 0, ""}, BoxCase{"groups", groups, "a", C, 0, "请输入数字"},
        // the group size asks again on every bad answer, an empty one included
        BoxCase{"size", size4, "", C, 0, "请输入数字"}, BoxCase{"size", size4, "0", C, 0, "请输入1~4之间的数字"},
        BoxCase{"size", size4, "5", C, 0, "请输入1~4之间的数字"}, BoxCase{"size", size4, "4", A, 4, ""},
        BoxCase{"bankers", bankers, "0", A, 0, ""}, BoxCase{"bankers", bankers, "7", A, 7, ""},
        BoxCase{"bankers", bankers, "10", C, 0, "请输入0~9之间的数字"},
        BoxCase{"bankers", bankers, "-1", C, 0, "请输入0~9之间的数字"}, BoxCase{"bankers", bankers, "", E, 0, ""},
        BoxCase{"bankers", bankers, "x", C, 0, "请输入数字"}));

TEST(Zones, LimitsAndConversion) {
    EXPECT_EQ(numberLimit(Zone::Front, 35, 12), 35);
    EXPECT_EQ(numberLimit(Zone::Whole, 35, 12), 35);
    // The back tab takes the front-zone size too: a back number is no limit.
    EXPECT_EQ(numberLimit(Zone::Back, 35, 12), 35);
    // Starts as a valid zone other than the expected one, so the check for Whole passes only if
    // the conversion wrote it.
    Zone z = Zone::Front;
    EXPECT_TRUE(zoneFromInt(3, &z));
    EXPECT_EQ(z, Zone::Whole);
    EXPECT_FALSE(zoneFromInt(0, &z));
    EXPECT_FALSE(zoneFromInt(4, &z));
    // The refused values 0 and 4 must leave the output alone, so it still holds the zone from the
    // last successful call.
    EXPECT_EQ(z, Zone::Whole);
}

TEST(FailureMessages, ChineseFirstWhatToDoThenTheEngineWordsWithoutSql) {
    struct Case {
        const char* name;
        int number;
        int sqliteCode;
        const char* says;  // what the user is told to do
    };
    // The statement in square brackets stands for what the database layer adds to its message. The
    // user should see the words before it but not the SQL.
    const QString error = QStringLiteral("database or disk is full [UPDATE \"zuhe\" SET unslt = 1]");
    // The same error text goes into all three rows, though it speaks of a full disk. Only the row
    // with SQLITE_FULL may advise freeing space, so the advice has to come from the codes and not
    // from the wording.
    for (const Case c : {Case{"disk full", plat::dberr::Engine, SQLITE_FULL, "请腾出磁盘空间后再试"},
                         Case{"other engine failure", plat::dberr::Engine, SQLITE_ERROR, "请再试一次"},
                         Case{"not from the database", 0, 0, "请再试一次"}}) {
        const QString text = failureMessage(QStringLiteral("过滤没有完成。"), error, c.number, c.sqliteCode);
        EXPECT_TRUE(text.startsWith(QStringLiteral("过滤没有完成。"))) << c.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.name << ": " << text.toStdString();
        // Matching the end of the text checks two things: the details come last, and they stop
        // before the bracket without a trailing blank.
        EXPECT_TRUE(text.endsWith(QStringLiteral("详细信息：database or disk is full")))
            << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("UPDATE"))) << c.name;
    }
}

}  // namespace
