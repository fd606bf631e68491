#include "zonepick/analysis/analysispicks.h"

#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/historywindow.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/picking/picks.h"

#include <QPushButton>

namespace zonepick::analysis {

namespace {
state::PickSet& pickSet(GridZone z) {
    return z == GridZone::Front ? state::state().picks.front : state::state().picks.back;
}
}  // namespace

void clickNumber(Form1::Form1* f, GridZone z, int n, Qt::MouseButton button) {
    state::PickSet& p = pickSet(z);
    const bool front = z == GridZone::Front;
    if (button == Qt::LeftButton) {
        if (f) {
            if (front)
                f->Command1_MouseUp(n, Qt::LeftButton);
            else
                f->Command2_MouseUp(n, Qt::LeftButton);
            // The invert button goes off with the zone's last pick, bankers or not.
            QPushButton* invert = front ? f->Command42 : f->Command6;
            if (p.ChosenFlags[n])
                invert->setEnabled(true);
            else if (p.ChosenCount == 0)
                invert->setEnabled(false);
        } else {
            picking::toggleNumber(p, front ? picking::Zone::Front : picking::Zone::Back, n);
            picking::refreshFlags(state::state().picks);
        }
    }
    p.LastClickedNumber = n;
}

void toggleLastClickedBanker(Form1::Form1* f, GridZone z) {
    state::PickSet& p = pickSet(z);
    const int n = p.LastClickedNumber;
    const bool front = z == GridZone::Front;
    if (f) {
        if (front)
            f->mnuDan_Click();
        else
            f->mnuDanHou_Click();
        // The main window's own banker menu goes on to the drag sizes.
        if (p.BankerCount != 0) {
            if (front)
                f->Dantuomnu();
            else
                f->DantuomnuHou();
        }
        QPushButton* invert = front ? f->Command42 : f->Command6;
        if (p.BankerFlags[n]) invert->setEnabled(true);
    } else {
        picking::toggleBanker(p, front ? picking::Zone::Front : picking::Zone::Back, n);
        picking::refreshFlags(state::state().picks);
    }
}

void showPicksInHistoryWindows(GridZone z) {
    for (HistoryKind k : {HistoryKind::Combined, HistoryKind::Front, HistoryKind::Back})
        if (HistoryWindowBase* w = historyWindow(k); w && w->parts(z).present) w->showPicks(z);
}

}  // namespace zonepick::analysis
