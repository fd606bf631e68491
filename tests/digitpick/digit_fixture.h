#pragma once
// A signed-in digit user "u" as the start-up window leaves one: a user folder
// made from the templates beside digitpick and the user part of the state set;
// the kinds of stored values known, as the program makes them known at its start.

#include "common/platform/apppaths.h"
#include "common/shell/userlist.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/fixtures.h"

#include <QDir>

namespace testing_support {

class DigitUserFixture : public AppFixture {
protected:
    DigitUserFixture() : AppFixture(QStringLiteral(DIGITPICK_BUILD_DIR)) {}

    void SetUp() override {
        AppFixture::SetUp();
        digitpick::filters::registerStoredKinds();
        digitpick::state::resetState();
        digitpick::session::setGameShapeAsker({});
        folder = appPath(QStringLiteral("u"));
        history = appPath(QStringLiteral("u/u.mdb"));
        saved = appPath(QStringLiteral("u/numsave.mdb"));
        working = appPath(QStringLiteral("u/filnum.mdb"));
        digitpick::session::enterUser(QStringLiteral("u"));
    }

    void TearDown() override {
        digitpick::state::resetState();
        digitpick::session::setGameShapeAsker({});
        AppFixture::TearDown();
    }

    void makeUser() {
        ASSERT_TRUE(
            common::makeUserFolder(appDir.path(), QStringLiteral("u"), digitpick::session::userProgram().createSet));
    }

    QString folder, history, saved, working;
};

}  // namespace testing_support
