// The shared parts of the prize-rule editors: the amount box and its switch
// to seven places, the reading of an amount, and Ctrl+Tab.
#include "common/prize/prizeeditor.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace common;

TEST(PrizeAmount, OnlyWholeAmountsAreRead) {
    const struct {
        const char* shown;
        std::optional<std::int32_t> amount;
    } cases[] = {
        {"5000000", 5000000}, {"0000000", 0}, {"0000500", 500}, {"5", 5}, {"9999999", 9999999},
        {"1234___", std::nullopt}, {"_______", std::nullopt}, {"", std::nullopt}, {"12 34", std::nullopt},
        {"-5", std::nullopt}, {"12345678", std::nullopt}, {"５００", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parsePrizeAmount(QString::fromUtf8(c.shown)), c.amount) << c.shown;
}

TEST(PrizeAmount, FirstKeySwitchesToSevenPlacesKeepingTheAmount) {
    QLineEdit box;
    installPrizeAmountSwitch(&box);
    showPrizeAmount(&box, 5000);
    EXPECT_FALSE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("5000"));
    EXPECT_EQ(prizeAmountOf(&box), 5000);

    box.show();
    box.setFocus();
    box.setCursorPosition(0);
    QTest::keyClick(&box, Qt::Key_Right);  // any key switches
    EXPECT_TRUE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("0005000"));
    EXPECT_EQ(prizeAmountOf(&box), 5000);

    // Typed over the whole box: four digits leave three places open.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("1234"));
    EXPECT_EQ(box.displayText(), QStringLiteral("1234___"));
    EXPECT_EQ(prizeAmountOf(&box), std::nullopt);
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("0000000"));
    EXPECT_EQ(prizeAmountOf(&box), 0);
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("12a34567"));  // letters do not go in
    EXPECT_EQ(prizeAmountOf(&box), 1234567);

    // Shown anew, the box is plain again.
    showPrizeAmount(&box, 200);
    EXPECT_FALSE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("200"));
}

TEST(PrizeTabs, CtrlTabAloneMovesToTheNextTabWithWrap) {
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 0, 12), 1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 11, 12), 0);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::NoModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_A, Qt::ControlModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 0, 0), -1);
}
