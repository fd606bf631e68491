// The filter panel as plain data and as the columns of a recorded integrated
// step: what a recording leaves in moban, what reading it back restores, and
// what a row without a column leaves alone.
#include "common/platform/db.h"
#include "digitpick/filters/filters_steps.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/templatesteps.h"
#include "tests/digitpick/digit_fixture.h"

#include <gtest/gtest.h>

using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

FilterSettings sample(bool mostProbable) {
    FilterSettings s;
    s.mostProbable = mostProbable;
    for (int k = 0; k < DigitParamCount; ++k) {
        s.low[size_t(k)] = QString::number(k);
        s.high[size_t(k)] = QString::number(k + 10);
        s.list[size_t(k)] = QStringLiteral(" %1 %2 ").arg(k).arg(k + 1);
        s.ticks[size_t(k)] = k % 3;
    }
    s.low[3] = QString();  // an empty box stays an empty text, never NULL
    s.andLogic = false;
    s.keep = false;
    return s;
}

class StepColumns : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
        db = plat::Database::open(working);
    }
    long long record(const FilterSettings& s) {
        const long long idx = db->scalar(QStringLiteral("SELECT count(*) FROM moban")).toLongLong() + 1;
        db->execute(QStringLiteral("INSERT INTO moban (idx, intCmdnb) VALUES (?1, 0)"), {idx});
        storeStepColumns(*db, idx, integratedStepColumns(s));
        return idx;
    }
    std::unique_ptr<plat::Database> db;
};

}  // namespace

TEST(FilterSettingsColumns, NamesComeFromTheParameterTable) {
    const QStringList& names = integratedStepColumnNames();
    // opt36, a list, a bound pair and a tick a parameter, ljh and baoliu.
    EXPECT_EQ(names.size(), 1 + 4 * digitpick::state::DigitParamCount + 2);
    for (const char* n : {"opt36", "Sh", "5c0", "3c2", "Sjc", "sh_1", "1z_2", "5v4_1", "3v2_2", "fzd_1", "Sjc_2",
                          "chk0", "chk28", "ljh", "baoliu"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    // One group by the mode.
    const QVariantMap bounds = integratedStepColumns(sample(false));
    EXPECT_TRUE(bounds.contains(QStringLiteral("7z_1")));
    EXPECT_FALSE(bounds.contains(QStringLiteral("w7")));
    const QVariantMap lists = integratedStepColumns(sample(true));
    EXPECT_TRUE(lists.contains(QStringLiteral("w7")));
    EXPECT_FALSE(lists.contains(QStringLiteral("7z_1")));
    // Named settings hold both groups, but no ticks and no switches of the integrated filter.
    for (const bool mostProbable : {false, true}) {
        const QVariantMap named = settingsColumns(sample(mostProbable));
        EXPECT_EQ(named.size(), 1 + 3 * digitpick::state::DigitParamCount) << mostProbable;
        EXPECT_TRUE(named.contains(QStringLiteral("7z_1")) && named.contains(QStringLiteral("w7"))) << mostProbable;
    }
    EXPECT_FALSE(settingsColumns(sample(false)).contains(QStringLiteral("chk0")));
    EXPECT_FALSE(settingsColumns(sample(false)).contains(QStringLiteral("ljh")));
}

TEST_F(StepColumns, ARecordedStepReadsBackAsRecordedAndKeepsTheOtherGroup) {
    for (const bool mostProbable : {false, true}) {
        SCOPED_TRACE(mostProbable);
        const FilterSettings s = sample(mostProbable);
        const long long idx = record(s);
        const auto step = readStep(*db, idx);
        ASSERT_TRUE(step);
        const QVariantMap* row = &step->row;
        EXPECT_EQ(row->value(QStringLiteral("intcmdnb")).toInt(), 0);
        // The other group stays NULL in the table and keeps the window's boxes.
        EXPECT_TRUE(row->value(mostProbable ? QStringLiteral("sh_1") : QStringLiteral("sh")).isNull());
        FilterSettings base;
        base.mostProbable = !mostProbable;
        for (int k = 0; k < DigitParamCount; ++k)
            base.low[size_t(k)] = base.high[size_t(k)] = base.list[size_t(k)] = "x";
        const FilterSettings back = settingsFromRow(*row, base);
        EXPECT_EQ(back.mostProbable, mostProbable);
        EXPECT_EQ(back.ticks, s.ticks);
        EXPECT_FALSE(back.andLogic);
        EXPECT_FALSE(back.keep);
        for (int k = 0; k < DigitParamCount; ++k) {
            SCOPED_TRACE(k);
            if (mostProbable) {
                EXPECT_EQ(back.list[size_t(k)], s.list[size_t(k)]);
                EXPECT_EQ(back.low[size_t(k)], "x");
            } else {
                EXPECT_EQ(back.low[size_t(k)], k == 3 ? QString("") : s.low[size_t(k)]);
                EXPECT_FALSE(back.low[size_t(k)].isNull());
                EXPECT_EQ(back.high[size_t(k)], s.high[size_t(k)]);
                EXPECT_EQ(back.list[size_t(k)], "x");
            }
        }
    }
    EXPECT_FALSE(readStep(*db, 99));
}

TEST(FilterSettingsColumns, RowsWithoutAColumnOrWithOddValuesLeaveTheFields) {
    FilterSettings base = sample(false);
    // Named settings: no ticks, no switches; names in any case.
    const FilterSettings named = settingsFromRow({{"OPT36", 0}, {"SH_1", "7"}, {"Sh", "ignored"}}, base);
    EXPECT_EQ(named.low[0], "7");
    EXPECT_EQ(named.list[0], base.list[0]);
    EXPECT_EQ(named.ticks, base.ticks);
    EXPECT_EQ(named.andLogic, base.andLogic);
    // NULL keeps; a tick out of 0..2 reads unticked; truth from text.
    const FilterSettings odd = settingsFromRow(
        {{"sh_1", QVariant()}, {"chk0", 7}, {"chk1", QVariant()}, {"chk2", "2"}, {"ljh", "-1"}, {"baoliu", QVariant()}},
        base);
    EXPECT_EQ(odd.low[0], base.low[0]);
    EXPECT_EQ(odd.ticks[0], 0);
    EXPECT_EQ(odd.ticks[1], base.ticks[1]);
    EXPECT_EQ(odd.ticks[2], 2);
    EXPECT_TRUE(odd.andLogic);
    EXPECT_EQ(odd.keep, base.keep);
}
