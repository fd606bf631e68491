#pragma once
// The signed-in user's frame window loaded, its main window within, and the
// real history read through the main window's import when a test asks.

#include "tests/support/real_history.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace testing_support {

class FrameFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        frame = std::make_unique<zonepick::shell::MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
    }
    void TearDown() override {
        frame.reset();
        MainWindowFixture::TearDown();
    }
    zonepick::Form1::Form1* main() const { return frame->form1(); }

    // The real history through the main window's import, as it stands. The
    // import takes the chosen file over: a copy of it is chosen, in a folder
    // of its own each time.
    void importRealHistory() {
        const QString folder = appPath(QStringLiteral("import%1").arg(++imports_));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = QDir(folder).filePath(QStringLiteral("real history.txt"));
        ASSERT_TRUE(QFile::copy(realTwoZoneHistoryPath(), copy));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
        prompts.expectOpenFile(copy);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入"));
        main()->mnuRed_Click();
        ASSERT_GT(zonepick::state::state().history.DrawCount, 2000);
    }

    std::unique_ptr<zonepick::shell::MDIForm1> frame;

private:
    int imports_ = 0;
};

}  // namespace testing_support
