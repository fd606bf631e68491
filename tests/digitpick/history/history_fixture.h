#pragma once
// A digit user "u" with open history and working databases made from the
// templates beside digitpick, a state of its own, and an independent
// reckoning of every stored column to hold the stored draws against.

#include "common/history/importcommand.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/import.h"
#include "digitpick/history/params.h"
#include "digitpick/state/state.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testing_support {

using Columns = std::map<QString, double>;

// The chosen history text read in as the two import commands read it once
// the user picked the file: in place of the stored draws, or after them.
inline common::ImportOutcome importDigitFile(digitpick::state::State& s, plat::Database& historyDb,
                                             plat::Database* working, const QString& path,
                                             const common::AfterStore& afterStore = {}) {
    const digitpick::history::HistoryGame game(s);
    digitpick::history::HistoryStore store(s, &historyDb, working);
    return common::importText(game, store, path, false, afterStore);
}
inline common::ImportOutcome appendDigitFile(digitpick::state::State& s, plat::Database& historyDb,
                                             plat::Database* working, const QString& path,
                                             const common::AfterStore& afterStore = {}) {
    const digitpick::history::HistoryGame game(s);
    digitpick::history::HistoryStore store(s, &historyDb, working);
    return common::importText(game, store, path, true, afterStore);
}

// Every column of `table`, rows in the loader's order (Idx, then rowid; rowid
// alone without Idx). Names are kept as the table spells them, values as numbers.
inline std::vector<Columns> tableRows(plat::Database& db, const QString& table) {
    const bool idx = db.columnExists(table, QStringLiteral("idx"));
    plat::Statement st(db, QStringLiteral("SELECT * FROM [%1] ORDER BY %2")
                               .arg(table, idx ? QStringLiteral("[idx], rowid") : QStringLiteral("rowid")));
    std::vector<Columns> out;
    while (st.step()) {
        Columns row;
        for (int i = 0; i < st.columnCount(); ++i) row[st.columnName(i)] = st.isNull(i) ? NAN : st.doubleValue(i);
        out.push_back(row);
    }
    return out;
}

// Draws written "<issue> <digits>" (or digits alone: issue 0).
inline std::vector<digitpick::history::TextDraw> drawsOf(std::initializer_list<const char*> lines) {
    std::vector<digitpick::history::TextDraw> out;
    for (const char* l : lines) {
        const QStringList parts = QString::fromLatin1(l).split(QLatin1Char(' '));
        digitpick::history::TextDraw d;
        const QString digits = parts.last();
        if (parts.size() > 1) d.issue = parts.first().toInt();
        for (int p = 1; p <= digits.size(); ++p) d.digits[static_cast<std::size_t>(p)] = digits[p - 1].digitValue();
        out.push_back(d);
    }
    return out;
}

// The real digit history (the newest `newest` draws; 0: all), cut to its
// first `positions` digits; a sixth and a seventh digit, where asked for,
// are the units of d(1) + d(2) and of d(2) + d(3).
inline std::vector<digitpick::history::TextDraw> realDraws(int positions, std::size_t newest = 0) {
    std::vector<digitpick::history::TextDraw> out;
    const auto& all = realDigitHistory();
    const std::size_t from = newest && newest < all.size() ? all.size() - newest : 0;
    for (std::size_t i = from; i < all.size(); ++i) {
        digitpick::history::TextDraw d;
        d.issue = all[i].issue;
        for (int p = 1; p <= positions; ++p) {
            const auto k = static_cast<std::size_t>(p - 1);
            d.digits[static_cast<std::size_t>(p)] =
                k < all[i].digits.size()
                    ? all[i].digits[k]
                    : (d.digits[static_cast<std::size_t>(p - 5)] + d.digits[static_cast<std::size_t>(p - 4)]) % 10;
        }
        out.push_back(d);
    }
    return out;
}

// Every column of a stored draw reckoned from its definition, without the
// program's computation: the draw `d`, the draw before (nullptr for the
// first) and the omission figures before it (position by digit).
inline Columns reckonDraw(const digitpick::history::Digits& d, const digitpick::history::Digits* prev,
                          const std::array<std::array<int, 10>, 8>& omission,
                          const digitpick::state::GameShape& shape) {
    const int n = shape.PositionCount;
    Columns c;
    std::vector<int> v;
    for (int p = 1; p <= n; ++p) v.push_back(d[static_cast<std::size_t>(p)]);
    auto count = [&](auto pred) {
        double k = 0;
        for (int x : v) k += pred(x) ? 1 : 0;
        return k;
    };
    auto sumIf = [&](auto pred) {
        double k = 0;
        for (int x : v) k += pred(x) ? x : 0;
        return k;
    };
    double sum = 0;
    for (int x : v) sum += x;
    c["Sumnum"] = sum;
    c["Sumgwnum"] = std::fmod(sum, 10);
    c["Sumjonum"] = std::fmod(sum, 2) == 0 ? 1 : 0;
    c["Jnum"] = count([](int x) { return x % 2 != 0; });
    c["Onum"] = count([](int x) { return x % 2 == 0; });
    c["ZnumJ"] = sumIf([](int x) { return x % 2 != 0; });
    c["ZnumO"] = sumIf([](int x) { return x % 2 == 0; });
    c["Bignum"] = count([](int x) { return x >= 5; });
    c["Smlnum"] = count([](int x) { return x < 5; });
    c["ZnumD"] = sumIf([](int x) { return x >= 5; });
    c["ZnumX"] = sumIf([](int x) { return x < 5; });
    double omissionSum = 0;
    for (int p = 1; p <= n; ++p)
        omissionSum +=
            omission[static_cast<std::size_t>(p)][static_cast<std::size_t>(v[static_cast<std::size_t>(p - 1)])];
    c["ZnumY"] = omissionSum;
    std::map<int, int> times;
    for (int x : v) ++times[x];
    c["Casenum"] = static_cast<double>(times.size());
    double repeated = 0;
    for (const auto& [x, t] : times) repeated += t >= 2 ? 1 : 0;
    c["Thsnum"] = repeated;
    c["intZfnum"] = *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    std::set<int> diffs;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) diffs.insert(v[static_cast<std::size_t>(i)] - v[static_cast<std::size_t>(j)]);
    c["Cpxnum"] = static_cast<double>(diffs.size());
    // Pairs (p, p + 1) with a property: how many, and the longest unbroken stretch.
    auto pairs = [&](auto has, const char* countName, const char* runName) {
        double k = 0, best = 0, run = 0;
        for (int p = 0; p + 1 < n; ++p) {
            if (has(v[static_cast<std::size_t>(p)], v[static_cast<std::size_t>(p + 1)])) {
                ++k;
                best = std::max(best, ++run);
            } else {
                run = 0;
            }
        }
        c[countName] = k;
        c[runName] = best;
    };
    pairs([](int a, int b) { return a == b; }, "Seqnum", "Hisequnum");
    pairs([](int a, int b) { return b - a == 1; }, "Arrnum", "Hiarrnum");
    pairs([](int a, int b) { return a - b == 1; }, "Farrnum", "Hifarrnum");
    double equal = 0, hiEqual = 0, run = 0, jo = 0, dx = 0, sj = 0;
    if (prev) {
        std::vector<int> q;
        for (int p = 1; p <= n; ++p) q.push_back((*prev)[static_cast<std::size_t>(p)]);
        for (int p = 0; p < n; ++p) {
            const int a = v[static_cast<std::size_t>(p)], b = q[static_cast<std::size_t>(p)];
            if (a == b) {
                ++equal;
                hiEqual = std::max(hiEqual, ++run);
            } else {
                run = 0;
            }
            jo += (a % 2) == (b % 2) ? 1 : 0;
            dx += (a >= 5) == (b >= 5) ? 1 : 0;
        }
        auto dir = [](int step) { return step > 0 ? 1 : step < 0 ? -1 : 0; };
        for (int p = 0; p + 1 < n; ++p)
            sj += dir(v[static_cast<std::size_t>(p + 1)] - v[static_cast<std::size_t>(p)]) ==
                          dir(q[static_cast<std::size_t>(p + 1)] - q[static_cast<std::size_t>(p)])
                      ? 1
                      : 0;
    }
    c["Equlnum"] = equal;
    c["HiEqulnum"] = hiEqual;
    c["CnumJo"] = jo;
    c["CnumDx"] = dx;
    c["CnumSj"] = sj;
    for (int m = 0; m < 3; ++m) c[QStringLiteral("Div3%1").arg(m)] = count([m](int x) { return x % 3 == m; });
    for (int m = 0; m < 5; ++m) c[QStringLiteral("Div5%1").arg(m)] = count([m](int x) { return x % 5 == m; });
    for (int p = 1; p <= 7; ++p) {
        const bool in = p <= n;
        const int x = in ? v[static_cast<std::size_t>(p - 1)] : 0;
        c[QStringLiteral("fig%1").arg(p)] = x;
        c[QStringLiteral("Lcz%1").arg(p)] = in ? x - 4.5 - shape.LowestDigit / 2.0 : 0;
        c[QStringLiteral("Bitsml%1").arg(p)] = in && x <= 4 ? 1 : 0;
        c[QStringLiteral("Bitj%1").arg(p)] = in && x % 2 == 1 ? 1 : 0;
    }
    c["Lcz7"] = v.back() - shape.SpecialPositionMax / 2.0;
    return c;
}

// What a history of `draws` (oldest first) must hold, row by row: fig's
// columns (with idx and fig0) and Ylqs's omission after each draw.
struct Reckoned {
    std::vector<Columns> fig;
    std::vector<std::array<std::array<int, 10>, 8>> omissionAfter;
};
inline Reckoned reckonHistory(const std::vector<digitpick::history::TextDraw>& draws,
                              const digitpick::state::GameShape& shape) {
    Reckoned r;
    std::array<std::array<int, 10>, 8> om{};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        Columns c = reckonDraw(draws[i].digits, i > 0 ? &draws[i - 1].digits : nullptr, om, shape);
        c["idx"] = static_cast<double>(i + 1);
        c["fig0"] = draws[i].issue;
        r.fig.push_back(c);
        for (int p = 1; p <= shape.PositionCount; ++p)
            for (int x = 0; x <= 9; ++x) {
                int& o = om[static_cast<std::size_t>(p)][static_cast<std::size_t>(x)];
                o = draws[i].digits[static_cast<std::size_t>(p)] == x ? 0 : o + 1;
            }
        r.omissionAfter.push_back(om);
    }
    return r;
}

// Compares a stored history with the reckoning: every column of every fig
// row, every Ylqs row and the ten Gailv rows. Returns the first difference.
// `olderRows`: the tables hold that many rows before the history's draws,
// which are not compared (idx counts them).
// `plainNumbers`: the rows are numbered 1..n, as the program numbers a table
// it made itself; else their numbers are only their order and are not compared.
inline QString differenceFromReckoning(plat::Database& db, const std::vector<digitpick::history::TextDraw>& draws,
                                       const digitpick::state::GameShape& shape, std::size_t olderRows = 0,
                                       bool plainNumbers = true) {
    Reckoned want = reckonHistory(draws, shape);
    for (Columns& c : want.fig)
        if (plainNumbers)
            c["idx"] += static_cast<double>(olderRows);
        else
            c.erase("idx");
    auto fig = tableRows(db, QStringLiteral("fig"));
    auto ylqs = tableRows(db, QStringLiteral("Ylqs"));
    if (fig.size() != olderRows + draws.size())
        return QStringLiteral("fig holds %1 rows, not %2").arg(fig.size()).arg(olderRows + draws.size());
    if (ylqs.size() != olderRows + draws.size())
        return QStringLiteral("Ylqs holds %1 rows, not %2").arg(ylqs.size()).arg(olderRows + draws.size());
    fig.erase(fig.begin(), fig.begin() + static_cast<std::ptrdiff_t>(olderRows));
    ylqs.erase(ylqs.begin(), ylqs.begin() + static_cast<std::ptrdiff_t>(olderRows));
    for (std::size_t r = 0; r < draws.size(); ++r) {
        for (const auto& [name, value] : want.fig[r]) {
            const auto it = fig[r].find(name);
            if (it == fig[r].end()) return QStringLiteral("fig lacks %1").arg(name);
            if (std::fabs(it->second - value) > 1e-9)
                return QStringLiteral("row %1 %2: stored %3, reckoned %4")
                    .arg(r + 1)
                    .arg(name)
                    .arg(it->second)
                    .arg(value);
        }
        for (int p = 1; p <= shape.PositionCount; ++p)
            for (int x = 0; x <= 9; ++x) {
                const double got = ylqs[r].at(QStringLiteral("ylqs%1").arg(10 * p + x));
                const int w = want.omissionAfter[r][static_cast<std::size_t>(p)][static_cast<std::size_t>(x)];
                if (got != w)
                    return QStringLiteral("Ylqs row %1 ylqs%2: %3, reckoned %4")
                        .arg(r + 1)
                        .arg(10 * p + x)
                        .arg(got)
                        .arg(w);
            }
        if (ylqs[r].at(QStringLiteral("qihao")) != draws[r].issue)
            return QStringLiteral("Ylqs row %1 qihao").arg(r + 1);
    }
    const auto gailv = tableRows(db, QStringLiteral("Gailv"));
    if (gailv.size() != 10) return QStringLiteral("Gailv holds %1 rows").arg(gailv.size());
    for (int x = 0; x <= 9; ++x)
        for (int p = 1; p <= shape.PositionCount; ++p) {
            double k = 0;
            for (const auto& d : draws) k += d.digits[static_cast<std::size_t>(p)] == x ? 1 : 0;
            const double want = draws.empty() ? 0 : k * 100 / static_cast<double>(draws.size());
            if (std::fabs(gailv[static_cast<std::size_t>(x)].at(QStringLiteral("Gailv%1").arg(p)) - want) > 1e-9 ||
                gailv[static_cast<std::size_t>(x)].at(QStringLiteral("Number%1").arg(p)) != x)
                return QStringLiteral("Gailv digit %1 position %2").arg(x).arg(p);
        }
    return {};
}

class DigitHistoryTest : public AppFixture {
protected:
    DigitHistoryTest() : AppFixture(QStringLiteral(DIGITPICK_BUILD_DIR)) {}

    void SetUp() override {
        AppFixture::SetUp();
        s = std::make_unique<digitpick::state::State>();
        s->user.CurrentUser = QStringLiteral("u");
        s->user.UserDbRelPath = QStringLiteral("/u/u.mdb");
        ASSERT_TRUE(QDir().mkpath(appPath(QStringLiteral("u"))));
        s->user.UserDbPath = appPath(QStringLiteral("u/u.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), s->user.UserDbPath));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), appPath(QStringLiteral("u/filnum.mdb"))));
        s->db.HistoryDb = plat::Database::open(s->user.UserDbPath);
        s->db.CombinationDb = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
    }
    void TearDown() override {
        s.reset();
        AppFixture::TearDown();
    }

    // A new, empty history and working database for user "u", and a fresh
    // state with `shape`.
    void startAfresh(const digitpick::state::GameShape& shape = {}) {
        s->db.closeAll();
        for (const char* name : {"u/u.mdb", "u/filnum.mdb"})
            for (const char* side : {"", "-wal", "-shm", "-journal"})
                QFile::remove(appPath(QLatin1String(name) + QLatin1String(side)));
        auto user = s->user;
        s = std::make_unique<digitpick::state::State>();
        s->user = user;
        s->shape = shape;
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), s->user.UserDbPath));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), appPath(QStringLiteral("u/filnum.mdb"))));
        s->db.HistoryDb = plat::Database::open(s->user.UserDbPath);
        s->db.CombinationDb = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
    }

    plat::Database& history() { return *s->db.HistoryDb; }
    plat::Database* working() { return s->db.CombinationDb.get(); }
    void useShape(const digitpick::state::GameShape& shape) { s->shape = shape; }

    // The stored draws as memory holds them.
    std::vector<digitpick::history::TextDraw> memoryDraws() const {
        std::vector<digitpick::history::TextDraw> out;
        for (int r = 1; r <= s->history.DrawCount; ++r) {
            digitpick::history::TextDraw d;
            d.issue = s->history.HistoryDraws(r, 0);
            for (int p = 1; p <= 7; ++p) d.digits[static_cast<std::size_t>(p)] = s->history.HistoryDraws(r, p);
            out.push_back(d);
        }
        return out;
    }

    std::unique_ptr<digitpick::state::State> s;
};

}  // namespace testing_support
