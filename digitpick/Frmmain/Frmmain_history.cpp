// The history grid of the main window: its refresh, the in-place editing of
// a cell, deleting the last draw and clearing the history.
#include "digitpick/Frmmain/Frmmain.h"

#include "common/base/waitcursor.h"
#include "common/history/historygame.h"
#include "common/history/issueedit.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"
#include "digitpick/state/mainload.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace digitpick::Frmmain {

namespace {

// Keys and clicks of the grid and of its edit box, handed to the window's
// handlers before the controls see them.
class GridKeys : public QObject {
public:
    explicit GridKeys(Frmmain* form) : QObject(form), form_(form) {}

    // One filter object serves Text1, the grid and the grid's viewport, so each branch first asks
    // which of them is watched. Returning true ends the event here; returning false lets the
    // control handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        Frmmain& f = *form_;
        if (watched == f.Text1 && type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The test is for Shift alone: with Ctrl and Shift both down ShiftHeld becomes false.
            // BeginCellEdit and CommitCellEdit read this flag to choose the direction of a Tab, so
            // it must be set before either is called.
            f.ShiftHeld = k->modifiers() == Qt::ShiftModifier;
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            // These keys are consumed even when the commit returns false. Otherwise Tab would
            // carry the focus away from a box that stays open with a refused entry.
            case Qt::Key_Down: f.CommitCellEdit(k->key()); return true;
            case Qt::Key_Escape: f.DropCellEdit(); return true;
            default: return false;
            }
        }
        if (watched == f.MSFlexGrid1 && type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            f.ShiftHeld = k->modifiers() == Qt::ShiftModifier;
            // A key that reaches the grid closes a box still open without storing its text.
            // BeginCellEdit shows the box again if this key starts a new edit.
            f.Text1->hide();
            const int key = k->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
                f.BeginCellEdit(key);
                return true;
            }
            const QString t = k->text();
            // Ctrl combinations give a control character or no text, fail this test and go on to
            // the grid. A printable character is handed over as the first text of the new entry.
            if (t.size() == 1 && t[0].isPrint()) {
                f.BeginCellEdit(key, t);
                return true;  // other characters do nothing
            }
            return false;  // arrows and paging move the current cell
        }
        // A table view gets its mouse events through its viewport, so clicks are caught here and
        // keys on the grid itself.
        if (watched == f.MSFlexGrid1->viewport()) {
            if (type == QEvent::MouseButtonPress) f.Text1->hide();
            if (type == QEvent::MouseButtonDblClick) {
                const auto* m = static_cast<QMouseEvent*>(event);
                // The event's position is relative to the viewport, which is what indexAt expects.
                // A double click beside the cells gives an invalid index and opens nothing.
                const QModelIndex i = f.MSFlexGrid1->indexAt(m->position().toPoint());
                if (i.isValid()) {
                    f.MSFlexGrid1->setCurrentIndex(i);
                    f.BeginCellEdit(Qt::Key_Return);
                }
                // Consumed so that the table does not start an editor of its own beside Text1.
                return true;
            }
        }
        return false;
    }

private:
    Frmmain* form_;
};

// An entry box takes its digit at its start whatever spot was clicked: the
// box holds one place, and typing past it would do nothing.
class EntryBoxCaret : public QObject {
public:
    using QObject::QObject;
    // The cast below holds because connectHistoryCommands installs this filter on the MaskEdBox1
    // line edits and on nothing else.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::MouseButtonRelease) {
            auto* box = static_cast<QLineEdit*>(watched);
            // The filter runs before the box handles the event, and the box would then place the
            // caret itself. A zero timer moves it afterwards; naming the box as context drops the
            // call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->setCursorPosition(0); });
        }
        return false;
    }
};

// A false result also tells the caller that HistoryDb is open, which is why the commands
// dereference it right after this test.
bool historyBusy() { return !state::state().db.HistoryDb || common::onlineUpdateRunning(); }

}  // namespace

// Must run once for a window: a second call would add a second set of connections, and a click on
// the delete button, for instance, would then run its handler twice.
void Frmmain::connectHistoryCommands() {
    auto* keys = new GridKeys(this);
    MSFlexGrid1->installEventFilter(keys);
    MSFlexGrid1->viewport()->installEventFilter(keys);
    Text1->installEventFilter(keys);
    Text1->setFrame(false);
    Text1->setAlignment(Qt::AlignCenter);

    connect(Command53, &QPushButton::clicked, this, &Frmmain::Command53_Click);
    connect(cmdRead, &QPushButton::clicked, this, &Frmmain::cmdRead_Click);
    connect(CmdDellst, &QPushButton::clicked, this, &Frmmain::CmdDellst_Click);
    connect(mnuLsApp, &QAction::triggered, this, &Frmmain::mnuLsApp_Click);
    connect(mnuDelast, &QAction::triggered, this, &Frmmain::mnuDelast_Click);
    connect(meuCln, &QAction::triggered, this, &Frmmain::meuCln_Click);
    connect(mnuRed, &QAction::triggered, this, &Frmmain::mnuRed_Click);
    connect(mnuRead, &QAction::triggered, this, &Frmmain::mnuRead_Click);
    connect(mnuEdit, &QAction::triggered, this, &Frmmain::mnuEdit_Click);
    connect(mnuNew, &QAction::triggered, this, &Frmmain::mnuNew_Click);
    connect(mnuNewol, &QAction::triggered, this, &Frmmain::mnuNewol_Click);
    connect(mnuSetDay, &QAction::triggered, this, &Frmmain::mnuSetDay_Click);
    auto* caret = new EntryBoxCaret(this);
    // Positions count from 1, so slot 0 of MaskEdBox1 is not touched here. The lambda copies p,
    // since the loop variable is gone by the time the text changes.
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        QLineEdit* box = MaskEdBox1[static_cast<std::size_t>(p)];
        box->installEventFilter(caret);
        connect(box, &QLineEdit::textChanged, this, [this, p] { MaskEdBox1_Change(p); });
    }
}

void Frmmain::RefreshHistoryView() {
    state::State& s = state::state();
    // The box goes first: the history may have shrunk or been replaced, and editRow_ would then
    // point at another draw or at none.
    Text1->hide();
    Label12[1]->setText(history::entryCaption(s, QDate::currentDate()));
    ShowHistoryGrid(false);
    UpdateHistoryCommands();
    // The probability table was rewritten under the recordset.
    try {
        if (GailvRecordset) GailvRecordset->requery();
    } catch (const plat::DbError&) {
        // A recordset that cannot be read again is dropped. The test for a null GailvRecordset,
        // here and in CommitCellEdit, then skips it.
        GailvRecordset.reset();
    }
}

bool Frmmain::SaveHistoryText() { return history::SaveHistoryText(state::state()); }

// ---- grid editing ----

void Frmmain::Showtextbox() { plat::showEditorOverCurrentCell(MSFlexGrid1, Text1); }

void Frmmain::Unselect() { plat::reselectCurrentCell(MSFlexGrid1); }

// Tab only moves the current cell and leaves the box closed; the other keys open the box over the
// current cell. Nothing is stored here, that is left to CommitCellEdit.
void Frmmain::BeginCellEdit(int key, const QString& text) {
    const int row = plat::cellGridCurrentRow(MSFlexGrid1), col = plat::cellGridCurrentCol(MSFlexGrid1);
    // Columns count from 0 with the row header in column 0. With 8 columns the last is 7, and Tab
    // moves within 1 to 7 without wrapping to another row.
    const int lastCol = gridModel_->gridCols() - 1;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Qt usually reports Shift+Tab as Key_Backtab, but a plain Key_Tab with Shift held is
        // taken as backwards too.
        const bool back = ShiftHeld || key == Qt::Key_Backtab;
        if (back && col > 1)
            plat::setCellGridCurrent(MSFlexGrid1, row, col - 1);
        else if (!back && col < lastCol)
            plat::setCellGridCurrent(MSFlexGrid1, row, col + 1);
        Unselect();
        return;
    }
    // Row 0 and column 0 are headers, and a grid showing only its header has no draw to edit.
    if (row < 1 || col < 1 || headerOnly_) return;
    // An empty optional means this key starts no entry, which is different from an entry that is
    // an empty string.
    const std::optional<QString> entry = plat::cellEntryText(key, text, gridModel_->text(row, col));
    if (!entry) return;
    Text1->setText(*entry);
    // The cell is remembered at opening, because the commit stores to editRow_ and editColumn_ and
    // does not ask the grid for its current cell.
    editRow_ = row;
    editColumn_ = col;
    // The caret goes behind the text with nothing selected, so the next character is added to the
    // entry and does not replace it.
    Text1->end(false);
    Showtextbox();
}

void Frmmain::DropCellEdit() { plat::dropEditor(MSFlexGrid1, Text1); }

// Returns true once the value is stored, even if the history text could not be written afterwards.
// A cancelled or refused entry leaves the box open; another failure closes it, shows the stored
// value and reports the message.
bool Frmmain::CommitCellEdit(int key) {
    state::State& s = state::state();
    // Without a visible box editRow_ and editColumn_ are left from an earlier edit, so there is
    // nothing to store. While an update runs the box simply stays open.
    if (!Text1->isVisible() || historyBusy()) return false;
    common::Status st;
    // Starts as the edited row, so the cursor has a row to go to even when the store reports no
    // other.
    int stored = editRow_;
    {
        // The inner block ends the wait cursor before the messages below are shown.
        common::WaitCursor wait;
        st = history::commitCellEdit(s, *s.db.HistoryDb, s.db.CombinationDb.get(), editRow_, editColumn_, Text1->text(),
                                     &stored);
    }
    // Cancelled at the question: the box stays open with the entry.
    if (common::isCancelledEdit(st)) {
        Text1->setFocus();
        return false;
    }
    // The box stays open with the entry for the user to correct.
    if (!st && common::tellRefusedEntry(st.message, history::kCellRangeText, history::kCellRangeTitle, Text1))
        return false;
    // The repaint below runs from the edited row to the last draw, as a renumbering can reach
    // later rows: an edit in row 3 of 5 repaints rows 3, 4 and 5.
    const int edited = editRow_, col = editColumn_;
    Text1->hide();
    // The grid reads the stored history: after a failure it shows the stored value.
    for (int r = edited; r <= s.history.DrawCount; ++r) gridModel_->rowChanged(r);
    // A renumbering ends the cursor on the last draw it changed.
    const int row = st ? stored : edited;
    plat::setCellGridCurrent(MSFlexGrid1, row, col);
    // With the focus back on the grid, the next key takes the grid branch of GridKeys and can open
    // another cell.
    MSFlexGrid1->setFocus();
    // After a failure the cursor stays on the edited cell: the key does not move it, and the
    // history text is not rewritten.
    if (!st) {
        plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const int lastCol = gridModel_->gridCols() - 1;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool back = ShiftHeld || key == Qt::Key_Backtab;
        if (back && col > 1)
            plat::setCellGridCurrent(MSFlexGrid1, row, col - 1);
        else if (!back && col < lastCol)
            plat::setCellGridCurrent(MSFlexGrid1, row, col + 1);
        Unselect();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Moving up or down starts from the row after any renumbering and stops at the ends: with
        // 120 draws, Down on row 120 stays there. Return and Enter match neither branch and leave
        // the cursor in place.
        const int next = key == Qt::Key_Up ? row - 1 : row + 1;
        if (next >= 1 && next <= s.history.DrawCount) plat::setCellGridCurrent(MSFlexGrid1, next, col);
    }
    Label12[1]->setText(history::entryCaption(s, QDate::currentDate()));
    try {
        if (GailvRecordset) GailvRecordset->requery();
    } catch (const plat::DbError&) {
        GailvRecordset.reset();
    }
    common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(s.user.CurrentUser));
    return true;
}

// ---- deleting and clearing ----

void Frmmain::CmdDellst_Click() {
    // The view is refreshed before the status is looked at, so the grid matches the state after a
    // failure as well. The text is rewritten only when the delete succeeded.
    state::State& s = state::state();
    if (historyBusy() || s.history.DrawCount < 1) return;
    common::Status st;
    {
        common::WaitCursor wait;
        st = history::deleteLastDraw(s, *s.db.HistoryDb, s.db.CombinationDb.get());
    }
    RefreshHistoryView();
    if (!st) {
        plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
        return;
    }
    common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(s.user.CurrentUser));
}

void Frmmain::mnuDelast_Click() { CmdDellst_Click(); }

void Frmmain::meuCln_Click() {
    if (historyBusy()) return;
    const state::DrawHistory& h = state::state().history;
    // The older draws the history keeps unread go too: the question counts them.
    const QString cleared = common::replacedDrawsSentence(h.DrawCount, h.storedRows(), QStringLiteral("清空将删除"));
    const int answer = plat::prompter().message(QStringLiteral("确实要清空本用户的全部历史号码吗？") +
                                                    (cleared.isEmpty() ? QString() : QLatin1Char('\n') + cleared),
                                                plat::mb::OKCancel | plat::mb::Question, QStringLiteral("清空确认"));
    // Only Cancel keeps the history. An empty sentence about the lost draws shortens the question
    // but does not skip it.
    if (answer != plat::mb::Cancel) Clear();
}

// Clears without asking; the question belongs to meuCln_Click. The busy test is repeated here
// because things may have changed while the question was open, and other callers may not have
// tested at all.
void Frmmain::Clear() {
    state::State& s = state::state();
    if (historyBusy()) return;
    common::Status st;
    {
        common::WaitCursor wait;
        st = history::clearHistory(s, *s.db.HistoryDb, s.db.CombinationDb.get());
    }
    RefreshHistoryView();
    if (!st) plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation);
}

}  // namespace digitpick::Frmmain
