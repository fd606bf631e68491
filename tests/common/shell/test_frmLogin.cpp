/*
 * Runs the password dialog through whole showings, with a driver typing a list of attempts and a
 * scripted prompter answering the messages about wrong ones. The fixture's ask ties these together
 * and checks that the dialog appeared with its typing hidden. Messages must be queued before ask,
 * which returns only when the dialog has ended. One dialog object serves all the showings of a
 * test, so anything left over from an earlier showing would come to light.
 */
#include "common/platform/password.h"
#include "common/platform/prompter_scripted.h"
#include "common/shell/frmLogin.h"
#include "tests/common/frmlogin_driver.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTimer>

using testing_support::LoginDriver;

namespace {

class FrmLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        previous = plat::installPrompter(&prompts);
    }
    void TearDown() override {
        plat::installPrompter(previous);
        EXPECT_TRUE(prompts.allConsumed());
    }
    // An attempt without a value means Cancel. The driver is made first because dialog.ask does
    // not return until the dialog is answered.
    bool ask(const QString& stored, std::vector<std::optional<QString>> attempts) {
        LoginDriver driver(std::move(attempts));
        const bool ok = dialog.ask(stored);
        EXPECT_TRUE(driver.shown());
        EXPECT_TRUE(driver.echoHidden());
        // Saved before the driver goes out of scope, for tests that check what the box held when
        // it opened.
        lastTextAtShow = driver.textAtShow();
        return ok;
    }

    plat::ScriptedPrompter prompts;
    plat::Prompter* previous = nullptr;
    common::frmLogin dialog;
    QString lastTextAtShow;
};

TEST_F(FrmLoginTest, RightPasswordAfterWrongOnesSucceeds) {
    const QString digest = plat::hashPassword(QStringLiteral("秘密pw"));
    // One message for each wrong attempt: "wrong", then the right word with its last letters in
    // capitals. The third attempt matches and brings none.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码，请重试!"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码，请重试!"));
    EXPECT_TRUE(ask(digest, {QStringLiteral("wrong"), QStringLiteral("秘密PW"), QStringLiteral("秘密pw")}));
    EXPECT_TRUE(dialog.LoginSucceeded);
    EXPECT_EQ(dialog.acceptedText(), QStringLiteral("秘密pw"));
    EXPECT_EQ(testing_support::shownAt(prompts, 0).title, QStringLiteral("登录"));
}

TEST_F(FrmLoginTest, WrongEmptyOrCaseVariantNeverSucceeds) {
    struct Case {
        const char* stored;  // "" makes a digest of "Abc"
        const char* typed;
    };
    // The first two rows test against a digest, the last two against a plain stored value, so both
    // kinds must refuse an empty text and a change of case.
    for (const Case c : {Case{"", ""}, Case{"", "abc"}, Case{"Abc", "abc"}, Case{"Abc", ""}}) {
        const QString stored = *c.stored ? QString::fromUtf8(c.stored) : plat::hashPassword(QStringLiteral("Abc"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码"));
        // The wrong attempt, then Cancel.
        EXPECT_FALSE(ask(stored, {QString::fromUtf8(c.typed), std::nullopt})) << c.typed;
        EXPECT_FALSE(dialog.LoginSucceeded);
    }
}

TEST_F(FrmLoginTest, LegacyPlainValueIsComparedExactly) {
    // The stored text is no digest, so it is compared as it stands; no message is queued, since
    // the first attempt must match.
    EXPECT_TRUE(ask(QStringLiteral("Plain1"), {QStringLiteral("Plain1")}));
}

TEST_F(FrmLoginTest, CancelAfterAnEarlierSuccessIsFalseAndTextStartsEmpty) {
    const QString digest = plat::hashPassword(QStringLiteral("pw"));
    EXPECT_TRUE(ask(digest, {QStringLiteral("pw")}));
    // The same dialog has just succeeded, so the new showing must clear LoginSucceeded before
    // Cancel leaves it as it is.
    EXPECT_FALSE(ask(digest, {std::nullopt}));
    EXPECT_FALSE(dialog.LoginSucceeded);
    // The password typed at the earlier showing is not offered again.
    EXPECT_TRUE(lastTextAtShow.isEmpty());
}

TEST_F(FrmLoginTest, EscapeCountsAsCancel) {
    const QString digest = plat::hashPassword(QStringLiteral("pw"));
    EXPECT_TRUE(ask(digest, {QStringLiteral("pw")}));
    // The key press is put on a timer because the call below blocks while the dialog is open; it
    // arrives once the dialog's event loop is running.
    QTimer::singleShot(20, [this] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &esc);
    });
    // Calls the dialog directly, since the fixture's ask would bring in a driver to answer it.
    EXPECT_FALSE(dialog.ask(digest));
}

}  // namespace
