#include "common/platform/desktop.h"
#include "tests/support/fixtures.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/startup.h"
#include "zonepick/shell/useraccount.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zonepick::shell;

namespace {

class StartupTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(runtime.isValid());
        hadRuntime = qEnvironmentVariableIsSet("ZONEPICK_RUNTIME_DIR");
        savedRuntime = qgetenv("ZONEPICK_RUNTIME_DIR");
        qputenv("ZONEPICK_RUNTIME_DIR", runtime.path().toUtf8());
        key = QStringLiteral("zonepick-startup-%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Frmpre*>(w)) delete w;
        if (hadRuntime)
            qputenv("ZONEPICK_RUNTIME_DIR", savedRuntime);
        else
            qunsetenv("ZONEPICK_RUNTIME_DIR");
        AppFixture::TearDown();
    }
    static std::vector<Frmpre*> startupWindows() {
        std::vector<Frmpre*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Frmpre*>(w)) out.push_back(f);
        return out;
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    bool hadRuntime = false;
    QString key;
};

TEST_F(StartupTest, SecondCopyIsRefusedAndTheFirstComesForward) {
    plat::SingleInstance first(key);
    ASSERT_TRUE(startProgram(first));
    ASSERT_EQ(startupWindows().size(), 1u);
    QPointer<Frmpre> window = startupWindows().front();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    QSignalSpy knocked(&first, &plat::SingleInstance::activated);
    plat::SingleInstance second(key);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("此程序已经执行"));
    EXPECT_FALSE(startProgram(second));
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().title, programTitle());
    // The second copy's window is gone; the first one's stays.
    ASSERT_EQ(startupWindows().size(), 1u);
    EXPECT_EQ(startupWindows().front(), window.data());

    for (int i = 0; i < 50 && knocked.count() == 0; ++i) knocked.wait(100);
    ASSERT_EQ(knocked.count(), 1);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
