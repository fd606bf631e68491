// The frame's title is its own, with the caption of the maximised child on
// top: a caption left by a list window that was replaced, closed or hidden
// behind a return never stays, and two never stack; a child that closes
// hands the front back to the one active before it.
#include "common/shell/mdiframe.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Frame : public common::MdiFrame {
public:
    Frame() : MdiFrame(QStringLiteral("鸿运星盘"), nullptr) {}
    void Toolbar2_ButtonClick(const QString&) override {}
    void Toolbar2_ButtonMenuClick(const QString&) override {}
};

QMdiSubWindow* child(Frame& f, const QString& caption, bool maximised) {
    auto* w = new QLabel(caption);
    w->setWindowTitle(caption);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = f.mdiArea->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (maximised) {
        common::showMaximizedAtFront(f.mdiArea, sub);
    } else {
        sub->show();
        f.mdiArea->setActiveSubWindow(sub);
    }
    return sub;
}

QString shownTitle(Frame& f) {
    QTest::qWait(10);
    return f.windowTitle();
}

TEST(FrameTitle, CarriesOnlyTheCaptionOfTheMaximisedChildOnTop) {
    Frame f;
    f.show();
    auto* main = new QLabel;
    main->setWindowTitle(QStringLiteral("选号"));
    QMdiSubWindow* mainChild = common::addMainChild(f.mdiArea, main);
    common::showMaximizedAtFront(f.mdiArea, mainChild);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [选号]"));

    // A list window maximised, then replaced by another.
    QMdiSubWindow* list = child(f, QStringLiteral("复选组合情况排列总表合计：21425712注"), true);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [复选组合情况排列总表合计：21425712注]"));
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list = child(f, QStringLiteral("复选组合情况排列总表合计：6注"), true);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [复选组合情况排列总表合计：6注]"));

    // Its caption changes as the list does.
    list->widget()->setWindowTitle(QStringLiteral("复选组合情况排列总表合计：5注"));
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [复选组合情况排列总表合计：5注]"));

    // 打印预览 over it, then 返回 hides the preview; 中奖查询 → 返回 the same.
    for (const char* over : {"打印预览", "中奖查询"}) {
        QMdiSubWindow* other = child(f, QString::fromUtf8(over), false);
        shownTitle(f);
        other->hide();
        f.mdiArea->setActiveSubWindow(list);
        EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [复选组合情况排列总表合计：5注]")) << over;
        other->close();
    }

    // The list hidden, then closed: the main window's caption alone.
    list->hide();
    f.mdiArea->setActiveSubWindow(mainChild);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [选号]"));
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [选号]"));
    EXPECT_EQ(f.windowTitle().count(u'['), 1);
}

// A child with a menu bar of its own activated while the frame's bar shows
// (the check's, returning) puts its controls there and watches the frame's
// title; it must not write its caption after the one of the list in front.
TEST(FrameTitle, IsTheFramesAloneWhenAChildWithItsOwnMenuBarWasActivatedOverAnother) {
    Frame f;
    f.menuBar()->addMenu(QStringLiteral("用户设置(&S)"));
    f.show();
    auto* main = new QWidget;
    main->setWindowTitle(QStringLiteral("选号"));
    (new QMenuBar(main))->addMenu(QStringLiteral("选号(&X)"));
    QMdiSubWindow* mainChild = common::addMainChild(f.mdiArea, main);
    common::showMaximizedAtFront(f.mdiArea, mainChild);
    QMdiSubWindow* list = child(f, QStringLiteral("合计：972注"), true);
    QMdiSubWindow* check = child(f, QStringLiteral("中奖查询"), true);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [中奖查询]"));
    // 返回: the check goes, the main window comes to the front.
    check->close();
    common::showMaximizedAtFront(f.mdiArea, mainChild);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [选号]"));
    // The list recalled: brought to the front as it was, maximised.
    list->raise();
    f.mdiArea->setActiveSubWindow(list);
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [合计：972注]"));
    // A window of its own over the frame takes the focus: the frame's title
    // stays.
    QDialog report;
    report.setWindowTitle(QStringLiteral("盈亏报告"));
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [合计：972注]"));
}

// A child that closes hands the front to the one active before it, not to
// the oldest child.
TEST(FrameTitle, AClosingChildHandsTheFrontToTheOneActiveBeforeIt) {
    Frame f;
    f.show();
    auto* main = new QLabel;
    main->setWindowTitle(QStringLiteral("选号"));
    QMdiSubWindow* mainChild = common::addMainChild(f.mdiArea, main);
    common::showMaximizedAtFront(f.mdiArea, mainChild);
    QMdiSubWindow* board = child(f, QStringLiteral("历史分析"), true);
    const auto plain = [&f](const char* caption) {
        auto* w = new QLabel(QString::fromUtf8(caption));
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = f.mdiArea->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        f.mdiArea->setActiveSubWindow(sub);
        return sub;
    };
    QMdiSubWindow* first = plain("相关统计");
    QMdiSubWindow* second = plain("跟随统计");
    second->close();
    EXPECT_EQ(f.mdiArea->activeSubWindow(), first);
    first->close();
    EXPECT_EQ(f.mdiArea->activeSubWindow(), board);
    const QList<QMdiSubWindow*> order = f.mdiArea->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(board), order.indexOf(mainChild));
    EXPECT_EQ(shownTitle(f), QStringLiteral("鸿运星盘 - [历史分析]"));
}

}  // namespace
