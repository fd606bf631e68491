#include "common/base/childwindows.h"
#include "common/base/gridcorner.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/session/frmShape.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::state;

namespace {

class FrmmainTest : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        session::setProcessEnder([this] { ++ended; });
    }
    void TearDown() override {
        form.reset();
        session::setProcessEnder({});
        DigitUserFixture::TearDown();
    }
    bool open() {
        form = std::make_unique<Frmmain::Frmmain>();
        const bool ok = form->initialise();
        form->show();
        return ok;
    }
    QString gridText(int r, int c) const { return form->gridModel()->text(r, c); }
    std::unique_ptr<Frmmain::Frmmain> form;
    int ended = 0;
};

TEST_F(FrmmainTest, AFreshFolderOpensAnEmptyHistory) {
    ASSERT_TRUE(open());  // no folder yet: made from the templates, silently
    const State& s = state::state();
    EXPECT_EQ(s.history.DrawCount, 0);
    EXPECT_EQ(form->gridModel()->gridRows(), 1);
    // The corner over the draws' row numbers carries its heading too.
    EXPECT_EQ(common::gridCornerText(form->MSFlexGrid1), QStringLiteral("录入期数"));
    auto* corner = form->MSFlexGrid1->findChild<QLabel*>(QStringLiteral("gridCorner"));
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->width(), form->MSFlexGrid1->verticalHeader()->width());
    EXPECT_EQ(form->mnuHelpMenu->title(), QStringLiteral("帮助(&H)"));
    EXPECT_EQ(form->gridModel()->gridCols(), 7);
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入1 期历史号码:"));
    for (QWidget* w : std::initializer_list<QWidget*>{form->CmdHtyals, form->CmdDellst}) EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(form->mnuSy->isEnabled());
    EXPECT_FALSE(form->mnuDelast->isEnabled());
    EXPECT_TRUE(form->mnuShape->isEnabled());
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) {
            ASSERT_EQ(s.figures.Omission(p, d), 0) << p << "," << d;
            ASSERT_EQ(s.figures.DigitFrequency(p, d), 0);
        }
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(form->positionShown(p), p <= 5) << p;
    EXPECT_EQ(s.output.PrintPerLine, 6);
    EXPECT_EQ(form->SearchYears, 3);
    EXPECT_TRUE(QFileInfo::exists(history));
}

TEST_F(FrmmainTest, AHistoryFillsTheGridAndALaterLoadEnablesTheCommandsAgain) {
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->CmdHtyals->isEnabled());
    // Draws stored meanwhile (as an import or a download leaves them), then the history reloaded.
    testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3, 4, 5}}, {2026002, {9, 9, 0, 0, 1}}});
    state::state().history.HistoryLoaded = false;
    ASSERT_TRUE(form->Form_Initialize());
    form->Form_Load();
    EXPECT_EQ(form->gridModel()->gridRows(), 3);
    EXPECT_EQ(gridText(2, 1), QStringLiteral("2026002"));
    EXPECT_EQ(gridText(2, 2), QStringLiteral("9"));
    EXPECT_EQ(gridText(1, 0), QStringLiteral("1期"));
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入2026003 期历史号码:"));
    for (QWidget* w : std::initializer_list<QWidget*>{form->CmdHtyals, form->CmdDellst}) EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(form->mnuSy->isEnabled());
    EXPECT_TRUE(form->mnuDelast->isEnabled());
    EXPECT_FALSE(form->mnuShape->isEnabled());
    EXPECT_EQ(state::state().figures.DigitFrequency(1, 9), 1);
    EXPECT_EQ(state::state().figures.DigitFrequency(5, 1), 1);
}

TEST_F(FrmmainTest, TheGameShapeDecidesColumnsRowsAndBoxes) {
    makeUser();
    saveGameShape(QStringLiteral("u"), GameShape{3, false, 9, 0, 6});
    testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3}}});
    ASSERT_TRUE(open());
    EXPECT_EQ(state::state().shape.PositionCount, 3);
    EXPECT_EQ(form->gridModel()->gridCols(), 5);
    EXPECT_EQ(gridText(0, 4), QStringLiteral("第3位"));
    for (int p = 1; p <= 7; ++p) {
        EXPECT_EQ(form->positionShown(p), p <= 3) << p;
        EXPECT_EQ(form->MaskEdBox1[static_cast<std::size_t>(p)]->isHidden(), p > 3) << p;
    }
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(form->Command1[static_cast<std::size_t>(d)]->isEnabled(), d <= 6) << d;
    for (QPushButton* b : form->Command7) EXPECT_TRUE(b->isEnabled());
}

TEST_F(FrmmainTest, ADigitOutsideTheRangeCutsTheGridAndSaysWhere) {
    makeUser();
    testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3, 4, 5}}, {2026002, {1, 12, 3, 4, 5}}});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("2026002"));
    ASSERT_TRUE(open());
    EXPECT_TRUE(form->gridShowsHeaderOnly());
    EXPECT_EQ(form->gridModel()->gridRows(), 1);
}

TEST_F(FrmmainTest, ADamagedHistoryIsKeptAsABackupAndTheUserTold) {
    makeUser();
    {
        QFile f(history);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("damaged ").repeated(500));
    }
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已保留为"));
    ASSERT_TRUE(open());
    EXPECT_EQ(testing_support::shownAt(prompts, 0).title, QStringLiteral("数据库错误"));
    const QStringList backups = QDir(folder).entryList({QStringLiteral("u.mdb.damaged-*")}, QDir::Files);
    EXPECT_EQ(backups.size(), 1);
    EXPECT_EQ(state::state().history.DrawCount, 0);
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入1 期历史号码:"));
}

TEST_F(FrmmainTest, TheNewestRealDrawsShowWithTheLastInView) {
    makeUser();
    testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(4096));
    ASSERT_TRUE(open());
    form->resize(900, 600);
    form->Form_Load();
    EXPECT_EQ(form->gridModel()->gridRows(), 4097);
    EXPECT_EQ(gridText(4096, 1), QStringLiteral("2026246"));
    EXPECT_EQ(gridText(4096, 0), QStringLiteral("4096期"));
    // The newest draw is in view.
    const int lastVisible = form->MSFlexGrid1->rowAt(form->MSFlexGrid1->viewport()->height() - 1);
    EXPECT_TRUE(lastVisible == 4095 || lastVisible == -1) << lastVisible;
    EXPECT_GT(form->MSFlexGrid1->rowAt(0), 4000);
}

// Of a history longer than the window holds, the newest 4096 draws show,
// without a word; the stored rows stay.
TEST_F(FrmmainTest, AHistoryTooLongShowsItsNewest4096Draws) {
    makeUser();
    const auto& all = testing_support::realDigitHistory();
    testing_support::storeDigitDraws(history, all);
    ASSERT_TRUE(open());
    form->Form_Load();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(state::state().history.DrawCount, 4096);
    EXPECT_EQ(form->gridModel()->gridRows(), 4097);
    EXPECT_EQ(gridText(1, 1), QString::number(all[all.size() - 4096].issue));
    EXPECT_EQ(gridText(4096, 1), QString::number(all.back().issue));
    EXPECT_EQ(plat::Database::open(history)->rowCount(QStringLiteral("fig")), static_cast<long long>(all.size()));
}

TEST_F(FrmmainTest, TheShapeChangesWhileTheHistoryIsEmptyOnly) {
    ASSERT_TRUE(open());
    session::setGameShapeAsker([](const GameShape& current) {
        GameShape s = current;
        s.PositionCount = 7;
        s.HasSpecialNumber = true;
        s.SpecialPositionMax = 4;
        return std::optional<GameShape>(s);
    });
    form->mnuShape->trigger();
    EXPECT_EQ(readGameShape(QStringLiteral("u")).PositionCount, 7);
    EXPECT_EQ(state::state().shape.PositionCount, 7);
    EXPECT_TRUE(state::state().shape.HasSpecialNumber);
    EXPECT_EQ(form->gridModel()->gridCols(), 9);
    EXPECT_TRUE(form->positionShown(7));

    testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3, 4, 5, 6, 7}}});
    state::state().history.HistoryLoaded = false;
    ASSERT_TRUE(form->Form_Initialize());
    form->Form_Load();
    EXPECT_FALSE(form->mnuShape->isEnabled());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不能再修改彩票类型"));
    form->mnuShape_Click();
    EXPECT_EQ(readGameShape(QStringLiteral("u")).PositionCount, 7);
}

TEST(FrmShape, UntickingTheSpecialNumberKeepsNoLargestDigit) {
    session::frmShape dialog;
    dialog.setShape(GameShape{7, true, 5, 0, 9});
    EXPECT_EQ(dialog.shape(), (GameShape{7, true, 5, 0, 9}));
    dialog.chkSpecial->setChecked(false);
    EXPECT_FALSE(dialog.spnSpecialMax->isEnabled());
    EXPECT_EQ(dialog.shape(), (GameShape{7, false, 9, 0, 9}));
    EXPECT_FALSE(dialog.lblSummary->text().contains(QStringLiteral("特别号")));
}

TEST_F(FrmmainTest, PrintWidthRefusesBelowOneAndCancelSavesTheValueAgain) {
    ASSERT_TRUE(open());
    auto dayin = [] { return plat::GetSetting("DRu", "setup", "dayin", "<none>"); };
    struct Step {
        std::optional<QString> answer;
        const char* offered;
        const char* saved;
    };
    for (const Step& s : {Step{std::nullopt, "6", "6"}, Step{"8", "6", "8"}, Step{"0", "8", "8"}, Step{"-2", "8", "8"},
                          Step{"abc", "8", "8"}, Step{"3", "8", "3"}}) {
        prompts.expectInput(s.answer, QStringLiteral("请输入打印的时候每一行的注数"));
        form->mnuPtset->trigger();
        EXPECT_EQ(testing_support::lastShown(prompts).def, QLatin1String(s.offered));
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("打印设置"));
        EXPECT_EQ(dayin(), QLatin1String(s.saved));
        EXPECT_EQ(state::state().output.PrintPerLine, QString::fromLatin1(s.saved).toInt());
    }
}

TEST_F(FrmmainTest, PagesHelpAndTheEnd) {
    ASSERT_TRUE(open());
    form->mnuMsg->trigger();
    form->mnuPage->trigger();
    ASSERT_EQ(desktopOpened.size(), 2);
    EXPECT_EQ(desktopOpened[0].toString(), QStringLiteral("http://127.0.0.1/contact.html"));
    EXPECT_EQ(desktopOpened[1].toString(), QStringLiteral("http://127.0.0.1/"));
    form->meuHelp->trigger();
    ASSERT_EQ(desktopOpened.size(), 3);
    EXPECT_EQ(QFileInfo(desktopOpened[2].toLocalFile()).fileName(), QStringLiteral("数字帮助.html"));
    // The history commands ask first; Cancel changes nothing.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    form->mnuRed->trigger();
    // A digit box chooses its digit.
    form->Command3[4]->click();
    EXPECT_TRUE(form->Command3[4]->isChecked());
    EXPECT_TRUE(state::state().selection.ChosenFlags(3, 4));
    form->mnuLsApp->trigger();
    EXPECT_EQ(ended, 0);
    form->close();
    EXPECT_EQ(ended, 1);  // closing the main window ends the program
}

}  // namespace
