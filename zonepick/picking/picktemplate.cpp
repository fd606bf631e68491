/*
 * Stores the steps of a pick template in Xhmb and replays them on the current picks. A replay
 * turns each step into a list of numbers, through the frequency or omission functions or a saved
 * set, and hands them one by one to `tick`. Steps run in the order given, and each sees what the
 * earlier ones ticked.
 */
#include "zonepick/picking/picktemplate.h"

#include "common/platform/db.h"

namespace zonepick::picking {

namespace {
// Indexed by the step kind, so the order must follow PickStepKind. kDefaults is one entry shorter
// because SavedSelection has no input box.
constexpr std::array<const char*, 9> kCaptions{"前区选择多个高频号码", "前区选择多个低频号码", "前区选择遗漏高次号码",
                                               "前区选择遗漏低次号码", "后区选择多个高频号码", "后区选择多个低频号码",
                                               "后区选择遗漏高次号码", "后区选择遗漏低次号码", "添加历史选号号码"};
constexpr std::array<const char*, 8> kDefaults{"10", "10", "6", "3", "3", "3", "6", "3"};

// Kinds 0..3 are front and 4..7 back; within each group the first two are frequency kinds, and the
// even kinds are the high ones.
bool isFrequency(int cmd) { return cmd == 0 || cmd == 1 || cmd == 4 || cmd == 5; }
bool isHigh(int cmd) { return cmd == 0 || cmd == 2 || cmd == 4 || cmd == 6; }
}  // namespace

QString stepCaption(int cmd) {
    return cmd >= 0 && cmd <= 8 ? QString::fromUtf8(kCaptions[static_cast<std::size_t>(cmd)]) : QString();
}

QString stepTitle(int cmd) {
    if (cmd < 0 || cmd > 7) return {};
    return isFrequency(cmd) ? frequencyTitle(isHigh(cmd)) : omissionTitle(isHigh(cmd));
}

QString stepPrompt(int cmd) {
    if (cmd < 0 || cmd > 7) return {};
    return isFrequency(cmd) ? frequencyPrompt(isHigh(cmd)) : omissionPrompt(isHigh(cmd));
}

QString stepDefault(int cmd) {
    return cmd >= 0 && cmd <= 7 ? QString::fromLatin1(kDefaults[static_cast<std::size_t>(cmd)]) : QString();
}

std::vector<PickStep> loadSteps(plat::Database& db) {
    std::vector<PickStep> out;
    // The run order is the stored order, not Idx; addStep and deleteStep number the rows along it.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT Idx, cmd, nmb FROM Xhmb ORDER BY rowid")))
        out.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()});
    return out;
}

void addStep(plat::Database& db, int cmd, int nmb) {
    plat::Transaction tx(db);
    // The last stored row carries the highest Idx as long as the numbering has no gaps, which
    // deleteStep restores.
    const int last = db.scalar(QStringLiteral("SELECT Idx FROM Xhmb ORDER BY rowid DESC LIMIT 1")).toInt();
    db.execute(QStringLiteral("INSERT INTO Xhmb (Idx, cmd, nmb) VALUES (?, ?, ?)"), {last + 1, cmd, nmb});
    tx.commit();
}

void deleteStep(plat::Database& db, int row) {
    plat::Transaction tx(db);
    // The row shown, by its place in stored order: the Idx a file holds need
    // not run 1..n (a step row lost, an edit by hand).
    const auto rowids = db.rows(QStringLiteral("SELECT rowid FROM Xhmb ORDER BY rowid"));
    // A row out of range skips only the delete; the renumbering below still runs.
    if (row >= 1 && row <= static_cast<int>(rowids.size()))
        db.execute(QStringLiteral("DELETE FROM Xhmb WHERE rowid = ?"),
                   {rowids[static_cast<std::size_t>(row - 1)].value(0)});
    // Deleting row 2 of Idx 1, 2, 3 leaves 1, 3, which become 1, 2. The rowids stay as they are,
    // so the order does not change.
    int k = 0;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT rowid FROM Xhmb ORDER BY rowid")))
        db.execute(QStringLiteral("UPDATE Xhmb SET Idx = ? WHERE rowid = ?"), {++k, r.value(0)});
    tx.commit();
}

void runPickTemplate(const std::vector<PickStep>& steps, const TemplateStats& stats, const state::PickState& picks,
                     const std::function<void(Zone, int)>& tick) {
    for (const PickStep& step : steps) {
        if (step.cmd < 0 || step.cmd > 8) continue;
        if (step.cmd == SavedSelection) {
            // A number of 0 means no saved set, and without a savedFront function the step is
            // passed over.
            if (step.nmb == 0 || !stats.savedFront) continue;
            for (int n : stats.savedFront(step.nmb))
                if (n >= 1 && n <= stats.Bitnum && !picks.front.ChosenFlags[n]) tick(Zone::Front, n);
            continue;
        }
        const Zone z = step.cmd < 4 ? Zone::Front : Zone::Back;
        // A reference, not a copy: `tick` changes the picks during the loop, and the tests below
        // must see that.
        const state::PickSet& p = z == Zone::Front ? picks.front : picks.back;
        const int size = z == Zone::Front ? stats.Bitnum : stats.BitnumHou;
        const bool high = isHigh(step.cmd);
        std::vector<int> chosen;
        if (isFrequency(step.cmd)) {
            // nmb counts newly ticked numbers, as chosen ones are passed over: a high step of 10
            // followed by one of 5 on the same zone reaches the 15 highest when nothing was chosen
            // before.
            chosen =
                selectUnchosen(pickOrder(z == Zone::Front ? stats.gailv : stats.gailvHou, high), step.nmb, p, size);
        } else {
            const auto& om = z == Zone::Front ? stats.omission : stats.omissionHou;
            if (om.empty()) continue;
            chosen = omissionPicks(om, step.nmb, high, p, size);
        }
        // The flag is read again just before each tick, since a click on a number chosen by then
        // would unpick it.
        for (int n : chosen)
            if (!p.ChosenFlags[n]) tick(z, n);
    }
}

}  // namespace zonepick::picking
