#pragma once
// What every window or file test stands on: a temporary program folder, a
// temporary settings store and a scripted prompter that fails the test on any
// prompt it was not told to expect. Addresses and files handed to the desktop
// are recorded in `desktopOpened` (no program starts); a test may install its
// own opener. TearDown puts every process-wide setting back as it found it.

#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "common/platform/prompter.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace testing_support {

class AppFixture : public ::testing::Test {
protected:
    // Which program's templates the folder offers: ZONEPICK_BUILD_DIR or DIGITPICK_BUILD_DIR.
    explicit AppFixture(const QString& shippedFolder = QStringLiteral(ZONEPICK_BUILD_DIR)) : shipped_(shippedFolder) {}

    void SetUp() override {
        // Taken over before anything can fail, so TearDown restores exactly this.
        previousApp_ = plat::appFolder();
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        previous_ = plat::installPrompter(&prompts);
        plat::setDesktopOpener([this](const QUrl& url) {
            desktopOpened << url;
            return true;
        });
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(settingsDir.isValid());
        plat::setAppFolder(appDir.path());
        plat::setShippedFolder(shipped_);
        plat::setSettingsRoot(settingsDir.path());
    }

    void TearDown() override {
        plat::installPrompter(previous_);
        plat::setDesktopOpener(nullptr);
        EXPECT_TRUE(prompts.allConsumed())
            << "prompts never shown: " << prompts.remainingDescription().join("; ").toStdString();
        plat::setAppFolder(previousApp_);
        plat::setShippedFolder({});
        plat::setSettingsRoot({});
    }

    QString appPath(const QString& rel) const { return QDir(appDir.path()).filePath(rel); }

    QTemporaryDir appDir;
    QTemporaryDir settingsDir;
    plat::ScriptedPrompter prompts;
    QList<QUrl> desktopOpened;

private:
    QString previousApp_;
    QString shipped_;
    plat::Prompter* previous_ = nullptr;
};

}  // namespace testing_support
