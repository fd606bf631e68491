// The value distribution chart on a table of our own: the distribution as
// data, the one grouped query with its fixed column lists, and the window,
// which rebuilds its bars at every activation for the column asked then.
#include "common/analysis/frm3Dtj.h"

#include "common/platform/db.h"

#include <QCoreApplication>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <gtest/gtest.h>

using namespace common::analysis;

namespace {

std::vector<long long> column(const ValueDistribution& d, int c = 0) { return d.columns.at(std::size_t(c)); }

TEST(ValueDistribution, EveryValueFromTheSmallestToTheLargestGapsCountedZero) {
    const ValueDistribution d = distributionFromCounts({{2, 1}, {3, 2}, {5, 2}});
    EXPECT_EQ(d.minimum, 2);
    EXPECT_EQ(d.rowLabels, (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(column(d), (std::vector<long long>{1, 2, 0, 2}));
    // One value in every draw: one row.
    const ValueDistribution same = distributionFromCounts({{7, 3}});
    EXPECT_EQ(same.rowLabels, QStringList{"7"});
    EXPECT_EQ(column(same), std::vector<long long>{3});
    // A negative smallest value heads the rows with its sign.
    const ValueDistribution neg = distributionFromCounts({{-3, 2}, {1, 1}});
    EXPECT_EQ(neg.minimum, -3);
    EXPECT_EQ(neg.rowLabels.first(), QStringLiteral("-3"));
    EXPECT_EQ(neg.rowCount(), 5);
    EXPECT_EQ(column(neg), (std::vector<long long>{2, 0, 0, 0, 1}));
    EXPECT_TRUE(distributionFromCounts({}).empty());
}

TEST(ValueDistribution, GroupOfColumnsSideBySideOverFixedRows) {
    // Two draws with interval counts (2, 2, 1) and (1, 3, 1).
    const ValueDistribution d = groupDistribution(
        {
            {{2, 1}, {1, 1}},
            {{2, 1}, {3, 1}},
            {{1, 2}},
        },
        6);
    EXPECT_EQ(d.rowLabels, (QStringList{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(d, 0), (std::vector<long long>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(column(d, 1), (std::vector<long long>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(column(d, 2), (std::vector<long long>{0, 2, 0, 0, 0, 0}));
    // Values outside the rows are left out.
    EXPECT_EQ(column(groupDistribution({{{6, 4}, {-1, 1}, {0, 2}}}, 6)), (std::vector<long long>{2, 0, 0, 0, 0, 0}));
}

class DistributionDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = plat::Database::memory();
        db->executeScript(QStringLiteral(
            "CREATE TABLE fig (Idx INTEGER, fig0 INTEGER, Znum INTEGER, Cnum INTEGER, Qnum0 INTEGER, Qnum1 INTEGER,"
            " Qnum2 INTEGER, Bad INTEGER);"
            "INSERT INTO fig VALUES (1, 100, 2, 0, 2, 2, 1, 1), (2, 101, 3, 1, 1, 3, 1, 1), (3, 102, 3, NULL, NULL, "
            "NULL, NULL, 1),"
            " (4, 103, 5, 1, NULL, NULL, NULL, 1), (5, 104, 5, 40000, NULL, NULL, NULL, 1);"
            "CREATE TABLE empty (Idx INTEGER, Znum INTEGER);"));
        table.table = QStringLiteral("fig");
        table.columns = {QStringLiteral("Znum"), QStringLiteral("Cnum"), QStringLiteral("Missing")};
        table.groupName = QStringLiteral("Qnum");
        table.groupColumns = {QStringLiteral("Qnum0"), QStringLiteral("Qnum1"), QStringLiteral("Qnum2")};
        table.groupCaptions = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    }
    std::unique_ptr<plat::Database> db;
    DistributionTable table;
};

TEST_F(DistributionDb, OneGroupedQueryPerChartFromTheListedColumnsOnly) {
    const ValueDistribution z = readDistribution(*db, table, QStringLiteral("Znum"));
    EXPECT_EQ(z.rowLabels, (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(column(z), (std::vector<long long>{1, 2, 0, 2}));
    // Empty values count nowhere; a value beyond 16 bits is left out.
    EXPECT_EQ(column(readDistribution(*db, table, QStringLiteral("Cnum"))), (std::vector<long long>{1, 2}));
    const ValueDistribution q = readDistribution(*db, table, QStringLiteral("Qnum"));
    EXPECT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.seriesNames, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(q, 2), (std::vector<long long>{0, 2, 0, 0, 0, 0}));
    // Not listed, listed but missing from the file, the group where the table has none, an empty table.
    EXPECT_TRUE(readDistribution(*db, table, QStringLiteral("Bad")).empty());
    EXPECT_TRUE(readDistribution(*db, table, QStringLiteral("Missing")).empty());
    EXPECT_TRUE(readDistribution(*db, table, QStringLiteral("Znum]; DROP TABLE fig; --")).empty());
    DistributionTable noGroup = table;
    noGroup.groupName.clear();
    EXPECT_TRUE(readDistribution(*db, noGroup, QStringLiteral("Qnum")).empty());
    DistributionTable empty;
    empty.table = QStringLiteral("empty");
    empty.columns = {QStringLiteral("Znum")};
    EXPECT_TRUE(readDistribution(*db, empty, QStringLiteral("Znum")).empty());
    DistributionTable absent;
    absent.table = QStringLiteral("nothere");
    absent.columns = {QStringLiteral("Znum")};
    EXPECT_TRUE(readDistribution(*db, absent, QStringLiteral("Znum")).empty());
    EXPECT_EQ(db->rowCount(QStringLiteral("fig")), 5);
}

TEST_F(DistributionDb, WindowRebuildsAtEveryActivationAndNeverFails) {
    QString asked = QStringLiteral("Znum");
    bool zone = true;
    DistributionSource source;
    source.database = [this] { return db.get(); };
    source.column = [&asked] { return asked; };
    source.table = [&]() -> std::optional<DistributionTable> {
        if (!zone) return std::nullopt;
        return table;
    };
    source.caption = [](const QString& c) { return c == QLatin1String("Znum") ? QStringLiteral("和数") : QString(); };
    DistributionGeometry digit;
    digit.design = QSize(11880, 7560);
    digit.chart = QRect(0, 0, 12000, 7575);
    frm3Dtj w(source, digit);
    w.resize(800, 500);
    w.show();
    w.Form_Activate();
    auto* bars = qobject_cast<QBarSeries*>(w.chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 1);
    const QBarSet* set = bars->barSets()[0];
    ASSERT_EQ(set->count(), 4);
    EXPECT_EQ(set->at(0), 1);
    EXPECT_EQ(set->at(2), 0);
    EXPECT_EQ(set->at(3), 2);
    EXPECT_EQ(w.chart()->title(), QStringLiteral("和数"));
    // The chart stays inside the window.
    EXPECT_LE(w.MSChart1->geometry().right(), w.width());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.grab().toImage().isNull());

    // Draws added and another column asked: the next activation shows both.
    db->execute(QStringLiteral("INSERT INTO fig (Idx, Znum, Qnum0, Qnum1, Qnum2) VALUES (6, 9, 5, 0, 0)"));
    asked = QStringLiteral("Qnum");
    w.Form_Activate();
    EXPECT_EQ(w.distribution().columnCount(), 3);
    EXPECT_EQ(column(w.distribution(), 0), (std::vector<long long>{0, 1, 1, 0, 0, 1}));
    asked = QStringLiteral("Znum");
    w.Form_Activate();
    EXPECT_EQ(w.distribution().rowLabels.last(), QStringLiteral("9"));

    // No table for the zone, a column not listed, a table gone: an empty chart that says so.
    zone = false;
    w.Form_Activate();
    EXPECT_TRUE(w.distribution().empty());
    EXPECT_TRUE(w.chart()->series().isEmpty());
    EXPECT_TRUE(w.chart()->title().endsWith(QStringLiteral("没有可统计的数据")));
    zone = true;
    asked = QStringLiteral("Bad");
    w.Form_Activate();
    EXPECT_TRUE(w.distribution().empty());
    asked = QStringLiteral("Znum");
    db->execute(QStringLiteral("DROP TABLE fig"));
    w.Form_Activate();
    EXPECT_TRUE(w.distribution().empty());
}

}  // namespace
