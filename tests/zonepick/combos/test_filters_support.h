#pragma once
// A list table in a temporary working database, filled with known bets, and
// readers of its flags for the filter tests.

#include "common/platform/db.h"
#include "zonepick/combos/filters_common.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace filters_test {

using zonepick::filters::Numbers7;

inline const char* kZuheDdl =
    "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER,"
    " fig4 INTEGER, fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT,"
    " NumstringHou TEXT, SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, unslt INTEGER DEFAULT 0,"
    " preunslt INTEGER DEFAULT 0, tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0,"
    " Errnum INTEGER DEFAULT 0)";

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
                                out.push_back({front[a], front[b], front[c], front[d], front[e],
                                               back[x], back[y]});
    return out;
}

struct ListDb {
    QTemporaryDir dir;
    std::unique_ptr<plat::Database> db;
    QString table = QStringLiteral("zuhe");

    ListDb() {
        EXPECT_TRUE(dir.isValid());
        db = plat::Database::create(QDir(dir.path()).filePath(QStringLiteral("filnum.mdb")));
        db->executeScript(QString::fromLatin1(kZuheDdl));
    }

    void fill(const std::vector<Numbers7>& bets) {
        plat::Transaction tx(*db);
        plat::Statement ins(*db, QStringLiteral("INSERT INTO zuhe (idx, fig1, fig2, fig3, fig4, fig5,"
                                                " fig6, fig7) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)"));
        long long idx = 0;
        for (const auto& b : bets) {
            ins.bindInt(1, ++idx);
            for (int c = 0; c < 7; ++c) ins.bindInt(c + 2, b[size_t(c)]);
            ins.exec();
        }
        tx.commit();
    }

    // Marks bet idx as excluded by an earlier filter.
    void exclude(long long idx, const QString& reason) {
        db->execute(QStringLiteral("UPDATE zuhe SET unslt = 1, Fliter = ?1 WHERE idx = ?2"),
                    {reason, idx});
    }

    std::vector<int> column(const char* name) {
        std::vector<int> out;
        for (const auto& r : db->rows(QStringLiteral("SELECT ifnull(%1, 0) FROM zuhe ORDER BY idx")
                                          .arg(QLatin1String(name))))
            out.push_back(r.at(0).toInt());
        return out;
    }
    std::vector<int> unslt() { return column("unslt"); }
    std::vector<int> preunslt() { return column("preunslt"); }

    QVariant value(long long idx, const char* col) {
        return db->scalar(QStringLiteral("SELECT %1 FROM zuhe WHERE idx = ?1").arg(QLatin1String(col)),
                          {idx});
    }
    QString reason(long long idx) { return value(idx, "Fliter").toString(); }

    // Every column of every row, to compare before and after a failed run.
    std::vector<QVariantList> snapshot() { return db->rows(QStringLiteral("SELECT * FROM zuhe ORDER BY idx")); }
};

// A trigger that makes the n-th changed row of a run fail.
inline void failOnUpdateOf(plat::Database& db, long long idx) {
    db.executeScript(QStringLiteral(
                         "CREATE TRIGGER boom BEFORE UPDATE ON zuhe WHEN NEW.idx = %1 AND "
                         "(NEW.unslt IS NOT OLD.unslt OR NEW.canshu IS NOT OLD.canshu) BEGIN "
                         "SELECT RAISE(ABORT, 'injected failure'); END")
                         .arg(idx));
}

}  // namespace filters_test
