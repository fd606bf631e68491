/*
 * Turns picks, bankers and rotation wheels from the state into bet sources, and maps each kind of
 * list to its form and table. bankerDragPicks and rotationPlan first copy what they need out of
 * the state; the functions after them work on those copies alone. A source pairs a total with a
 * run function that streams packed bets through Out into a sink, and the total has to agree with
 * what an uninterrupted run delivers. Front and back numbers occupy separate bytes of a packed
 * bet, so each zone is prepared apart and joined with OR.
 */
#include "zonepick/lists/listsources.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <algorithm>

namespace zonepick::lists::sources {

namespace {

struct SourceInfo {
    ListSource source;
    const char* form;
    const char* table;
};

constexpr SourceInfo kInfo[] = {
    {ListSource::Generated, "GAgan", "zuhe"},
    {ListSource::Recalled, "GAganMb", "zuhe"},
    {ListSource::ReadFromText, "GAganRead", "zuheRead"},
    {ListSource::RotationMatrix, "GAganRote", "zuheRote"},
    {ListSource::RotationRecalled, "GAganRoteMb", "zuheRote"},
    {ListSource::GroupTemplate, "GAganZhMb", "zuheMoban"},
    {ListSource::BankerDrag, "Gdanagan", "zuhe"},
};

const SourceInfo& info(ListSource s) {
    for (const SourceInfo& i : kInfo)
        if (i.source == s) return i;
    // A kind without a row in kInfo silently gets the form and table of Generated, so a new enum
    // value needs its own row.
    return kInfo[0];
}

// Batches bets for a sink.
class Out {
public:
    explicit Out(const betlist::BetSink& sink) : sink_(sink) {}
    // Passes the batch on when the 4096th bet arrives. False means the sink refused and the run
    // should end; the remainder of a last, partly filled batch goes out only through a final
    // flush().
    bool put(betlist::Packed p) {
        buf_[n_++] = p;
        return n_ < buf_.size() || flush();
    }
    bool flush() {
        const std::size_t n = n_;
        n_ = 0;
        // An empty buffer counts as success without a call, so the sink is not handed a batch of
        // zero bets.
        return n == 0 || sink_(buf_.data(), n);
    }

private:
    // Held by reference: the sink must outlive this object, which is why the sources create it
    // inside run.
    const betlist::BetSink& sink_;
    std::array<betlist::Packed, 4096> buf_{};
    std::size_t n_ = 0;
};

// Every k-choice of `drags` by place, lexicographic, each merged with
// `bankers` and sorted: the numbers of one zone of the bets.
std::vector<std::vector<int>> zoneChoices(const std::vector<int>& bankers, const std::vector<int>& drags, int places) {
    std::vector<std::vector<int>> out;
    // With k = 0 the bankers fill the zone and the loop below yields exactly one choice. Otherwise
    // each result has `places` numbers, for example bankers {7}, drags {1, 3, 9} and 3 places give
    // {1, 3, 7}, {1, 7, 9}, {3, 7, 9}.
    const int k = places - int(bankers.size());
    const int n = int(drags.size());
    if (k < 0 || n < k) return out;
    std::vector<int> at(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) at[size_t(i)] = i;
    for (;;) {
        std::vector<int> v(bankers);
        for (int i : at) v.push_back(drags[size_t(i)]);
        std::sort(v.begin(), v.end());
        out.push_back(std::move(v));
        // Looks for the rightmost place that can still advance; place i may reach n - k + i at
        // most. With n = 4 and k = 2, {0, 3} has its last place at the limit, so the first moves
        // up and the next restarts just behind it: {1, 2}.
        int i = k - 1;
        while (i >= 0 && at[size_t(i)] == n - k + i) --i;
        if (i < 0) break;
        ++at[size_t(i)];
        for (int j = i + 1; j < k; ++j) at[size_t(j)] = at[size_t(j - 1)] + 1;
    }
    return out;
}

betlist::Packed packFront(const std::vector<int>& v) {
    betlist::Packed p = 0;
    // Place i goes to byte i, so 1, 2, 3, 4, 5 become 0x0504030201. Stopping at five keeps the
    // bytes of the back numbers clear.
    for (size_t i = 0; i < v.size() && i < 5; ++i) p |= betlist::Packed(std::uint8_t(v[i])) << (8 * i);
    return p;
}

betlist::Packed packBack(int a, int b) {
    return betlist::Packed(std::uint8_t(a)) << 40 | betlist::Packed(std::uint8_t(b)) << 48;
}

// Slots that do not exist are skipped, so the result can be shorter than count. The caller names
// the first slot because the picks start at 1 and the predictions at 0.
std::vector<int> sortedList(const common::Slots<int>& numbers, int from, int count) {
    std::vector<int> out;
    for (int i = from; i < from + count; ++i)
        if (numbers.contains(i)) out.push_back(numbers[i]);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> markedList(const common::Slots<int>& numbers, int count) {
    std::vector<int> out;
    for (int i = 1; i <= count; ++i)
        if (numbers.contains(i)) out.push_back(numbers[i]);
    return out;
}

}  // namespace

QString formName(ListSource s) { return QString::fromLatin1(info(s).form); }
QString listTable(ListSource s) { return QString::fromLatin1(info(s).table); }

// ---------------------------------------------------------- banker / drag

BankerDragPicks bankerDragPicks(const state::State& s) {
    BankerDragPicks p;
    const state::PickSet& f = s.picks.front;
    const state::PickSet& b = s.picks.back;
    p.bankers = markedList(f.BankerNumbers, std::clamp(f.BankerCount, 0, state::cap::MaxPicks));
    p.backBankers = markedList(b.BankerNumbers, std::clamp(b.BankerCount, 0, state::cap::MaxPicks));
    if (s.sim.UsePrediction) {
        p.drags = sortedList(s.sim.Prediction, 0, std::clamp(s.sim.PredictionSize, 0, s.sim.Prediction.size()));
        p.backDrags =
            sortedList(s.sim.PredictionHou, 0, std::clamp(s.sim.PredictionSizeHou, 0, s.sim.PredictionHou.size()));
    } else {
        p.drags = sortedList(f.ChosenNumbers, 1, std::clamp(f.ChosenCount, 0, state::cap::MaxPicks));
        p.backDrags = sortedList(b.ChosenNumbers, 1, std::clamp(b.ChosenCount, 0, state::cap::MaxPicks));
    }
    return p;
}

// Has to match the number of bets bankerDragSource emits. Two bankers with 6 drags and one back
// banker with 4 back drags give C(6, 3) * C(4, 1) = 20 * 4 = 80.
long long bankerDragCount(const BankerDragPicks& p) {
    const int f = 5 - int(p.bankers.size());
    const int g = 2 - int(p.backBankers.size());
    if (f < 0 || g < 0) return 0;
    return betlist::choose(int(p.drags.size()), f) * betlist::choose(int(p.backDrags.size()), g);
}

betlist::Source bankerDragSource(const BankerDragPicks& p) {
    betlist::Source s;
    s.total = bankerDragCount(p);
    // The picks are captured by value, so the source can run after the caller's copy is gone or
    // the state has changed.
    s.run = [p, total = s.total](const betlist::BetSink& sink) {
        if (total <= 0) return;
        std::vector<betlist::Packed> backs;
        // The back pairs are the same for every front, so they are expanded and packed once.
        for (const std::vector<int>& v : zoneChoices(p.backBankers, p.backDrags, 2))
            backs.push_back(packBack(v[0], v[1]));
        Out out(sink);
        for (const std::vector<int>& front : zoneChoices(p.bankers, p.drags, 5)) {
            const betlist::Packed f = packFront(front);
            for (betlist::Packed b : backs)
                if (!out.put(f | b)) return;
        }
        out.flush();
    };
    return s;
}

// ---------------------------------------------------------- rotation matrix

std::vector<MatrixRow> readMatrixRows(plat::Recordset* rs) {
    std::vector<MatrixRow> rows;
    if (!rs) return rows;
    try {
        // The recordset may stand anywhere, for instance at its end after an earlier call here, so
        // it is rewound before the walk.
        if (rs->recordCount() > 0) rs->moveFirst();
        while (!rs->eof()) {
            MatrixRow r{};
            for (int c = 0; c < 5; ++c) r[size_t(c)] = int(rs->intField(QStringLiteral("fig%1").arg(c + 1)));
            rows.push_back(r);
            rs->moveNext();
        }
    } catch (const plat::DbError&) {
        // a table without the five columns holds no usable row
        rows.clear();
    }
    return rows;
}

std::vector<MatrixRow> readBasicMatrix(int chosenCount) {
    std::vector<MatrixRow> rows;
    const QString file = plat::shippedFile(QLatin1String(state::kBasicRotationDb));
    if (file.isEmpty()) return rows;
    try {
        auto db = plat::Database::open(file, plat::Database::Mode::ReadOnly);
        const QString table = state::basicRotationTable(chosenCount);
        if (!db->tableExists(table)) return rows;
        // A table name cannot be bound as a parameter, so it is quoted into the statement.
        // Ordering by rowid fixes the row order, and with it the order of the bets built from it.
        plat::Statement st(
            *db,
            QStringLiteral("SELECT fig1, fig2, fig3, fig4, fig5 FROM %1 ORDER BY rowid").arg(plat::quoteId(table)));
        while (st.step()) {
            MatrixRow r{};
            for (int c = 0; c < 5; ++c) r[size_t(c)] = int(st.intValue(c));
            rows.push_back(r);
        }
    } catch (const plat::DbError&) {
        // An error halfway drops the rows already read: callers get the whole wheel or nothing.
        rows.clear();
    }
    return rows;
}

RotationFronts rotationFronts(const std::vector<MatrixRow>& rows, const std::vector<int>& pool) {
    RotationFronts r;
    r.fronts.reserve(rows.size());
    for (const MatrixRow& row : rows) {
        Front f{};
        bool ok = true;
        for (int c = 0; c < 5 && ok; ++c) {
            const int p = row[size_t(c)];
            // The range is tested before the pool is indexed, and an entry of 0 or less counts as
            // unusable. With a pool of 6, a row naming position 7 is rejected whole.
            ok = p >= 1 && p <= int(pool.size()) && pool[size_t(p - 1)] > 0;
            if (ok) f[size_t(c)] = pool[size_t(p - 1)];
        }
        if (ok) {
            std::sort(f.begin(), f.end());
            // Sorting has put equal numbers side by side, so this catches a repeated position as
            // well as two pool entries with the same number.
            ok = std::adjacent_find(f.begin(), f.end()) == f.end();
        }
        if (ok)
            r.fronts.push_back(f);
        else
            ++r.rejected;
    }
    return r;
}

std::vector<std::array<int, 2>> backPairs(std::vector<int> back, int n) {
    // Cutting comes before sorting, so the first n as given are kept, not the smallest: {9, 2, 5}
    // with n = 2 gives the single pair {2, 9}. Fewer than two give none.
    n = std::clamp(n, 0, int(back.size()));
    back.resize(size_t(n));
    std::sort(back.begin(), back.end());
    std::vector<std::array<int, 2>> out;
    for (int a = 0; a + 1 < n; ++a)
        for (int b = a + 1; b < n; ++b) out.push_back({back[size_t(a)], back[size_t(b)]});
    return out;
}

betlist::Source rotationSource(const std::vector<Front>& fronts, const std::vector<std::array<int, 2>>& pairs) {
    betlist::Source s;
    // Both factors are widened first so that the product is not computed in a narrower type.
    s.total = (long long)fronts.size() * (long long)pairs.size();
    s.run = [fronts, pairs](const betlist::BetSink& sink) {
        Out out(sink);
        for (const Front& f : fronts) {
            const betlist::Packed p = packFront({f.begin(), f.end()});
            for (const auto& b : pairs)
                if (!out.put(p | packBack(b[0], b[1]))) return;
        }
        out.flush();
    };
    return s;
}

RotationPlan rotationPlan(state::State& s) {
    RotationPlan plan;
    const state::PickSet& f = s.picks.front;
    const state::PickSet& b = s.picks.back;
    const int chosen = std::clamp(f.ChosenCount, 0, state::cap::MaxPicks);
    if (s.rotation.RotationMode)
        plan.rows = readMatrixRows(s.db.RotationRecordset.get());
    else
        plan.rows = readBasicMatrix(chosen);
    if (s.rotation.RotationWithBankers) {
        // Bankers first, as the banker wheels hold them at positions 1..b.
        const int n = std::clamp(f.BankerCount + chosen, 0, s.rotation.RotationPool.size() - 1);
        // Stops at the first empty slot, because a wheel position p stands for pool[p - 1] and the
        // pool must therefore have no gaps.
        for (int i = 1; i <= n && s.rotation.RotationPool[i] > 0; ++i) plan.pool.push_back(s.rotation.RotationPool[i]);
    } else {
        plan.pool = sortedList(f.ChosenNumbers, 1, chosen);
    }
    plan.back = sortedList(b.ChosenNumbers, 1, std::clamp(b.ChosenCount, 0, state::cap::MaxPicks));
    // Every pair of the back picks: the openers set the paired count to the
    // back picks, and a count left from elsewhere must not cut the list.
    plan.backCount = int(plan.back.size());
    return plan;
}

}  // namespace zonepick::lists::sources
