/*
 * Drives a number-entry dialog from the outside: which keys its boxes accept, how their text
 * becomes an int, and how each edit shows up at once in its public numbers. The first two cases
 * need no dialog, as they call static functions; the last takes one dialog from its defaults
 * through typing to being accepted and hidden.
 */
#include "common/shell/frmXhfw.h"

#include "tests/support/box_keys.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using common::frmXhfw;

TEST(frmXhfw, KeyFilter) {
    EXPECT_TRUE(frmXhfw::acceptsKey(Qt::Key_5, QStringLiteral("5")));
    EXPECT_TRUE(frmXhfw::acceptsKey(Qt::Key_Backspace, QStringLiteral("\b")));
    EXPECT_TRUE(frmXhfw::acceptsKey(Qt::Key_Delete, QString()));
    EXPECT_FALSE(frmXhfw::acceptsKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(frmXhfw::acceptsKey(Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_FALSE(frmXhfw::acceptsKey(Qt::Key_Return, QStringLiteral("\r")));
}

TEST(frmXhfw, BoxValues) {
    EXPECT_EQ(frmXhfw::boxValue(QString()), 0);
    EXPECT_EQ(frmXhfw::boxValue(QStringLiteral("2004001")), 2004001);
    // Reading stops at the first character that is no digit, so "12ab" gives 12.
    EXPECT_EQ(frmXhfw::boxValue(QStringLiteral("12ab")), 12);
    // A number too large for int is held at the largest int instead of wrapping round.
    EXPECT_EQ(frmXhfw::boxValue(QStringLiteral("99999999999")), 2147483647);
}

TEST(frmXhfw, TypingUpdatesTheResultsAndStateIsKept) {
    frmXhfw d(QStringLiteral("frmXhfw"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("frmXhfw"));
    EXPECT_EQ(d.selectedOption(), 0);
    EXPECT_EQ(d.XhlngQs, 100);
    d.setIssueRange(2020001, 2020150);
    EXPECT_EQ(d.XhLngMin, 2020001);
    EXPECT_EQ(d.XhLngMax, 2020150);

    d.show();
    d.Text1[2]->setFocus();
    d.Text1[2]->selectAll();
    // With all text selected the 3 replaces the old value; x and - are filtered out, which leaves
    // "30".
    QTest::keyClicks(d.Text1[2], QStringLiteral("3x-0"));
    EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("30"));
    EXPECT_EQ(d.XhlngQs, 30);
    QTest::keyClick(d.Text1[2], Qt::Key_Backspace);
    EXPECT_EQ(d.XhlngQs, 3);
    for (QLineEdit* t : d.Text1)
        testing_support::checkEditShortcuts(t, QStringLiteral("2024"), QStringLiteral("20 24"));
    EXPECT_EQ(d.XhlngQs, 20242024);
    d.Text1[2]->setText(QStringLiteral("3"));
    d.Text1[0]->clear();
    EXPECT_EQ(d.XhLngMin, 0);

    d.Option1[2]->setChecked(true);
    d.Command1_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Shown again, it keeps what was left.
    EXPECT_EQ(d.selectedOption(), 2);
    EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("3"));
}
