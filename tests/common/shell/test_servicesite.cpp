/*
 * Stores site and contact values as a user might have typed them and checks the addresses made
 * from them. One path builds the base address, the page addresses and the opened page from the
 * stored site; the other builds a mail link from the contact. What would go to the desktop is
 * caught in a list by the fixture, so no browser or mail program starts.
 */
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <QList>
#include <QUrl>

namespace {

const QString kApp = QStringLiteral("KXZRSQ");

// The fixture records what reaches the desktop in desktopOpened.
class ServiceSiteTest : public testing_support::AppFixture {
protected:
    void setSite(const QString& v) { plat::SaveSetting(kApp, "Option", "Site", v); }
    const QList<QUrl>& opened = desktopOpened;
};

TEST_F(ServiceSiteTest, StoredValueBecomesABaseAddress) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* base;
    };
    // Blanks around the value and slashes at its end are dropped, then http is put in front unless
    // a web scheme is already there. A missing value and an empty one both fall back to the local
    // machine.
    const Case cases[] = {
        {nullptr, "http://127.0.0.1"},
        {"", "http://127.0.0.1"},
        {"www.example.com", "http://www.example.com"},
        {"  www.example.com/ ", "http://www.example.com"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://site.example//", "https://site.example"},
    };
    for (const Case& c : cases) {
        if (c.stored)
            setSite(QString::fromUtf8(c.stored));
        else
            plat::DeleteSetting(kApp);
        // The trace text can't be a null pointer, hence the substitute for the case with nothing
        // stored.
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        EXPECT_EQ(common::serviceSite(kApp), QString::fromUtf8(c.base));
        EXPECT_EQ(common::serviceUrl(kApp), QString::fromUtf8(c.base) + "/");
        EXPECT_EQ(common::serviceUrl(kApp, "/download.html"), QString::fromUtf8(c.base) + "/download.html");
    }
}

TEST_F(ServiceSiteTest, PagesOpenOnTheSiteHostEvenWhenStoredAsABareHost) {
    setSite("www.example.com");
    ASSERT_TRUE(common::openServicePage(kApp, "/index-5.html"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "http");
    EXPECT_EQ(opened[0].host(), "www.example.com");
    EXPECT_EQ(opened[0].path(), "/index-5.html");
}

TEST_F(ServiceSiteTest, OnlyWebAddressesAreOpenedAsTheSite) {
    // Each value has a scheme other than http or https, so opening fails and nothing reaches the
    // desktop.
    for (const char* stored : {"file:///etc", "ftp://files.example.com", "javascript://x"}) {
        setSite(QString::fromUtf8(stored));
        EXPECT_FALSE(common::openServicePage(kApp)) << stored;
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ServiceSiteTest, MailGoesToTheStoredContact) {
    // Called before a contact is stored, so this one uses the built-in address; the second call
    // uses the stored one without its blanks.
    EXPECT_TRUE(common::mailToMaker(kApp));
    plat::SaveSetting(kApp, "Option", "Contact", " help@example.com ");
    EXPECT_TRUE(common::mailToMaker(kApp));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), "mailto:maker@localhost");
    EXPECT_EQ(opened[1].toString(), "mailto:help@example.com");
}

}  // namespace
