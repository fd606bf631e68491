#pragma once
// A signed-in user "u" as the start-up window leaves one: a user folder made
// from the templates, the state's user and zone sizes set, and the main
// window opened on it when a test asks.

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/state.h"

#include <QDir>

#include <memory>
#include <vector>

namespace testing_support {

class MainWindowFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        zonepick::state::State& s = zonepick::state::state();
        s.user.CurrentUser = QStringLiteral("u");
        s.user.UserDbRelPath = QStringLiteral("/u/u.mdb");
        s.user.UserDbPath = appPath(QStringLiteral("u/u.mdb"));
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
        folder = appPath(QStringLiteral("u"));
        history = appPath(QStringLiteral("u/u.mdb"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), history));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("numsave.mdb"), appPath(QStringLiteral("u/numsave.mdb"))));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnum.mdb"), appPath(QStringLiteral("u/filnum.mdb"))));
    }

    void TearDown() override {
        form.reset();
        zonepick::state::resetState();
        AppFixture::TearDown();
    }

    // Stores `draws` as the user's history through the batch, then forgets
    // the loaded state, so that the window loads them as at start.
    void storeHistory(const std::vector<RealDraw>& draws) {
        zonepick::state::State& s = zonepick::state::state();
        s.shape.computeIdealMean();
        auto db = plat::Database::open(history);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            s.history.HistoryDraws(r, 0) = draws[i].issue;
            for (int k = 0; k < 7; ++k)
                s.history.HistoryDraws(r, k + 1) = draws[i].numbers[static_cast<std::size_t>(k)];
        }
        const zonepick::state::Status st = zonepick::history::ParaBatchAll(s, *db, 1, static_cast<int>(draws.size()));
        ASSERT_TRUE(st) << st.message.toStdString();
        db.reset();
        const zonepick::state::UserContext user = s.user;
        const zonepick::state::GameShape shape = s.shape;
        zonepick::state::resetState();
        zonepick::state::state().user = user;
        zonepick::state::state().shape = shape;
    }

    void open() {
        form = std::make_unique<zonepick::Form1::Form1>();
        ASSERT_TRUE(form->initialise());
        form->show();
    }

    QString folder, history;
    std::unique_ptr<zonepick::Form1::Form1> form;
};

}  // namespace testing_support
