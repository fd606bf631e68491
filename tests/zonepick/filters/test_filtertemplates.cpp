// Named filter settings and the filter template in a copy of the shipped
// working database: what a save writes per lookup mode and what a load
// gives back (NULL leaves a box, '' empties it), names with quotes, the
// default name; steps appended, numbered, trimmed and read back; what a step
// hands the window when browsed or replayed, and its description.
#include "zonepick/filters/filtersettings.h"
#include "zonepick/filters/templatesteps.h"

#include "common/filters/filterrecords.h"
#include "tests/zonepick/filters/test_filters_support.h"

#include <gtest/gtest.h>

using namespace zonepick::lists;
using namespace common::filters;
using namespace common::shell;
using namespace zonepick::filters;
using namespace zonepick::lists;

namespace {

using M = ParamMember;

// Every box of the panel with a text of its own.
FilterSettings everyBox(bool lists) {
    FilterSettings s;
    // Both groups of boxes get texts whichever mode is chosen. A save that wrote the wrong group
    // would then show up as a value where the load should give nullopt.
    s.opt36 = lists;
    for (int i = 0; i < ParamMemberCount; ++i) {
        // The three texts of a box never coincide, so swapped columns are noticed: for i = 5 they
        // are "5", "105.5" and " 5 6 ". The blanks at both ends of the list text would reveal
        // trimming on the way in or out.
        s.low[size_t(i)] = QStringLiteral("%1").arg(i);
        s.high[size_t(i)] = QStringLiteral("%1.5").arg(i + 100);
        s.list[size_t(i)] = QStringLiteral(" %1 %2 ").arg(i).arg(i + 1);
    }
    s.low[0] = QString();  // an empty box stays an empty text
    s.list[3] = QStringLiteral("");
    s.countLow = QStringLiteral("1");
    s.countHigh = QStringLiteral("4");
    s.percent = QStringLiteral("10");
    s.count = QStringLiteral("2.5");
    return s;
}

// Each test gets a fresh copy of the shipped database, because the fixture builds its ListDb with
// shipped = true. Rows and altered columns therefore never reach the next test, and the tables are
// the shipped ones. The bet list is opened but stays unfilled, since these tests work through db()
// alone.
class Templates : public ::testing::Test {
protected:
    Templates() : l(QStringLiteral("zuhe"), true) {}
    plat::Database& db() { return *l.db; }
    filters_test::ListDb l;
};

TEST_F(Templates, SettingsSavedInEachModeLoadBackThatModesBoxesOnly) {
    for (bool lists : {false, true}) {
        SCOPED_TRACE(lists ? "value lists" : "bounds");
        // The two modes save into the same database, so they need different names. The queries
        // after the loop pick each mode's row by its name.
        const QString name = lists ? QStringLiteral("值列表") : QStringLiteral("范围");
        saveFilterSettings(db(), name, everyBox(lists));
        const auto got = loadFilterSettings(db(), name);
        ASSERT_TRUE(got);
        const FilterSettings want = everyBox(lists);
        EXPECT_EQ(got->opt36, lists);
        for (int i = 0; i < ParamMemberCount; ++i) {
            SCOPED_TRACE(settingsColumns()[size_t(i)].low);
            if (lists) {
                EXPECT_EQ(got->list[size_t(i)], want.list[size_t(i)].value_or(QString()));
                EXPECT_EQ(got->low[size_t(i)], std::nullopt);  // not written: the boxes stay
                EXPECT_EQ(got->high[size_t(i)], std::nullopt);
            } else {
                // Box 0 was saved from a null QString and comes back as an engaged optional with
                // empty text, not as nullopt. An empty text clears the box on loading, while
                // nullopt would leave its old content standing.
                EXPECT_EQ(got->low[size_t(i)], i == 0 ? QStringLiteral("") : *want.low[size_t(i)]);
                EXPECT_EQ(got->high[size_t(i)], want.high[size_t(i)]);
                EXPECT_EQ(got->list[size_t(i)], std::nullopt);
            }
        }
        EXPECT_EQ(got->countLow, QStringLiteral("1"));
        EXPECT_EQ(got->countHigh, QStringLiteral("4"));
        EXPECT_EQ(got->percent, QStringLiteral("10"));
        EXPECT_EQ(got->count, QStringLiteral("2.5"));  // as typed, never a number
    }
    // What the rows hold: '' for the empty box, NULL for the other group.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sh_1 FROM Canshu WHERE Name = '范围'")).toString(),
              QStringLiteral(""));
    // A NULL column also turns into an empty string under toString(), so the comparison before
    // this cannot tell '' from NULL. Only isNull() proves that the emptied box was really written.
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT sh_1 FROM Canshu WHERE Name = '范围'")).isNull());
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT sh FROM Canshu WHERE Name = '范围'")).isNull());
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Zdqj_1 FROM Canshu WHERE Name = '值列表'")).isNull());
    // Box 3 is the one everyBox gives an empty list text, so the value-list row must hold '' here,
    // just as the bounds row does for box 0.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT osg FROM Canshu WHERE Name = '值列表'")).toString(),
              QStringLiteral(""));
}

TEST_F(Templates, TheCustomIntervalsColumnsHoldItsEndsTheOtherWayRound) {
    FilterSettings s;
    s.opt36 = false;
    const size_t k = size_t(M::CustomInterval);
    // The pair is saved as it stands, without sorting: low goes to Zdqj_1 and high to Zdqj_2,
    // although 20 is greater than 4. Ordering the two on save would swap the boxes at the next
    // load.
    s.low[k] = QStringLiteral("20");  // Text66(2), the upper end
    s.high[k] = QStringLiteral("4");  // Text66(3), the lower end
    saveFilterSettings(db(), QStringLiteral("区间"), s);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Zdqj_1 FROM Canshu")).toString(), QStringLiteral("20"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Zdqj_2 FROM Canshu")).toString(), QStringLiteral("4"));
}

TEST_F(Templates, NamesAreMatchedExactlyAndTheFirstOfTwoLoads) {
    const QString odd = QStringLiteral("a'b\"[c]; DROP TABLE Canshu;--");
    FilterSettings first = everyBox(false), second = everyBox(false);
    second.count = QStringLiteral("7");
    // Saving under a name already in use adds a second row and does not replace the first. The two
    // differ only in count, "2.5" against "7", so the count that is loaded tells which row was
    // taken.
    saveFilterSettings(db(), odd, first);
    saveFilterSettings(db(), odd, second);
    saveFilterSettings(db(), QStringLiteral("A'B\"[C]; drop table canshu;--"), second);
    const auto got = loadFilterSettings(db(), odd);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->count, QStringLiteral("2.5"));
    // The beginning of a stored name is no match. A name without a row gives nullopt, which a
    // caller has to tell apart from a row whose columns are all NULL.
    EXPECT_EQ(loadFilterSettings(db(), QStringLiteral("a'b")), std::nullopt);
    // Three saves leave three rows, so the copy starts with none. The quotes and semicolons inside
    // the names were stored as plain text and the table is still there.
    EXPECT_EQ(db().rowCount(QStringLiteral("Canshu")), 3);
}

TEST_F(Templates, ASixNumberRowGivesItsEighteenPairsAndLeavesTheRest) {
    // The six-number list writes only the name and the pairs 1to10_1 .. Gwds_2.
    db().execute(
        QStringLiteral("INSERT INTO Canshu (Name, \"1to10_1\", \"1to10_2\", Gwds_1, Gwds_2, sh_1, sh_2) "
                       "VALUES ('六码', '0', '3', '1', '2', '90', '140')"));
    const auto got = loadFilterSettings(db(), QStringLiteral("六码"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->opt36, false);  // the table's default: the bounds are loaded
    EXPECT_EQ(got->low[size_t(M::Count1To10)], QStringLiteral("0"));
    // The inserted values tie columns to members: Gwds_2 = 2 must arrive as the upper bound of
    // BigLastDigitCount and sh_2 = 140 as that of Sum. Columns the row doesn't name, such as those
    // of OddSum, stay NULL and load as nullopt.
    EXPECT_EQ(got->high[size_t(M::BigLastDigitCount)], QStringLiteral("2"));
    EXPECT_EQ(got->high[size_t(M::Sum)], QStringLiteral("140"));
    EXPECT_EQ(got->low[size_t(M::OddSum)], std::nullopt);
    EXPECT_EQ(got->count, std::nullopt);
    EXPECT_EQ(got->countLow, std::nullopt);
    // The first 18 parameters of the record are the ones the six-number list has.
    QStringList first18;
    // The order of settingsColumns() matters here: indices 0 to 17 have to be the shared pairs,
    // running from 1to10_1 to Gwds_1. A parameter inserted ahead of Gwds_1 would push it out of
    // the first eighteen.
    for (int i = 0; i < 18; ++i) first18 << QString::fromLatin1(settingsColumns()[size_t(i)].low);
    EXPECT_EQ(first18.first(), QStringLiteral("1to10_1"));
    EXPECT_EQ(first18.last(), QStringLiteral("Gwds_1"));
}

TEST(SettingsName, TheDefaultNameCarriesDateAndTimeWithoutLeadingZeros) {
    EXPECT_EQ(defaultSettingsName(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7))),
              QStringLiteral("过滤设置保存于26-12-16日9.5.7秒"));
    // Parts equal to zero are still written: 23:59:00 ends in 23.59.0. The year keeps its last two
    // digits, so 2031 becomes 31.
    EXPECT_EQ(defaultSettingsName(QDateTime(QDate(2031, 1, 2), QTime(23, 59, 0))),
              QStringLiteral("过滤设置保存于31-1-2日23.59.0秒"));
}

TEST(SettingsColumns, ColumnValuesConvertAsTheBoxesNeedThem) {
    // A NULL column and an empty text must stay apart here, because the whole rule of leaving or
    // emptying a box on load rests on that difference.
    EXPECT_EQ(textOf(QVariant()), std::nullopt);
    EXPECT_EQ(textOf(QVariant(QStringLiteral(""))), QStringLiteral(""));
    EXPECT_EQ(textOf(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(textOf(QVariant(2.5)), QStringLiteral("2.5"));
    // Any nonzero number should count as true, and -1 is the case tried. A text that is no truth
    // value gives nullopt, so it is not taken for false.
    EXPECT_EQ(truthOf(QVariant(-1)), true);
    EXPECT_EQ(truthOf(QVariant(0)), false);
    EXPECT_EQ(truthOf(QVariant(QStringLiteral("True"))), true);
    EXPECT_EQ(truthOf(QVariant(QStringLiteral("maybe"))), std::nullopt);
    EXPECT_EQ(int16Of(QVariant(QStringLiteral("7"))), 7);
    // 40000 is above the 16-bit maximum of 32767. It must be refused as nullopt, since a plain
    // narrowing would wrap it to -25536.
    EXPECT_EQ(int16Of(QVariant(40000)), std::nullopt);
    EXPECT_EQ(int16Of(QVariant(QStringLiteral("x"))), std::nullopt);
    // Every column named once, the custom interval last.
    QSet<QString> names;
    // A column named twice would make two boxes overwrite each other on save. The set catches
    // repeats across the low, high and list names together, and its final size shows that every
    // member has all three.
    for (const SettingsColumns& c : settingsColumns())
        for (const char* n : {c.low, c.high, c.list}) {
            EXPECT_FALSE(names.contains(QString::fromLatin1(n))) << n;
            names.insert(QString::fromLatin1(n));
        }
    EXPECT_EQ(names.size(), 3 * zonepick::lists::ParamMemberCount);
    EXPECT_EQ(settingsColumns().back().member, M::CustomInterval);
}

// ----------------------------------------------------------------- steps

FilterStep integratedStep(int zone) {
    FilterStep s;
    s.kind = KindIntegrated;
    s.zone = zone;
    s.settings = everyBox(false);
    // Every third parameter is ticked: 0, 3, 6 and so on. The uneven pattern makes a tick that is
    // stored one place off fail the comparison after reading back.
    for (int k = 0; k < ParamMemberCount; ++k) s.ticks[size_t(k)] = k % 3 == 0 ? 1 : 0;
    s.andLogic = false;
    s.keep = true;
    s.toleranceOn = true;
    s.positions = QStringLiteral("1101111");
    s.parities = QStringLiteral("1000000001");
    return s;
}

// Serves the steps without panel settings, not only the number filters. The answer holds the count
// of numbers or, for a history step, the periods; {} leaves it an invalid QVariant. The copy loop
// has no bound check, so pass at most ten numbers.
FilterStep numberStep(int kind, int zone, QVariant answer, std::vector<int> numbers) {
    FilterStep s;
    s.kind = kind;
    s.zone = zone;
    s.answer = answer;
    for (size_t i = 0; i < numbers.size(); ++i) s.numbers[i] = numbers[i];
    return s;
}

TEST_F(Templates, StepsAreNumberedInOrderAndTrimmedFromTheEnd) {
    EXPECT_EQ(zonepick::filters::stepCount(db()), 0);
    EXPECT_FALSE(common::filters::deleteLastStepRow(db()));  // an empty template stays empty
    EXPECT_EQ(appendStep(db(), integratedStep(1)), 1);
    EXPECT_EQ(appendStep(db(), numberStep(KindConflictNumbers, 2, 3, {5, 12, 20, 0, 0})), 2);
    EXPECT_EQ(appendStep(db(), numberStep(KindInvertAll, 3, {}, {})), 3);
    EXPECT_TRUE(common::filters::deleteLastStepRow(db()));
    EXPECT_EQ(appendStep(db(), numberStep(KindInvertLast, 1, {}, {})), 3);  // the next step gets n again
    const auto steps = readSteps(db());
    ASSERT_EQ(steps.size(), 3u);
    // The vector counts from 0 and the steps from 1, so steps[1] is step 2. Index 2 must be
    // KindInvertLast, which took number 3 after the deletion, and not the deleted KindInvertAll.
    EXPECT_EQ(steps[1].kind, KindConflictNumbers);
    EXPECT_EQ(steps[2].kind, KindInvertLast);
    EXPECT_EQ(common::filters::clearStepRows(db()), 3);
    EXPECT_EQ(readStep(db(), 1), std::nullopt);
    EXPECT_EQ(appendStep(db(), numberStep(KindTemplateSame, 1, {}, {})), 1);  // and after a clear, 1
}

TEST_F(Templates, AStepReadsBackAsRecorded) {
    FilterStep in = integratedStep(2);
    appendStep(db(), in);
    // Four of the ten slots are used and the answer says so. The zeros behind them are stored too,
    // which the check on numbers[9] confirms.
    FilterStep group = numberStep(KindKeepGroups, 1, 4, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0});
    group.groupSize = 2;
    group.bankers = QStringLiteral("3 5");
    appendStep(db(), group);
    auto a = readStep(db(), 1), b = readStep(db(), 2);
    ASSERT_TRUE(a && b);
    // The table assigns the number at appending, so the expected step gets its 1 by hand before
    // the two are compared as a whole.
    in.idx = 1;
    // The integrated step writes the bounds group only: the lists come back NULL.
    in.settings.list.fill(std::nullopt);
    in.settings.low[0] = QStringLiteral("");
    EXPECT_EQ(*a, in);
    EXPECT_EQ(b->groupSize, 2);
    EXPECT_EQ(b->bankers, QStringLiteral("3 5"));
    EXPECT_EQ(b->numbers[3], 4);
    EXPECT_EQ(b->numbers[9], 0);
    EXPECT_EQ(b->answer.toInt(), 4);
    // A group step carries no panel settings, so its lookup mode means nothing. NULL and 0 are
    // both accepted for it.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT opt36 FROM moban WHERE Idx = 2")).isNull() ||
                db().scalar(QStringLiteral("SELECT opt36 FROM moban WHERE Idx = 2")).toInt() == 0);
}

TEST_F(Templates, AnOlderTemplateGainsTheColumnsAReplayNeeds) {
    // Dropping the two columns imitates a template made before they existed. Reading has to cope
    // with their absence, because the first readStep comes before any append could have added
    // them.
    db().execute(QStringLiteral("ALTER TABLE moban DROP COLUMN dan"));
    db().execute(QStringLiteral("ALTER TABLE moban DROP COLUMN rcon"));
    db().execute(QStringLiteral(
        "INSERT INTO moban (Idx, intCmdnb, intQianHou, sknum, skzu, sk0, sk1) VALUES (1, 13, 1, 2, 2, 4, 9)"));
    const auto old = readStep(db(), 1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->bankers, std::nullopt);  // a replay uses the window's bankers
    EXPECT_EQ(old->toleranceOn, std::nullopt);
    FilterStep g = numberStep(KindConflictGroups, 1, 2, {4, 9});
    g.bankers = QStringLiteral("");
    EXPECT_EQ(appendStep(db(), g), 2);
    // Reading back an empty text proves that the append added the missing column. The empty text
    // records a step made without bankers, whereas nullopt means that nothing was recorded about
    // them.
    EXPECT_EQ(readStep(db(), 2)->bankers, QStringLiteral(""));
}

TEST(StepState, BrowsingAndReplayTakeWhatEachKindHolds) {
    ListWindowState st;
    st.CurrentZone = 1;
    // The starting values differ from those in the steps below, so a field that is taken over and
    // a field that is left alone can be told apart. In the takeStep calls the first flag means
    // replay and the second means the group template list.
    st.StepAnswer = 99;
    st.EnteredNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    st.GroupSize = 4;

    // A number step takes its count and five numbers; 5..9 stay.
    EXPECT_TRUE(takeStep(numberStep(KindCompanionNumbers, 2, 1, {7, 0, 0, 0, 0}), st, false, false));
    EXPECT_EQ(st.PendingStepKind, KindCompanionNumbers);
    EXPECT_EQ(st.StepAnswer.toInt(), 1);
    // The step's zeros are copied as well: 2, 3, 4 and 5 give way to 0, so no number of an earlier
    // entry mixes with the 7.
    EXPECT_EQ(st.EnteredNumbers, (std::array<int, 10>{7, 0, 0, 0, 0, 6, 7, 8, 9, 10}));
    EXPECT_EQ(st.CurrentZone, 1);  // browsing never moves the zone
    EXPECT_EQ(st.GroupSize, 4);

    // A history step is only named when browsed; the replay takes its periods.
    EXPECT_TRUE(takeStep(numberStep(KindHistory2, 2, 30, {}), st, false, false));
    // Still the 1 from the companion step, not the 30 periods of this one.
    EXPECT_EQ(st.StepAnswer.toInt(), 1);
    EXPECT_TRUE(takeStep(numberStep(KindHistory2, 2, 30, {}), st, true, false));
    EXPECT_EQ(st.StepAnswer.toInt(), 30);
    EXPECT_EQ(st.CurrentZone, 2);

    // A group step: its ten numbers and size; the bankers on replay only.
    st.GroupBankers = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    st.GroupBankerCount = 1;
    FilterStep g = numberStep(KindConflictGroups, 3, 3, {5, 12, 20, 0, 0, 0, 0, 0, 0, 0});
    g.groupSize = 2;
    g.bankers = QStringLiteral("5 12");
    EXPECT_TRUE(takeStep(g, st, false, false));
    EXPECT_EQ(st.GroupSize, 2);
    // Browsing keeps the window's single banker 8, although the step records "5 12". The replay
    // that follows parses that text into a count of 2 with 12 in the second slot.
    EXPECT_EQ(st.GroupBankerCount.toInt(), 1);
    EXPECT_TRUE(takeStep(g, st, true, false));
    EXPECT_EQ(st.GroupBankerCount.toInt(), 2);
    EXPECT_EQ(st.GroupBankers[1], 12);
    EXPECT_EQ(st.CurrentZone, 3);

    // A kind the window has no filter for: only the kind changes.
    const auto before = st;
    // The refusal still sets PendingStepKind, so the window can name the kind it cannot run. The
    // entered numbers must come through untouched.
    EXPECT_FALSE(takeStep(numberStep(7, 1, 2, {1, 2}), st, false, false));
    EXPECT_EQ(st.PendingStepKind, 7);
    EXPECT_EQ(st.EnteredNumbers, before.EnteredNumbers);
    // The same step is refused for the group template list and accepted for the ordinary one, so
    // the answer depends on the last flag and not on the kind alone.
    EXPECT_FALSE(takeStep(numberStep(KindTemplateSame, 1, 2, {1, 2}), st, false, true));
    EXPECT_EQ(st.EnteredNumbers, before.EnteredNumbers);
    EXPECT_TRUE(takeStep(numberStep(KindTemplateSame, 1, 2, {1, 2}), st, false, false));
}

TEST(StepState, BankersTextRoundTrips) {
    std::array<int, 10> b{3, 5, 9, 0, 0, 0, 0, 0, 0, 0};
    // The count decides how much is written: with 2, the 9 in the third slot is left out.
    EXPECT_EQ(bankersText(b, 2), QStringLiteral("3 5"));
    EXPECT_EQ(bankersText(b, 0), QStringLiteral(""));
    EXPECT_EQ(bankersText(b, QStringLiteral("x")), QStringLiteral(""));
    // A count of 12 exceeds the ten slots and gives an empty text, so nothing is read past the end
    // of the array. A count that is no number is treated the same way.
    EXPECT_EQ(bankersText(b, 12), QStringLiteral(""));
    std::array<int, 10> got{};
    QVariant count;
    EXPECT_TRUE(takeBankers(QStringLiteral("3 5 9"), got, count));
    EXPECT_EQ(count.toInt(), 3);
    EXPECT_EQ(got[2], 9);
    // Empty text is valid and means no bankers: the call succeeds and resets the count from 3 to
    // 0. One part that is no number, as in "3 x", makes the call fail.
    EXPECT_TRUE(takeBankers(QStringLiteral(""), got, count));
    EXPECT_EQ(count.toInt(), 0);
    EXPECT_FALSE(takeBankers(QStringLiteral("3 x"), got, count));
}

StepCaptions designCaptions() {
    StepCaptions c;
    // The ampersand and its letter belong to the caption and are carried into the description
    // unchanged, as the expected texts of the two invert steps show.
    c.command3 = QStringLiteral("上次过滤反选(&R)");
    c.command2 = QStringLiteral("全部组号反选(&U)");
    // The order is conflict, companion, keep, and the descriptions of the three number kinds
    // depend on it.
    c.option25 = {QStringLiteral("相克号过滤"), QStringLiteral("相生号过滤"), QStringLiteral("保留号过滤")};
    // None of the captions set here reads 历史同2号滤, yet that text is expected for KindHistory2 in
    // the back zone. It has to come from somewhere other than these fields.
    c.option27 = QStringLiteral("历史同5号滤");
    c.option28 = QStringLiteral("历史同4号滤");
    c.option26 = QStringLiteral("历史同3号滤");
    c.option31 = QStringLiteral("相克号包含过滤");
    c.option30 = QStringLiteral("保留号包含过滤");
    c.option43 = QStringLiteral("组合模版同号滤");
    return c;
}

TEST(StepDescription, EachKindIsDescribedWithItsZoneWordAndCaptions) {
    struct Case {
        FilterStep step;
        bool groupTemplate;
        const char* text;
    };
    // These steps never pass through the table, so they get their number here. The step is taken
    // by value, which leaves g13 and g14 unchanged for further use.
    auto at = [](FilterStep s, long long idx) {
        s.idx = idx;
        return s;
    };
    FilterStep g13 = numberStep(KindConflictGroups, 0, 3, {5, 12, 20, 0, 0, 0, 0, 0, 0, 0});
    g13.groupSize = 2;
    FilterStep g14 = numberStep(KindKeepGroups, 1, 4, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0});
    g14.groupSize = 2;
    // Three states of the bankers are covered: g13 leaves them unset, g14 has an empty text and
    // g14b has "3 7". Only the last adds the banker part to the description.
    g14.bankers = QStringLiteral("");
    FilterStep g14b = g14;
    g14b.bankers = QStringLiteral("3 7");
    const Case cases[] = {
        {at(g13, 3), false,
         "模板过滤第3步，使用“相克号包含过滤”单选按钮功能，总个数为：3，分别为：5，12，20。分为：2个一组"},
        {at(g14, 5), false,
         "前区模板过滤第5步，使用“保留号包含过滤”单选按钮功能，总个数为：4，分别为：1，2，3，4。分为：2个一组"},
        {at(g14b, 5), false,
         "前区模板过滤第5步，使用“保留号包含过滤”单选按钮功能，总个数为：4，分别为：1，2，3，4。分为：2个一组，胆码：3"
         "，7"},
        {at(numberStep(KindCompanionNumbers, 0, 1, {7}), 2), false,
         "模板过滤第2步，使用“相生号过滤”单选按钮功能，总个数为：1，分别为：7。"},
        {at(numberStep(KindConflictNumbers, 1, 3, {5, 12, 20}), 1), false,
         "前区模板过滤第1步，使用“相克号过滤”单选按钮功能，总个数为：3，分别为：5，12，20。"},
        {at(numberStep(KindKeepNumbers, 1, 0, {}), 4), false,
         "前区模板过滤第4步，使用“保留号过滤”单选按钮功能，总个数为：0，分别为："},
        {at(integratedStep(2), 6), false, "后区模板过滤第6步，使用“多参数整合过滤”功能，参数设置详见参数设置列表"},
        {at(numberStep(KindInvertLast, 3, {}, {}), 7), false, "全区模板过滤第7步，使用“上次过滤反选(&R)”按钮功能"},
        {at(numberStep(KindInvertAll, 1, {}, {}), 8), false, "前区模板过滤第8步，使用“全部组号反选(&U)”按钮功能"},
        // A history step named as the tab of its own zone names the filter.
        {at(numberStep(KindHistory1, 1, 30, {}), 9), false,
         "前区模板过滤第9步，使用“历史同5号滤”单选按钮功能，检索期数为：30"},
        {at(numberStep(KindHistory2, 2, 30, {}), 4), false,
         "后区模板过滤第4步，使用“历史同2号滤”单选按钮功能，检索期数为：30"},
        // The template filter compares whole bets: no zone word.
        {at(numberStep(KindTemplateSame, 2, {}, {}), 10), false, "模板过滤第10步，使用“组合模版同号滤”单选按钮功能"},
        {at(numberStep(KindTemplateSame, 2, {}, {}), 10), true,
         "模板过滤第10步，使用“组合模版同号滤”单选按钮功能（组号模板列表没有此过滤，调用时跳过）"},
        {at(numberStep(8, 1, 2, {1, 2}), 11), false, "前区模板过滤第11步，无法识别的过滤步骤（类型8），调用时跳过"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListWindowState st;
        st.EnteredNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // The result is ignored on purpose: kind 8 and the template filter on a group template
        // list are refused, yet both must still be described. The state starts with 1 to 10 for
        // every case, so numbers left over from the window would show up in the text.
        takeStep(c.step, st, false, c.groupTemplate);
        EXPECT_EQ(describeStep(c.step, st, designCaptions(), c.groupTemplate), QString::fromUtf8(c.text));
    }
}

}  // namespace
