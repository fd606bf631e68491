// The usage notes beside zonepick tell what the program does: 组号缩水 with a
// list window open, and where the 留言 page of the help menu is set.
#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class UsageNotes : public testing_support::AppFixture {
protected:
    static QString noteWith(const QString& word) {
        QFile f(QStringLiteral(ZONEPICK_BUILD_DIR "/Newuser.TXT"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
            if (line.contains(word)) return line;
        ADD_FAILURE() << "no note about " << word.toStdString();
        return {};
    }
};

TEST_F(UsageNotes, TheListNoteSaysAnOpenListStays) {
    const QString note = noteWith(QStringLiteral("组号缩水"));
    EXPECT_TRUE(note.contains(QStringLiteral("组合列表窗口已经打开时只把它调到前面, 列表保持原样")))
        << note.toStdString();
}

// The note names the file, the section and the key; set as it says, the
// page opens there, and before that on this machine.
TEST_F(UsageNotes, TheMessagePageIsWhereTheNoteSaysItIsSet) {
    const QString note = noteWith(QStringLiteral("留言"));
    const QString file = zonepick::session::listApp() + QStringLiteral(".ini");
    for (const QString& part : {file, QStringLiteral("[Option]"), QStringLiteral("用 Site 设置网站地址"),
                                QStringLiteral("没有设置时它指向本机")})
        EXPECT_TRUE(note.contains(part)) << part.toStdString() << " in " << note.toStdString();

    zonepick::session::mnuMsg_Click();
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_EQ(desktopOpened.last().toString(), QStringLiteral("http://127.0.0.1/index-5.html"));

    QFile ini(QDir(settingsDir.path()).filePath(file));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\nSite=service.example.org\n");
    ini.close();
    zonepick::session::mnuMsg_Click();
    ASSERT_EQ(desktopOpened.size(), 2);
    EXPECT_EQ(desktopOpened.last().toString(), QStringLiteral("http://service.example.org/index-5.html"));
}

}  // namespace
