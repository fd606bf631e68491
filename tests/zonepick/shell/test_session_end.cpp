// What the end of a session leaves on disk: whole database files (nothing
// left in a write-ahead log), and a rename of this session completed.
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/session/mnuName.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zonepick;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

class SessionEndTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        common::forgetPendingRename();
        session::setProcessEnder([this] { ++ended; });
        const auto& all = testing_support::realTwoZoneHistory();
        draws.assign(all.begin(), all.begin() + 120);
        storeHistory(draws);
    }
    void TearDown() override {
        delete frame.data();
        session::setProcessEnder({});
        common::forgetPendingRename();
        MainWindowFixture::TearDown();
    }

    // The frame with the main window and a generated list open in it, as the
    // user leaves them before choosing the exit.
    void openFrameWithAList() {
        frame = new shell::MDIForm1;
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
        auto& p = state::state().picks;
        for (int n : {30, 7, 21, 3, 12, 9}) ASSERT_TRUE(p.front.choose(n).ok);
        for (int n : {2, 1}) ASSERT_TRUE(p.back.choose(n).ok);
        shell::Toolbar2_ButtonClick("btnZhss");
        bool listOpen = false;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            listOpen = listOpen || qobject_cast<GAgan*>(sub->widget()) != nullptr;
        ASSERT_TRUE(listOpen);
    }

    QStringList journals(const QString& dir) const {
        return QDir(dir).entryList({"*-wal", "*-shm", "*-journal"}, QDir::Files | QDir::Hidden);
    }

    // A copy of the file alone, as the user would take it elsewhere.
    QString copyAlone(const QString& path) {
        const QString copy = elsewhere.filePath(QFileInfo(path).fileName());
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy)) << path.toStdString();
        return copy;
    }
    std::unique_ptr<plat::Database> copiedAlone(const QString& path) {
        return plat::Database::open(copyAlone(path), plat::Database::Mode::ReadOnly);
    }
    // The bets of the generated list that the copy of a working database holds.
    long long storedBets(const QString& path) {
        const auto stored =
            testing_support::readStoredList(copyAlone(path), QStringLiteral("zuhe"), plat::Database::Mode::ReadOnly);
        EXPECT_TRUE(stored) << stored.result.error.toStdString();
        return stored.size();
    }

    std::vector<testing_support::RealDraw> draws;
    QPointer<shell::MDIForm1> frame;
    QTemporaryDir elsewhere;
    int ended = 0;
};

TEST_F(SessionEndTest, ExitLeavesWholeDatabasesWithNothingBesideThem) {
    openFrameWithAList();
    // While the session runs the list lives partly in the write-ahead log.
    EXPECT_FALSE(journals(folder).isEmpty());

    frame->form1()->meuExt->trigger();
    EXPECT_EQ(ended, 1);
    shell::closeSession();  // what main() does once the loop has ended

    EXPECT_FALSE(frame);
    EXPECT_TRUE(journals(folder).isEmpty()) << journals(folder).join(", ").toStdString();
    EXPECT_EQ(state::state().db.HistoryDb, nullptr);
    EXPECT_EQ(state::state().db.CombinationDb, nullptr);
    auto fig = copiedAlone(history);
    EXPECT_EQ(fig->scalar("SELECT COUNT(*) FROM fig").toLongLong(), static_cast<long long>(draws.size()));
    EXPECT_EQ(storedBets(folder + "/filnum.mdb"), 6);
}

TEST_F(SessionEndTest, ClosingTheFrameEndsTheSameWay) {
    openFrameWithAList();
    frame->close();
    EXPECT_EQ(ended, 1);
    shell::closeSession();
    EXPECT_TRUE(journals(folder).isEmpty()) << journals(folder).join(", ").toStdString();
    EXPECT_EQ(storedBets(folder + "/filnum.mdb"), 6);
}

// Renamed while its databases are open: the new name gets the data as it
// is at the end of the session, with the settings, and the old name goes.
TEST_F(SessionEndTest, ARenameIsCompletedOnceEverythingIsClosed) {
    plat::SaveSetting("KXZRSQ", "Option", "Usernum", "1");
    plat::SaveSetting("KXZRSQ", "Username1", "Name", "u");
    plat::SaveSetting("ZRu", "Initial", "Bitnum", "35");
    shell::Frmpre::intIdx = 1;
    openFrameWithAList();
    prompts.expectInput(QStringLiteral("v"));
    prompts.expectPassword(QString());
    prompts.expectPassword(QString());
    ASSERT_TRUE(session::mnuName_Click());
    plat::SaveSetting("ZRu", "Initial", "Wd", "7");  // set after the rename

    frame->form1()->meuExt->trigger();
    shell::closeSession();
    EXPECT_FALSE(common::pendingRename().has_value());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(plat::GetAllSections("ZRu").isEmpty());
    EXPECT_EQ(plat::GetSetting("ZRv", "Initial", "Wd"), "7");
    EXPECT_TRUE(journals(appPath("v")).isEmpty()) << journals(appPath("v")).join(", ").toStdString();
    auto fig = copiedAlone(appPath("v/v.mdb"));
    EXPECT_EQ(fig->scalar("SELECT COUNT(*) FROM fig").toLongLong(), static_cast<long long>(draws.size()));
    EXPECT_EQ(storedBets(appPath("v/filnum.mdb")), 6);
}

}  // namespace
