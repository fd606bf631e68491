// The usage notes beside zonepick tell what the program does: 组号缩水 with a
// list window open, where the 留言 page of the help menu and the results site
// of 数据更新 are set, which presses of the list window record a template
// step, and which list the toolbar's 中奖查询 checks.
#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "tests/zonepick/frame_fixture.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/history/update.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/prize/GAganDj.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/toolbar.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString noteWith(const QString& word) {
    QFile f(QStringLiteral(ZONEPICK_BUILD_DIR "/Newuser.TXT"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
        if (line.contains(word)) return line;
    ADD_FAILURE() << "no note about " << word.toStdString();
    return {};
}

class UsageNotes : public testing_support::AppFixture {};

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

// The update reads the results site, set in the file and under the key the note names.
TEST_F(UsageNotes, TheUpdateNoteSaysWhereTheResultsSiteIsSet) {
    const QString note = noteWith(QStringLiteral("数据更新"));
    for (const QString& part :
         {QString::fromLatin1(zonepick::history::kWebSettingsApp) + QStringLiteral(".ini"), QStringLiteral("[Option]"),
          QStringLiteral("用 ") + QString::fromLatin1(zonepick::history::kResultsSiteKey) +
              QStringLiteral(" 设置开奖网站"),
          QStringLiteral("主窗口的\"历史号码网上更新\"")})
        EXPECT_TRUE(note.contains(part)) << part.toStdString() << " in " << note.toStdString();
}

// The presses the note says record a step are the window's, under its
// captions: a right press on each pops the template menu and filters
// nothing; a parameter's option filters with either button and records nothing.
class TemplateNote : public list_window_test::WorkingDbFixture {
protected:
    void SetUp() override {
        WorkingDbFixture::SetUp();
        if (HasFatalFailure()) return;
        zonepick::state::State& s = zonepick::state::state();
        for (int n = 1; n <= 7; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
        for (int n = 1; n <= 2; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
        s.sim.PredictionSize = 7;
        s.sim.PredictionSizeHou = 2;
        s.sim.UsePrediction = false;
        w = std::make_unique<zonepick::listwindows::GAgan>();
        w->open();
        ASSERT_EQ(w->storedList().remaining(), 21);
    }
    void TearDown() override {
        w.reset();
        WorkingDbFixture::TearDown();
    }
    static QString caption(const QString& text) {
        QString t = text;
        return t.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    }
    // Whether a right press on `target` pops the template menu, the list unchanged.
    bool recordsWithTheRightButton(QWidget* target) {
        w->PendingStepKind = -7;
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(8, target->height() / 2));
        QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(8, target->height() / 2));
        const bool popped = w->mnuAdm->isVisible() && w->PendingStepKind != -7;
        w->mnuAdm->hide();
        EXPECT_EQ(w->storedList().remaining(), 21);
        return popped;
    }
    std::unique_ptr<zonepick::listwindows::GAgan> w;
};

TEST_F(TemplateNote, NamesThePressesThatRecordAStep) {
    const QString note = noteWith(QStringLiteral("过滤模板"));
    for (const QString& part : {QStringLiteral("\"") + caption(w->Option29->text()) + QStringLiteral("\""),
                                QStringLiteral("\"") + w->Option43->parentWidget()->property("title").toString() +
                                    QStringLiteral("\"的各个选项"),
                                QStringLiteral("\"") + caption(w->Command2->text()) + QStringLiteral("\""),
                                QStringLiteral("\"") + caption(w->Command3->text()) + QStringLiteral("\""),
                                QStringLiteral("选\"") + caption(w->mnuAdf->text()) + QStringLiteral("\""),
                                QStringLiteral("各个参数的选项用哪个鼠标键点击都只过滤, 不记入模板")})
        EXPECT_TRUE(note.contains(part)) << part.toStdString() << " in " << note.toStdString();

    EXPECT_TRUE(recordsWithTheRightButton(w->Option29));
    EXPECT_TRUE(recordsWithTheRightButton(w->Option43));
    EXPECT_TRUE(recordsWithTheRightButton(w->Command2));
    EXPECT_TRUE(recordsWithTheRightButton(w->Command3));

    // Sum 15..20 kept: a right press filters and records nothing.
    using M = zonepick::lists::ParamMember;
    w->paramBoxes(M::Sum)[0]->setText(QStringLiteral("15"));
    w->paramBoxes(M::Sum)[1]->setText(QStringLiteral("20"));
    w->PendingStepKind = -7;
    QRadioButton* sum = w->paramOption(M::Sum);
    QTest::mousePress(sum, Qt::RightButton, {}, QPoint(8, sum->height() / 2));
    QTest::mouseRelease(sum, Qt::RightButton, {}, QPoint(8, sum->height() / 2));
    EXPECT_FALSE(w->mnuAdm->isVisible());
    EXPECT_EQ(w->PendingStepKind, -7);
    EXPECT_LT(w->storedList().remaining(), 21);
}

// The toolbar's 中奖查询 checks the list the main window's prize-check menus
// named last: after 旋转组合查询 the rotation list, until 组合中奖查询 names
// the multiple or banker/drag list again.
class PrizeCheckNote : public testing_support::FrameFixture {
protected:
    static QString caption(const QString& text) {
        QString t = text;
        return t.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    }
    // The bets the open prize check lists as remaining.
    long long checked() const {
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* dj = qobject_cast<zonepick::prize::GAganDj*>(sub->widget()))
                return dj->MSFlexGrid1->model()->rowCount();
        ADD_FAILURE() << "no prize check open";
        return -1;
    }
};

TEST_F(PrizeCheckNote, TheToolbarKeepsCheckingTheRotationListUntilTheMultipleListIsNamed) {
    const QString rotation = caption(main()->mnuRtInq->text());
    const QString multiple = caption(main()->mnuzhInq->text());
    const QString note = noteWith(rotation);
    for (const QString& part :
         {QStringLiteral("工具栏的\"中奖查询\"对的是最后选定的那个列表"),
          QStringLiteral("用过\"%1\"以后, 它一直查询旋转矩阵组合列表, 直到再选\"%2\"为止").arg(rotation, multiple),
          QStringLiteral("一次也没有选过时, 它查询复选/胆拖组合列表")})
        EXPECT_TRUE(note.contains(part)) << part.toStdString() << " in " << note.toStdString();

    importRealHistory();
    for (int n : {33, 4, 8, 12, 15, 19, 22, 26, 29, 31}) main()->cmdClk(n);
    for (int n : {11, 2, 6}) main()->cmdClkHou(n);
    main()->mnuLst->trigger();
    const long long multiples = 252 * 3;
    main()->mnuRt_Click();
    main()->meuRt_Click(10);
    const long long wheel = (long long)zonepick::lists::sources::readBasicMatrix(10).size() * 3;
    ASSERT_NE(wheel, multiples);

    // No prize-check menu yet: the multiple list.
    zonepick::shell::Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(checked(), multiples);
    main()->mnuRtInq->trigger();
    zonepick::shell::Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(checked(), wheel);
    zonepick::shell::Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(checked(), wheel);
    main()->mnuzhInq->trigger();
    zonepick::shell::Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(checked(), multiples);
}

}  // namespace
