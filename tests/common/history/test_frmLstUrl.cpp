/*
 * Drives the modal list of downloadable histories with the entries of both programs, and fixes
 * what a choice returns and what it leaves in the static fields strPubLst and intPublst. choose()
 * runs a modal loop, so clickWhenShown has to queue the click or the close before choose() is
 * called. The static fields outlive any single list, which is why the steps of the choosing test
 * depend on their order: a close after a choice must find the earlier choice untouched.
 */
#include "common/history/frmLstUrl.h"
#include "digitpick/history/download.h"
#include "zonepick/history/download.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using common::frmLstUrl;

namespace {

// Clicks row `row` of the open list once the modal loop runs; -1 closes it instead.
void clickWhenShown(int row) {
    // A zero timer fires only when an event loop runs, here the one inside choose(). The row is
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, [row] {
        auto* w = qobject_cast<frmLstUrl*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        if (row < 0) {
            w->close();
            return;
        }
        QListWidget* list = w->List1;
        // visualItemRect is in viewport coordinates, so a far row such as 40 must be scrolled into
        // view or the click could miss it.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    });
}

}  // namespace

TEST(frmLstUrl, ListsTheFortyFourEntriesInOrder) {
    frmLstUrl w(zonepick::history::textDownloadEntries());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("历史号码系统文件列表(双击选中)"));
    ASSERT_EQ(w.List1->count(), 44);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("安徽风采15选5"));
    EXPECT_EQ(w.List1->item(4)->text(), QStringLiteral("福建风采20选5"));
    EXPECT_EQ(w.List1->item(27)->text(), QStringLiteral("区域体育联网22选5"));
    EXPECT_EQ(w.List1->item(43)->text(), QStringLiteral("重庆体育15选5"));
    EXPECT_EQ(zonepick::history::textDownloadEntries().size(), 44);
}

TEST(frmLstUrl, OneClickChoosesAndClosingKeepsTheLastChoice) {
    // Both fields are static and may hold a choice from another test in the same process.
    frmLstUrl::strPubLst.clear();
    frmLstUrl::intPublst = 0;

    // Closed before any choice: nothing chosen, the fields stay empty.
    clickWhenShown(-1);
    EXPECT_EQ(frmLstUrl::choose(zonepick::history::textDownloadEntries()), std::nullopt);
    EXPECT_TRUE(frmLstUrl::strPubLst.isEmpty());

    clickWhenShown(4);
    EXPECT_EQ(frmLstUrl::choose(zonepick::history::textDownloadEntries()), QStringLiteral("福建风采20选5"));
    EXPECT_EQ(frmLstUrl::strPubLst, QStringLiteral("福建风采20选5"));
    EXPECT_EQ(frmLstUrl::intPublst, 4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Closing without a click later keeps the earlier choice in the fields.
    clickWhenShown(-1);
    EXPECT_EQ(frmLstUrl::choose(zonepick::history::textDownloadEntries()), std::nullopt);
    EXPECT_EQ(frmLstUrl::strPubLst, QStringLiteral("福建风采20选5"));
    EXPECT_EQ(frmLstUrl::intPublst, 4);

    clickWhenShown(40);
    EXPECT_EQ(frmLstUrl::choose(zonepick::history::textDownloadEntries()), QStringLiteral("浙江体育20选5"));
    EXPECT_EQ(frmLstUrl::intPublst, 40);
}

TEST(frmLstUrl, ShowsTheGamesItIsGivenNoneSelected) {
    frmLstUrl w(digitpick::history::downloadEntries());
    ASSERT_EQ(w.List1->count(), 40);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("安徽风采数字5"));
    EXPECT_EQ(w.List1->item(39)->text(), QStringLiteral("中国福利彩票3D"));
    EXPECT_TRUE(w.List1->selectedItems().isEmpty());

    clickWhenShown(39);
    EXPECT_EQ(frmLstUrl::choose(digitpick::history::downloadEntries()), QStringLiteral("中国福利彩票3D"));
    EXPECT_EQ(frmLstUrl::strPubLst, QStringLiteral("中国福利彩票3D"));
    EXPECT_EQ(frmLstUrl::intPublst, 39);
}
