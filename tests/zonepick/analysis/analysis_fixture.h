#pragma once
// What the analysis window tests share: the main window over the first real
// draws, the whole real history read through the main window's own import,
// and closing the windows a test opened.

#include "tests/support/real_history.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/FrmGs.h"
#include "zonepick/analysis/FrmXg.h"
#include "zonepick/analysis/analysismenus.h"
#include "zonepick/analysis/frmGl.h"
#include "zonepick/analysis/historywindow.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registerstatisticswindows.h"
#include "zonepick/history/historytext.h"
#include "zonepick/session/shellmenus.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace testing_support {

// Deletes every history window open.
inline void closeHistoryWindows() {
    using namespace zonepick::analysis;
    for (HistoryKind k : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front}) delete historyWindow(k);
}

// Deletes the follow, probability and co-occurrence windows open.
inline void closeStatisticsWindows() {
    using namespace zonepick::analysis;
    delete followWindow();
    delete probabilityWindow();
    delete cooccurrenceWindow();
}

class AnalysisWindowFixture : public MainWindowFixture {
protected:
    // Stores the first `count` real draws (or all there are), opens the main
    // window over them and makes it the program's main window.
    void openOverRealDraws(std::size_t count) { openOverDraws(firstRealDraws(count)); }
    // The same over draws of the test's own.
    void openOverDraws(std::vector<RealDraw> own) {
        draws = std::move(own);
        storeHistory(draws);
        open();
        zonepick::session::setMainWindow(form.get());
    }
    static std::vector<RealDraw> firstRealDraws(std::size_t count) {
        const auto& all = realTwoZoneHistory();
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), count))};
    }

    // Writes the whole real history as a text beside the program and reads
    // it in through the main window's import, as a user does, answering its
    // prompts.
    void importRealHistory() {
        const auto& all = realTwoZoneHistory();
        QString text;
        for (const RealDraw& d : all)
            text += zonepick::history::formatHistoryLine(d.issue, d.numbers) + QStringLiteral("\r\n");
        const QString path = appPath(QStringLiteral("history.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
        prompts.expectOpenFile(path);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入%1期历史号码").arg(all.size()));
        form->mnuRed_Click();
    }

    std::vector<RealDraw> draws;
};

// The history windows shown in a frame's area, as the program shows them,
// over the first drawCount() real draws.
class AreaWindowFixture : public AnalysisWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openOverDraws(fixtureDraws());
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 760);
        area->show();
        zonepick::analysis::registerHistoryWindows(area.get());
    }
    void TearDown() override {
        for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
        zonepick::analysis::unregisterHistoryWindows();
        area.reset();
        zonepick::session::setMainWindow(nullptr);
        MainWindowFixture::TearDown();
    }
    virtual int drawCount() const { return 100; }
    // The stored draws: the first drawCount() real ones unless a test brings its own.
    virtual std::vector<RealDraw> fixtureDraws() const { return firstRealDraws(std::size_t(drawCount())); }
    // Makes the frame child that holds `w` the active one, as a click on it does.
    void activate(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        area->setActiveSubWindow(sub);
    }

    std::unique_ptr<QMdiArea> area;
};

}  // namespace testing_support
