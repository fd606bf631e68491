#pragma once
// A signed-in digit user whose history was stored by the program's own import
// (every parameter and omission row as the program keeps them), the main
// window open and the analysis windows opening as windows of their own.

#include "common/platform/db.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/analysiswindows.h"
#include "digitpick/history/import.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_support {

class AnalysisFixture : public DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        digitpick::session::setProcessEnder([] {});
        digitpick::analysis::registerAnalysisWindows(nullptr);
    }
    void TearDown() override {
        for (auto w : {digitpick::analysis::AnalysisWindow::Frmpic, digitpick::analysis::AnalysisWindow::FrmJcsarr,
                       digitpick::analysis::AnalysisWindow::FrmXg, digitpick::analysis::AnalysisWindow::FrmGs,
                       digitpick::analysis::AnalysisWindow::Frmjo, digitpick::analysis::AnalysisWindow::Frmbm,
                       digitpick::analysis::AnalysisWindow::FrmSumjo, digitpick::analysis::AnalysisWindow::frm3Dtj,
                       digitpick::analysis::AnalysisWindow::frm3Dtec})
            digitpick::analysis::closeAnalysisWindow(w);
        digitpick::analysis::unregisterAnalysisWindows();
        digitpick::session::setMainWindow(nullptr);
        form.reset();
        digitpick::session::setProcessEnder({});
        DigitUserFixture::TearDown();
    }

    // Stores `draws` through the import, then opens the main window on them.
    void open(const std::vector<digitpick::history::TextDraw>& draws, const digitpick::state::GameShape& shape = {}) {
        makeUser();
        digitpick::state::saveGameShape(QStringLiteral("u"), shape);
        if (!draws.empty()) {
            auto tmp = std::make_unique<digitpick::state::State>();
            tmp->shape = shape;
            auto db = plat::Database::open(history);
            ASSERT_TRUE(digitpick::history::replaceHistory(*tmp, *db, draws));
        }
        form = std::make_unique<digitpick::Frmmain::Frmmain>();
        ASSERT_TRUE(form->initialise());
        digitpick::session::setMainWindow(form.get());
        form->show();
    }

    template <typename W>
    W* window(digitpick::analysis::AnalysisWindow w) {
        return qobject_cast<W*>(digitpick::analysis::analysisWindow(w));
    }

    std::unique_ptr<digitpick::Frmmain::Frmmain> form;
};

}  // namespace testing_support
