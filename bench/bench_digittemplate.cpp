// The digit filter template replayed on the 10^7 bets of seven positions of
// ten digits: a template holding a step of every kind (the integrated filter
// in both bounds modes, both inversions, each history, number and group
// filter), stored in a working database and read back, replayed through the
// same step dispatch as the list window. The same filters run one by one by
// hand give each step's
// own time; the whole replay is printed beside their sum, each step's time
// in the replay beside its time by hand. Goal: the replay takes at most the
// sum by hand plus a tenth (each step at its filter's own speed), median of
// five runs from every bet remaining. The replay must leave exactly the
// bets the run by hand leaves.
// The draws are the newest 4096 of the real five-digit history, each made
// seven digits long with the first two digits of the draw before it.
#include "bench/benchsupport.h"
#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "digitpick/filters/filters_groups.h"
#include "digitpick/filters/filters_history.h"
#include "digitpick/filters/filters_numbers.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/filters/paramfilter.h"
#include "digitpick/filters/templatesteps.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/state/state.h"
#include "tests/support/real_history.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace benchsupport;
using namespace digitpick;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;
using digitpick::lists::StoredList;

namespace {

constexpr int kPositions = 7;
// Odd, so the median is one of the measured times: of five sorted values, the one at index 2.
constexpr int kRuns = 5;

// Fills the global state that the history filters read, so it has to run before any step is
// replayed.
void loadHistory() {
    const auto& real = testing_support::realDigitHistory();
    // One draw fewer than the history holds, because each row also needs the draw before it. With
    // 5000 real draws, n is 4096, row 1 takes real[904] with real[903] before it, and row 4096
    // takes real[4999].
    const size_t n = std::min<size_t>(4096, real.size() - 1);
    DrawHistory& h = state::state().history;
    // Oldest first: row DrawCount is the newest draw.
    for (size_t k = 0; k < n; ++k) {
        const auto& d = real[real.size() - n + k];
        const auto& before = real[real.size() - n + k - 1];
        const int row = int(k) + 1;
        h.HistoryDraws(row, 0) = d.issue;
        for (int p = 0; p < 5; ++p) h.HistoryDraws(row, p + 1) = d.digits[size_t(p)];
        // Column 0 holds the issue and columns 1 to 5 the draw's own digits, so the two borrowed
        // digits go in columns 6 and 7.
        h.HistoryDraws(row, 6) = before.digits[0];
        h.HistoryDraws(row, 7) = before.digits[1];
    }
    h.DrawCount = int(n);
    state::state().shape.PositionCount = kPositions;
}

// The bounds and the value lists are filled in both modes; only the mode flag and the ticks
// differ. With false, items 0 and 21 are ticked and work by low and high; with true, items 2 and
// 25 are ticked and work by their lists.
FilterSettings panel(bool mostProbable) {
    FilterSettings s;
    s.mostProbable = mostProbable;
    for (int k = 0; k < DigitParamCount; ++k) {
        s.low[size_t(k)] = QStringLiteral("0");
        s.high[size_t(k)] = QStringLiteral("99");
    }
    // Seven digits sum to between 0 and 63, so 18 to 48 cuts off both ends and keeps the middle.
    s.low[0] = QStringLiteral("18");  // the digit sum
    s.high[0] = QStringLiteral("48");
    s.low[21] = QStringLiteral("4");  // distinct digits
    s.high[21] = QStringLiteral("7");
    s.list[2] = QStringLiteral(" 2 3 4 5 ");   // odd digits
    s.list[25] = QStringLiteral(" 6 7 8 9 ");  // span
    s.ticks[0] = s.ticks[21] = mostProbable ? 0 : 1;
    s.ticks[2] = s.ticks[25] = mostProbable ? 1 : 0;
    s.keep = true;
    s.andLogic = true;
    return s;
}

struct StepDef {
    const char* name;
    FilterStep step;
    // Set for the integrated steps alone; main turns it into the extra columns stored with the
    // step.
    std::optional<FilterSettings> settings;
};

// Builds a step without its row, which is why main replays the steps read back from the table and
// not these. For number and group steps the answer must equal how many digits are given, since the
// replay uses just that many: {1, 8} goes with 2.
FilterStep make(int kind, QVariant answer = {}, std::vector<int> digits = {}, bool inOrder = false, int group = 0) {
    FilterStep s;
    s.kind = kind;
    s.answer = answer;
    // Relies on the numbering of the step kinds: the number and group kinds must not come before
    // StepConflictNumbers.
    if (kind >= StepConflictNumbers) s.inOrder = inOrder;
    if (group) s.groupSize = group;
    for (size_t i = 0; i < digits.size(); ++i) s.numbers[i] = digits[i];
    return s;
}

// The order is part of the test, as each step works on the flags the steps before it left. It also
// ties the figures together: the i-th time recorded in a run is printed under the i-th name here.
std::vector<StepDef> stepsOfEveryKind() {
    return {
        {"integrated, bounds", make(StepIntegrated), panel(false)},
        {"history parity, 10 draws", make(StepHistoryParity, 10), {}},
        {"history exact, every draw", make(StepHistorySameLevel1, 0), {}},
        {"history 6 alike, every draw", make(StepHistorySameLevel2, 0), {}},
        {"invert the last step", make(StepInvertLast), {}},
        {"history 5 alike, 1000 draws", make(StepHistorySameLevel3, 1000), {}},
        {"history 4 alike, 300 draws", make(StepHistorySameLevel4, 300), {}},
        {"history 3 alike, 30 draws", make(StepHistorySameLevel5, 30), {}},
        {"history 2 alike, 3 draws", make(StepHistorySameLevel6, 3), {}},
        {"conflict numbers 1 8, in order", make(StepConflictNumbers, 2, {1, 8}, true), {}},
        {"companion numbers 3 4, any order", make(StepCompanionNumbers, 2, {3, 4}, false), {}},
        {"keep numbers 5, any order", make(StepKeepNumbers, 1, {5}, false), {}},
        {"invert all", make(StepInvertAll), {}},
        {"invert all again", make(StepInvertAll), {}},
        {"conflict groups of 2 of 0 2 4 6", make(StepConflictGroups, 4, {0, 2, 4, 6}, false, 2), {}},
        {"keep groups of 2 of 1 3 7 9", make(StepKeepGroups, 4, {1, 3, 7, 9}, false, 2), {}},
        {"integrated, value lists", make(StepIntegrated), panel(true)},
        {"conflict numbers 9 9 0, in order", make(StepConflictNumbers, 3, {9, 9, 0}, true), {}},
        {"keep groups of 3 of 0..5, in order", make(StepKeepGroups, 6, {0, 1, 2, 3, 4, 5}, true, 3), {}},
        {"invert the last step again", make(StepInvertLast), {}},
    };
}

// The plain filters, as the window's executors run them; each run timed.
struct PlainRun : StepExecutors {
    StoredList& list;
    // Must be the same object that is handed to replayStep, because the methods below take the
    // step's answer, digits and group size from it.
    lists::DigitListWindowState& st;
    bool inOrder = false;
    // One entry for each filter or inversion run, in order; replayOrder adds none, so the indexes
    // stay level with the step definitions.
    std::vector<double> times;
    bool ok = true;
    PlainRun(StoredList& l, lists::DigitListWindowState& s) : list(l), st(s) {}

    // The time is recorded even when the command fails, so later times keep their places. A
    // failure turns ok false for the rest of the run, and the remaining steps still run.
    void timed(const std::function<betlist::CommandResult()>& run) {
        betlist::CommandResult r;
        times.push_back(seconds([&] { r = run(); }));
        if (!r.ok()) ok = false;
    }
    // Rounds the answer to the nearest whole number and holds it within 0 to most: 2 gives 2, 2.5
    // gives 3, and 12 with a most of 10 gives 10. An answer that is not a number gives 0.
    int count(int most) const {
        bool isNumber = false;
        const double v = st.StepAnswer.toDouble(&isNumber);
        return isNumber ? std::clamp(int(v + 0.5), 0, most) : 0;
    }
    void replayIntegrated(const FilterStep& step) override {
        // Decoded outside the timed call, so this cost is missing from the step's own time but
        // counts in the time of the whole replay.
        const FilterSettings s = settingsFromRow(step.row);
        timed([&] { return runDigitIntegratedFilter(list, s, contextOf(state::state(), kPositions)); });
    }
    void replayInvertLast() override {
        timed([&] { return lists::applyFlagOp(list, lists::FlagOp::InvertLast); });
    }
    void replayInvertAll() override {
        timed([&] { return lists::applyFlagOp(list, lists::FlagOp::InvertAll); });
    }
    void replayHistory(int which) override {
        const double n = st.StepAnswer.toDouble();
        timed([&] {
            return runHistoryFilter(list, static_cast<HistoryFilter>(which), n, state::state().history, kPositions);
        });
    }
    // Only remembers the choice; the number or group step that follows reads it, so this call has
    // to come first.
    void replayOrder(bool bound) override { inOrder = bound; }
    void replayNumbers(int index) override {
        const int n = count(10);
        // Without order, the digits are put in ascending order, in the window state itself. Only
        // the first n are sorted; slots past the answer are not part of the step.
        if (!inOrder) std::sort(st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + n);
        const std::vector<int> e(st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + n);
        timed([&] { return runNumberFilter(list, static_cast<betlist::NumberKind>(index), inOrder, e); });
    }
    void replayGroups(bool keep) override {
        const int n = count(MaxGroupNumbers);
        // Unlike the number filters, the digits here are sorted only when a group has more than
        // one number.
        if (!inOrder && st.GroupSize > 1) std::sort(st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + n);
        const std::vector<int> e(st.EnteredNumbers.begin(), st.EnteredNumbers.begin() + n);
        timed([&] { return runGroupFilter(list, keep, inOrder, e, st.GroupSize); });
    }
};

// Bets are numbered from 1, so bet i lands in slot i - 1. Two results are equal only when every
// single bet has the same flag.
std::vector<bool> flags(const StoredList& list) {
    const auto l = list.get();
    std::vector<bool> out(size_t(l->size()));
    for (long long i = 1; i <= l->size(); ++i) out[size_t(i - 1)] = l->excluded(i);
    return out;
}

}  // namespace

int main() {
    layout = {48, 12};
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("digit filter template replay; figures beside their goals (median of %d runs)\n", kRuns);
    loadHistory();

    TempDb t;
    // QFile::copy does not overwrite an existing file, so the target must be gone first.
    QFile::remove(t.path);
    if (!QFile::copy(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), t.path)) {
        std::printf("  no working database template beside digitpick\n");
        return 1;
    }
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // database that cannot be written.
    QFile(t.path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto db = plat::Database::open(t.path);
    const auto defs = stepsOfEveryKind();
    for (const StepDef& d : defs) {
        common::filters::RecordColumns extra;
        if (d.settings) {
            const QVariantMap m = integratedStepColumns(*d.settings);
            for (auto it = m.constBegin(); it != m.constEnd(); ++it) extra.emplace_back(it.key(), it.value());
        }
        appendStep(*db, d.step, extra);
    }
    // Only steps read back carry the row that replayIntegrated decodes its settings from.
    const std::vector<FilterStep> steps = readSteps(*db);
    check("every step stored and read back", steps.size() == defs.size());

    auto list = lists::openDigitList(t.path, lists::ListSource::Generated, kPositions);
    // All ten digits at each of the seven positions, hence 10 to the power of 7 bets.
    const auto chosen = std::vector<std::vector<int>>(kPositions, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto built = lists::buildFromDigits(*list, chosen, {});
    check("the 10^7 list built", built.ok() && list->size() == 10000000);
    if (!built.ok()) return printVerdict();

    // By hand: each filter called on its own, in the template's order.
    std::vector<std::vector<double>> byHand(defs.size());
    std::vector<double> handSums;
    std::vector<bool> handFlags;
    for (int run = 0; run < kRuns; ++run) {
        // Done outside any timing, so that each run starts from the same full list.
        lists::applyFlagOp(*list, lists::FlagOp::Reset);
        lists::DigitListWindowState st;
        PlainRun plain(*list, st);
        for (const FilterStep& s : steps) replayStep(s, st, plain);  // one call per filter
        check("every filter by hand landed", plain.ok);
        double sum = 0;
        // Bounded by both sizes, so a run that recorded too many or too few times cannot index
        // past either.
        for (size_t i = 0; i < plain.times.size() && i < defs.size(); ++i) {
            byHand[i].push_back(plain.times[i]);
            sum += plain.times[i];
        }
        // Holds the filters' own times alone, without dispatch, sorting or decoding of settings.
        handSums.push_back(sum);
        handFlags = flags(*list);
    }

    // The replay: the steps read from the table and run in order, timed whole.
    std::vector<std::vector<double>> inReplay(defs.size());
    std::vector<double> replays;
    long long remaining = 0;
    bool same = true;
    for (int run = 0; run < kRuns; ++run) {
        lists::applyFlagOp(*list, lists::FlagOp::Reset);
        lists::DigitListWindowState st;
        PlainRun plain(*list, st);
        // Includes reading the table, the dispatch and the preparation of each step, which the sum
        // by hand leaves out; the tenth allowed in the goal has to cover all of that.
        replays.push_back(seconds([&] {
            const auto stored = readSteps(*db);
            common::filters::replayInOrder(stored, [&](const FilterStep& s) { replayStep(s, st, plain); });
        }));
        check("every replayed step landed", plain.ok);
        for (size_t i = 0; i < plain.times.size() && i < defs.size(); ++i) inReplay[i].push_back(plain.times[i]);
        // Compared with the flags of the last run by hand. After one mismatch the flags are no
        // longer gathered, and same stays false.
        same = same && flags(*list) == handFlags;
        remaining = list->remaining();
    }
    check("the replay leaves the bets the run by hand leaves", same);
    std::printf("  (the template leaves %lld of 10000000 bets)\n", remaining);

    // Takes its vector by value, so sorting leaves the caller's run order alone. A step with no
    // times gives 0.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    for (size_t i = 0; i < defs.size(); ++i) {
        const double h = median(byHand[i]), r = median(inReplay[i]);
        std::printf("  step %2zu %-40s by hand %8.4f s, in the replay %8.4f s\n", i + 1, defs[i].name, h, r);
    }
    auto spread = [&](const std::vector<double>& v) {
        return Spread{median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                      int(v.size()), loadAverage()};
    };
    const Spread hand = spread(handSums), replay = spread(replays);
    const std::string counted = std::to_string(defs.size()) + " steps";
    line("the " + counted + " by hand, summed", hand.median, "s", "", true, &hand, hand.max, hand.min);
    char goal[48];
    // A median by hand of 2.000 s, for example, gives the goal "<= 2.200 s".
    std::snprintf(goal, sizeof goal, "<= %.3f s", hand.median * 1.1);
    line("the whole replay of the " + counted, replay.median, "s", goal, replay.median <= hand.median * 1.1, &replay,
         replay.max, replay.min);
    return printVerdict();
}
