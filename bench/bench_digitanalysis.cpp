// The digit analysis windows over the newest 4096 real draws (the most a
// user can store), offscreen: each window opened afresh and shown, medians of
// repeated runs, each result checked against the history. The board's grid
// of 4100 rows computes only the cells it shows, and a page of
// scrolling costs what one screen of cells costs.
// Goals: every window opens in < 100 ms; the board's grid asks for no more
// cells than its view shows (a few roles each), whatever the history.
#include "../tests/support/real_history.h"
#include "bench/benchreporter.h"
#include "bench/benchsupport.h"
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/platform/apppaths.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/Frmpic.h"
#include "digitpick/analysis/analysisdata.h"
#include "digitpick/analysis/analysiswindows.h"
#include "digitpick/analysis/pulsecharts.h"
#include "digitpick/analysis/tablewindows.h"
#include "digitpick/history/import.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::analysis;

namespace {

// Opens `w` afresh `runs` times, each run shown and painted once; each
// window's result checked before the next run closes it, and the last after.
benchsupport::Spread openWindow(AnalysisWindow w, const std::function<bool(QWidget*)>& check, int runs = 9) {
    // Null until the first opening. Afterwards it points to the window of the latest run, which
    // closeAnalysisWindow closes, so nothing here deletes it.
    QWidget* win = nullptr;
    // Does nothing while no window has been opened, so the first preparation passes. A wrong
    // result aborts the whole run, since a time for a window with wrong contents would mean
    // nothing.
    auto verify = [&] {
        if (win && !check(win)) {
            std::fprintf(stderr, "window %d shows a wrong result\n", int(w));
            std::abort();
        }
    };
    // The first lambda prepares a run by checking and closing the window of the run before; the
    // second does the opening that is measured. Keeping them apart leaves the check and the
    // closing out of the opening's time.
    const benchsupport::Spread s = benchsupport::measure(
        runs,
        [&] {
            verify();
            closeAnalysisWindow(w);
            QApplication::processEvents();
        },
        [&] {
            win = openAnalysisWindow(w, OpenHow::Rebuild);
            if (!win) std::abort();
            // repaint() paints at once instead of queueing an update, so the drawing falls inside
            // the measured step. The event loop then handles what showing the window has posted.
            win->repaint();
            QApplication::processEvents();
        });
    // No later run follows the last one to check it, so it is checked here. The window stays open
    // when the function returns.
    verify();
    return s;
}

// The median of a pass's pages.
double medianMs(std::vector<double> v) {
    // The vector is taken by value, so sorting leaves the caller's page order alone. It must not
    // be empty.
    std::sort(v.begin(), v.end());
    // Five values give index 2, the middle one; an even count gives the upper of the two middle
    // values.
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so the preference has to be
    // set before that.
    benchsupport::preferOffscreen();
    // Rules already set in the environment win; the quieter default is used only when there are
    // none.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    plat::ScriptedPrompter prompts;
    benchsupport::abortOnUnexpectedPrompt(prompts);
    plat::ScopedPrompter scoped(prompts);

    // Both folders are deleted when main returns. Exit code 2 marks a failed setup, as against 1
    // for a missed goal or failed check.
    QTemporaryDir dir, settings;
    if (!dir.isValid() || !settings.isValid()) return 2;
    plat::setAppFolder(dir.path());
    plat::setShippedFolder(QStringLiteral(DIGITPICK_BUILD_DIR));
    plat::setSettingsRoot(settings.path());
    // The user's folder has to exist before its database u/u.mdb is opened below.
    if (!common::makeUserFolder(dir.path(), QStringLiteral("u"), session::userProgram().createSet)) return 2;
    const auto& all = testing_support::realDigitHistory();
    std::vector<TextDraw> draws;
    // Takes the tail of the history: with 7721 draws the index runs from 3625 to 7720, oldest
    // first. The subtraction is unsigned, so the history must hold at least cap::MaxDraws draws.
    for (std::size_t i = all.size() - cap::MaxDraws; i < all.size(); ++i) {
        TextDraw d;
        d.issue = all[i].issue;
        // The source digits count from 0 and the stored ones from 1, so source index 0 goes to
        // slot 1 and index 4 to slot 5.
        for (int p = 1; p <= 5; ++p)
            d.digits[static_cast<std::size_t>(p)] = all[i].digits[static_cast<std::size_t>(p - 1)];
        draws.push_back(d);
    }
    {
        // The draws are stored through a state of their own. The block ends that state and its
        // database handle before the global state is reset and the user is entered on the finished
        // history.
        auto tmp = std::make_unique<State>();
        auto db = plat::Database::open(dir.filePath(QStringLiteral("u/u.mdb")));
        if (!replaceHistory(*tmp, *db, draws)) return 2;
    }
    resetState();
    session::enterUser(QStringLiteral("u"));
    auto form = std::make_unique<Frmmain::Frmmain>();
    if (!form->initialise()) return 2;
    session::setMainWindow(form.get());
    registerAnalysisWindows(nullptr);
    // Slot 3 of the newest draw is its third digit; the trend of fig3 must end on this value.
    const int last = draws.back().digits[3];

    std::printf(
        "digitpick analysis windows over 4096 real draws (medians of 9 openings, of 5 scrolling passes, offscreen; a "
        "loaded machine shows here)\n");
    // A spread from measure() is in seconds, hence the factor 1e3. The goal is judged on the
    // median; the slowest and fastest runs are only passed along.
    auto report = [](const std::string& what, const benchsupport::Spread& s) {
        benchsupport::line(what, s.median * 1e3, "ms", "< 100 ms", s.median * 1e3 < 100, &s, s.max * 1e3, s.min * 1e3);
    };
    report("Frmpic (board, bars, grid of 4100 rows)", openWindow(AnalysisWindow::Frmpic, [](QWidget* w) {
               // The grid has four rows more than there are draws: 4096 + 4 = 4100.
               auto* b = qobject_cast<Frmpic*>(w);
               return b && b->board().draws == 4096 && b->model->gridRows() == 4100;
           }));
    // The list shows a column for each of the table's.
    const int columns = int(digitParameterList(state::state().shape.PositionCount).columns.size());
    report("FrmJcsarr (parameter list, " + std::to_string(columns) + " columns)",
           openWindow(AnalysisWindow::FrmJcsarr, [columns](QWidget* w) {
               auto* l = qobject_cast<FrmJcsarr*>(w);
               return l && l->model->rowCount() == 4096 && l->model->columnCount() == columns;
           }));
    // Five digits form 5 x 4 / 2 = 10 pairs, so the table must count 4096 x 10 = 40960 in total.
    report("FrmXg (pair table)", openWindow(AnalysisWindow::FrmXg, [](QWidget* w) {
               auto* x = qobject_cast<FrmXg*>(w);
               return x && x->table().counts.total() == 4096LL * 10;
           }));
    for (int step : {0, 1}) {
        // The step is set before the window is built, because the expected total depends on it.
        // Each counted pair of draws gives 5 x 5 = 25 digit pairs: step 0 has 4095 pairs of draws,
        // 102375 counts, and step 1 has 4094, 102350 counts.
        state::state().analysis.FollowStep = step;
        report(step ? "FrmGs (jump table)" : "FrmGs (follow table)",
               openWindow(AnalysisWindow::FrmGs, [step](QWidget* w) {
                   auto* g = qobject_cast<FrmGs*>(w);
                   return g && g->table().table.counts.total() == (4096LL - 1 - step) * 25;
               }));
    }
    // The three windows share the PulseChart class and differ in the number of strips they must
    // show. The lambda copies strips by an initialiser because a structured binding cannot be
    // captured directly before C++20.
    for (auto [w, name, strips] : {std::tuple{AnalysisWindow::Frmjo, "Frmjo (odd/even pulses)", 5},
                                   std::tuple{AnalysisWindow::Frmbm, "Frmbm (big/small pulses)", 5},
                                   std::tuple{AnalysisWindow::FrmSumjo, "FrmSumjo (sum parity pulses)", 1}})
        report(name, openWindow(w, [strips = strips](QWidget* win) {
                   auto* c = qobject_cast<PulseChart*>(win);
                   return c && c->stripsShown() == strips;
               }));
    // The column is chosen before the window is opened, as is done again for Sumnum below.
    state::state().analysis.AnalysisColumn = QStringLiteral("fig3");
    report("frm3Dtec (trend of fig3)", openWindow(AnalysisWindow::frm3Dtec, [last](QWidget* w) {
               auto* t = qobject_cast<common::frm3Dtec*>(w);
               // 241 values starting at draw 3856 end at 3856 + 240 = 4096, the newest draw.
               return t && t->shown().base == 3856 && t->shown().values.size() == 241 &&
                      t->shown().values.back() == last;
           }));
    state::state().analysis.AnalysisColumn = QStringLiteral("Sumnum");
    report("frm3Dtj (distribution of Sumnum)", openWindow(AnalysisWindow::frm3Dtj, [](QWidget* w) {
               auto* t = qobject_cast<common::frm3Dtj*>(w);
               if (!t) return false;
               long long n = 0;
               // The counts of the first column must add up to the number of draws, so a draw left
               // out or counted twice shows as a wrong total.
               for (long long k : t->distribution().columns.at(0)) n += k;
               return n == 4096;
           }));

    // The board's cells: counted while the grid paints and scrolls page by page.
    auto* b = qobject_cast<Frmpic*>(openAnalysisWindow(AnalysisWindow::Frmpic, OpenHow::Rebuild));
    // A fixed size keeps the number of visible cells, and so the cell budget, from depending on
    // the window's default size.
    b->resize(1024, 700);
    QApplication::processEvents();
    long long calls = 0;
    // Puts a counting callback in front of the same board cells. The grid keeps its contents while
    // each request for a cell raises calls, which outlives the window closed further down.
    b->model->setGrid(b->board().rows(), b->board().cols(), [&calls, b](int r, int c) {
        ++calls;
        return b->board().cell(r, c);
    });
    QTableView* v = b->MSFlexGrid1;
    v->repaint();
    QApplication::processEvents();
    const int visibleRows = v->rowAt(v->viewport()->height() - 1) - v->rowAt(0) + 1;
    // columnAt() gives -1 when the columns end before the right edge of the view; the count then
    // comes from the board instead of from a difference with -1.
    const int visibleCols = v->columnAt(v->viewport()->width() - 1) < 0
                                ? b->board().cols() - 1
                                : v->columnAt(v->viewport()->width() - 1) - v->columnAt(0) + 1;
    // An upper estimate of one screen, with a spare row and column for cells cut by the edge. With
    // 21 rows and 14 columns it is 22 x 15 + 21 + 14 + 4 = 369.
    const long long screen = (visibleRows + 1) * (visibleCols + 1) + visibleRows + visibleCols + 4;
    // Five passes up the whole grid from its end, page by page; the cells
    // are counted over the first, a pass's figure is its median page.
    QScrollBar* bar = v->verticalScrollBar();
    long long cellsAsked = 0;
    int pages = 0;
    std::vector<double> passMs;
    for (int pass = 0; pass < 5; ++pass) {
        calls = 0;
        std::vector<double> pageMs;
        // A page step of 0 would never end the loop, so at least one row is moved. The first
        // position is the maximum, so a pass has at least one page, and 200 pages is the limit.
        for (int pos = bar->maximum(); pos >= 0 && int(pageMs.size()) < 200; pos -= std::max(1, bar->pageStep())) {
            QElapsedTimer t;
            t.start();
            bar->setValue(pos);
            // Painting at once puts the page's drawing inside its own timing rather than in a
            // later event.
            v->viewport()->repaint();
            pageMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (pass == 0) cellsAsked = calls, pages = int(pageMs.size());
        passMs.push_back(medianMs(pageMs));
    }
    // The budget allows eight requests per screen cell, because a view asks for several roles of a
    // cell when it paints it.
    const double perPage = double(cellsAsked) / std::max(1, pages);
    benchsupport::line("board grid: cells asked for a page of scrolling", perPage, "cells", "<= 8 x screen",
                       perPage <= 8.0 * double(screen));
    // These figures are already in milliseconds, so they are not scaled as in report().
    const benchsupport::Spread page = benchsupport::spreadOf(passMs);
    benchsupport::line("board grid: a page of scrolling (median)", page.median, "ms", "< 16 ms", page.median < 16,
                       &page, page.max, page.min);
    std::printf("  (a screen shows %lld cells; the whole grid has %lld)\n", screen, 4100LL * 56);

    // Teardown runs against the setup: windows close before they are unregistered, the main window
    // pointer is cleared before the form is destroyed, and the databases close before the state is
    // reset and the temporary folders vanish.
    for (auto w : {AnalysisWindow::Frmpic, AnalysisWindow::FrmJcsarr, AnalysisWindow::FrmXg, AnalysisWindow::FrmGs,
                   AnalysisWindow::Frmjo, AnalysisWindow::Frmbm, AnalysisWindow::FrmSumjo, AnalysisWindow::frm3Dtj,
                   AnalysisWindow::frm3Dtec})
        closeAnalysisWindow(w);
    unregisterAnalysisWindows();
    session::setMainWindow(nullptr);
    form.reset();
    state::state().db.closeAll();
    resetState();
    plat::setAppFolder({});
    plat::setShippedFolder({});
    plat::setSettingsRoot({});
    benchsupport::printVerdict();
    return benchsupport::failures ? 1 : 0;
}
