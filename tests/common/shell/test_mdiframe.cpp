// The frame's title is its own, with the caption of the maximised child on
// top: a caption left by a list window that was replaced, closed or hidden
// behind a return never stays, and two never stack.
#include "common/shell/mdiframe.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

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
    if (maximised)
        common::showMaximizedAtFront(f.mdiArea, sub);
    else
        common::showChild(f.mdiArea, w);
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

}  // namespace
