#pragma once
// A list in a temporary working database, filled with known bets, and
// readers of its flags for the filter tests. Every reader also checks that
// the file holds what memory holds: a filter's result is what it stored.

#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "tests/support/stored_list.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <tuple>
#include <vector>

namespace filters_test {

using zonepick::filters::Numbers7;

// Every bet of the pools in list order: the back pair fastest.
inline std::vector<Numbers7> generated(const std::vector<int>& front, const std::vector<int>& back) {
    std::vector<Numbers7> out;
    const int P = int(front.size()), H = int(back.size());
    for (int a = 0; a < P; ++a)
        for (int b = a + 1; b < P; ++b)
            for (int c = b + 1; c < P; ++c)
                for (int d = c + 1; d < P; ++d)
                    for (int e = d + 1; e < P; ++e)
                        for (int x = 0; x < H; ++x)
                            for (int y = x + 1; y < H; ++y)
                                out.push_back({front[a], front[b], front[c], front[d], front[e], back[x], back[y]});
    return out;
}

struct ListDb {
    QTemporaryDir dir;
    QString path;
    // A connection of the test's own on the file (failures are injected
    // through it).
    std::unique_ptr<plat::Database> db;
    std::shared_ptr<zonepick::lists::StoredList> list;

    // A new database, or with `shipped` a copy of the working-database
    // template that ships with the program.
    explicit ListDb(const QString& name = QStringLiteral("zuhe"), bool shipped = false) {
        EXPECT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        if (shipped) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"), path));
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            db = plat::Database::open(path);
        } else {
            db = plat::Database::create(path);
        }
        list = zonepick::lists::openList(path, name);
    }

    void fill(const std::vector<Numbers7>& bets) {
        const auto r = list->build(zonepick::lists::betsSource(bets));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }

    const betlist::BetList& l() const { return *list->get(); }

    // Marks bet idx as excluded by an earlier filter.
    void exclude(long long idx, const QString& reason) { testing_support::markBets(*list, {{idx, true, reason}}); }

    std::vector<int> flag(betlist::Flag f) const {
        std::vector<int> out;
        for (long long i = 1; i <= l().size(); ++i) out.push_back(l().flag(f, i) ? 1 : 0);
        return out;
    }
    std::vector<int> unslt() const { return flag(betlist::Flag::Excluded); }
    std::vector<int> preunslt() const { return flag(betlist::Flag::UndoCopy); }
    // The parameter shown beside each bet (0 where it has none).
    std::vector<int> canshu() const {
        std::vector<int> out;
        for (long long i = 1; i <= l().size(); ++i) out.push_back(l().value(i).value_or(0));
        return out;
    }
    QString reason(long long idx) const { return l().reason(idx); }
    // No reason at all: a bet no filter gave one.
    bool noReason(long long idx) const { return l().reasonCode(idx) == 0; }

    // Everything of every bet, to compare before and after a failed run.
    using Row = std::tuple<betlist::Packed, int, int, int, QString, int>;
    static std::vector<Row> rows(const betlist::BetList& l) {
        std::vector<Row> out;
        for (long long i = 1; i <= l.size(); ++i)
            out.emplace_back(l.bet(i), l.excluded(i), l.flag(betlist::Flag::UndoCopy, i),
                             l.flag(betlist::Flag::Scratch, i), l.reason(i), l.value(i).value_or(-1));
        return out;
    }
    std::vector<Row> snapshot() const { return rows(l()); }
    // What the file holds, read through a connection of its own.
    std::vector<Row> stored() const {
        const auto back = testing_support::readStoredList(path, list->name());
        EXPECT_TRUE(back) << back.result.error.toStdString();
        return back ? rows(*back.result.list) : std::vector<Row>{};
    }
};

// A parameter every bet shows, as a filter before left one.
class Constant : public betlist::ValueSource {
public:
    explicit Constant(int v) : v_(v) {}
    int value(betlist::Packed) const override { return v_; }
    QString kind() const override { return QStringLiteral("test-constant"); }
    QByteArray save() const override { return QByteArray::number(v_); }

private:
    int v_;
};

inline void giveEveryBet(zonepick::lists::StoredList& list, int value) {
    betlist::registerValueSource(QStringLiteral("test-constant"),
                                 [](const QByteArray& d) { return std::make_shared<const Constant>(d.toInt()); });
    const auto r = list.run([&](betlist::BetList& l) {
        betlist::Rule nothing;
        nothing.decide = [](const betlist::Packed*, std::uint32_t, const std::uint64_t*, std::uint64_t*,
                            std::uint32_t*) {};
        nothing.outcome = [](std::uint32_t) { return betlist::Outcome{}; };
        nothing.text = [](std::uint32_t) { return QString(); };
        betlist::RunOptions o;
        o.scope = betlist::Scope::All;
        o.undoCopy = false;
        o.markValued = true;
        return l.run(nothing, o, {}, std::make_shared<const Constant>(value), true);
    });
    ASSERT_TRUE(r.ok());
}

}  // namespace filters_test
