#pragma once
// The main window with its list windows replaced by a recorder, a seeded
// simulated draw, and the steps the picking tests share: clicks on the
// number boxes, the status text, the draw's ticks run by hand.

#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_support {

class Form1PickingTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (auto w : {zonepick::session::ChildWindow::GAgan, zonepick::session::ChildWindow::Gdanagan,
                       zonepick::session::ChildWindow::GAganRote})
            zonepick::session::setWindowOpener(w, [this, w](zonepick::session::OpenMode) { opened.push_back(w); });
    }
    void TearDown() override {
        closeList();
        if (host) {
            host->setWidget(nullptr);
            form->setParent(nullptr);
            host = nullptr;
        }
        frame.reset();
        form.reset();
        for (auto w : {zonepick::session::ChildWindow::GAgan, zonepick::session::ChildWindow::Gdanagan,
                       zonepick::session::ChildWindow::GAganRote})
            zonepick::session::setWindowOpener(w, {});
        MainWindowFixture::TearDown();
    }

    // The first `count` draws of the real history, stored as at start.
    void storeHistory(std::size_t count) {
        const auto& all = testing_support::realTwoZoneHistory();
        ASSERT_GE(all.size(), count);
        MainWindowFixture::storeHistory({all.begin(), all.begin() + static_cast<long>(count)});
    }

    void open() {
        MainWindowFixture::open();
        form->simRandom().seed(20240601);
    }

    void click(bool front, int n, Qt::MouseButton b = Qt::LeftButton) {
        QCheckBox* box =
            front ? form->Command1[static_cast<std::size_t>(n)] : form->Command2[static_cast<std::size_t>(n)];
        QTest::mouseClick(box, b);
    }
    QString status() const { return form->StatusPanels[3]->text(); }
    static std::vector<int> list(const zonepick::state::Slots<int>& v, int count) {
        std::vector<int> out;
        for (int k = 1; k <= count; ++k) out.push_back(v[k]);
        return out;
    }
    // Answers the modal window that opens next.
    template <typename F>
    void whenModal(F f) {
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
        });
    }
    // Runs the draw's ticks until both timers stop.
    int runTicks(int limit = 200000) {
        int ticks = 0;
        while (form->Timer2->isActive() && ticks < limit) {
            form->Timer2_Timer();
            if (form->Timer1->isActive()) form->Timer1_Timer();
            ++ticks;
        }
        return ticks;
    }

    // Destroys every open list window.
    static void closeList() {
        for (zonepick::lists::ListSource source : zonepick::lists::kListSources) {
            zonepick::listwindows::GAgan* list = zonepick::listwindows::listWindow(source);
            if (!list) continue;
            auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
            delete (sub ? static_cast<QWidget*>(sub) : static_cast<QWidget*>(list));
        }
    }

    // Opens the main window as a child of an area, as the frame holds it;
    // list windows then open beside it. TearDown takes it apart again.
    QMdiArea* openInFrame() {
        frame = std::make_unique<QMdiArea>();
        open();
        host = frame->addSubWindow(form.get());
        host->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->show();
        return frame.get();
    }

    std::vector<zonepick::session::ChildWindow> opened;
    std::unique_ptr<QMdiArea> frame;
    QMdiSubWindow* host = nullptr;
};

}  // namespace testing_support
