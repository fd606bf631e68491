// The digit filter template's steps in a copy of the shipped working
// database: every kind written and read back, what browsing and the replay
// take from a step into the window's record, and the browser's sentence of
// each kind.
#include "common/platform/db.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/templatesteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

// Each test gets its own throwaway copy, so steps appended by one test never reach another or the
// shipped database. The order of the members matters: they are destroyed in reverse, so the
// connection in db goes before dir deletes the folder that holds the open database.
struct WorkingDb {
    QTemporaryDir dir;
    std::unique_ptr<plat::Database> db;
    WorkingDb() {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), path));
        // QFile::copy carries the source's permissions over, so a read-only source would give a
        // copy that cannot be appended to; the owner's write permission is set before the database
        // is opened.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = plat::Database::open(path);
    }
};

// Only as many slots as there are digits are set; the rest keep FilterStep's initial state. A zero
// that has to be stored must therefore be passed, which is why the round-trip steps pad their
// digits with zeros.
FilterStep step(int kind, QVariant answer = {}, std::vector<int> digits = {}, std::optional<bool> inOrder = {},
                std::optional<int> groupSize = {}) {
    FilterStep s;
    s.kind = kind;
    s.answer = answer;
    s.inOrder = inOrder;
    s.groupSize = groupSize;
    for (size_t i = 0; i < digits.size(); ++i) s.numbers[i] = digits[i];
    return s;
}

TEST(DigitTemplateSteps, EveryKindRoundTripsThroughTheTable) {
    WorkingDb w;
    const std::vector<FilterStep> in = {
        step(StepInvertLast),
        step(StepInvertAll),
        step(StepHistoryParity, 10),
        step(StepHistorySameLevel1, 0),
        step(StepHistorySameLevel2, 30),
        step(StepHistorySameLevel3, 40),
        step(StepHistorySameLevel4, 50),
        step(StepHistorySameLevel5, 60),
        step(StepHistorySameLevel6, 4096),
        step(StepConflictNumbers, 2, {3, 7, 0, 0, 0, 0, 0}, true),
        step(StepCompanionNumbers, 1, {9, 0, 0, 0, 0, 0, 0}, false),
        step(StepKeepNumbers, 7, {1, 2, 3, 4, 5, 6, 7}, false),
        step(StepConflictGroups, 4, {1, 3, 5, 7, 0, 0, 0, 0, 0, 0}, true, 2),
        step(StepKeepGroups, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, 3),
    };
    // appendStep returns the index of the new row. The copy starts without steps, so the first
    // gets 1 and in[i] lands at i + 1; the queries by idx further down rely on this.
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(appendStep(*w.db, in[i]), static_cast<long long>(i + 1));
    const auto out = readSteps(*w.db);
    // The sizes must agree before the loop indexes out by the positions of in.
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(*in[i].kind);
        FilterStep want = in[i];
        // The steps were built without an index, so the one given on appending is filled in before
        // the whole records are compared.
        want.idx = static_cast<long long>(i + 1);
        EXPECT_EQ(out[i], want);
    }
    // A kind writes only its own columns: an inversion no count, a number step no slot 8.
    EXPECT_TRUE(w.db->scalar(QStringLiteral("SELECT sknum FROM moban WHERE idx = 1")).isNull());
    // Row 12 is in[11], the keep-numbers step with all seven of its slots filled, so its slot 8 is
    // the first one beyond what the kind writes.
    EXPECT_TRUE(w.db->scalar(QStringLiteral("SELECT sk8 FROM moban WHERE idx = 12")).isNull());
    EXPECT_TRUE(w.db->scalar(QStringLiteral("SELECT xianhou FROM moban WHERE idx = 3")).toInt() == 0);
    // Row 13 is in[12], the conflict groups of two. Only 14 rows exist, so asking for 99 gives
    // nullopt instead of a step.
    EXPECT_EQ(readStep(*w.db, 13)->groupSize, 2);
    EXPECT_EQ(readStep(*w.db, 99), std::nullopt);
}

TEST(DigitTemplateSteps, AnIntegratedStepKeepsItsPanelInEitherMode) {
    WorkingDb w;
    for (bool mostProbable : {false, true}) {
        SCOPED_TRACE(mostProbable);
        FilterSettings s;
        s.mostProbable = mostProbable;
        for (int k = 0; k < DigitParamCount; ++k) {
            // The texts are made to show any change on the way: one low box and one list box are
            // null, the high boxes hold text that is no number, and the lists have spaces at both
            // ends.
            s.low[size_t(k)] = k == 3 ? QString() : QStringLiteral("%1").arg(k);
            s.high[size_t(k)] = QStringLiteral("x%1").arg(k);
            s.list[size_t(k)] = k == 4 ? QString() : QStringLiteral(" %1 %2 ").arg(k).arg(k + 1);
            s.ticks[size_t(k)] = k % 3 == 0 ? 1 : 0;
        }
        // The two flags are always opposite and swap between the modes, so each is stored once as
        // true and once as false, and exchanging them would show.
        s.andLogic = mostProbable;
        s.keep = !mostProbable;
        common::filters::RecordColumns extra;
        // The panel's settings are not fields of FilterStep. They travel as extra columns beside
        // the step and come back through the row that readStep returns, from which settingsFromRow
        // rebuilds them.
        const QVariantMap cols = integratedStepColumns(s);
        for (auto it = cols.constBegin(); it != cols.constEnd(); ++it) extra.emplace_back(it.key(), it.value());
        FilterStep step;
        step.kind = StepIntegrated;
        // Both modes append to the same database, so the second pass gets a later row; the
        // returned index is used rather than a fixed one.
        const long long idx = appendStep(*w.db, step, extra);
        const auto back = readStep(*w.db, idx);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, StepIntegrated);
        // Only the group of its mode comes back; the other boxes keep the base.
        FilterSettings want = s;
        (mostProbable ? want.low : want.list).fill(QString());
        // The low and high boxes form one group and the lists the other. With mostProbable set the
        // lists are expected back and both bounds are blank; otherwise the bounds return and the
        // lists are blank.
        if (mostProbable) want.high.fill(QString());
        for (auto& t : mostProbable ? want.list : want.low) t = t.isNull() ? QStringLiteral("") : t;
        EXPECT_EQ(settingsFromRow(back->row), want);
    }
}

TEST(DigitTemplateSteps, BrowsingAndReplayTakeWhatEachKindHolds) {
    // One window record runs through the whole test, so the order of the calls matters: each check
    // also relies on what earlier steps left. The starting values are distinctive, so a field that
    // was not touched can be recognised.
    lists::DigitListWindowState st;
    st.StepAnswer = 99;
    st.EnteredNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
    st.GroupSize = 4;
    st.NumberPattern = QStringLiteral("%1%");

    // A number step: its count and slots 1..7; 8..10 and the group size stay.
    takeStep(step(StepCompanionNumbers, 1, {7, 0, 0, 0, 0, 0, 0}), st, false);
    EXPECT_EQ(st.PendingStepKind, StepCompanionNumbers);
    EXPECT_EQ(st.StepAnswer.toInt(), 1);
    // The zeros of the step are written too: 1 to 7 become 7 and six zeros, while 8, 9, 9 remain
    // from the setup.
    EXPECT_EQ(st.EnteredNumbers, (std::array<int, 10>{7, 0, 0, 0, 0, 0, 0, 8, 9, 9}));
    EXPECT_EQ(st.GroupSize, 4);
    EXPECT_EQ(st.NumberPattern, QStringLiteral("%1%"));  // browsing leaves the pattern

    // A history step is only named when browsed; the replay takes its periods.
    takeStep(step(StepHistorySameLevel4, 30), st, false);
    // Still the 1 of the companion step, although the browsed step holds 30.
    EXPECT_EQ(st.StepAnswer.toInt(), 1);
    EXPECT_EQ(st.PendingStepKind, StepHistorySameLevel4);
    takeStep(step(StepHistorySameLevel4, 30), st, true);
    EXPECT_EQ(st.StepAnswer.toInt(), 30);
    EXPECT_TRUE(st.NumberPattern.isEmpty());

    // A group step overwrites all ten slots and the group size.
    takeStep(step(StepKeepGroups, 4, {1, 3, 5, 7, 0, 0, 0, 0, 0, 0}, true, 2), st, false);
    EXPECT_EQ(st.GroupSize, 2);
    EXPECT_EQ(st.EnteredNumbers, (std::array<int, 10>{1, 3, 5, 7, 0, 0, 0, 0, 0, 0}));

    // A step whose columns are empty leaves every field; inversions take only the kind.
    const auto before = st;
    takeStep(step(StepConflictNumbers), st, true);
    // The answer 5 and the two nines are given on purpose: an inversion that took them would
    // differ from the snapshot.
    takeStep(step(StepInvertAll, 5, {9, 9}), st, true);
    EXPECT_EQ(st.PendingStepKind, StepInvertAll);
    EXPECT_EQ(st.StepAnswer, before.StepAnswer);
    EXPECT_EQ(st.EnteredNumbers, before.EnteredNumbers);

    // A kind no control records is a number step: count and slots 1..7.
    takeStep(step(21, 2, {4, 6}), st, true);
    EXPECT_EQ(st.PendingStepKind, 21);
    EXPECT_EQ(st.StepAnswer.toInt(), 2);
    EXPECT_EQ(st.EnteredNumbers[1], 6);
}

// The order within the arrays counts. The history captions follow the kinds from parity through
// level 1 to level 6, so level 1 is named by the second entry; the three number captions run
// conflict, companion, keep.
StepCaptions designCaptions() {
    StepCaptions c;
    c.command3 = QStringLiteral("上次反选(&R)");
    c.command2 = QStringLiteral("全部反选(&U)");
    c.history = {QStringLiteral("历史奇偶检索滤"), QStringLiteral("历史同7号滤"), QStringLiteral("历史同6号滤"),
                 QStringLiteral("历史同5号滤"),    QStringLiteral("历史同4号滤"), QStringLiteral("历史同3号滤"),
                 QStringLiteral("历史同2号滤")};
    c.option25 = {QStringLiteral("相克号过滤"), QStringLiteral("相生号过滤"), QStringLiteral("保留号过滤")};
    c.option3 = QStringLiteral("相克号分组过滤");
    c.option4 = QStringLiteral("保留号分组过滤");
    return c;
}

TEST(DigitTemplateSteps, EachKindHasItsSentence) {
    struct Case {
        FilterStep step;
        // The step number the sentence shows. It is set by hand, as no database takes part, and
        // need not be unique or follow the order of the cases.
        long long idx;
        const char* text;
    };
    const Case cases[] = {
        {step(StepIntegrated), 1, "模板过滤第1步，使用“多参数整合过滤”功能，参数设置详见参数设置列表"},
        {step(StepInvertLast), 2, "模板过滤第2步，使用“上次反选(&R)”按钮功能"},
        {step(StepInvertAll), 2, "模板过滤第2步，使用“全部反选(&U)”按钮功能"},
        {step(StepHistoryParity, 10), 3, "模板过滤第3步，使用“历史奇偶检索滤”单选按钮功能，检索期数为：10"},
        {step(StepHistorySameLevel1, 0), 4, "模板过滤第4步，使用“历史同7号滤”单选按钮功能，检索期数为：0"},
        {step(StepHistorySameLevel2, 30), 5, "模板过滤第5步，使用“历史同6号滤”单选按钮功能，检索期数为：30"},
        {step(StepHistorySameLevel3, 40), 6, "模板过滤第6步，使用“历史同5号滤”单选按钮功能，检索期数为：40"},
        {step(StepHistorySameLevel4, 50), 7, "模板过滤第7步，使用“历史同4号滤”单选按钮功能，检索期数为：50"},
        {step(StepHistorySameLevel5, 60), 8, "模板过滤第8步，使用“历史同3号滤”单选按钮功能，检索期数为：60"},
        {step(StepHistorySameLevel6, 70), 9, "模板过滤第9步，使用“历史同2号滤”单选按钮功能，检索期数为：70"},
        {step(StepHistorySameLevel6), 9, "模板过滤第9步，使用“历史同2号滤”单选按钮功能，检索期数为："},
        {step(StepConflictNumbers, 3, {5, 1, 2}), 10,
         "模板过滤第10步，使用“相克号过滤”单选按钮功能，总个数为：3，分别为：5，1，2。"},
        // One digit stands alone, no "，" between digits.
        {step(StepCompanionNumbers, 1, {7}), 11,
         "模板过滤第11步，使用“相生号过滤”单选按钮功能，总个数为：1，分别为：7。"},
        {step(StepKeepNumbers, 2, {0, 9}), 12,
         "模板过滤第12步，使用“保留号过滤”单选按钮功能，总个数为：2，分别为：0，9。"},
        {step(StepConflictGroups, 4, {1, 3, 5, 7}, true, 2), 5,
         "模板过滤第5步，使用“相克号分组过滤”单选按钮功能，总个数为：4，分别为：1，3，5，7。分为：2个一组"},
        {step(StepKeepGroups, 3, {2, 4, 6}, false, 3), 14,
         "模板过滤第14步，使用“保留号分组过滤”单选按钮功能，总个数为：3，分别为：2，4，6。分为：3个一组"},
        {step(15, 1, {4}), 15, "模板过滤第15步，无法识别的过滤步骤（类型15），调用时不过滤任何组号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lists::DigitListWindowState st;
        // The slots start as nines, so a digit left over from the window would show up in the
        // sentence.
        st.EnteredNumbers = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        FilterStep s = c.step;
        s.idx = c.idx;
        // The step is browsed first, because describeStep reads the window record as well as the
        // step. Browsing does not copy a history step's periods into that record, so the 10 in the
        // parity sentence has to come from the step itself.
        takeStep(s, st, false);
        EXPECT_EQ(describeStep(s, st, designCaptions()), QString::fromUtf8(c.text));
    }
}

}  // namespace
