/*
 * Keeps the template's steps in Xhmb and runs them on a selection. kindInfo is the one place that
 * decodes a step's cmd; the texts, the check for missing positions and the run all go through it,
 * so a new kind starts there. Stored order is rowid order throughout, and a step's place in it is
 * the number that deleteStep and the messages use.
 */
#include "digitpick/picking/picktemplate.h"

#include "common/platform/db.h"

#include <QStringList>

#include <algorithm>

namespace digitpick::picking {

namespace {
// The literal is split between % and 1. Adjacent literals are joined before arg runs, so the place
// marker is whole.
QString frequencyStepPrompt(bool high, const QString& where) {
    return high ? QStringLiteral(
                      "请在下面填写%"
                      "1需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到低自动检索相应个数的号码并"
                      "选号")
                      .arg(where)
                : QStringLiteral(
                      "请在下面填写%"
                      "1需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从低到高自动检索相应个数的号码并"
                      "选号")
                      .arg(where);
}

void frequencyStep(const TemplateInputs& in, const state::GameShape& shape, state::DigitSelection& s, int p, bool high,
                   int count) {
    if (!in.history || in.history->DrawCount < 1 || count <= 0 || gameRange(shape, p).empty()) return;
    // The empty range counts all draws. walk passes over chosen digits, so two steps of 2 at one
    // position pick the four best free digits, not the same two twice.
    for (int d : walk(order(digitCounts(*in.history, p, {}), high), s, shape, p, count)) add(s, shape, p, d);
}
}  // namespace

std::optional<KindInfo> kindInfo(int cmd) {
    switch (cmd) {
    case AllHighFreq: return KindInfo{KindInfo::Frequency, true, 0};
    case AllLowFreq: return KindInfo{KindInfo::Frequency, false, 0};
    case AllHighOmission: return KindInfo{KindInfo::Omission, true, 0};
    case AllLowOmission: return KindInfo{KindInfo::Omission, false, 0};
    case SavedSelection: return KindInfo{KindInfo::Saved, true, 0};
    default: break;
    }
    if (cmd < PositionHighFreq || cmd >= kStepKinds) return std::nullopt;
    // High and low alternate from 5 on, two kinds to a position: cmd 5 gives 0, high at position
    // 1; cmd 10 gives 5, low at 5 / 2 + 1 = 3; cmd 18 gives 13, low at position 7.
    return KindInfo{KindInfo::Frequency, (cmd - PositionHighFreq) % 2 == 0, (cmd - PositionHighFreq) / 2 + 1};
}

int offeredKinds(const state::GameShape& shape) {
    return PositionHighFreq + 2 * std::clamp(shape.PositionCount, 0, state::cap::MaxPositions);
}

QString listEntry(int cmd) {
    const auto k = kindInfo(cmd);
    if (!k) return {};
    switch (k->family) {
    case KindInfo::Omission: return k->high ? QStringLiteral("选择遗漏高次号码") : QStringLiteral("选择遗漏低次号码");
    case KindInfo::Saved: return QStringLiteral("添加历史选号号码");
    case KindInfo::Frequency: break;
    }
    const QString where = k->position == 0 ? QStringLiteral("各") : QString::number(k->position);
    return QStringLiteral("选择%1位%2频号码").arg(where, k->high ? QStringLiteral("高") : QStringLiteral("低"));
}

QString gridText(int cmd) {
    const auto k = kindInfo(cmd);
    if (!k) return {};
    if (k->family != KindInfo::Frequency) return listEntry(cmd);
    const QString where = k->position == 0 ? QStringLiteral("各") : QString::number(k->position);
    return QStringLiteral("%1位多个%2频号码").arg(where, k->high ? QStringLiteral("高") : QStringLiteral("低"));
}

QString promptTitle(int cmd) {
    const auto k = kindInfo(cmd);
    // The saved kind has no texts because its number comes from the picker, not from an input box.
    if (!k || k->family == KindInfo::Saved) return {};
    return k->family == KindInfo::Frequency ? frequencyTitle(k->high) : omissionTitle(k->high);
}

QString promptText(int cmd) {
    const auto k = kindInfo(cmd);
    if (!k || k->family == KindInfo::Saved) return {};
    if (k->family == KindInfo::Omission) return omissionPrompt(k->high);
    return frequencyStepPrompt(k->high,
                               k->position == 0 ? QStringLiteral("所有位") : QStringLiteral("%1位").arg(k->position));
}

QString promptDefault(int cmd) {
    const auto k = kindInfo(cmd);
    if (!k || k->family == KindInfo::Saved) return {};
    // There are ten digits, so the default of 10 takes every free digit the game allows at the
    // position.
    return k->family == KindInfo::Frequency ? QStringLiteral("10") : omissionDefault(k->high);
}

std::vector<PickStep> loadSteps(plat::Database& db) {
    std::vector<PickStep> out;
    // Sorted by rowid, not idx, to match the order in which deleteStep counts rows.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT idx, cmd, nmb FROM Xhmb ORDER BY rowid")))
        out.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()});
    return out;
}

void addStep(plat::Database& db, int cmd, int nmb) {
    plat::Transaction tx(db);
    const int last = db.scalar(QStringLiteral("SELECT idx FROM Xhmb ORDER BY rowid DESC LIMIT 1")).toInt();
    db.execute(QStringLiteral("INSERT INTO Xhmb (idx, cmd, nmb) VALUES (?, ?, ?)"), {last + 1, cmd, nmb});
    tx.commit();
}

// Finds the row by its place in stored order, not by idx, so it works even when the stored idx
// values have gaps.
void deleteStep(plat::Database& db, int row) {
    plat::Transaction tx(db);
    const auto rowids = db.rows(QStringLiteral("SELECT rowid FROM Xhmb ORDER BY rowid"));
    // Leaves without a commit; nothing has been written yet.
    if (row < 1 || row > static_cast<int>(rowids.size())) return;
    db.execute(QStringLiteral("DELETE FROM Xhmb WHERE rowid = ?"),
               {rowids[static_cast<std::size_t>(row - 1)].value(0)});
    // Closes the gap: after step 2 of 4 is deleted, the idx values 1, 3, 4 become 1, 2, 3. Only
    // idx is written, so the rowid order stays as it is.
    int k = 0;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT rowid FROM Xhmb ORDER BY rowid")))
        db.execute(QStringLiteral("UPDATE Xhmb SET idx = ? WHERE rowid = ?"), {++k, r.value(0)});
    tx.commit();
}

std::vector<int> stepsBeyondGame(const std::vector<PickStep>& steps, const state::GameShape& shape) {
    std::vector<int> out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto k = kindInfo(steps[i].cmd);
        // Kinds for all positions have position 0 and are never reported. In a game of 3 positions
        // cmd 11 means position 4 and is. The number is the place in the list, not idx.
        if (k && k->position > shape.PositionCount) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

QString stepsBeyondGameText(const std::vector<PickStep>& steps, const state::GameShape& shape) {
    const std::vector<int> beyond = stepsBeyondGame(steps, shape);
    if (beyond.empty()) return {};
    QStringList named;
    for (int n : beyond)
        named << QStringLiteral("第%1步“%2”").arg(n).arg(gridText(steps[static_cast<std::size_t>(n - 1)].cmd));
    return QStringLiteral(
               "选号模板的%1选的是本彩票没有的位（本彩票共%2位），没有选号。\n"
               "这样的步骤是为位数更多的彩票设的；不再需要时，可在右边的步骤表中点选它，再按“从模板删除”。")
        .arg(named.join(QStringLiteral("、")))
        .arg(shape.PositionCount);
}

// Each step works on the selection the steps before it left, so their order can change the result.
void runPickTemplate(const std::vector<PickStep>& steps, const TemplateInputs& in, const state::GameShape& shape,
                     state::DigitSelection& s) {
    const int positions = std::clamp(shape.PositionCount, 0, state::cap::MaxPositions);
    for (const PickStep& step : steps) {
        const auto k = kindInfo(step.cmd);
        // An unknown cmd is passed over and the run goes on.
        if (!k) continue;
        switch (k->family) {
        case KindInfo::Frequency:
            if (k->position == 0)
                for (int p = 1; p <= positions; ++p) frequencyStep(in, shape, s, p, k->high, step.nmb);
            else
                frequencyStep(in, shape, s, k->position, k->high, step.nmb);
            break;
        case KindInfo::Omission:
            if (!in.history) break;
            // The full list of picks is made before the first add, so the digits added here do not
            // affect the choice.
            for (const auto& [p, d] : omissionPick(currentOmission(*in.history), step.nmb, k->high, s, shape))
                add(s, shape, p, d);
            break;
        case KindInfo::Saved:
            // 0 is what the picker returns for no choice, so it names no set. A set that cannot be
            // supplied likewise leaves the selection unchanged.
            if (step.nmb == 0 || !in.savedSet) break;
            if (const auto set = in.savedSet(step.nmb)) applyToggle(s, *set, shape);
            break;
        }
    }
}

}  // namespace digitpick::picking
