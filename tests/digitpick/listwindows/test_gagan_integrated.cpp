// The integrated filter and the filter bounds from history on the digit list
// window offscreen, as a user meets them: the panel read and written as plain
// data, bounds filled from a chooser in either mode, the ticked members run
// at once under AND/OR and keep/exclude, and the step a right press records.
#include "common/betlist/listmodel.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/filters/paramtable.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::combos;
using digitpick::shell::MDIForm1;

namespace {

class IntegratedWindow : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        shell::setProcessEnder([] {});
    }
    void TearDown() override {
        frame.reset();
        shell::setProcessEnder({});
        forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    GAgan* openEveryBet(int positions, const std::vector<testing_support::RealDigitDraw>& draws = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), GameShape{positions, false, 9, 0, 9});
        if (!draws.empty()) testing_support::storeDigitDraws(history, draws);
        frame = std::make_unique<MDIForm1>();
        frame->show();
        if (!frame->Form_Load()) return nullptr;
        for (int p = 1; p <= positions; ++p) frame->frmmain()->bulkButtons(p)[12]->click();
        frame->buttons["btnZhss"]->click();
        return listWindow(ListSource::Generated);
    }
    std::unique_ptr<MDIForm1> frame;
};

}  // namespace

TEST_F(IntegratedWindow, ThePanelReadsAndWritesAsPlainData) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    filters::FilterSettings s = w->filterSettings();
    EXPECT_FALSE(s.mostProbable);
    EXPECT_TRUE(s.andLogic);
    EXPECT_TRUE(s.keep);
    EXPECT_EQ(s.ticks, (std::array<int, 29>{}));
    s.mostProbable = true;
    s.andLogic = false;
    s.keep = false;
    s.ticks[0] = 1;
    s.ticks[5] = 2;
    s.low[22] = "3";
    s.high[22] = "4";
    s.list[0] = " 12 13 ";
    w->setFilterSettings(s);
    EXPECT_TRUE(w->Option36->isChecked());
    EXPECT_EQ(w->FrameBounds->currentIndex(), 1);
    EXPECT_TRUE(w->Option37[1]->isChecked());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_FALSE(w->KeepMode);
    EXPECT_EQ(w->Check1[0]->checkState(), Qt::Checked);
    EXPECT_EQ(w->Check1[5]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w->txtAcz[0]->text(), "3");
    EXPECT_EQ(w->txtSh[3]->text(), " 12 13 ");
    EXPECT_EQ(w->filterSettings(), s);
}
