// Every window opens wholly in its room at a size that shows its content:
// one placed partly off the screen (as a window manager may), one too small
// for its table's columns and its title, one larger than the screen, and a
// frame's child too small for its content; each checked as the player sees it.
#include "common/base/windowfit.h"
#include "tests/support/window_checks.h"

#include <gtest/gtest.h>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// A window with a table of ten columns of 90 px and a row of buttons.
std::unique_ptr<QWidget> statisticsWindow(const QString& title) {
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(title);
    auto* model = new QStandardItemModel(5, 10, w.get());
    auto* table = new QTableView(w.get());
    table->setObjectName(QStringLiteral("MSFlexGrid1"));
    table->setModel(model);
    for (int c = 0; c < 10; ++c) table->setColumnWidth(c, 90);
    auto* layout = new QVBoxLayout(w.get());
    layout->addWidget(table);
    for (int b = 0; b < 6; ++b) layout->addWidget(new QPushButton(QStringLiteral("按钮%1").arg(b), w.get()));
    return w;
}

QRect screenRoom() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(WindowFit, AWindowOfItsOwnOpensWhollyOnTheScreenAtTheSizeOfItsContent) {
    const QRect room = screenRoom();
    struct Case {
        const char* what;
        QRect placed;
    };
    const Case cases[] = {
        {"placed partly below and right of the screen", QRect(room.right() - 100, room.bottom() - 15, 560, 420)},
        {"too small for its columns and title", QRect(room.left() + 10, room.top() + 10, 120, 80)},
        {"larger than the screen", QRect(room.left(), room.top(), room.width() + 400, room.height() + 300)},
    };
    for (const bool fitting : {false, true}) {
        std::unique_ptr<common::WindowFitter> fitter;
        if (fitting) fitter = std::make_unique<common::WindowFitter>();
        int unfit = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto w = statisticsWindow(QStringLiteral("打印预览（可以用鼠标反键复制并粘贴到Word等文字处理软件中排版）"));
            w->setGeometry(c.placed);
            w->show();
            QTest::qWait(20);
            const QStringList faults = testing_support::unfitOf(w.get());
            unfit += !faults.isEmpty();
            if (fitting) EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
        // Without the fitter every case is a fault the player would meet.
        if (!fitting) EXPECT_EQ(unfit, 3);
    }
}

TEST(WindowFit, AWindowNoOnePlacedOpensOverTheActiveWindow) {
    const common::WindowFitter fitter;
    QWidget main;
    main.setGeometry(screenRoom().adjusted(50, 50, -50, -50));
    main.show();
    QApplication::setActiveWindow(&main);
    auto w = statisticsWindow(QStringLiteral("中奖规则管理"));
    w->resize(300, 200);
    w->show();
    QTest::qWait(20);
    EXPECT_TRUE(testing_support::unfitOf(w.get()).isEmpty());
    EXPECT_LE((w->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
}

// A window manager that takes a window only after it showed, and then frames
// it (reporting the frame with a move of the window, as X11 does): one with
// openbox's title bar of 20 px, one with a title bar of 40 px. The frame of a
// program opens at nearly the screen's height, as at 1024x720 on 1024x768.
TEST(WindowFit, AWindowStaysWhollyOnTheScreenWhenItsWindowManagerFramesItAfterItShowed) {
    const QRect room = screenRoom();
    for (const QMargins wm : {QMargins(1, 20, 1, 5), QMargins(4, 40, 4, 4)}) {
        SCOPED_TRACE(wm.top());
        bool taken = false;
        const common::WindowFitter fitter([&](const QWidget*) { return taken ? wm : QMargins(); });
        QMainWindow frame;
        frame.setWindowTitle(QStringLiteral("鸿运星盘数字彩票超级软件"));
        frame.resize(room.width(), room.height() - 9);
        frame.show();
        QTest::qWait(20);
        taken = true;
        QMoveEvent moved(frame.pos(), frame.pos());
        QCoreApplication::sendEvent(&frame, &moved);
        QTest::qWait(20);
        const QRect outer = frame.geometry().marginsAdded(wm);
        EXPECT_TRUE(room.contains(outer))
            << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x' << outer.height();
        // A move of the player's own is left alone.
        frame.move(frame.pos() + QPoint(0, 3));
        QTest::qWait(20);
        EXPECT_EQ(frame.geometry().marginsAdded(wm).top(), outer.top() + 3);
    }
}

TEST(WindowFit, AFramesChildOpensInsideTheAreaWithItsColumnsAndTitle) {
    const common::WindowFitter fitter;
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.setGeometry(screenRoom());
    frame.show();
    auto content = statisticsWindow(QStringLiteral("相关统计（前区号码一起出现的次数）"));
    content->resize(150, 100);
    QMdiSubWindow* sub = area->addSubWindow(content.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(area->viewport()->width() - 60, area->viewport()->height() - 40);
    sub->show();
    QTest::qWait(20);
    const QStringList faults = testing_support::unfitOf(sub);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_GE(sub->width(), std::min(900, area->viewport()->width()));
}

}  // namespace
