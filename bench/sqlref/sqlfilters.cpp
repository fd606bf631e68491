/*
 * Excludes bets from a stored list table by number, group, history or template rules, with SQL
 * doing the writing and C++ callbacks the deciding. A row whose unslt is 0 or NULL still remains,
 * and Fliter carries its reason text. The number, group and template filters hand a per-bet
 * decision to runActions, which applies it in one UPDATE; the history filter matches in a read
 * pass and writes in a second. Each writes inside a RunScope, so an error or a cancel rolls the
 * table back. addToGroupTemplate merges a list's remaining bets into the template table that
 * runTemplateSameNumbers compares against.
 */
#include "bench/sqlref/sqlfilters.h"

#include "common/platform/db.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/state.h"

#include <QByteArray>

#include <sqlite3.h>

#include <bit>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace sqlref::filters {

using zonepick::filters::bankerReason;
using zonepick::filters::groupReason;
using zonepick::filters::historyCaption;
using zonepick::filters::historyThreshold;
using zonepick::filters::numberFilterReason;

bool isFilterableTable(const QString& table) { return zonepick::lists::isListTable(table); }

// Whole merges the two masks, so a number standing in both zones sets one bit and counts once.
std::uint64_t zoneMask(const Numbers7& b, Zone zone) {
    switch (zone) {
    case Zone::Front: return frontMask(b);
    case Zone::Back: return backMask(b);
    case Zone::Whole: return frontMask(b) | backMask(b);
    }
    // Reached only by a value that is none of the three zones; the empty mask then matches no
    // number.
    return 0;
}

// Seven numbers compared place by place.
struct BetKeyHash {
    // Each place is mixed in before the next, so the order of the numbers matters. The 32-bit cast
    // keeps a negative number from spreading its sign over the upper half.
    std::size_t operator()(const Numbers7& b) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (int v : b) {
            h ^= std::uint32_t(v);
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        return std::size_t(h);
    }
};

namespace detail {

// A transaction of its own, or a savepoint inside the caller's; rolled back
// unless committed.
class RunScope {
public:
    explicit RunScope(plat::Database& db);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    void commit();

private:
    plat::Database& db_;
    bool nested_ = false;
    bool done_ = false;
};

// Polls the progress hook every few thousand bets; remembers a cancel.
struct CancelHook {
    const Progress* progress = nullptr;
    long long total = 0;
    long long done = 0;
    bool cancelled = false;

    // False once the run is to stop.
    bool tick() {
        if (cancelled) return false;
        // The low 13 bits of done are zero at 8192, 16384 and so on, so the callback runs once in
        // 8192 bets. A false return sets the flag for good, and every later tick then fails at
        // once.
        if ((++done & 0x1FFF) == 0 && progress && *progress && !(*progress)(done, total)) cancelled = true;
        return !cancelled;
    }
};

// Decides what happens to one remaining bet: 0 leaves it alone, k (1..) takes
// action k of the run.
using BetAction = std::function<int(const Numbers7&)>;

struct Action {
    // 0 keeps the bet in the list; any other value excludes it and counts it as removed.
    int unslt = 1;                  // the bet's flag afterwards
    std::optional<QString> reason;  // its Fliter afterwards; nullopt keeps it
};

// Values by rowid for one run: a plain array when the rowids are dense (as in
// every list the program builds), a hash map otherwise. Absent rows read 0.
template <typename T>
class RowidMap {
public:
    // Call this before the first put, since it picks the storage that put and get use. With 1000
    // rows the array serves rowids up to 8096 (4 * 1000 + 4096); beyond that the hash map avoids a
    // huge array for a few rows.
    void reserve(long long maxRowid, long long rows) {
        dense_ = maxRowid >= 0 && maxRowid <= 4 * rows + 4096;
        if (dense_) vec_.assign(size_t(maxRowid + 1), T{});
    }
    void put(long long rowid, T v) {
        if (dense_) {
            // A rowid outside the reserved range is dropped and later reads as 0; the array
            // doesn't grow.
            if (rowid >= 0 && rowid < (long long)vec_.size()) vec_[size_t(rowid)] = v;
        } else {
            map_[rowid] = v;
        }
    }
    T get(long long rowid) const {
        if (dense_) return (rowid >= 0 && rowid < (long long)vec_.size()) ? vec_[size_t(rowid)] : T{};
        auto it = map_.find(rowid);
        return it == map_.end() ? T{} : it->second;
    }

private:
    bool dense_ = false;
    std::vector<T> vec_;
    std::unordered_map<long long, T> map_;
};

RunScope::RunScope(plat::Database& db) : db_(db) {
    // SQLite has no nested BEGIN, so an open transaction gets a savepoint instead. BEGIN IMMEDIATE
    // takes the write lock at once, so no other connection can change the rows between a run's
    // reading and its writing.
    nested_ = db_.inTransaction();
    db_.execute(nested_ ? QStringLiteral("SAVEPOINT zp_filter_run") : QStringLiteral("BEGIN IMMEDIATE"));
}

RunScope::~RunScope() {
    if (done_) return;
    // An exception leaving a destructor would end the process, so a failing rollback is swallowed.
    try {
        if (nested_) {
            db_.execute(QStringLiteral("ROLLBACK TO zp_filter_run"));
            // ROLLBACK TO undoes the work but leaves the savepoint on the stack; RELEASE takes it
            // off, and the caller's transaction goes on as it was before the run.
            db_.execute(QStringLiteral("RELEASE zp_filter_run"));
        } else {
            db_.rollback();
        }
    } catch (...) {
    }
}

// done_ is set only after the statement succeeds, so if it throws, the destructor still rolls
// back. When nested, RELEASE merges the work into the caller's transaction, which can still undo
// it.
void RunScope::commit() {
    db_.execute(nested_ ? QStringLiteral("RELEASE zp_filter_run") : QStringLiteral("COMMIT"));
    done_ = true;
}

QString quoted(const QString& table) { return plat::quoteId(table); }

void requireTable(const QString& table) {
    if (!isFilterableTable(table))
        throw plat::DbError(plat::dberr::TableMissing, QStringLiteral("not a list table: ") + table);
}

// A cancel outranks the error: stopping a statement from a callback surfaces as an SQL error,
// whose text is dropped so that the caller sees a plain Cancelled.
RunResult failure(const CancelHook& cancel, const QString& error) {
    RunResult r;
    r.outcome = cancel.cancelled ? RunResult::Cancelled : RunResult::Failed;
    if (!cancel.cancelled) r.error = error;
    return r;
}

RunResult failure(const CancelHook& cancel, const plat::DbError& e) {
    RunResult r = failure(cancel, e.message());
    if (!cancel.cancelled) {
        r.errorNumber = e.number();
        r.sqliteCode = e.sqliteCode();
    }
    return r;
}

namespace {

// State of one run. zp_bet_action decides each row once, in the WHERE clause
// (its form makes SQLite evaluate it for every row), and keeps the answer by
// rowid; the SET clause reads it back, whether SQLite updates each row as it
// scans or collects the rows first (it does when triggers are present).
struct ActionRun {
    // decide and actions are borrowed from the caller of runActions and must outlive the UPDATE
    // that calls back into them.
    const BetAction* decide = nullptr;
    const std::vector<Action>* actions = nullptr;
    // Filled before the UPDATE and left alone during it, because reasonFunction hands SQLite
    // pointers into these buffers.
    std::vector<QByteArray> reasons;  // UTF-8 of each action's reason
    CancelHook* cancel = nullptr;
    // One byte per row, with 0 for no action, so a run can have at most 255 actions.
    RowidMap<std::uint8_t> chosen;
    long long remainingBefore = 0;
    long long removed = 0;

    int actionOf(sqlite3_value* rowid) const { return chosen.get(sqlite3_value_int64(rowid)); }
};

// zp_bet_action(rowid, fig1..fig7, unslt): the action for the row, 0 for a
// row already excluded (a NULL flag reads as remaining).
void actionFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* run = static_cast<ActionRun*>(sqlite3_user_data(ctx));
    // The SQL error makes SQLite abandon the UPDATE. It arrives in runActions as an exception,
    // where the cancelled flag turns it into a Cancelled result.
    if (!run->cancel->tick()) {
        sqlite3_result_error(ctx, "cancelled", -1);
        return;
    }
    int action = 0;
    // Excluded rows skip both the decision and the counters, so a later run doesn't replace the
    // reason an earlier one gave.
    if (sqlite3_value_int(argv[8]) == 0) {
        Numbers7 b{};
        for (int i = 0; i < 7; ++i) b[size_t(i)] = sqlite3_value_int(argv[i + 1]);
        action = (*run->decide)(b);
        // An answer outside 0..actions.size() counts as no action, which keeps the a - 1 index in
        // range here and in the two functions below.
        if (action < 0 || action > int(run->actions->size())) action = 0;
        ++run->remainingBefore;
        // An action with unslt 0 may rewrite the reason but leaves the bet remaining, so it isn't
        // counted as a removal.
        if (action && (*run->actions)[size_t(action - 1)].unslt != 0) ++run->removed;
    }
    // Rows without an action needn't be stored, as absent rowids read 0.
    if (action) run->chosen.put(sqlite3_value_int64(argv[0]), std::uint8_t(action));
    sqlite3_result_int(ctx, action);
}

// zp_bet_unslt(rowid, unslt): the row's flag after its action.
void unsltFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* run = static_cast<ActionRun*>(sqlite3_user_data(ctx));
    // Without an action the old value goes back unchanged, NULL included, so a row updated only
    // for its undo copy keeps its flag.
    if (const int a = run->actionOf(argv[0]))
        sqlite3_result_int(ctx, (*run->actions)[size_t(a - 1)].unslt);
    else
        sqlite3_result_value(ctx, argv[1]);
}

// zp_bet_reason(rowid, Fliter): the row's reason after its action.
void reasonFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* run = static_cast<ActionRun*>(sqlite3_user_data(ctx));
    const int a = run->actionOf(argv[0]);
    if (a && (*run->actions)[size_t(a - 1)].reason) {
        const QByteArray& r = run->reasons[size_t(a - 1)];
        // SQLITE_STATIC lets SQLite use the bytes without copying them; they stay valid because
        // run outlives the statement.
        sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_STATIC);
    } else {
        sqlite3_result_value(ctx, argv[1]);
    }
}

class ScopedActionFunctions {
public:
    ScopedActionFunctions(plat::Database& db, ActionRun* run) : db_(db) {
        // The two readers below go without the deterministic flag, since their result depends on
        // what zp_bet_action has stored for the row so far.
        reg("zp_bet_action", 9, SQLITE_DETERMINISTIC, &actionFunction, run);
        reg("zp_bet_unslt", 2, 0, &unsltFunction, run);
        reg("zp_bet_reason", 2, 0, &reasonFunction, run);
    }
    ~ScopedActionFunctions() {
        // Null callbacks remove a function. Names and argument counts must match the registrations
        // above, or a function would stay on the connection with a pointer to a dead run.
        for (const auto& [name, n] :
             {std::pair{"zp_bet_action", 9}, std::pair{"zp_bet_unslt", 2}, std::pair{"zp_bet_reason", 2}})
            sqlite3_create_function_v2(db_.handle(), name, n, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

private:
    void reg(const char* name, int n, int flags, void (*fn)(sqlite3_context*, int, sqlite3_value**), ActionRun* run) {
        const int rc =
            sqlite3_create_function_v2(db_.handle(), name, n, SQLITE_UTF8 | flags, run, fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) db_.fail(rc, QStringLiteral("register ") + QString::fromLatin1(name));
    }
    plat::Database& db_;
};

}  // namespace

// An answer k from decide selects actions[k - 1]. With undoCopy, each row's flag from before the
// run is saved in preunslt. Database errors and standard exceptions come back in the result and
// don't reach the caller as exceptions.
RunResult runActions(plat::Database& db, const QString& table, bool undoCopy, const BetAction& decide,
                     const std::vector<Action>& actions, const Progress& progress) {
    CancelHook cancel;
    cancel.progress = &progress;
    try {
        requireTable(table);
        // The order of these locals matters: on the way out the functions are unregistered first,
        // then run is destroyed, and the scope rolls back last if nothing was committed.
        RunScope scope(db);
        ActionRun run;
        run.decide = &decide;
        run.actions = &actions;
        run.cancel = &cancel;
        for (const Action& a : actions) run.reasons.push_back(a.reason.value_or(QString()).toUtf8());
        ScopedActionFunctions fns(db, &run);
        {
            // An empty table gives a NULL maximum, hence ifnull. The aggregate query yields one
            // row even then, so at(0) is valid.
            const auto range = db.rows(QStringLiteral("SELECT ifnull(max(rowid), 0), count(*) FROM ") + quoted(table));
            cancel.total = range.at(0).at(0).toLongLong();
            run.chosen.reserve(cancel.total, range.at(0).at(1).toLongLong());
        }
        // One pass. `|` (not OR) so that the action is decided for every row,
        // also for rows that change only by the undo copy.
        const QString decideRow =
            QStringLiteral("zp_bet_action(rowid, fig1, fig2, fig3, fig4, fig5, fig6, fig7, unslt)");
        // SET expressions see the row's old values, so preunslt receives the flag from before this
        // run. A remaining bet that is removed ends with preunslt 0 and unslt 1. A bet excluded by
        // the previous run (preunslt 0, unslt 1) gets action 0 but is still written, ending with 1
        // in both.
        db.execute(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
                   (undoCopy ? QStringLiteral("preunslt = unslt, ") : QString()) +
                   QStringLiteral("unslt = zp_bet_unslt(rowid, unslt),"
                                  " Fliter = zp_bet_reason(rowid, Fliter) WHERE (") +
                   decideRow + (undoCopy ? QStringLiteral(" | (preunslt IS NOT unslt)") : QString()) +
                   QStringLiteral(") <> 0"));
        if (cancel.cancelled) return failure(cancel, {});
        RunResult r;
        r.removed = run.removed;
        // With 1000 bets remaining before and 120 removed, 880 remain; bets excluded by earlier
        // runs are in neither figure.
        r.remaining = run.remainingBefore - run.removed;
        scope.commit();
        r.outcome = RunResult::Done;
        return r;
    } catch (const plat::DbError& e) {
        return failure(cancel, e);
    } catch (const std::exception& e) {
        return failure(cancel, QString::fromUtf8(e.what()));
    }
}

}  // namespace detail

// Splits the input into numbers needed at all and numbers needed twice: {5, 5, 9} gives once_ {5,
// 9} and twice_ {5}.
NumberTest::NumberTest(const std::vector<int>& numbers) {
    for (int n : numbers) {
        // A zero mask means the number has no bit of its own, so no bet can be found to hold it
        // and the whole set becomes impossible.
        const std::uint64_t b = bit(n);
        if (!b || (twice_ & b)) impossible_ = true;  // no bet holds a number three times
        if (once_ & b) twice_ |= b;
        once_ |= b;
    }
}

// A number given twice must stand in both zones. For {5, 5, 9} the bet needs 5 in front and in
// back, and 9 in either.
bool NumberTest::holdsAll(const Numbers7& bet) const {
    if (impossible_) return false;
    const std::uint64_t f = frontMask(bet), h = backMask(bet);
    return (once_ & ~(f | h)) == 0 && (twice_ & ~(f & h)) == 0;
}

bool NumberTest::holdsAny(const Numbers7& bet) const { return (once_ & (frontMask(bet) | backMask(bet))) != 0; }

// For {5, 9}, a bet with only 5 is removed by Companion and by Keep, one with both by Conflict,
// and one with neither by Keep. An impossible set makes holdsAll false, so Conflict removes
// nothing and Keep removes every bet.
bool NumberTest::removes(NumberFilterKind kind, const Numbers7& bet) const {
    switch (kind) {
    case NumberFilterKind::Conflict: return holdsAll(bet);
    case NumberFilterKind::Companion: return holdsAny(bet) && !holdsAll(bet);
    case NumberFilterKind::Keep: return !holdsAll(bet);
    }
    return false;
}

RunResult runNumberFilter(plat::Database& db, const QString& table, NumberFilterKind kind,
                          const std::vector<int>& numbers, const Progress& progress) {
    // Returns before the table is touched. Every bet passes holdsAll for an empty set, so Conflict
    // would otherwise exclude the whole list.
    if (numbers.empty() || numbers.size() > 10) {
        RunResult r;
        r.error = QStringLiteral("没有输入要过滤的号码");
        return r;
    }
    const NumberTest test(numbers);
    const std::vector<detail::Action> actions = {{1, numberFilterReason(kind, numbers)}};
    return detail::runActions(
        db, table, true, [&](const Numbers7& b) { return test.removes(kind, b) ? 1 : 0; }, actions, progress);
}

GroupTest::GroupTest(const GroupFilterSpec& groupFilter) : spec_(groupFilter) {
    for (int n : groupFilter.numbers) {
        const std::uint64_t b = bit(n);
        // A repeated number goes into the first layer that lacks it, since one mask can't hold it
        // twice: {3, 3, 7} gives the layers {3, 7} and {3}.
        size_t j = 0;
        while (j < layers_.size() && (layers_[j] & b)) ++j;
        if (j == layers_.size()) layers_.push_back(0);
        layers_[j] |= b;
    }
    for (int n : groupFilter.bankers) {
        // A banker outside 1..63 can't be matched, so holdsBankers then answers false for every
        // bet. Repeating a banker changes nothing.
        if (n < 1 || n > 63) bankerImpossible_ = true;
        bankers_ |= bit(n);
    }
}

// A number counts as often as the group lists it: with the layers {3, 7} and {3}, a bet holding 3
// and 7 in the zone scores 3, not 2.
int GroupTest::matchCount(const Numbers7& bet) const {
    const std::uint64_t z = zoneMask(bet, spec_.zone);
    int c = 0;
    for (std::uint64_t layer : layers_) c += std::popcount(layer & z);
    return c;
}

bool GroupTest::holdsBankers(const Numbers7& bet) const {
    // Without bankers the mask is empty and the test passes, so the group size alone decides.
    return !bankerImpossible_ && (bankers_ & ~zoneMask(bet, spec_.zone)) == 0;
}

// The results index the action lists in runGroupFilter, so the two must change together. Conflict
// excludes a bet that reaches groupSize and holds the bankers; the other branch excludes one that
// misses either, with a separate number for each so that the reasons differ.
int GroupTest::action(const Numbers7& bet) const {
    const bool group = matchCount(bet) >= spec_.groupSize;
    if (spec_.kind == GroupFilterKind::Conflict) {
        if (!group) return 0;
        return holdsBankers(bet) ? 1 : 2;
    }
    if (!group) return 1;
    return holdsBankers(bet) ? 2 : 3;
}

RunResult runGroupFilter(plat::Database& db, const QString& table, const GroupFilterSpec& groupFilter,
                         const Progress& progress) {
    const GroupTest test(groupFilter);
    std::vector<detail::Action> actions;
    // The entries with flag 0 keep the bet but overwrite its Fliter, with a space for Conflict and
    // an empty text otherwise.
    if (groupFilter.kind == GroupFilterKind::Conflict)
        actions = {{1, groupReason(groupFilter)}, {0, QStringLiteral(" ")}};
    else
        actions = {{1, groupReason(groupFilter)}, {0, QStringLiteral("")}, {1, bankerReason(groupFilter)}};
    return detail::runActions(
        db, table, true, [&](const Numbers7& b) { return test.action(b); }, actions, progress);
}

// Builds one row of bits per number and zone, where bit d % 64 of word d / 64 says that draw d
// holds the number. With 100 draws words_ is 2, so front number 12 in draw 70 sets bit 6 of
// front_[12 * 2 + 1].
HistoryMatcher::HistoryMatcher(const std::vector<HistoryDraw>& latestFirst, Zone zone)
    : zone_(zone), words_((latestFirst.size() + 63) / 64) {
    front_.assign(64 * words_, 0);
    back_.assign(64 * words_, 0);
    issues_.reserve(latestFirst.size());
    for (size_t d = 0; d < latestFirst.size(); ++d) {
        const auto& nums = latestFirst[d].numbers;
        const std::uint64_t w = std::uint64_t{1} << (d % 64);
        for (int c = 0; c < 7; ++c) {
            const int n = nums[size_t(c)];
            // The planes have rows for 0..63 only, so a larger number would write past the end. 0
            // is left out here, and match ignores it in the bet too.
            if (n < 1 || n > 63) continue;
            auto& plane = c < 5 ? front_ : back_;
            plane[size_t(n) * words_ + d / 64] |= w;
        }
        issues_.push_back(latestFirst[d].issue);
    }
}

HistoryMatcher::Match HistoryMatcher::match(const Numbers7& bet) const {
    const std::uint64_t* rows[14];
    int k = 0;
    // Each number of the bet once: a draw's numbers are counted by membership.
    std::uint64_t f = zone_ == Zone::Back ? 0 : frontMask(bet) & ~std::uint64_t{1};
    std::uint64_t b = zone_ == Zone::Front ? 0 : backMask(bet) & ~std::uint64_t{1};
    while (f) {
        rows[k++] = &front_[size_t(std::countr_zero(f)) * words_];
        f &= f - 1;
    }
    while (b) {
        rows[k++] = &back_[size_t(std::countr_zero(b)) * words_];
        b &= b - 1;
    }
    Match m;
    if (k == 0) return m;
    // Bit-sliced counters, one 64-draw word at a time, latest draws first;
    // a word only wins with a strictly higher count, so ties keep the latest.
    for (size_t w = 0; w < words_; ++w) {
        // c0 to c3 hold the binary digits of 64 counts side by side, and adding x ripples a carry
        // upwards through them. For a draw sharing three numbers the digits go from c0 alone to c1
        // alone, then to c0 and c1 together, which is 3.
        std::uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int i = 0; i < k; ++i) {
            const std::uint64_t x = rows[i][w];
            const std::uint64_t a0 = c0 & x;
            c0 ^= x;
            const std::uint64_t a1 = c1 & a0;
            c1 ^= a0;
            const std::uint64_t a2 = c2 & a1;
            c2 ^= a1;
            c3 |= a2;
        }
        std::uint64_t cand = c0 | c1 | c2 | c3;
        if (!cand) continue;
        int level = 0;
        // Finds the highest count from the top digit down, keeping only draws that have the digit
        // whenever some do. For counts 5, 3, 5 the digit 4 drops the second draw, 2 is in neither
        // of the others and 1 is in both, so level is 5.
        if (cand & c3) cand &= c3, level |= 8;
        if (cand & c2) cand &= c2, level |= 4;
        if (cand & c1) cand &= c1, level |= 2;
        if (cand & c0) cand &= c0, level |= 1;
        if (level > m.count) {
            m.count = level;
            // The lowest set bit is the lowest index and so the latest draw; for the counts 5, 3,
            // 5 in the first word that is draw 0.
            m.drawIndex = int(w * 64) + std::countr_zero(cand);
            if (level == k) break;  // nothing can share more
        }
    }
    return m;
}

namespace {

// count << 32 | issue by rowid, for the remaining bets with a count above 0.
using MatchTable = detail::RowidMap<std::int64_t>;

void countFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* t = static_cast<const MatchTable*>(sqlite3_user_data(ctx));
    sqlite3_result_int64(ctx, t->get(sqlite3_value_int64(argv[0])) >> 32);
}

void issueFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* t = static_cast<const MatchTable*>(sqlite3_user_data(ctx));
    // Takes the low half and makes it signed again, so a negative issue survives the packing.
    sqlite3_result_int64(ctx, std::int32_t(t->get(sqlite3_value_int64(argv[0])) & 0xFFFFFFFF));
}

class ScopedLookups {
public:
    ScopedLookups(plat::Database& db, const MatchTable* table) : db_(db) {
        // The deterministic flag holds for these lookups because the table is complete before they
        // are registered and doesn't change during the UPDATE.
        reg("zp_hist_count", &countFn, table);
        reg("zp_hist_issue", &issueFn, table);
    }
    ~ScopedLookups() {
        for (const char* n : {"zp_hist_count", "zp_hist_issue"})
            sqlite3_create_function_v2(db_.handle(), n, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

private:
    void reg(const char* name, void (*fn)(sqlite3_context*, int, sqlite3_value**), const MatchTable* table) {
        const int rc = sqlite3_create_function_v2(db_.handle(), name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  const_cast<MatchTable*>(table), fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) db_.fail(rc, QStringLiteral("register history lookups"));
    }
    plat::Database& db_;
};

// Polls the cancel hook while a long statement runs (the write-back pass of
// a big list); the hook's count stays where the read pass left it.
class ScopedPolling {
public:
    ScopedPolling(plat::Database& db, detail::CancelHook* cancel) : db_(db) {
        // SQLite calls poll about every 20000 virtual machine steps. A nonzero return interrupts
        // the statement, and the resulting error is reported as Cancelled because the flag is set.
        sqlite3_progress_handler(db_.handle(), 20000, &poll, cancel);
    }
    ~ScopedPolling() { sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr); }

private:
    static int poll(void* p) {
        auto* c = static_cast<detail::CancelHook*>(p);
        if (!c->cancelled && c->progress && *c->progress && !(*c->progress)(c->done, c->total)) c->cancelled = true;
        return c->cancelled ? 1 : 0;
    }
    plat::Database& db_;
};

}  // namespace

RunResult runHistoryFilter(plat::Database& db, const QString& table, HistoryLevel level, Zone zone,
                           const std::vector<HistoryDraw>& latestFirst, long long searched, const Progress& progress) {
    detail::CancelHook cancel;
    cancel.progress = &progress;
    try {
        detail::requireTable(table);
        const QString t = detail::quoted(table);
        detail::RunScope scope(db);
        const int threshold = historyThreshold(level, zone);
        // Without a positive threshold or without draws nothing is compared, yet both passes still
        // run: remaining bets are counted, the undo copy is made and old canshu values go to 0.
        const bool compare = threshold > 0 && !latestFirst.empty();
        MatchTable matches;
        long long before = 0, removed = 0;
        {
            const auto range = db.rows(QStringLiteral("SELECT ifnull(max(rowid), 0), count(*) FROM ") + t);
            cancel.total = range.at(0).at(0).toLongLong();
            matches.reserve(cancel.total, range.at(0).at(1).toLongLong());
        }
        // Pass 1 reads the remaining bets and matches them in memory.
        {
            // The enclosing block closes the reading statement before the table is updated.
            const HistoryMatcher matcher(compare ? latestFirst : std::vector<HistoryDraw>{}, zone);
            plat::Statement rows(db, QStringLiteral("SELECT rowid, fig1, fig2, fig3, fig4, fig5, fig6, "
                                                    "fig7 FROM ") +
                                         t + QStringLiteral(" WHERE ifnull(unslt,0)=0"));
            Numbers7 bet{};
            while (rows.step()) {
                if (!cancel.tick()) return detail::failure(cancel, {});
                ++before;
                if (!compare) continue;
                for (int c = 0; c < 7; ++c) bet[size_t(c)] = int(rows.intValue(c + 1));
                const auto m = matcher.match(bet);
                // The count goes into the upper 32 bits and the issue into the lower: count 5 with
                // issue 123 is stored as 5 * 2^32 + 123. The unsigned cast keeps a negative issue
                // from overwriting the count.
                if (m.count > 0)
                    matches.put(rows.intValue(0),
                                (std::int64_t(m.count) << 32) | std::uint32_t(matcher.issue(m.drawIndex)));
                // Must stay the same test as hit in the UPDATE below, since the reported figures
                // come from here and not from the rows changed.
                if (m.count >= threshold) ++removed;
            }
        }
        // Pass 2 writes back only the rows that change: the undo copy, canshu
        // (0 for excluded bets and bets sharing nothing), JSqihao of the bets
        // sharing something, and the removal.
        ScopedLookups lookups(db, &matches);
        ScopedPolling polling(db, &cancel);
        const QString head = historyCaption(level, zone) + QStringLiteral(" 检索前 ") + QString::number(searched) +
                             QStringLiteral(" 期");
        const QString live = QStringLiteral("ifnull(unslt,0)=0");
        const QString count = QStringLiteral("zp_hist_count(rowid)");
        const QString issue = QStringLiteral("zp_hist_issue(rowid)");
        const QString newCanshu = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(live, count);
        const QString hit = QStringLiteral("(%1 AND %2 >= ?1)").arg(live, count);
        // All expressions read the old row, so live still means remaining before this run while
        // unslt is being set. ?1 is the threshold, or 1000 when nothing is compared, which no
        // count of seven numbers can reach. The reason joins ?2, the issue, ?3, the count and ?4.
        // In the WHERE, count >= ?1 brings in removals whose canshu and JSqihao are already right.
        db.execute(QStringLiteral("UPDATE ") + t +
                       QStringLiteral(" SET preunslt = unslt, canshu = %1,"
                                      " JSqihao = CASE WHEN %2 AND %3 > 0 THEN %4 ELSE JSqihao END,"
                                      " unslt = CASE WHEN %5 THEN 1 ELSE unslt END,"
                                      " Fliter = CASE WHEN %5 THEN ?2 || %4 || ?3 || %3 || ?4 ELSE Fliter END"
                                      " WHERE preunslt IS NOT unslt OR canshu IS NOT %1"
                                      " OR (%2 AND %3 > 0 AND (JSqihao IS NOT %4 OR %3 >= ?1))")
                           .arg(newCanshu, live, count, issue, hit),
                   {compare ? threshold : 1000, head, QStringLiteral("期 有"), QStringLiteral("码相同")});
        RunResult r;
        r.removed = removed;
        r.remaining = before - removed;
        scope.commit();
        r.outcome = RunResult::Done;
        return r;
    } catch (const plat::DbError& e) {
        return detail::failure(cancel, e);
    } catch (const std::exception& e) {
        return detail::failure(cancel, QString::fromUtf8(e.what()));
    }
}

namespace {

// The insert in addToGroupTemplate names its columns, so those it leaves out take the default
// given here, or NULL.
const char* kTemplateDdl =
    "CREATE TABLE zuheMoban (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER,"
    " fig4 INTEGER, fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT,"
    " NumstringHou TEXT, SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0,"
    " preunslt INTEGER DEFAULT 0, tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0,"
    " Errnum INTEGER)";

// Bets compared place by place. Numbers 0..255 pack into one 64-bit key;
// a bet with any other number is kept whole.
class BetSet {
public:
    // True only for a bet not seen before. Whether a bet packs depends on its numbers alone, so
    // insert and contains look in the same set for it.
    bool insert(const Numbers7& b) {
        std::uint64_t k;
        return pack(b, &k) ? packed_.insert(k).second : other_.insert(b).second;
    }
    bool contains(const Numbers7& b) const {
        std::uint64_t k;
        return pack(b, &k) ? packed_.count(k) != 0 : other_.count(b) != 0;
    }

private:
    static bool pack(const Numbers7& b, std::uint64_t* key) {
        std::uint64_t k = 0;
        for (int v : b) {
            if (v < 0 || v > 255) return false;
            // Each place takes 8 bits, 56 in all, with the first place highest, so the same
            // numbers in another order give another key.
            k = (k << 8) | std::uint64_t(v);
        }
        *key = k;
        return true;
    }
    std::unordered_set<std::uint64_t> packed_;
    std::unordered_set<Numbers7, BetKeyHash> other_;
};

// Reads fig1..fig7 of the rows `where` selects, in idx order.
template <typename F>
void readBets(plat::Database& db, const QString& table, const QString& where, F&& f) {
    // rowid settles the order of rows with equal or NULL idx, so the sequence doesn't depend on
    // how SQLite scans the table.
    plat::Statement st(db, QStringLiteral("SELECT fig1, fig2, fig3, fig4, fig5, fig6, fig7 FROM ") +
                               detail::quoted(table) + where + QStringLiteral(" ORDER BY idx, rowid"));
    Numbers7 b{};
    while (st.step()) {
        for (int c = 0; c < 7; ++c) b[size_t(c)] = int(st.intValue(c));
        // A false from f ends the reading without an error, so a caller that stops early has to
        // check for itself why.
        if (!f(b)) break;
    }
}

}  // namespace

TemplateAddResult addToGroupTemplate(plat::Database& db, const QString& listTable, const Progress& progress) {
    detail::CancelHook cancel;
    // total isn't set here, so the callback receives 0 for it while done counts template and list
    // rows together.
    cancel.progress = &progress;
    TemplateAddResult r;
    try {
        detail::requireTable(listTable);
        detail::RunScope scope(db);
        // Runs inside the scope, so a cancel or a failure also takes back a table created here.
        if (!db.tableExists(zonepick::filters::GroupTemplateTable)) db.execute(QString::fromLatin1(kTemplateDdl));
        BetSet seen;
        std::vector<Numbers7> order;
        auto collect = [&](const Numbers7& b) {
            if (!cancel.tick()) return false;
            if (seen.insert(b)) order.push_back(b);
            return true;
        };
        // The template is read first, so its bets keep their order and the list only appends new
        // ones. With 3 different template bets and 5 different remaining bets, 2 of them known,
        // added is 3 and templateSize 6. Duplicates already in the template drop out and don't
        // count.
        readBets(db, zonepick::filters::GroupTemplateTable, {}, collect);
        const long long before = (long long)order.size();
        readBets(db, listTable, QStringLiteral(" WHERE ifnull(unslt,0)=0"), collect);
        // A cancel only stops the reading, so it must be caught before the DELETE; otherwise a
        // partly collected set would replace the template.
        if (cancel.cancelled) {
            r.outcome = RunResult::Cancelled;
            return r;
        }
        // The table is rewritten whole, which renumbers idx from 1 without gaps and resets the
        // flags to 0.
        db.execute(QStringLiteral("DELETE FROM ") + detail::quoted(zonepick::filters::GroupTemplateTable));
        plat::Statement ins(db, QStringLiteral("INSERT INTO ") + detail::quoted(zonepick::filters::GroupTemplateTable) +
                                    QStringLiteral(" (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7,"
                                                   " unslt, preunslt, tmpunslt, Gpslt)"
                                                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, 0, 0)"));
        long long idx = 0;
        for (const auto& b : order) {
            ins.bindInt(1, ++idx);
            for (int c = 0; c < 7; ++c) ins.bindInt(c + 2, b[size_t(c)]);
            ins.exec();
        }
        scope.commit();
        r.outcome = RunResult::Done;
        r.added = (long long)order.size() - before;
        r.templateSize = (long long)order.size();
        return r;
    } catch (const plat::DbError& e) {
        r.outcome = RunResult::Failed;
        r.error = e.message();
        r.errorNumber = e.number();
        r.sqliteCode = e.sqliteCode();
        return r;
    } catch (const std::exception& e) {
        r.outcome = RunResult::Failed;
        r.error = QString::fromUtf8(e.what());
        return r;
    }
}

// Excludes bets that equal a template bet place by place. A missing template table counts as an
// empty template.
RunResult runTemplateSameNumbers(plat::Database& db, const QString& listTable, const Progress& progress) {
    BetSet templ;
    try {
        // This reading happens before runActions, whose own handlers don't cover it, so database
        // errors are turned into a result here.
        detail::requireTable(listTable);
        if (db.tableExists(zonepick::filters::GroupTemplateTable))
            readBets(db, zonepick::filters::GroupTemplateTable, {}, [&](const Numbers7& b) {
                templ.insert(b);
                return true;
            });
    } catch (const plat::DbError& e) {
        RunResult r;
        r.error = e.message();
        r.errorNumber = e.number();
        r.sqliteCode = e.sqliteCode();
        return r;
    }
    // An empty template still runs, so the counts come back as for any run.
    const std::vector<detail::Action> actions = {{1, std::nullopt}};
    // Passing false leaves preunslt as it was, and the nullopt reason keeps Fliter, so the run
    // changes only unslt.
    return detail::runActions(
        db, listTable, false, [&](const Numbers7& b) { return templ.contains(b) ? 1 : 0; }, actions, progress);
}

}  // namespace sqlref::filters
