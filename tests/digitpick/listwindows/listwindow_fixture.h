#pragma once
// The digit user "u" with the frame open and the list window on the
// generated list of every bet of a game, for the tests of that window. The
// frame's end of the process does nothing here; the windows' kept states go
// after each test.

#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"

#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace testing_support {

class DigitListWindowFixture : public DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        digitpick::session::setProcessEnder([] {});
    }
    void TearDown() override {
        frame.reset();
        digitpick::session::setProcessEnder({});
        digitpick::lists::forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    // A game of `positions` digits with every digit chosen at every position,
    // over `draws`; null when the frame did not load.
    digitpick::listwindows::GAgan* openEveryBet(int positions, const std::vector<RealDigitDraw>& draws = {}) {
        makeUser();
        digitpick::state::saveGameShape(QStringLiteral("u"), digitpick::state::GameShape{positions, false, 9, 0, 9});
        if (!draws.empty()) storeDigitDraws(history, draws);
        frame = std::make_unique<digitpick::shell::MDIForm1>();
        frame->show();
        if (!frame->Form_Load()) return nullptr;
        for (int p = 1; p <= positions; ++p) frame->frmmain()->bulkButtons(p)[12]->click();
        frame->buttons["btnZhss"]->click();
        return digitpick::listwindows::listWindow(digitpick::lists::ListSource::Generated);
    }

    // A click as a hand gives it, on the option's indicator: a parameter
    // member runs on the press of any mouse button.
    static void press(QAbstractButton* option, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(option, button, {}, QPoint(8, option->height() / 2));
    }

    std::unique_ptr<digitpick::shell::MDIForm1> frame;
};

}  // namespace testing_support
