#pragma once
// What the engine tests share: a working database in a temporary folder,
// small generated lists, a plain model of a list (one struct a bet) that
// the commands are checked against, and a comparison of an engine list with
// today's SQL list table of the same bets.

#include "bench/sqlref/sqlfilters.h"
#include "bench/sqlref/sqllist.h"
#include "common/betlist/betlist.h"
#include "common/betlist/filters.h"
#include "common/betlist/generate.h"
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace betlist_test {

using betlist::Packed;

inline std::vector<int> seq(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

inline Packed bet7(const zonepick::lists::Bet& b) { return betlist::pack(b); }
inline zonepick::lists::Bet unpack7(Packed p) {
    zonepick::lists::Bet b{};
    for (int i = 0; i < 7; ++i) b[size_t(i)] = betlist::place(p, i);
    return b;
}

// The last n draws of the real two-zone history (all by default), latest
// first, as the history filters take them.
inline std::vector<betlist::Draw> realDraws(std::size_t n = SIZE_MAX) {
    std::vector<betlist::Draw> out;
    const auto& all = testing_support::realTwoZoneHistory();
    for (auto it = all.rbegin(); it != all.rend() && out.size() < n; ++it)
        out.push_back({it->issue, betlist::pack(it->numbers)});
    return out;
}

struct TempDb {
    QTemporaryDir dir;
    std::unique_ptr<plat::Database> db;
    QString path;
    TempDb() {
        EXPECT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        db = plat::Database::create(path);
    }
    void reopen() {
        db.reset();
        db = plat::Database::open(path);
    }
};

// The generated 5 + 2 list of the pools, through the engine.
inline std::shared_ptr<betlist::BetList> generatedList(const std::vector<int>& front, const std::vector<int>& back,
                                                       plat::Database* db = nullptr,
                                                       const QString& name = QStringLiteral("zuhe")) {
    auto r = betlist::build(name, betlist::Shape::twoZone(35, 12),
                            betlist::combinations(front, int(front.size()), 5, back, int(back.size()), 2), db);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.list;
}

// The history filter with its reasons as lists of earlier versions held
// them, a fixed text reason(count, issue) per match: a rule over each
// remaining bet's plain match with the draws, and the values the filter
// gives.
inline betlist::CommandResult fixedTextHistory(betlist::BetList& l, betlist::Zone zone, int threshold,
                                               std::vector<betlist::Draw> latestFirst,
                                               const std::function<QString(int, std::int32_t)>& reason) {
    using namespace betlist;
    if (threshold <= 0) latestFirst.clear();
    auto index = std::make_shared<const HistoryIndex>(l.shape(), zone, latestFirst);
    Rule rule;
    rule.maxVerdict = std::max<std::uint32_t>(1, std::uint32_t(latestFirst.size()) * MaxPlaces);
    rule.decide = perBet([index, threshold](Packed b) -> std::uint32_t {
        const HistoryIndex::Match m = index->matchByDraws(b);
        if (threshold <= 0 || m.count < threshold) return 0;
        return std::uint32_t(m.draw) * MaxPlaces + std::uint32_t(m.count);
    });
    rule.outcome = [](std::uint32_t) { return Outcome{}; };
    rule.text = [index, reason](std::uint32_t v) {
        const int draw = int(v / MaxPlaces);
        return draw < int(index->draws().size()) ? reason(int(v % MaxPlaces), index->issue(draw)) : QString();
    };
    RunOptions options;
    options.markValued = true;
    Edit e(l);
    if (!e.apply(rule, options)) return {};
    e.setValues(std::make_shared<HistoryValues>(l.shape(), zone, std::move(latestFirst)));
    return l.commit(e);
}

// A list as plain rows, changed the way today's SQL statements change them.
struct Model {
    std::vector<Packed> bets;
    std::vector<int> ex, pre, tmp;
    std::vector<QString> reason;

    explicit Model(std::vector<Packed> b) : bets(std::move(b)) {
        ex.assign(bets.size(), 0);
        pre = tmp = ex;
        reason.assign(bets.size(), QString());
    }
    size_t n() const { return bets.size(); }
    long long remaining() const {
        long long r = 0;
        for (int e : ex) r += e == 0;
        return r;
    }
    void takeUndo() { pre = ex; }
    std::optional<bool> toggle(long long idx, const QString& text) {
        takeUndo();
        if (idx < 1 || idx > (long long)n()) return std::nullopt;
        const size_t i = size_t(idx - 1);
        ex[i] = !ex[i];
        reason[i] = ex[i] ? text : QString();
        return ex[i] != 0;
    }
    void undoLast() {
        for (size_t i = 0; i < n(); ++i)
            if (!pre[i] && ex[i]) ex[i] = 0, reason[i].clear();
    }
    void restoreUndo() { ex = pre; }
    void reset() {
        for (size_t i = 0; i < n(); ++i) ex[i] = 0, reason[i].clear();
    }
    void invertAll(const QString& prefix) {
        pre = ex;
        for (size_t i = 0; i < n(); ++i) ex[i] = !ex[i], reason[i] = prefix + reason[i];
    }
    void invertLast(const QString& prefix) {
        tmp = pre;
        pre = ex;
        for (size_t i = 0; i < n(); ++i)
            if (!tmp[i]) ex[i] = !ex[i], reason[i] = prefix + reason[i];
    }
    // A filter: undo copy (when asked), then each remaining bet for which
    // decide() gives (excluded, reason) takes them.
    template <typename F>
    void filter(bool undoCopy, F&& decide) {
        if (undoCopy) takeUndo();
        for (size_t i = 0; i < n(); ++i) {
            if (ex[i]) continue;
            decide(bets[i], &ex[i], &reason[i]);
        }
    }
};

// Every flag and reason of the engine list equals the model's.
inline ::testing::AssertionResult sameAsModel(const betlist::BetList& l, const Model& m) {
    if (l.size() != (long long)m.n()) return ::testing::AssertionFailure() << "size " << l.size() << " vs " << m.n();
    if (l.remaining() != m.remaining())
        return ::testing::AssertionFailure() << "remaining " << l.remaining() << " vs " << m.remaining();
    for (size_t i = 0; i < m.n(); ++i) {
        const long long idx = (long long)i + 1;
        if (l.bet(idx) != m.bets[i]) return ::testing::AssertionFailure() << "bet " << idx;
        if (l.excluded(idx) != bool(m.ex[i]) || l.flag(betlist::Flag::UndoCopy, idx) != bool(m.pre[i]) ||
            l.flag(betlist::Flag::Scratch, idx) != bool(m.tmp[i]))
            return ::testing::AssertionFailure()
                   << "flags of bet " << idx << ": " << l.excluded(idx) << l.flag(betlist::Flag::UndoCopy, idx)
                   << l.flag(betlist::Flag::Scratch, idx) << " vs " << m.ex[i] << m.pre[i] << m.tmp[i];
        if (l.reason(idx) != m.reason[i])
            return ::testing::AssertionFailure() << "reason of bet " << idx << ": '" << l.reason(idx).toStdString()
                                                 << "' vs '" << m.reason[i].toStdString() << "'";
    }
    return ::testing::AssertionSuccess();
}

// Every flag and reason of the engine list equals those of today's SQL list
// table of the same bets (a NULL reason reads as empty).
inline ::testing::AssertionResult sameAsSqlTable(const betlist::BetList& l, plat::Database& db, const QString& table) {
    const auto rows =
        db.rows(QStringLiteral("SELECT idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7, ifnull(unslt,0),"
                               " ifnull(preunslt,0), ifnull(tmpunslt,0), ifnull(Fliter,'') FROM %1 ORDER BY idx")
                    .arg(table));
    if ((long long)rows.size() != l.size())
        return ::testing::AssertionFailure() << "size " << l.size() << " vs " << rows.size();
    for (const auto& r : rows) {
        const long long idx = r[0].toLongLong();
        zonepick::lists::Bet b{};
        for (int c = 0; c < 7; ++c) b[size_t(c)] = r[c + 1].toInt();
        if (l.bet(idx) != bet7(b)) return ::testing::AssertionFailure() << "bet " << idx;
        if (l.excluded(idx) != (r[8].toInt() != 0) || l.flag(betlist::Flag::UndoCopy, idx) != (r[9].toInt() != 0) ||
            l.flag(betlist::Flag::Scratch, idx) != (r[10].toInt() != 0))
            return ::testing::AssertionFailure()
                   << "flags of bet " << idx << ": " << l.excluded(idx) << l.flag(betlist::Flag::UndoCopy, idx)
                   << l.flag(betlist::Flag::Scratch, idx) << " vs " << r[8].toInt() << r[9].toInt() << r[10].toInt();
        if (l.reason(idx) != r[11].toString())
            return ::testing::AssertionFailure() << "reason of bet " << idx << ": '" << l.reason(idx).toStdString()
                                                 << "' vs '" << r[11].toString().toStdString() << "'";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace betlist_test
