// The typed entry of the main window: one-digit boxes for positions 1..n
// that add the newest draw to the history.
#include "digitpick/Frmmain/Frmmain.h"

#include "common/base/waitcursor.h"
#include "common/history/historygame.h"
#include "common/history/storedissues.h"
#include "common/platform/prompter.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"

#include <QDate>
#include <QLineEdit>
#include <QSignalBlocker>

namespace digitpick::Frmmain {

void Frmmain::MaskEdBox1_Change(int index) {
    state::State& s = state::state();
    const int n = s.shape.PositionCount;
    if (emptyingBoxes_ || index < 1 || index > n) return;
    auto box = [this](int p) { return MaskEdBox1[static_cast<std::size_t>(p)]; };
    const QString t = box(index)->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("+") || t == QLatin1String("-") || t == QLatin1String("_")) return;
    if (box(1)->text().trimmed().isEmpty()) {
        box(1)->setFocus();
        return;
    }
    if (index != n) {
        box(index + 1)->setFocus();
        return;
    }
    if (!s.db.HistoryDb || common::onlineUpdateRunning()) return;
    history::EntryTexts texts;
    for (int p = 1; p <= n; ++p) texts[static_cast<std::size_t>(p)] = box(p)->text();
    history::TypedEntry e;
    {
        common::WaitCursor wait;
        e = history::storeTypedDraw(s, *s.db.HistoryDb, s.db.CombinationDb.get(), texts, QDate::currentDate());
    }
    switch (e.result) {
    case history::TypedEntry::Result::Incomplete:
        // A position without its digit: the draw waits for it.
        box(e.focusBox)->setFocus();
        return;
    case history::TypedEntry::Result::Declined:
        // The boxes keep the draw; the history stays as it was.
        return;
    case history::TypedEntry::Result::IssueFault:
        // The history is to be corrected first; the boxes keep the draw.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Exclamation,
                                 QString::fromUtf8(common::kIssueFaultTitle));
        return;
    case history::TypedEntry::Result::Refused:
        // The boxes keep the draw for the user to correct.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("输入错误"));
        if (e.focusBox > 0) box(e.focusBox)->setFocus();
        return;
    case history::TypedEntry::Result::Failed:
        // Not the user's entry: the database did not take it. The boxes keep it.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
        return;
    case history::TypedEntry::Result::Stored: break;
    }
    RefreshHistoryView();
    const bool textWritten = SaveHistoryText();
    ClearEntryBoxes();
    common::tellUnlessTextWritten(textWritten, history::historyTextPath(state::state().user.CurrentUser));
}

void Frmmain::ClearEntryBoxes() {
    // Emptying is no typing: it neither moves the focus nor stores a draw.
    emptyingBoxes_ = true;
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        QLineEdit* box = MaskEdBox1[static_cast<std::size_t>(p)];
        const QSignalBlocker quiet(box);
        box->clear();
    }
    emptyingBoxes_ = false;
    MaskEdBox1[1]->setFocus();
}

}  // namespace digitpick::Frmmain
