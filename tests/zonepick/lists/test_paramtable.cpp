// The parameter rows as data: the members and their controls, the orders
// the bounds are filled in, the period lists, the numbers read from the
// boxes and the zone tab's control states.
#include "zonepick/lists/paramtable.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

using namespace zonepick::lists;

namespace {

using M = ParamMember;

// Two passes: the loop gathers rows, columns and options from the whole table to prove that they
// are unique, then a literal table pins the texts of single rows. A change to a row has to be made
// in both places.
TEST(ParamTable, RowsColumnsAndControls) {
    std::set<int> rows;
    std::set<QString> columns, options;
    for (int i = 0; i < ParamMemberCount; ++i) {
        const ParamInfo& p = paramInfos()[size_t(i)];
        // The position in paramInfos() must equal the member's enum value, since the per-member
        // arrays of ZoneControls are indexed by that same number.
        EXPECT_EQ(int(p.member), i);
        options.insert(QString::fromLatin1(p.option));
        // A negative row marks a member without a period row. The option is collected before this
        // skip, because such a member still has its button. The column must come after it: a null
        // column would enter the set as an empty string and spoil the count below.
        if (p.row < 0) continue;
        rows.insert(p.row);
        columns.insert(QString::fromLatin1(p.column));
        // Compares addresses, not contents: paramOfRow has to hand out the entry of the shared
        // table itself, not a copy.
        EXPECT_EQ(paramOfRow(p.row), &p);
    }
    // Every period row but the one for all, a column each none used twice,
    // a button each; only the custom interval has neither row nor column.
    EXPECT_EQ(rows.size(), size_t(PeriodRows - 1));
    EXPECT_EQ(rows.count(AllParamsRow), 0u);
    // Sets drop duplicates, so two members sharing a column or a button would leave the set
    // smaller than the expected count.
    EXPECT_EQ(columns.size(), size_t(ParamMemberCount - 1));
    EXPECT_EQ(options.size(), size_t(ParamMemberCount));
    // A row without a parameter gives null, whether it is the row for all, one past the last or
    // negative, so callers must test the pointer before using it.
    EXPECT_EQ(paramOfRow(AllParamsRow), nullptr);
    EXPECT_EQ(paramOfRow(PeriodRows), nullptr);
    EXPECT_EQ(paramOfRow(-1), nullptr);
    struct Row {
        int row;
        const char* option;
        const char* caption;
        const char* column;
        const char* boxes;
        const char* count;
    } table[] = {
        {0, "Option23", "各位数和", "Znum", "Text2", "18"},
        {1, "Option3", "各位和个位", "Sumgwnum", "Text3", "3"},
        {2, "Option2", "连号个数", "Lnum", "Text4", "2"},
        {3, "Option4", "偶数个数", "Onum", "Text5", "2"},
        {4, "Option5", "大数个数", "Mornum", "Text6", "2"},
        {5, "Option8", "个位大数", "Bignum", "Text7", "2"},
        {6, "Option9", "1~10区间", "Qnum0", "Text8", "2"},
        {7, "Option10", "11~20区间", "Qnum1", "Text9", "2"},
        {8, "Option11", "21以上", "Qnum2", "Text10", "2"},
        {9, "Option12", "遗漏极差", "intYljz", "Text27", "5"},
        {10, "Option13", "第1位", "fig1", "Text12", "3"},
        {14, "Option17", "第5位", "fig5", "Text16", "3"},
        {15, "Option39", "小数之和", "XZnum", "Text28", "5"},
        {16, "Option40", "大数之和", "DZnum", "Text29", "5"},
        {17, "Option6", "最大差值", "Mxzounum", "Text19", "3"},
        {18, "Option7", "首尾差值", "Apzounum", "Text20", "5"},
        {19, "Option20", "重上期个数", "Cnum", "Text21", "2"},
        {21, "Option24", "复杂度(AC值)", "Fcodp", "Text22", "5"},
        {22, "Option35", "遗漏数和", "Zynum", "Text26", "5"},
        {23, "Option34", "个位数和", "Zgnum", "Text25", "3"},
        {24, "Option33", "偶数之和", "Zonum", "Text24", "5"},
        {25, "Option32", "奇数之和", "Zjnum", "Text23", "5"},
        {26, "Option41", "同尾个数", "Modenum", "Text30", "5"},
    };
    // Rows 11 to 13 and 20 are not in the table. The ASSERT stops the test before a null entry is
    // dereferenced, and STREQ compares the characters, as two equal literals need not share an
    // address.
    for (const Row& r : table) {
        const ParamInfo* p = paramOfRow(r.row);
        ASSERT_TRUE(p) << r.row;
        EXPECT_STREQ(p->option, r.option);
        EXPECT_STREQ(p->caption, r.caption);
        EXPECT_STREQ(p->column, r.column);
        EXPECT_STREQ(p->boxes, r.boxes);
        EXPECT_STREQ(p->count, r.count);
    }
    EXPECT_STREQ(paramInfo(M::Sum).high, "999");
    EXPECT_STREQ(paramInfo(M::AcValue).gridHeader, "数字复杂度");
    EXPECT_STREQ(paramInfo(M::OmissionSum).gridHeader, "遗漏期数和");
    EXPECT_STREQ(paramInfo(M::LastDigitSum).exportHeader, "个位数之和");
    // A null header or column means that the member has none, which is different from an empty
    // text.
    EXPECT_EQ(paramInfo(M::Position3).exportHeader, nullptr);
    EXPECT_EQ(paramInfo(M::CustomInterval).column, nullptr);
    // Which members count the remaining bets only.
    std::set<int> remainingOnly;
    // Collects enum values, not row numbers, so inserting a member in the middle of the enum
    // shifts the numbers expected here.
    for (const ParamInfo& p : paramInfos())
        if (p.misses == MissScope::Remaining) remainingOnly.insert(int(p.member));
    EXPECT_EQ(remainingOnly, (std::set<int>{0, 2, 9, 10, 11, 12, 13, 16, 17, 18}));
}

TEST(ParamTable, FillOrders) {
    // Each order has to be a permutation of the period rows without the row for all. Sorted
    // vectors are compared rather than sets, so a row listed twice fails just as a missing one
    // does.
    for (const auto* order : {&boundsRowOrder(), &valueListRowOrder(), &screenRowOrder()}) {
        std::vector<int> sorted = *order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> rows;
        for (int r = 0; r < PeriodRows; ++r)
            if (r != AllParamsRow) rows.push_back(r);
        EXPECT_EQ(sorted, rows);
    }
    // Turns row numbers into column names so that a failure can be read. It dereferences
    // paramOfRow unchecked and so relies on the orders holding only rows that have a parameter.
    auto columnsOf = [](const std::vector<int>& order) {
        QStringList c;
        for (int r : order) c << QString::fromLatin1(paramOfRow(r)->column);
        return c.join(QLatin1Char(' '));
    };
    EXPECT_EQ(columnsOf(boundsRowOrder()),
              QStringLiteral("Znum Sumgwnum Lnum Onum Mornum Bignum Qnum0 Qnum1 Qnum2 Fcodp fig1 fig2 fig3 fig4 fig5 "
                             "Mxzounum Apzounum Cnum Zynum Zgnum Zonum Zjnum intYljz XZnum DZnum Modenum"));
    // Differs from the bounds order in one place: Fcodp comes after Cnum here, but directly after
    // Qnum2 there.
    EXPECT_EQ(columnsOf(valueListRowOrder()),
              QStringLiteral("Znum Sumgwnum Lnum Onum Mornum Bignum Qnum0 Qnum1 Qnum2 fig1 fig2 fig3 fig4 fig5 "
                             "Mxzounum Apzounum Cnum Fcodp Zynum Zgnum Zonum Zjnum intYljz XZnum DZnum Modenum"));
}

TEST(ParamTable, PeriodLists) {
    const auto& items = periodItems();
    // Must hold before the entries are read by index. The 21 entries are one for all draws plus
    // room for 10 to 200 in steps of ten.
    ASSERT_EQ(items.size(), 21u);
    EXPECT_EQ(items.front().text, QStringLiteral("前所有期"));
    EXPECT_EQ(items.front().draws, 0);
    EXPECT_EQ(items[1].text, QStringLiteral("前10期"));
    EXPECT_EQ(items.back().text, QStringLiteral("前200期"));
    EXPECT_EQ(items.back().draws, 200);
    EXPECT_EQ(periodPlaceholder(), QStringLiteral("所有期"));
    struct Case {
        int draws, period, threshold;
    } cases[] = {{2795, 0, 0}, {2795, 10, 2785}, {2795, 200, 2595}, {150, 200, -50}, {200, 200, 0}, {0, 10, -10}};
    // The threshold is draws minus period, as in 2795 - 10 = 2785, and is not clamped: 150 - 200
    // gives -50. Period 0 means all draws and gives 0, where plain subtraction would give 2795.
    for (const Case& c : cases)
        EXPECT_EQ(periodThreshold(c.draws, c.period), c.threshold) << c.draws << " " << c.period;
}

TEST(ParamTable, NumbersTypedIntoTheBoxes) {
    struct Case {
        const char* text;
        double value;
    } numbers[] = {{"", 0},      {"abc", 0},   {"12", 12},   {" 1 2", 12}, {"2.5", 2.5}, {"-3", -3},
                   {"060", 60},  {"7x9", 7},   {"1e2", 100}, {"1d2", 100}, {"1e", 1},    {".5", 0.5},
                   {"&H1F", 31}, {"&o17", 15}, {"3\t4", 34}, {"\n 5", 5},  {"+4", 4},    {"--4", 0}};
    // Blanks, tabs and line breaks are skipped even between digits, and reading stops at the first
    // character that cannot continue the number, so "7x9" is 7. Both e and d start an exponent,
    // but one without digits is dropped. &H1F is 16 + 15 = 31 and &o17 is 8 + 7 = 15.
    for (const Case& c : numbers) EXPECT_DOUBLE_EQ(boxNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    struct Count {
        const char* text;
        std::optional<int> n;
    } counts[] = {{"2.5", 2},
                  {"3.5", 4},
                  {"1 2", 12},
                  {"", 0},
                  {"abc", 0},
                  {"32767", 32767},
                  {"32768", std::nullopt},
                  {"-32768", -32768},
                  {"99999", std::nullopt},
                  {"0.5", 0},
                  {"1.5", 2}};
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Results outside -32768 to
    // 32767 give nullopt, whereas text without a number is a valid 0.
    for (const Count& c : counts) EXPECT_EQ(countOf(QString::fromUtf8(c.text)), c.n) << c.text;
    for (int k = 0; k < 128; ++k) {
        // Key 8 is backspace, without which typing could not be corrected. Minus and letters are
        // refused as keys although boxNumber can read them in a text.
        const bool passes = (k >= '0' && k <= '9') || k == '.' || k == ' ' || k == 8;
        EXPECT_EQ(acceptsKey(k), passes) << k;
    }
}

// The zone tab against its table: on (button, tick box and boxes enabled),
// off, hidden (button hidden, tick box and boxes off), button (button off,
// tick box on).
TEST(ParamTable, ZoneControlsFollowTheirTable) {
    enum S { On, Off, Hidden, Button };
    struct Row {
        M member;
        S front, back, whole;
    } table[] = {
        {M::Sum, On, On, On},
        {M::SumLastDigit, On, On, On},
        {M::ConsecutiveCount, On, On, On},
        {M::EvenCount, On, On, On},
        {M::BigCount, On, On, On},
        {M::BigLastDigitCount, On, On, On},
        {M::Count1To10, On, Off, On},
        {M::Count11To20, On, Off, On},
        {M::Count21Up, On, Off, On},
        {M::Position1, On, On, Hidden},
        {M::Position2, On, On, Hidden},
        {M::Position3, On, Off, Hidden},
        {M::Position4, On, Off, Hidden},
        {M::Position5, On, Off, Hidden},
        {M::MaxGap, On, Off, Off},
        {M::FirstLastDiff, On, On, On},
        {M::RepeatCount, On, On, On},
        {M::AcValue, On, Off, On},
        {M::OmissionSpread, On, On, On},
        {M::SmallSum, On, Off, On},
        {M::BigSum, On, Off, On},
        {M::CustomInterval, On, Button, On},
        {M::OddSum, On, Off, On},
        {M::EvenSum, On, Off, On},
        {M::LastDigitSum, On, On, On},
        {M::OmissionSum, On, On, On},
        {M::SameLastDigitCount, On, On, On},
    };
    for (int zone : {1, 2, 3}) {
        const ZoneControls z = zoneControls(zone);
        for (const Row& r : table) {
            // Zones 1, 2 and 3 are front, back and whole. For example, Position1 in zone 3 is
            // Hidden, so its button is enabled but not shown, and its tick box and boxes are off.
            const S s = zone == 1 ? r.front : zone == 2 ? r.back : r.whole;
            const size_t i = size_t(r.member);
            SCOPED_TRACE(testing::Message() << "zone " << zone << " member " << i);
            EXPECT_EQ(z.option[i], s == On || s == Hidden);  // a hidden button stays enabled
            EXPECT_EQ(z.optionShown[i], s != Hidden);
            EXPECT_EQ(z.check[i], s == On || s == Button);
            // The custom interval has no column, and its boxes flag is not held to this table.
            if (r.member != M::CustomInterval) {
                EXPECT_EQ(z.boxes[i], s == On);
            }
        }
    }
    const ZoneControls f = zoneControls(1), b = zoneControls(2), w = zoneControls(3);
    EXPECT_EQ(f.historyTable, QStringLiteral("fig"));
    EXPECT_EQ(b.historyTable, QStringLiteral("figHou"));
    EXPECT_EQ(w.historyTable, QStringLiteral("figQuan"));
    // A zone number other than 1 to 3, here 7, gets the whole zone's history table.
    EXPECT_EQ(zoneControls(7).historyTable, QStringLiteral("figQuan"));
    // Flags 1 to 5 are on for the front zone and 1 and 2 for the back, the same positions whose
    // tick boxes the table above turns on. Index 0 stays off.
    const std::array<bool, 8> fe{false, true, true, true, true, true, false, false};
    const std::array<bool, 8> be{false, true, true, false, false, false, false, false};
    EXPECT_EQ(f.chkBt, fe);
    EXPECT_EQ(b.chkBt, be);
    EXPECT_EQ(w.chkBt, (std::array<bool, 8>{}));
    // Flags 6 and 7 are shown for the whole zone only, where they are still disabled.
    EXPECT_FALSE(f.chkBtShown[6] || f.chkBtShown[7] || b.chkBtShown[6] || b.chkBtShown[7]);
    EXPECT_TRUE(w.chkBtShown[6] && w.chkBtShown[7]);
    EXPECT_TRUE(f.option27 && w.option27);
    EXPECT_FALSE(b.option27);
    EXPECT_EQ(QStringList({f.option27Caption, f.option28Caption, f.option26Caption, f.firstLastCaption}),
              QStringList({"历史同5号滤", "历史同4号滤", "历史同3号滤", "首尾差值"}));
    // The back zone turns option27 off and empties its caption. The numbers in the captions fall
    // in the order 27, 28, 26, not in the order of the option numbers.
    EXPECT_EQ(QStringList({b.option27Caption, b.option28Caption, b.option26Caption, b.firstLastCaption}),
              QStringList({"", "历史同2号滤", "历史同1号滤", "首尾差值"}));
    // The whole zone gives the first-last member another caption, so that text has to be refreshed
    // on a zone change too.
    EXPECT_EQ(QStringList({w.option27Caption, w.option28Caption, w.option26Caption, w.firstLastCaption}),
              QStringList({"历史同6号滤", "历史同5号滤", "历史同4号滤", "前后区同号"}));
}

}  // namespace
