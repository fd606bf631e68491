/*
 * Carries a filter step between a row of the template table, a FilterStep in memory and the
 * window's state. stepFromRow and stepColumns are two directions of one mapping and must agree on
 * which columns a kind holds. takeStep copies a step's answers into the window's record;
 * replayStep calls it first, then hands the filter to StepExecutors. describeStep takes the digits
 * of a number or group step from that record, so takeStep has to run before it.
 */
#include "digitpick/filters/templatesteps.h"

#include "common/platform/db.h"

#include <algorithm>

namespace digitpick::filters {

namespace {

using common::filters::int16Of;
using common::filters::rowValue;
using common::filters::truthOf;

QString slotColumn(int i) { return QStringLiteral("sk%1").arg(i); }

}  // namespace

bool isHistoryKind(int kind) { return kind >= StepHistoryParity && kind <= StepHistorySameLevel6; }
bool isGroupKind(int kind) { return kind == StepConflictGroups || kind == StepKeepGroups; }
// Takes in unknown kinds too: 11, 20 and -1 are number kinds, 9 and 13 are not. No kind passes two
// of the three tests, so the order of the branches in takeStep does not matter.
bool isNumberKind(int kind) {
    return kind < StepIntegrated || kind > StepKeepGroups || (kind >= StepConflictNumbers && kind <= StepKeepNumbers);
}

FilterStep stepFromRow(const QVariantMap& row) {
    FilterStep s;
    s.row = row;
    s.idx = rowValue(row, QStringLiteral("idx")).toLongLong();
    s.kind = int16Of(rowValue(row, QStringLiteral("intCmdnb")));
    // Only the columns of the step's kind: the others hold the table's defaults.
    const int kind = s.kind.value_or(StepIntegrated);
    // A missing kind counts as 0 here just to stop early; s.kind itself stays empty, which is how
    // takeStep, replayStep and stepColumns know to do nothing with the step.
    if (kind == StepIntegrated || kind == StepInvertLast || kind == StepInvertAll) return s;
    const QVariant answer = rowValue(row, QStringLiteral("sknum"));
    if (answer.isValid() && !answer.isNull()) s.answer = answer;
    if (isHistoryKind(kind)) return s;
    s.inOrder = truthOf(rowValue(row, QStringLiteral("xianhou")));
    if (isGroupKind(kind)) s.groupSize = int16Of(rowValue(row, QStringLiteral("skzu")));
    const int held = isGroupKind(kind) ? GroupStepSlots : NumberStepSlots;
    // Column sk1 goes to numbers[0]. A number step stops at sk7 in numbers[6], so whatever sk8 to
    // sk10 hold stays in row alone.
    for (int i = 1; i <= held; ++i) s.numbers[size_t(i - 1)] = int16Of(rowValue(row, slotColumn(i)));
    return s;
}

common::filters::RecordColumns stepColumns(const FilterStep& step) {
    common::filters::RecordColumns cols;
    if (!step.kind) return cols;
    const int kind = *step.kind;
    cols.emplace_back(QStringLiteral("intCmdnb"), kind);
    if (kind == StepIntegrated || kind == StepInvertLast || kind == StepInvertAll) return cols;
    // An absent value adds no column. A step of kind 13 with answer 3, group size 2 and digits 1,
    // 4, 7 gives intCmdnb 13, sknum 3, skzu 2, sk1 1, sk2 4 and sk3 7.
    if (step.answer.isValid() && !step.answer.isNull()) cols.emplace_back(QStringLiteral("sknum"), step.answer);
    if (isHistoryKind(kind)) return cols;
    if (step.inOrder) cols.emplace_back(QStringLiteral("xianhou"), *step.inOrder ? 1 : 0);
    const int held = isGroupKind(kind) ? GroupStepSlots : NumberStepSlots;
    if (isGroupKind(kind) && step.groupSize) cols.emplace_back(QStringLiteral("skzu"), *step.groupSize);
    for (int i = 1; i <= held; ++i)
        if (const auto& n = step.numbers[size_t(i - 1)]) cols.emplace_back(slotColumn(i), *n);
    return cols;
}

long long appendStep(plat::Database& db, const FilterStep& step, const common::filters::RecordColumns& extra) {
    plat::Transaction tx(db);
    common::filters::RecordColumns cols = stepColumns(step);
    cols.insert(cols.end(), extra.begin(), extra.end());
    const long long idx = common::filters::appendStepRow(db, cols);
    tx.commit();
    return idx;
}

std::vector<FilterStep> readSteps(plat::Database& db) {
    std::vector<FilterStep> out;
    for (const QVariantMap& r : common::filters::readStepRows(db)) {
        out.push_back(stepFromRow(r));
        // The place replaces the stored idx, so gaps do not show: rows stored as 2, 5, 9 become
        // steps 1, 2, 3. The row map still holds the stored number.
        out.back().idx = static_cast<long long>(out.size());
    }
    return out;
}

std::optional<FilterStep> readStep(plat::Database& db, long long place) {
    const auto row = common::filters::readStepRow(db, place);
    if (!row) return std::nullopt;
    FilterStep s = stepFromRow(*row);
    s.idx = place;
    return s;
}

void takeStep(const FilterStep& step, lists::DigitListWindowState& st, bool replay) {
    if (!step.kind) return;
    const int kind = *step.kind;
    st.PendingStepKind = kind;
    if (replay) st.NumberPattern.clear();
    auto takeSlots = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (const auto& n = step.numbers[size_t(i)]) st.EnteredNumbers[size_t(i)] = *n;
    };
    // Browsing leaves the periods out of StepAnswer, which is why describeStep reads them from the
    // step and not from st.
    if (isHistoryKind(kind)) {
        if (replay && step.answer.isValid()) st.StepAnswer = step.answer;
    } else if (isGroupKind(kind)) {
        if (step.answer.isValid()) st.StepAnswer = step.answer;
        if (step.groupSize) st.GroupSize = *step.groupSize;
        takeSlots(GroupStepSlots);
    } else if (isNumberKind(kind)) {
        if (step.answer.isValid()) st.StepAnswer = step.answer;
        takeSlots(NumberStepSlots);
    }
}

void replayStep(const FilterStep& step, lists::DigitListWindowState& st, StepExecutors& run) {
    if (!step.kind) return;
    takeStep(step, st, true);
    const int kind = *step.kind;
    if (kind == StepIntegrated) {
        run.replayIntegrated(step);
    } else if (kind == StepInvertLast) {
        run.replayInvertLast();
    } else if (kind == StepInvertAll) {
        run.replayInvertAll();
    } else if (isHistoryKind(kind)) {
        run.replayHistory(kind - StepHistoryParity);
    } else {
        if (step.inOrder) run.replayOrder(*step.inOrder);
        // Number kinds are passed on without a range check: 12 gives 2, but 20 gives 10 and -1
        // gives -11, so an executor must expect an index outside 0..2.
        if (isGroupKind(kind))
            run.replayGroups(kind == StepKeepGroups);
        else
            run.replayNumbers(kind - StepConflictNumbers);
    }
}

QString describeStep(const FilterStep& step, const lists::DigitListWindowState& st, const StepCaptions& c) {
    // -1 matches no branch below, so a step without a kind ends at the last sentence, as 15 or 20
    // would.
    const int kind = step.kind.value_or(-1);
    const QString head = QStringLiteral("模板过滤第") + QString::number(step.idx) + QStringLiteral("步，");
    auto used = [&head](const QString& caption, const QString& what) {
        return head + QStringLiteral("使用“") + caption + QStringLiteral("”") + what;
    };
    auto listed = [&](const QString& caption, int held) {
        QString s = used(caption, QStringLiteral("单选按钮功能，总个数为：")) +
                    (st.StepAnswer.isValid() && !st.StepAnswer.isNull() ? st.StepAnswer.toString() : QString()) +
                    QStringLiteral("，分别为：");
        bool ok = false;
        // The count is converted and rounded, then held to the slots the step has: 12 in a number
        // step lists 7 digits. Text that is no number, or a count that rounds below 1, lists none.
        const int shown = std::clamp(qRound(st.StepAnswer.toDouble(&ok)), 0, held);
        if (!ok || shown < 1) return s;
        QStringList digits;
        for (int i = 0; i < shown; ++i) digits << QString::number(st.EnteredNumbers[size_t(i)]);
        return s + digits.join(QStringLiteral("，")) + QStringLiteral("。");
    };
    if (kind == StepIntegrated) return head + QStringLiteral("使用“多参数整合过滤”功能，参数设置详见参数设置列表");
    if (kind == StepInvertLast) return used(c.command3, QStringLiteral("按钮功能"));
    if (kind == StepInvertAll) return used(c.command2, QStringLiteral("按钮功能"));
    if (isHistoryKind(kind))
        return used(c.history[size_t(kind - StepHistoryParity)], QStringLiteral("单选按钮功能，检索期数为：")) +
               (step.answer.isValid() ? step.answer.toString() : QString());
    if (isGroupKind(kind))
        return listed(kind == StepConflictGroups ? c.option3 : c.option4, GroupStepSlots) + QStringLiteral("分为：") +
               QString::number(st.GroupSize) + QStringLiteral("个一组");
    // Tested by range and not by isNumberKind, which also accepts unknown kinds; those would index
    // outside the three captions.
    if (kind >= StepConflictNumbers && kind <= StepKeepNumbers)
        return listed(c.option25[size_t(kind - StepConflictNumbers)], NumberStepSlots);
    return head + QStringLiteral("无法识别的过滤步骤（类型") +
           (step.kind ? QString::number(*step.kind) : QStringLiteral("空")) +
           QStringLiteral("），调用时不过滤任何组号");
}

}  // namespace digitpick::filters
