// Signing in on the start-up window to a user whose stored password digest
// was edited by hand in the list's settings file: a digest the program would
// not write, or one asking for more memory or passes than the program's own,
// is refused as a damaged entry naming the user, before the password dialog
// and without running it; entering and deleting alike.
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/Frmpre.h"
#include "common/shell/userlist.h"
#include "tests/common/frmlogin_driver.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <sodium.h>

#include <cstring>

using testing_support::LoginDriver;

namespace {

const QString kApp = QStringLiteral("KXZRSQ");

// A digest of `plain` made as hashPassword makes one, with other limits.
QString digestWith(const char* plain, unsigned long long passes, std::size_t memory) {
    char out[crypto_pwhash_STRBYTES];
    EXPECT_GE(sodium_init(), 0);
    EXPECT_EQ(crypto_pwhash_str(out, plain, std::strlen(plain), passes, memory), 0);
    return QString::fromLatin1(out);
}

QByteArray fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SignInTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        program.listApp = kApp;
        program.userAppPrefix = QStringLiteral("ZR");
        startup.program = &program;
        startup.enterUser = [this](const QString& name) { entered << name; };
    }

    // User Ann with password "pw", created by the program, then her digest
    // in the settings file replaced by `digest`, as a hand edit does.
    void storeAnnWith(const QString& digest) {
        common::UserRegistry users(kApp);
        users.load();
        users.remove(1);
        const QString made = common::passwordValue(QStringLiteral("pw"));
        ASSERT_EQ(users.add(QStringLiteral("Ann"), made), 1);
        const QString path = plat::settingsFile(kApp);
        QByteArray text = fileText(path);
        ASSERT_TRUE(text.contains(made.toLatin1()));
        text.replace(made.toLatin1(), digest.toLatin1());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush());
        // The settings layer reads a file again only when its size or time
        // changed: an edit of the same length within the clock's step would
        // go unseen, where the user's edit comes before the program starts.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(++edits), QFileDevice::FileModificationTime));
    }

    // The window as it opens, Ann's row clicked, then "进入系统" or "删除用户".
    std::unique_ptr<common::Frmpre> openOnAnn() {
        auto f = std::make_unique<common::Frmpre>(startup);
        f->onEntered = [] {};
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        const auto found = f->LstName->findItems(QStringLiteral("Ann"), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (!found.isEmpty())
            QTest::mouseClick(f->LstName->viewport(), Qt::LeftButton, {},
                              f->LstName->visualItemRect(found.front()).center());
        return f;
    }

    common::UserProgram program;
    common::StartupProgram startup;
    QStringList entered;
    int edits = 0;
};

TEST_F(SignInTest, ADigestOfTheProgramsLimitsOrWeakerIsCheckedAndAWeakerOneRenewed) {
    const QString weaker = digestWith("pw", crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    for (const QString& digest : {plat::hashPassword(QStringLiteral("pw")), weaker}) {
        storeAnnWith(digest);
        auto f = openOnAnn();
        LoginDriver login({QStringLiteral("pw")});
        QTest::mouseClick(f->Label3, Qt::LeftButton);
        EXPECT_TRUE(login.shown());
        EXPECT_EQ(entered, QStringList{QStringLiteral("Ann")});
        entered.clear();
        // The weaker one is replaced by a digest of the program's own limits.
        const QString stored = plat::GetSetting(kApp, QStringLiteral("Username1"), QStringLiteral("Password"));
        EXPECT_EQ(stored == digest, digest != weaker);
        EXPECT_TRUE(plat::isCheckableDigest(stored) && plat::verifyPassword(stored, QStringLiteral("pw")));
    }
}

TEST_F(SignInTest, ADigestBeyondTheProgramsLimitsIsADamagedEntryNeverRun) {
    const QString own = plat::hashPassword(QStringLiteral("pw"));
    const QString params = QStringLiteral("m=%1,t=%2,p=1")
                               .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                               .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE);
    ASSERT_TRUE(own.contains(params));
    struct Case {
        const char* what;
        QString digest;
    };
    const Case cases[] = {
        // Digests of the right password, one pass or twice the memory past the program's.
        {"one pass more", digestWith("pw", crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_INTERACTIVE)},
        {"twice the memory",
         digestWith("pw", crypto_pwhash_OPSLIMIT_INTERACTIVE, 2 * crypto_pwhash_MEMLIMIT_INTERACTIVE)},
        // The program's own digest edited by hand.
        {"two lanes", QString(own).replace(QStringLiteral(",p=1$"), QStringLiteral(",p=2$"))},
        {"another version", QString(own).replace(QStringLiteral("$v=19$"), QStringLiteral("$v=16$"))},
        {"a hash cut short", own.left(own.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeAnnWith(c.digest);
        const QByteArray before = fileText(plat::settingsFile(kApp));
        auto f = openOnAnn();
        // Entering: told, no password dialog, nobody entered.
        prompts.expectMessage(plat::mb::OK, QStringLiteral("用户“Ann”保存的密码已经损坏"));
        LoginDriver login({QStringLiteral("pw")});
        QTest::mouseClick(f->Label3, Qt::LeftButton);
        EXPECT_FALSE(login.shown());
        EXPECT_TRUE(entered.isEmpty());
        ASSERT_FALSE(prompts.shown().empty());
        const QString told = testing_support::lastShown(prompts).text;
        EXPECT_TRUE(told.contains(QStringLiteral("[Username1] 的 Password"))) << told.toStdString();
        EXPECT_TRUE(told.contains(plat::settingsFile(kApp))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("不能进入该用户。"))) << told.toStdString();
        // Deleting: told the same, and Ann stays.
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("用户“Ann”保存的密码已经损坏"));
        QTest::mouseClick(f->Label4, Qt::LeftButton);
        EXPECT_FALSE(login.shown());
        EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("没有权限删除该用户。")));
        EXPECT_EQ(f->LstName->count(), 1);
        EXPECT_EQ(fileText(plat::settingsFile(kApp)), before);
    }
}

}  // namespace
