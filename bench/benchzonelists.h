#pragma once
// A zonepick list built as its window builds it, for the list benches: each
// run into a fresh working database, every run checked whole.

#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "zonepick/lists/listtable.h"

#include <QString>

#include <memory>

namespace benchsupport {

struct FreshBuilds {
    Spread spread;
    bool whole = true;  // every run built `expected` bets
    QString error;      // of the last run that failed
    // The database and list of the last run, for what the bench does next.
    std::unique_ptr<TempDb> db;
    std::shared_ptr<zonepick::lists::StoredList> list;
};

// Builds `source` into table `table` of a fresh working database, `runs`
// times; only the build is timed.
inline FreshBuilds freshBuilds(int runs, const QString& table, const betlist::Source& source, long long expected,
                               const zonepick::lists::Progress& progress) {
    FreshBuilds f;
    f.spread = measure(
        runs,
        [&] {
            f.list.reset();
            f.db = std::make_unique<TempDb>();
            f.list = zonepick::lists::openList(f.db->path, table);
        },
        [&] {
            const betlist::BuildResult r = f.list->build(source, progress);
            if (!r.ok() || r.count != expected) {
                f.whole = false;
                f.error = r.error;
            }
        });
    return f;
}

}  // namespace benchsupport
