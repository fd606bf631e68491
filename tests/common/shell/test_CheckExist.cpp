/*
 * Plays two copies of a program inside one process by giving two SingleInstance objects the same
 * key. The first copy must pass without a prompt; the second must be refused with a message, and
 * its knock must bring the first copy's minimised window back. The fixture gives each test its own
 * runtime folder through an environment variable and catches message boxes with a scripted
 * prompter, and it puts both back afterwards.
 */
#include "common/platform/desktop.h"
#include "common/platform/prompter_scripted.h"
#include "common/shell/CheckExist.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

namespace {

class CheckExistTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for an empty one, and TearDown must restore the right one of the two.
        hadSaved = qEnvironmentVariableIsSet("ZONEPICK_RUNTIME_DIR");
        saved = qgetenv("ZONEPICK_RUNTIME_DIR");
        qputenv("ZONEPICK_RUNTIME_DIR", runtime.path().toUtf8());
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        previous = plat::installPrompter(&prompts);
    }
    void TearDown() override {
        // The scripted prompter is a member and dies with the fixture, so it must not stay
        // installed.
        plat::installPrompter(previous);
        EXPECT_TRUE(prompts.allConsumed());
        if (hadSaved)
            qputenv("ZONEPICK_RUNTIME_DIR", saved);
        else
            qunsetenv("ZONEPICK_RUNTIME_DIR");
    }

    QTemporaryDir runtime;
    QByteArray saved;
    bool hadSaved = false;
    plat::ScriptedPrompter prompts;
    plat::Prompter* previous = nullptr;
    // A fresh key for each test keeps runs at the same time from meeting each other's lock.
    const QString key = QStringLiteral("checkexist-test-") + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(CheckExistTest, FirstCopyPassesSilently) {
    plat::SingleInstance first(key);
    QWidget fm;
    fm.setWindowTitle(QStringLiteral("启动"));
    EXPECT_TRUE(common::CheckExist(first, &fm, QStringLiteral("标题")));
    EXPECT_EQ(fm.windowTitle(), QStringLiteral("启动"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CheckExistTest, SecondCopyIsToldAndTheFirstComesForward) {
    plat::SingleInstance first(key);
    ASSERT_TRUE(first.tryLock());
    // Must be set up before the second copy knocks, or nothing would raise the window.
    common::bringForwardOnKnock(first);
    QSignalSpy knocked(&first, &plat::SingleInstance::activated);
    QWidget running;
    running.setWindowTitle(QStringLiteral("鸿运星盘"));
    running.show();
    running.showMinimized();
    ASSERT_TRUE(running.isMinimized());

    prompts.expectMessage(plat::mb::OK, common::alreadyRunningMessage());
    QWidget fm;
    fm.setWindowTitle(QStringLiteral("启动"));
    {
        plat::SingleInstance second(key);
        EXPECT_FALSE(common::CheckExist(second, &fm, QStringLiteral("鸿运星盘")));
    }
    ASSERT_EQ(prompts.shown().size(), 1u);
    const auto& box = prompts.shown().front();
    EXPECT_EQ(box.title, QStringLiteral("鸿运星盘"));
    EXPECT_EQ(plat::mb::icon(box.buttons), plat::mb::Critical);
    EXPECT_EQ(plat::mb::buttonSet(box.buttons), plat::mb::OKOnly);
    // The refused copy loses its caption, while a copy that passes keeps it.
    EXPECT_TRUE(fm.windowTitle().isEmpty());

    // The knock may have arrived while the message was handled; waiting alone would then run out
    // its five seconds for a signal already counted.
    EXPECT_TRUE(knocked.count() > 0 || knocked.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(running.isMinimized());
}

}  // namespace
