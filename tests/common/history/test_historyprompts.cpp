// The recount and issue questions of the history grids: which draws a recount
// counts, and what each kind of answer leads to.
#include "common/history/historyprompts.h"
#include "common/platform/prompter_scripted.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>

using namespace common::history;

namespace {

// The result is how many of the oldest draws are skipped: draws minus the rounded n, so 10 of 100
// gives 90. A count that rounds to 0 or reaches the number of draws gives 0, the whole history. By
// halves to even, 2.5 becomes 2 and starts at 98, while 3.5 becomes 4 and starts at 96.
TEST(RecountStart, CountsExactlyTheLastNDraws) {
    const struct {
        double n;
        int draws, start;
    } cases[] = {
        {10, 100, 90},     {98, 100, 2},    {1, 100, 99},  {99, 100, 1},                    // the last 99, not all 100
        {0, 100, 0},       {100, 100, 0},   {500, 100, 0}, {2.5, 100, 98}, {3.5, 100, 96},  // halves to even
        {0.4, 100, 0},     {0.5, 100, 0},                                                   // rounds to no draw: all
        {70000, 32767, 0},  // wide: no 16-bit wrap to 4464
        {32766, 32767, 1}, {1e12, 2796, 0}, {5, 0, 0},     {1, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(recountStart(c.n, c.draws), c.start) << c.n << " of " << c.draws;
}

// Answers are scripted before the call under test and used up in order. The fixture catches both
// kinds of mismatch: an unscripted prompt fails through onUnexpected, and a scripted one never
// shown fails in TearDown.
class Prompts : public ::testing::Test {
protected:
    void SetUp() override {
        p.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    }
    void TearDown() override { EXPECT_TRUE(p.allConsumed()) << p.remainingDescription().join("; ").toStdString(); }
    plat::ScriptedPrompter p;
};

TEST_F(Prompts, RecountAsksAgainAfterTextAndNegativesAndEndsOnEmpty) {
    p.expectInput(QStringLiteral("abc"), QStringLiteral("最近前若干期"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("-3"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"))
        .expectInput(QStringLiteral(" 12 "));
    EXPECT_EQ(askRecountDraws(p, 100), 12.0);
    // Three inputs and two complaints make five prompts; the indexed checks below need them to
    // exist.
    ASSERT_GE(p.shown().size(), 5u);
    EXPECT_EQ(p.shown()[0].def, QStringLiteral("100"));
    EXPECT_EQ(p.shown()[0].title, QStringLiteral("历史次数检索"));
    // The low three bits hold the button set; the mask drops the icon bits above them.
    EXPECT_EQ(p.shown()[1].buttons & 7, plat::mb::OKOnly);
    EXPECT_EQ(p.shown()[1].title, QStringLiteral("输入错误"));

    p.expectInput(QString());
    EXPECT_FALSE(askRecountDraws(p, 100));
    p.expectInput(std::nullopt);
    EXPECT_FALSE(askRecountDraws(p, 100));
    // A number beyond the 100 draws is returned as typed, not cut down; recountStart is what turns
    // such a count into the whole history.
    p.expectInput(QStringLiteral("100000"));
    EXPECT_EQ(askRecountDraws(p, 100), 100000.0);
}

TEST_F(Prompts, RecountWithZeroEndingAndCancellableComplaints) {
    const RecountRules digit{true, true};
    // 0 ends; so does Cancel on a complaint; OK asks again.
    p.expectInput(QStringLiteral("0"));
    EXPECT_FALSE(askRecountDraws(p, 500, digit));
    p.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入数字"));
    EXPECT_FALSE(askRecountDraws(p, 500, digit));
    p.expectInput(QStringLiteral("-5"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"))
        .expectInput(QStringLiteral("30"));
    EXPECT_EQ(askRecountDraws(p, 500, digit), 30.0);
    // Counted from the end, the last prompt is the input answered with 30, so -2 is the complaint
    // before it.
    EXPECT_EQ(testing_support::shownAt(p, -2).buttons & 7, plat::mb::OKCancel);
    // Without the rules 0 is an answer (every draw).
    p.expectInput(QStringLiteral("0"));
    EXPECT_EQ(askRecountDraws(p, 500), 0.0);
}

// Unlike askRecountDraws, askIssue does not ask again after a complaint. OK comes back as
// WrongAnswerOk and leaves the next step to the caller, while Cancel gives Ended, the same as an
// empty, zero or cancelled input.
TEST_F(Prompts, IssueAnswersOfEveryKind) {
    p.expectInput(QStringLiteral("2025001"), QStringLiteral("历史期号"));
    IssueAnswer a = askIssue(p, 2025140);
    EXPECT_EQ(a.kind, IssueAnswer::Issue);
    EXPECT_EQ(a.issue, 2025001);
    EXPECT_EQ(testing_support::lastShown(p).def, QStringLiteral("2025140")) << "the newest issue is offered";

    for (const char* ends : {"", "0", "0.4"}) {
        p.expectInput(QString::fromLatin1(ends));
        EXPECT_EQ(askIssue(p, 1).kind, IssueAnswer::Ended) << ends;
    }
    p.expectInput(std::nullopt);
    EXPECT_EQ(askIssue(p, 1).kind, IssueAnswer::Ended);

    p.expectInput(QStringLiteral("x1")).expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
    EXPECT_EQ(askIssue(p, 1).kind, IssueAnswer::WrongAnswerOk);
    EXPECT_EQ(testing_support::lastShown(p).buttons & 7, plat::mb::OKCancel);
    p.expectInput(QStringLiteral("x1")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入数字"));
    EXPECT_EQ(askIssue(p, 1).kind, IssueAnswer::Ended);
    p.expectInput(QStringLiteral("-5")).expectMessage(plat::mb::OK, QStringLiteral("请输入一个正数"));
    EXPECT_EQ(askIssue(p, 1).kind, IssueAnswer::WrongAnswerOk);

    // Beyond 32 bits: still an issue, which no history holds.
    p.expectInput(QStringLiteral("99999999999"));
    a = askIssue(p, 1);
    EXPECT_EQ(a.kind, IssueAnswer::Issue);
    EXPECT_EQ(a.issue, 99999999999LL);
}

TEST(IssueNotFound, NamesTheIssueAndTheNewest) {
    const QString t = issueNotFoundText(2024999, 2025140);
    EXPECT_TRUE(t.contains(QStringLiteral("2024999")));
    EXPECT_TRUE(t.contains(QStringLiteral("2025140")));
    // A newest issue of 0 means an empty history, and the text then says there are no numbers yet.
    EXPECT_TRUE(issueNotFoundText(5, 0).contains(QStringLiteral("还没有历史号码")));
}

}  // namespace
