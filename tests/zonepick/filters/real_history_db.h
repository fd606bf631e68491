#pragma once
// The real two-zone history read by the program's own import into a copy
// of the history template, as a user's history database and the process
// state hold it after "read the history text". For the tests of bounds and
// of the list window's parameter boxes.

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "tests/support/real_history.h"
#include "zonepick/history/import.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QDir>

#include <memory>

namespace filters_test {

// Opens `<folder>/u.mdb` from the template as s.db.HistoryDb and stores the
// real history in it (zone sizes 35 and 12).
inline void loadRealHistory(zonepick::state::State& s, const QString& folder) {
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
    const QString path = QDir(folder).filePath(QStringLiteral("u.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), path));
    s.user.UserDbPath = path;
    s.db.HistoryDb = plat::Database::open(path);
    bool ok = false;
    const QStringList lines = plat::readLines(testing_support::realTwoZoneHistoryPath(), &ok);
    ASSERT_TRUE(ok);
    const zonepick::history::TextReadResult text = zonepick::history::readWholeText(lines, 35, 12);
    ASSERT_TRUE(text.ok());
    ASSERT_EQ(text.draws.size(), testing_support::realTwoZoneHistory().size());
    ASSERT_TRUE(zonepick::history::replaceHistory(s, *s.db.HistoryDb, text.draws).ok);
}

}  // namespace filters_test
