#pragma once
// What the list windows' tests stand on: user "u1" with a fresh working
// database from the template, open as the process's combination database,
// and the zone sizes 35 and 12; the kinds of stored values known, as the
// program makes them known at its start.

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "zonepick/lists/storedkinds.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QString>

namespace list_window_test {

class WorkingDbFixture : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::lists::registerStoredKinds();
        zonepick::state::resetState();
        zonepick::state::State& s = zonepick::state::state();
        s.user.CurrentUser = QStringLiteral("u1");
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("u1")));
        path = appPath(QStringLiteral("u1/filnum.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), path));
        s.db.CombinationDb = plat::Database::open(path);
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
    }
    void TearDown() override {
        zonepick::state::resetState();
        AppFixture::TearDown();
    }

    // The user's working database.
    QString path;
};

}  // namespace list_window_test
