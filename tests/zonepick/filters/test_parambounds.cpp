// Bounds and value lists from the real history, over every draw and the
// last 10 and 200: what the statistics write into each parameter's boxes is
// the range (or the most frequent values) of the very value the parameter's
// filter computes for a bet, taken over the same draws.
#include "tests/zonepick/filters/real_history_db.h"

#include "common/filters/valuecounts.h"
#include "zonepick/history/params.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/paramvalues.h"
#include "zonepick/state/rangestats.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace zonepick::history;
using namespace zonepick::state;
using namespace zonepick::lists;

namespace {

// One history for the whole program: reading it takes a moment.
class HistoryBounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        plat::setShippedFolder(QStringLiteral(ZONEPICK_BUILD_DIR));
        s = new State;
        filters_test::loadRealHistory(*s, dir->path());
        values = new std::map<std::pair<int, int>, std::vector<int>>;
        // The value of every parameter for every draw, each draw taken as a
        // bet against the draw before it and the omissions before it.
        const auto& draws = testing_support::realTwoZoneHistory();
        ZoneTally front = ZoneTally::front(), back = ZoneTally::back(), whole = ZoneTally::whole();
        for (std::size_t r = 0; r < draws.size(); ++r) {
            const auto& b = draws[r].numbers;
            ParamContext c;
            if (r) c.lastDraw.assign(draws[r - 1].numbers.begin(), draws[r - 1].numbers.end());
            c.omission.assign(front.omission.begin(), front.omission.end());
            c.omissionHou.assign(back.omission.begin(), back.omission.begin() + 25);
            c.omissionQuan.assign(whole.omission.begin(), whole.omission.end());
            for (int zone : {1, 2, 3})
                for (int i = 0; i < ParamMemberCount; ++i) {
                    ParamValueSpec params;
                    params.member = ParamMember(i);
                    params.zone = zone;
                    params.ctx = c;
                    if (const auto v = paramValue(params, b)) (*values)[{zone, i}].push_back(*v);
                }
            front.countDraw(std::span<const int>(b.data(), 5));
            back.countDraw(std::span<const int>(b.data() + 5, 2));
            whole.countDraw(b);
        }
    }
    static void TearDownTestSuite() {
        delete values;
        delete s;
        delete dir;
        plat::setShippedFolder({});
    }
    static QString table(int zone) { return zoneControls(zone).historyTable; }
    // The member's values over the last `period` draws (0: every draw).
    static std::vector<double> last(int zone, ParamMember m, int period) {
        const std::vector<int>& all = (*values)[{zone, int(m)}];
        const std::size_t from = period && std::size_t(period) < all.size() ? all.size() - std::size_t(period) : 0;
        return {all.begin() + std::ptrdiff_t(from), all.end()};
    }
    static inline QTemporaryDir* dir = nullptr;
    static inline State* s = nullptr;
    static inline std::map<std::pair<int, int>, std::vector<int>>* values = nullptr;
};

TEST_F(HistoryBounds, RangesAreThoseOfTheFiltersValues) {
    const int draws = s->history.DrawCount;
    ASSERT_EQ(draws, int(testing_support::realTwoZoneHistory().size()));
    int compared = 0;
    for (int zone : {1, 2, 3})
        for (int period : {0, 10, 200})
            for (int row : boundsRowOrder()) {
                const ParamInfo& p = *paramOfRow(row);
                const QString column = QString::fromLatin1(p.column);
                SCOPED_TRACE(testing::Message() << "zone " << zone << " period " << period << " " << p.column);
                // The tab disables the boxes of a parameter off in the zone: nothing is written there.
                if (!zoneControls(zone).boxes[size_t(p.member)]) continue;
                const BoundTexts t =
                    fillRangeTexts(*s->db.HistoryDb, 0, column, periodThreshold(draws, period), table(zone), 100);
                if (!isHistoryColumn(table(zone), column)) {
                    // The zone's table lacks the column: nothing is written.
                    EXPECT_FALSE(t.write);
                    continue;
                }
                ASSERT_TRUE(t.write);
                ASSERT_TRUE(memberComputes(p.member, zone));
                const std::vector<double> v = last(zone, p.member, period);
                ASSERT_EQ(v.size(), std::size_t(period ? period : draws));
                EXPECT_EQ(t.low, common::plainNumber(*std::min_element(v.begin(), v.end())));
                EXPECT_EQ(t.high, common::plainNumber(*std::max_element(v.begin(), v.end())));
                ++compared;
            }
    // Every row the tab leaves on; in the back zone the consecutive count
    // too (from Lnum, which the back table holds).
    EXPECT_EQ(compared, 3 * (26 + 14 + 20));
}

TEST_F(HistoryBounds, MeanSpreadAroundTheMean) {
    const int draws = s->history.DrawCount;
    for (int period : {0, 10, 200})
        for (int p : {100, 50}) {
            const std::vector<double> v = last(1, ParamMember::Sum, period);
            double sum = 0;
            for (double x : v) sum += x;
            const double mean = sum / double(v.size());
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            const float spread = float(p * (*hi - *lo) / 200.0);
            const BoundTexts t = fillRangeTexts(*s->db.HistoryDb, 1, QStringLiteral("Znum"),
                                                periodThreshold(draws, period), QStringLiteral("fig"), p);
            ASSERT_TRUE(t.write);
            EXPECT_EQ(t.low, common::plainNumber(mean - double(spread))) << period << " " << p;
            EXPECT_EQ(t.high, common::plainNumber(mean + double(spread))) << period << " " << p;
        }
}

TEST_F(HistoryBounds, ValueListsAreTheMostFrequentValues) {
    const int draws = s->history.DrawCount;
    for (int zone : {1, 2, 3})
        for (int period : {0, 10, 200})
            for (int row : valueListRowOrder()) {
                const ParamInfo& p = *paramOfRow(row);
                const QString column = QString::fromLatin1(p.column);
                const int n = *countOf(QString::fromLatin1(p.count));
                const QString text =
                    csGailvText(*s->db.HistoryDb, n, column, periodThreshold(draws, period), table(zone));
                SCOPED_TRACE(testing::Message() << "zone " << zone << " period " << period << " " << p.column);
                if (!isHistoryColumn(table(zone), column)) {
                    EXPECT_EQ(text, QStringLiteral(" "));
                    continue;
                }
                if (!memberComputes(p.member, zone)) continue;
                // Most frequent first, equal counts in ascending value, values
                // of the range that never occur last.
                const std::vector<double> v = last(zone, p.member, period);
                std::map<int, int> counts;
                for (double x : v) ++counts[int(x)];
                const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
                std::vector<std::pair<int, int>> order;
                for (int x = int(*lo); x <= int(*hi); ++x) order.push_back({-counts[x], x});
                std::sort(order.begin(), order.end());
                QString expected = QStringLiteral(" ");
                for (int k = 0; k < n && k < int(order.size()); ++k)
                    expected += QString::number(order[size_t(k)].second) + QLatin1Char(' ');
                EXPECT_EQ(text, expected);
            }
}

TEST_F(HistoryBounds, APeriodLongerThanTheHistoryCountsEveryDraw) {
    const int draws = s->history.DrawCount;
    for (const char* column : {"Znum", "Cnum", "Fcodp"}) {
        const BoundTexts all =
            fillRangeTexts(*s->db.HistoryDb, 0, QString::fromLatin1(column), 0, QStringLiteral("fig"), 100);
        const BoundTexts longer = fillRangeTexts(*s->db.HistoryDb, 0, QString::fromLatin1(column),
                                                 periodThreshold(draws, draws + 200), QStringLiteral("fig"), 100);
        EXPECT_EQ(longer.low, all.low);
        EXPECT_EQ(longer.high, all.high);
    }
}

}  // namespace
