#pragma once
// What every window or file test stands on: a temporary program folder, a
// temporary settings store and a scripted prompter that fails the test on any
// prompt it was not told to expect.

#include "common/platform/apppaths.h"
#include "common/platform/prompter.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

class AppFixture : public ::testing::Test {
protected:
    // Which program's templates the folder offers: ZONEPICK_BUILD_DIR or DIGITPICK_BUILD_DIR.
    explicit AppFixture(const QString& shippedFolder = QStringLiteral(ZONEPICK_BUILD_DIR))
        : shipped_(shippedFolder) {}

    void SetUp() override {
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(settingsDir.isValid());
        plat::setAppFolder(appDir.path());
        plat::setShippedFolder(shipped_);
        plat::setSettingsRoot(settingsDir.path());
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        previous_ = plat::installPrompter(&prompts);
    }

    void TearDown() override {
        plat::installPrompter(previous_);
        EXPECT_TRUE(prompts.allConsumed())
            << "prompts never shown: " << prompts.remainingDescription().join("; ").toStdString();
        plat::setShippedFolder({});
        plat::setSettingsRoot({});
    }

    QString appPath(const QString& rel) const { return QDir(appDir.path()).filePath(rel); }

    QTemporaryDir appDir;
    QTemporaryDir settingsDir;
    plat::ScriptedPrompter prompts;

private:
    QString shipped_;
    plat::Prompter* previous_ = nullptr;
};

}  // namespace testing_support
