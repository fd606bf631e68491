// Opening, loading, the history grid and deleting draws of the main window.
#include "zonepick/Form1/Form1.h"

#include "common/history/historygame.h"
#include "common/history/storedissues.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "zonepick/history/historygrid.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/update.h"
#include "zonepick/picking/picks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace zonepick::Form1 {

namespace {

// The wait cursor for the life of a command, restored on every path.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so the push here is matched by one pop in the
    // destructor, whichever way the scope is left.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack twice for a single push.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The user's name is part of the settings key, so the current user must be set before any setting
// is read.
QString userApp() { return QStringLiteral("ZR") + state::state().user.CurrentUser; }

// Text that is not a whole number, or a number outside the signed 16-bit range, yields the
// default: with def 30000, a stored "40000" or "abc" gives 30000, while "-5" is accepted as it
// stands.
int settingNumber(const char* section, const char* key, int def) {
    bool ok = false;
    const int v = plat::GetSetting(userApp(), QLatin1String(section), QLatin1String(key), QString::number(def))
                      .trimmed()
                      .toInt(&ok);
    return ok && v >= -32768 && v <= 32767 ? v : def;
}

}  // namespace

bool Form1::initialise() {
    state::State& s = state::state();
    common::OpenOutcome out = history::openUserDatabases(s, *this, common::realFileOps());
    // Notices are shown whether or not the opening failed, and they come before the fatal text.
    for (const QString& notice : out.notices)
        plat::prompter().message(notice, plat::mb::OKOnly | plat::mb::Exclamation,
                                 QString::fromUtf8(history::kFatalDbTitle));
    if (out.fatal) {
        plat::prompter().message(out.fatalText, plat::mb::OKOnly, QString::fromUtf8(history::kFatalDbTitle));
        return false;
    }
    // Loading starts only once the outcome is not fatal; on a fatal one the function has already
    // returned and the window stays unfilled.
    Form_Load();
    return true;
}

// The controls and menu items must exist by now, because they are used here without null checks.
void Form1::Form_Load() {
    state::State& s = state::state();
    UpdateNextIssuePrompt();
    s.output.PrintPerLine = settingNumber("setup", "dayin", 4);
    SearchYears = settingNumber("IniSetting", "IniSerchDay", 6);

    StabilityCoefficient = settingNumber("Initial", "Wd", 30000);
    // With the default, 30000 * 0.05 is 1500 and times 20 is 30000 again. This must be worked out
    // again whenever the coefficient is read.
    StabilityThreshold = static_cast<long>(std::floor(StabilityCoefficient * 0.05 * 20));
    // Zero means no speed item fits the coefficient, and the checks stay as they were. Otherwise
    // the loop checks item k and unchecks the other eleven.
    if (const int k = picking::speedItemFor(StabilityCoefficient); k != 0)
        for (int i = 1; i <= 12; ++i) meuSpdItems[static_cast<std::size_t>(i)]->setChecked(i == k);

    // A size without its rule item (never stored by the program) checks nothing.
    const int bitnum = s.shape.Bitnum, bitnumHou = s.shape.BitnumHou;
    // The arrays have slots from index 0 but hold items only for these sizes, so the range test
    // also keeps an empty slot from being used.
    if (bitnum >= 28 && bitnum <= 36) meuS[static_cast<std::size_t>(bitnum)]->setChecked(true);
    if (bitnumHou >= 12 && bitnumHou <= 24) meuSHou[static_cast<std::size_t>(bitnumHou)]->setChecked(true);

    s.sim.PredictionSize = 5;
    s.sim.PredictionSizeHou = 2;
    // Only the front panels are set here: a front size of 33 leaves panels 34 and 35 disabled. The
    // back panels, from 36 on, are not touched.
    for (int i = 1; i <= 35; ++i) {
        Picture2[static_cast<std::size_t>(i)]->setEnabled(i <= bitnum);
        Label6[static_cast<std::size_t>(i)]->setEnabled(i <= bitnum);
    }
    // The number boxes run to 36, one more than the front panels, so a front size of 36 enables a
    // box that has no panel.
    for (int i = 1; i <= 36; ++i) Command1[static_cast<std::size_t>(i)]->setEnabled(i <= bitnum);
    for (int i = 1; i <= 24; ++i) Command2[static_cast<std::size_t>(i)]->setEnabled(i <= bitnumHou);
    meuAgarr->setEnabled(false);
    // Matches the PredictionSize of 5 set above, so menu and state agree from the start.
    meuDanxuan[5]->setChecked(true);
    s.shape.computeIdealMean();
    UpdateHistoryCommands();
    // Without an open history database the figures and the issue check below are skipped, but the
    // grid is still built from the draws in memory.
    if (s.db.HistoryDb) history::readFrequencyFigures(s, *s.db.HistoryDb);
    ShowHistoryGrid();
    // A table changed outside the program may hold an issue no history
    // holds: told now, corrected by the player, nothing changed meanwhile.
    if (s.db.HistoryDb) common::tellIssueFault(*s.db.HistoryDb, 0);
}

void Form1::changeEvent(QEvent* event) {
    // Activation ends any wait cursor a long command left on the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) unsetCursor();
    QWidget::changeEvent(event);
}

// The prompt depends on the stored draws and on the current year, so it is rebuilt after each
// change to the history.
void Form1::UpdateNextIssuePrompt() {
    Label12[1]->setText(history::entryPrompt(state::state(), QDate::currentDate().year()));
}

// These commands need at least one stored draw, so call this after anything that can change
// DrawCount.
void Form1::UpdateHistoryCommands() {
    const bool any = state::state().history.DrawCount > 0;
    Command44->setEnabled(any);
    mnuDelast->setEnabled(any);
    Command48->setEnabled(any);
    mnuSy->setEnabled(any);
}

bool Form1::SaveHistoryText() { return history::SaveHistoryText(state::state()); }

// Works from the state in memory and does not reopen or reread the database here, so the state
// must already hold the new history.
void Form1::RefreshHistoryView() {
    UpdateNextIssuePrompt();
    ShowHistoryGrid();
    UpdateHistoryCommands();
}

// ---- history grid ----

void Form1::ShowHistoryGrid() {
    // The current cell is about to jump to the top, so an open edit box would be left over the
    // wrong cell. Its text is dropped, not stored.
    Text1->hide();
    // The model is made on the first call and owned by the window; later calls refresh the same
    // one, so the view keeps its model.
    if (!gridModel_) {
        gridModel_ = new history::HistoryGridModel(state::state().history, this);
        MSFlexGrid1->setModel(gridModel_);
    } else {
        gridModel_->refresh();
    }
    SizeHistoryGridColumns();
    // Newest draw first: the top row is the last stored draw.
    if (gridModel_->rowCount() > 0) {
        // Column 1 is the first one that can be edited; BeginCellEdit ignores column 0.
        MSFlexGrid1->setCurrentIndex(gridModel_->index(0, 1));
        MSFlexGrid1->scrollToTop();
    }
}

void Form1::SizeHistoryGridColumns() {
    // A font change can reach the event filter before the first ShowHistoryGrid, when there is no
    // model yet.
    if (!gridModel_) return;
    // The delegate's text margins and the header's, both sides.
    const QStyle* st = MSFlexGrid1->style();
    // For example, a header margin of 4 and a focus margin of 2 give 2 * (4 + 2 + 1) + 2 = 16
    // pixels.
    const int padding = 2 * (st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, MSFlexGrid1) +
                             st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid1) + 1) +
                        2;
    const auto widths =
        history::historyGridColumnWidths(state::state().history, QFontMetrics(MSFlexGrid1->font()),
                                         QFontMetrics(MSFlexGrid1->horizontalHeader()->font()), padding);
    for (int c = 0; c < 9; ++c) MSFlexGrid1->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

// Draw rows count from the oldest draw, view rows from the newest, so the model has to translate.
// A valid index implies that the model exists.
int Form1::currentDrawRow() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? gridModel_->drawRowAt(i.row()) : 0;
}

int Form1::currentColumn() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.column() : 0;
}

// A draw row outside 1 to the row count is ignored, so callers may pass the 0 of "no current
// cell". Columns are clamped instead: 0 becomes 1 and 9 becomes 8.
void Form1::setCurrentCell(int drawRow, int column) {
    if (!gridModel_ || drawRow < 1 || drawRow > gridModel_->rowCount()) return;
    const QModelIndex i = gridModel_->index(gridModel_->viewRowOf(drawRow), std::clamp(column, 1, 8));
    MSFlexGrid1->setCurrentIndex(i);
    MSFlexGrid1->scrollTo(i);
}

void Form1::Showtextbox() { plat::showEditorOverCurrentCell(MSFlexGrid1, Text1); }

void Form1::Unselect() { plat::reselectCurrentCell(MSFlexGrid1); }

void Form1::BeginCellEdit(int key, const QString& text) {
    const int row = currentDrawRow(), col = currentColumn();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab moves without editing and stops at the edges: from column 3 it goes to 4, from
        // column 8 it stays. Going back is accepted both as Backtab and as Tab with Shift.
        if (!ShiftHeld && key == Qt::Key_Tab && col < 8)
            setCurrentCell(row, col + 1);
        else if ((ShiftHeld || key == Qt::Key_Backtab) && col > 1)
            setCurrentCell(row, col - 1);
        Unselect();
        return;
    }
    if (row < 1 || col < 1) return;
    // The target is remembered here, and CommitCellEdit writes to it rather than to whatever cell
    // is current by then.
    editRow_ = row;
    editColumn_ = col;
    const std::optional<QString> entry = plat::cellEntryText(key, text, gridModel_->cellText(row, col));
    // No entry text means this key does not start an edit, and the box stays hidden.
    if (!entry) return;
    Text1->setText(*entry);
    // Puts the cursor behind the text without selecting it, so further typing appends instead of
    // replacing.
    Text1->end(false);
    Showtextbox();
}

void Form1::DropCellEdit() { plat::dropEditor(MSFlexGrid1, Text1); }

bool Form1::CommitCellEdit(int key) {
    state::State& s = state::state();
    if (!Text1->isVisible() || !s.db.HistoryDb || common::onlineUpdateRunning()) return false;
    common::Status st;
    {
        // The inner scope ends the wait cursor before any of the messages below are shown.
        WaitCursor wait;
        st =
            history::commitCellEdit(s, *s.db.HistoryDb, s.db.CombinationDb.get(), editRow_, editColumn_, Text1->text());
    }
    // Cancelled at the question: the box stays open with the entry.
    if (common::isCancelledEdit(st)) {
        Text1->setFocus();
        return false;
    }
    // An entry refused and reported here leaves the box open for correction. Other failures go on,
    // so that the grid is refreshed before their message appears.
    if (!st && common::tellRefusedEntry(st.message, history::kCellRangeText, history::kCellRangeTitle, Text1))
        return false;
    // The grid reads the stored history: after a failure it shows the stored value.
    const int row = editRow_, col = editColumn_;
    // Hide, refresh and resize come before the cell is selected again, so the selection and
    // scrolling work on the final layout.
    Text1->hide();
    gridModel_->refresh();
    SizeHistoryGridColumns();
    setCurrentCell(row, col);
    MSFlexGrid1->setFocus();
    if (!st) {
        plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if ((ShiftHeld || key == Qt::Key_Backtab) && col > 1)
            setCurrentCell(row, col - 1);
        else if (!ShiftHeld && key == Qt::Key_Tab && col < 8)
            setCurrentCell(row, col + 1);
        Unselect();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Newest first: the row above on screen is the later draw.
        const int next = key == Qt::Key_Up ? row + 1 : row - 1;
        // With 100 draws, Up from draw row 100 asks for 101 and stays, while Down goes to 99.
        // Enter matches neither branch and keeps the cell.
        if (next >= 1 && next <= s.history.DrawCount) setCurrentCell(next, col);
    }
    UpdateNextIssuePrompt();
    // The text file is written after the database. If writing fails the player is told, but the
    // commit still counts as done.
    common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(s.user.CurrentUser));
    return true;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Text1 && type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Shift must be the only modifier: Ctrl+Shift leaves ShiftHeld false. It is set before the
        // call because the commit reads it.
        ShiftHeld = k->modifiers() == Qt::ShiftModifier;
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        // The key is consumed even when the entry is refused, so Tab cannot carry the focus out of
        // an open box.
        case Qt::Key_Down: CommitCellEdit(k->key()); return true;
        case Qt::Key_Escape: DropCellEdit(); return true;
        default: return false;
        }
    }
    // Does not return, so the grid still handles its own font change.
    if (watched == MSFlexGrid1 && type == QEvent::FontChange) SizeHistoryGridColumns();
    if (watched == MSFlexGrid1 && type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        ShiftHeld = k->modifiers() == Qt::ShiftModifier;
        // Any key reaching the grid closes the edit box without storing its text; BeginCellEdit
        // may then open it again for the new cell.
        Text1->hide();
        const int key = k->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            BeginCellEdit(key);
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && t[0].isPrint()) {
            BeginCellEdit(key, t);
            return true;  // other characters do nothing
        }
        return false;  // arrows and paging move the current cell
    }
    // Qt delivers a table's mouse events to its viewport, not to the view itself, so they need a
    // test of their own.
    if (watched == MSFlexGrid1->viewport()) {
        if (type == QEvent::MouseButtonPress) Text1->hide();
        if (type == QEvent::MouseButtonDblClick) {
            QWidget::eventFilter(watched, event);
            const auto* m = static_cast<QMouseEvent*>(event);
            const QModelIndex i = MSFlexGrid1->indexAt(m->position().toPoint());
            if (i.isValid() && i.column() >= 1) {
                MSFlexGrid1->setCurrentIndex(i);
                // A double click acts like Enter on the cell under the pointer, which must be made
                // current first because BeginCellEdit reads the current cell.
                BeginCellEdit(Qt::Key_Return);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- deleting and clearing ----

void Form1::Command44_Click() {
    state::State& s = state::state();
    // The history is left alone while an online update runs, as the update may be changing it too.
    if (!s.db.HistoryDb || common::onlineUpdateRunning()) return;
    common::Status st;
    {
        WaitCursor wait;
        st = history::deleteLastDraw(s, *s.db.HistoryDb, s.db.CombinationDb.get());
    }
    if (!st) plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
    // The view is rebuilt after a failure as well, so it shows what the state really holds; the
    // text file is rewritten only after a success.
    UpdateNextIssuePrompt();
    ShowHistoryGrid();
    if (st) common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(s.user.CurrentUser));
    UpdateHistoryCommands();
}

void Form1::mnuDelast_Click() { Command44_Click(); }

void Form1::meuCln_Click() {
    const int drawn = state::state().history.DrawCount;
    const QString cleared = common::replacedDrawsSentence(drawn, drawn, QStringLiteral("清空将删除"));
    const int answer = plat::prompter().message(QStringLiteral("确实要清空本彩种的全部历史号码数据吗？") +
                                                    (cleared.isEmpty() ? QString() : QLatin1Char('\n') + cleared),
                                                plat::mb::OKCancel | plat::mb::Question, QStringLiteral("清空确认"));
    // Any answer other than OK, including closing the question, leaves the history as it is.
    if (answer == plat::mb::OK) Clear();
}

// Asks nothing itself, so the confirmation has to come from the caller, as in meuCln_Click.
void Form1::Clear() {
    state::State& s = state::state();
    if (!s.db.HistoryDb || common::onlineUpdateRunning()) return;
    common::Status st;
    {
        WaitCursor wait;
        st = history::clearHistory(s, *s.db.HistoryDb, s.db.CombinationDb.get());
    }
    if (!st) plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
    UpdateNextIssuePrompt();
    ShowHistoryGrid();
    UpdateHistoryCommands();
}

}  // namespace zonepick::Form1
