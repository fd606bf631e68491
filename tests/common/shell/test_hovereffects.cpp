/*
 * Sends made-up mouse events to two labels in a group box and reads the result from their frames
 * and from the clicked signal. A label has its border at rest, loses it under the mouse and gets
 * it back while pressed; a click needs both press and release inside the label.
 */
#include "common/shell/hovereffects.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

bool bordered(const QLabel* l) { return l->frameShape() == QFrame::Box; }

// The point is in the widget's own coordinates. sendEvent delivers at once, so a check can follow
// without running the event loop.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
           Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(HoverLabels, BordersFollowTheMouseAndAReleaseOverTheLabelClicks) {
    QGroupBox frame;
    frame.resize(300, 100);
    auto* a = new QLabel("新建用户", &frame);
    auto* b = new QLabel("进入系统", &frame);
    a->setGeometry(10, 10, 80, 25);
    b->setGeometry(100, 10, 80, 25);
    common::HoverLabels hover(&frame, {a, b});
    QList<QLabel*> clicks;
    QObject::connect(&hover, &common::HoverLabels::clicked, [&](QLabel* l) { clicks << l; });
    EXPECT_TRUE(bordered(a) && bordered(b));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(a, &enter);
    EXPECT_FALSE(bordered(a));
    EXPECT_TRUE(bordered(b));
    mouse(b, QEvent::MouseMove, {5, 5});
    EXPECT_FALSE(bordered(b));

    mouse(a, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(bordered(a));
    mouse(a, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0), a);

    // Released outside the label: no click.
    mouse(a, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // The label is 80 by 25, so (200, 50) in its coordinates is outside it.
    mouse(a, QEvent::MouseButtonRelease, {200, 50}, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    mouse(&frame, QEvent::MouseMove, {250, 80});
    EXPECT_TRUE(bordered(a) && bordered(b));
}

}  // namespace
