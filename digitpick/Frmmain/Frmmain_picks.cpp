// Frmmain: the selection board, the frequency, omission, saved and template
// picks, and the bets read from a text file.
#include "digitpick/Frmmain/Frmmain.h"

#include "common/lists/bettext.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/shell/frmXhfw.h"
#include "digitpick/picking/betstext.h"
#include "digitpick/picking/freqpicks.h"
#include "digitpick/picking/frmSltnum.h"
#include "digitpick/picking/frmnmFind.h"
#include "digitpick/picking/savedpicks.h"
#include "digitpick/picking/selection.h"
#include "digitpick/session/childwindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace digitpick::Frmmain {

namespace {

// A right-button release on a digit box toggles the digit too: the box does
// not flip by itself there, the toggle sets it.
class RightReleaseToggle : public QObject {
public:
    // Each filter serves one digit box and carries its position and digit, so the event need not
    // be traced back to them. The window is its parent and deletes it.
    RightReleaseToggle(Frmmain* form, int p, int d) : QObject(form), form_(form), p_(p), d_(d) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            auto* box = qobject_cast<QWidget*>(watched);
            // A filter sees the event before the widget does, so the enabled test is made here.
            // The bounds test lets the user call off the toggle by dragging out of the box before
            // releasing, as with a left click.
            if (e->button() == Qt::RightButton && box && box->isEnabled() &&
                box->rect().contains(e->position().toPoint())) {
                form_->CliskselCmd(p_, d_);
                // Other releases go on to the button, so left clicks keep their normal path.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Frmmain* form_;
    int p_, d_;
};

// The progress of storing a list: the wait cursor at once, past a second a
// dialog with Cancel, modal so that nothing else runs meanwhile.
class StoreProgress {
public:
    explicit StoreProgress(QWidget* parent)
        : dlg_(QStringLiteral("正在保存读入的组号..."), QStringLiteral("取消"), 0, 1000, parent) {
        dlg_.setWindowTitle(QStringLiteral("读取设置"));
        dlg_.setWindowModality(Qt::ApplicationModal);
        dlg_.setMinimumDuration(1000);
        // Without these two settings the dialog would reset and hide itself on reaching 1000. It
        // now stays until this object is destroyed, even if work remains after the last count.
        dlg_.setAutoReset(false);
        dlg_.setAutoClose(false);
        dlg_.setValue(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        clock_.start();
    }
    // Override cursors form a stack, so each set needs exactly one restore. Doing it in the
    // destructor covers an exception too, and a copy is forbidden because it would restore a
    // second time.
    ~StoreProgress() { QApplication::restoreOverrideCursor(); }
    StoreProgress(const StoreProgress&) = delete;
    StoreProgress& operator=(const StoreProgress&) = delete;

    // The returned function holds a pointer to this object and must not be called after it is
    // gone. It answers true to go on and false once Cancel was pressed.
    betlist::Progress hook() {
        return [this](long long done, long long total) {
            // Progress is scaled to 0..1000: 250 of 2000 gives 125. The product is formed in long
            // long before the division, so small shares are not rounded to 0. With no total yet,
            // events are processed after the first second, so that Cancel still responds.
            if (total > 0)
                dlg_.setValue(static_cast<int>(std::min<long long>(1000, done * 1000 / total)));
            else if (clock_.elapsed() > 1000)
                QApplication::processEvents();
            return !dlg_.wasCanceled();
        };
    }

private:
    QProgressDialog dlg_;
    QElapsedTimer clock_;
};

bool historyEmpty() { return state::state().history.DrawCount < 1; }

// Shared by the frequency and the omission picks, which both count over the stored draws and have
// nothing to go by without them.
void tellNoHistory(const QString& title) {
    plat::prompter().message(QStringLiteral("还没有历史号码，无法按历史选号。\n请先输入、读取或更新历史号码。"),
                             plat::mb::OKOnly | plat::mb::Information, title);
}

}  // namespace

void Frmmain::wirePicking() {
    // A chosen digit stands out from the others at a glance.
    if (QWidget* board = Command1[0]->parentWidget())
        board->setStyleSheet(
            QStringLiteral("QPushButton[digitBox=\"true\"]:checked { background-color: #d81e06; color: white;"
                           " font-weight: bold; border: 1px solid #8a1204; border-radius: 3px; }"));
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        // The property name must match the selector in the style sheet above, or a chosen digit
        // loses its colour.
        for (QPushButton* b : digitBoxes(p)) b->setProperty("digitBox", true);
        // The lambdas copy p, so each menu entry keeps its own position. Index 0 is left out of
        // this loop and connected below, as it stands for all positions together.
        connect(Gao[static_cast<std::size_t>(p)], &QAction::triggered, this, [this, p] { frequencyPick(p, true); });
        connect(Di[static_cast<std::size_t>(p)], &QAction::triggered, this, [this, p] { frequencyPick(p, false); });
        for (int d = 0; d <= 9; ++d)
            digitBoxes(p)[static_cast<std::size_t>(d)]->installEventFilter(new RightReleaseToggle(this, p, d));
    }
    connect(Gao[0], &QAction::triggered, this, &Frmmain::Gaoge_Click);
    connect(Di[0], &QAction::triggered, this, &Frmmain::Dige_Click);
    connect(mnuYHigh, &QAction::triggered, this, &Frmmain::mnuYHigh_Click);
    connect(mnuYLow, &QAction::triggered, this, &Frmmain::mnuYLow_Click);
    connect(mnuSave, &QAction::triggered, this, &Frmmain::mnuSave_Click);
    connect(mnuCall, &QAction::triggered, this, &Frmmain::mnuCall_Click);
    connect(mnuCallAdd, &QAction::triggered, this, &Frmmain::mnuCallAdd_Click);
    connect(mnuRdtxt, &QAction::triggered, this, &Frmmain::ReadCombinationText);
    connect(mnusltmoban, &QAction::triggered, this,
            [] { session::openWindow(session::ChildWindow::frmSltnum, common::OpenMode::Show); });
    // Every request to open this window, the menu entry above included, goes through openWindow
    // and ends in mnusltmoban_Click, which keeps a single instance.
    session::setWindowOpener(session::ChildWindow::frmSltnum, [this](common::OpenMode) { mnusltmoban_Click(); });
}

// ---- the board ----

void Frmmain::applyShapeToBoard() {
    // The order matters: the selection is cut to the new shape first, then the boxes are enabled
    // or disabled, and the board is redrawn last, when the selection is final.
    state::State& s = state::state();
    // A shape changed since the digits were chosen: what it no longer takes goes.
    picking::keepToShape(s.selection, s.shape);
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        // In a game of 3 positions, position 4 has its Gao and Di entries disabled. Its digit
        // boxes are left enabled, and usable is not asked about a position outside the shape.
        const bool inGame = p <= s.shape.PositionCount;
        for (int d = 0; d <= 9; ++d)
            digitBoxes(p)[static_cast<std::size_t>(d)]->setEnabled(!inGame || picking::usable(s.shape, p, d));
        Gao[static_cast<std::size_t>(p)]->setEnabled(inGame);
        Di[static_cast<std::size_t>(p)]->setEnabled(inGame);
    }
    // An open pick-template window offers the steps of the positions the game has now.
    if (auto* t = findChild<picking::frmSltnum*>()) t->ShowStepKinds();
    refreshBoard();
}

// Copies the selection to the screen, never the other way. Code that changes several digits alters
// the selection first and calls this once at the end.
void Frmmain::refreshBoard() {
    state::DigitSelection& sel = state::state().selection;
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        for (int d = 0; d <= 9; ++d) {
            QPushButton* b = digitBoxes(p)[static_cast<std::size_t>(d)];
            // Keeps setChecked from emitting toggled, so that showing the selection cannot set off
            // a handler as if the user had acted.
            const QSignalBlocker block(b);
            b->setChecked(sel.ChosenFlags(p, d));
        }
        // The text is rebuilt from the flags before the label takes it, since the callers may have
        // changed flags without renewing it.
        picking::rebuildText(sel, p);
        Label200[static_cast<std::size_t>(p)]->setText(sel.ChosenText[p]);
    }
}

void Frmmain::Clisksel(int Bt, int Idxnum) {
    // Bt is a position from 1 and Idxnum a digit from 0 to 9. Other values would index outside the
    // boxes and flags, so they are ignored.
    if (Bt < 1 || Bt > state::cap::MaxPositions || Idxnum < 0 || Idxnum > 9) return;
    state::State& s = state::state();
    // A chosen digit can always be taken back, even one the shape no longer accepts, but a digit
    // the shape refuses cannot be newly chosen.
    if (s.selection.ChosenFlags(Bt, Idxnum) || picking::usable(s.shape, Bt, Idxnum))
        picking::toggle(s.selection, Bt, Idxnum);
    QPushButton* b = digitBoxes(Bt)[static_cast<std::size_t>(Idxnum)];
    const QSignalBlocker block(b);
    // The button is set from the flag and not flipped. A left click may already have changed it, a
    // right click has not, and a refused toggle must put it back; this gives the right look in all
    // three cases.
    b->setChecked(s.selection.ChosenFlags(Bt, Idxnum));
    Label200[static_cast<std::size_t>(Bt)]->setText(s.selection.ChosenText[Bt]);
}

void Frmmain::CliskselCmd(int Bt, int Idxnum) { Clisksel(Bt, Idxnum); }

void Frmmain::Selagan(int Bt, int Idxnum) {
    // The board is redrawn only when runBulk reports true.
    if (picking::runBulk(state::state().selection, state::state().shape, Bt, Idxnum)) refreshBoard();
}

// ---- frequency picks ----

void Frmmain::frequencyPick(int position, bool high) {
    // Position 0 means all positions of the game, 1 and up a single one; high chooses between the
    // Gao and the Di picks. Digits are added to the selection, and those already chosen stay.
    state::State& s = state::state();
    const int positions = s.shape.PositionCount;
    if (position > positions) return;  // a position the game does not have
    const QString title = picking::frequencyTitle(high);
    if (historyEmpty()) {
        tellNoHistory(title);
        return;
    }
    const auto v = plat::askNumber(plat::prompter(), picking::frequencyPrompt(high), title, QStringLiteral("2"));
    if (!v) return;
    // The clamp is done on the double, before the cast, so a huge entry cannot overflow the int.
    // There are ten digits, so 25 becomes 10, while -3 becomes 0 and ends the pick on the next
    // line.
    const int count = static_cast<int>(std::min(10.0, std::max(0.0, static_cast<double>(plat::roundHalfEven(*v)))));
    if (count <= 0) return;

    // The dialog is made at the first pick and kept in xhfw_, so later picks reuse it. DrawCount
    // is at least 1 here, so the first and the last draw both exist for its issue range.
    if (!xhfw_) {
        xhfw_ = new common::frmXhfw(QStringLiteral("检索设置"), this);
        const state::DrawHistory& h = s.history;
        xhfw_->setIssueRange(h.HistoryDraws(1, 0), h.HistoryDraws(h.DrawCount, 0));
    }
    // The dialog has no Cancel: its close box cancels the pick.
    if (xhfw_->exec() != QDialog::Accepted) return;
    picking::CountRange range;
    const int option = xhfw_->selectedOption();
    // Option 0 takes all draws, 1 the issue interval and any other value the last draws. All the
    // limits are copied below whatever the kind, and the kind says which of them count.
    range.kind = option == 0   ? picking::FreqRange::All
                 : option == 1 ? picking::FreqRange::Interval
                               : picking::FreqRange::Last;
    range.issueMin = xhfw_->XhLngMin;
    range.issueMax = xhfw_->XhLngMax;
    range.last = xhfw_->XhlngQs;
    if (picking::drawsInRange(s.history, range) == 0) {
        // Every count would be 0: the order would say nothing about the draws.
        plat::prompter().message(QStringLiteral("指定的检索范围内没有历史号码，没有选号。\n请重新指定期号区间或期数。"),
                                 plat::mb::OKOnly | plat::mb::Information, title);
        return;
    }

    // With 3 positions, position 0 gives the loop 1 to 3, and position 2 gives 2 to 2.
    const int first = position == 0 ? 1 : position;
    const int last = position == 0 ? positions : position;
    for (int p = first; p <= last; ++p) {
        // The digits of this position are counted within the range, put in order by high, and walk
        // takes from that order up to the wanted count. Its result is complete before the first
        // add changes the selection it was given.
        const auto digits = picking::walk(picking::order(picking::digitCounts(s.history, p, range), high), s.selection,
                                          s.shape, p, count);
        for (int d : digits) picking::add(s.selection, s.shape, p, d);
    }
    refreshBoard();
}

// The number in each name is the position passed on, and Gaoge and Dige pass 0 for all. A position
// the game lacks is turned away in frequencyPick, so these need no test.
void Frmmain::Gao1_Click() { frequencyPick(1, true); }
void Frmmain::Gao2_Click() { frequencyPick(2, true); }
void Frmmain::Gao3_Click() { frequencyPick(3, true); }
void Frmmain::Gao4_Click() { frequencyPick(4, true); }
void Frmmain::Gao5_Click() { frequencyPick(5, true); }
void Frmmain::Gao6_Click() { frequencyPick(6, true); }
void Frmmain::Gao7_Click() { frequencyPick(7, true); }
void Frmmain::Gaoge_Click() { frequencyPick(0, true); }
void Frmmain::Di1_Click() { frequencyPick(1, false); }
void Frmmain::Di2_Click() { frequencyPick(2, false); }
void Frmmain::Di3_Click() { frequencyPick(3, false); }
void Frmmain::Di4_Click() { frequencyPick(4, false); }
void Frmmain::Di5_Click() { frequencyPick(5, false); }
void Frmmain::Di6_Click() { frequencyPick(6, false); }
void Frmmain::Di7_Click() { frequencyPick(7, false); }
void Frmmain::Dige_Click() { frequencyPick(0, false); }

// ---- omission picks ----

void Frmmain::omissionPick(bool high) {
    state::State& s = state::state();
    const QString title = picking::omissionTitle(high);
    if (historyEmpty()) {
        tellNoHistory(title);
        return;
    }
    const auto v =
        plat::askNumber(plat::prompter(), picking::omissionPrompt(high), title, picking::omissionDefault(high));
    if (!v) return;
    // The threshold must fit 16 bits: 40000 gives no value, and the message below names the
    // accepted range.
    const auto threshold = plat::toInt16(*v);
    if (!threshold) {
        plat::prompter().message(QStringLiteral("请输入-32768到32767之间的数字"),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    // The pairs of position and digit are worked out once, before the loop, so the adds do not
    // influence which are picked. The omission table is a temporary that may be gone once the loop
    // starts, so the result must not refer into it.
    for (const auto& [p, d] :
         picking::omissionPick(picking::currentOmission(s.history), *threshold, high, s.selection, s.shape))
        picking::add(s.selection, s.shape, p, d);
    refreshBoard();
}

void Frmmain::mnuYHigh_Click() { omissionPick(true); }
void Frmmain::mnuYLow_Click() { omissionPick(false); }

// ---- saved selections ----

void Frmmain::mnuSave_Click() {
    const QString title = QStringLiteral("选号结果保存");
    const auto name = plat::prompter().inputEx(QStringLiteral("请输入本次选号结果的名字："), title,
                                               picking::defaultSaveName(QDateTime::currentDateTime()));
    // Cancel gives no name at all, OK on a cleared box an empty one; neither saves anything.
    if (!name || name->isEmpty()) return;
    try {
        // A database that is not open is raised as the same error type as a failed write, so one
        // handler reports both.
        if (!dbSave) throw plat::DbError(plat::dberr::FileMissing, QStringLiteral("numsave.mdb is not open"));
        (void)picking::saveSelection(*dbSave, *name, state::state().selection, state::state().shape.PositionCount);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号结果没有保存。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
    }
}

// The set is read completely before the selection is touched, so a failed read leaves the board as
// it was. Only then does add decide between toggling the set's digits and replacing the selection.
void Frmmain::recallSavedSet(bool add) {
    const QString title = add ? QStringLiteral("添加历史选号") : QStringLiteral("调用历史选号");
    const int idx = picking::pickSavedSet(this);
    // 0 means that no saved set was picked.
    if (idx == 0) return;
    std::optional<picking::SavedSet> set;
    try {
        if (!dbSave) throw plat::DbError(plat::dberr::FileMissing, QStringLiteral("numsave.mdb is not open"));
        set = picking::loadSet(*dbSave, idx);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("保存的选号无法读出，选号没有改变。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    if (!set) return;
    state::State& s = state::state();
    // The set may have been saved under another shape. What the present one cannot take is left
    // out and returned, so the user can be told after the board is redrawn.
    const picking::Dropped dropped =
        add ? picking::applyToggle(s.selection, *set, s.shape) : picking::applyReplace(s.selection, *set, s.shape);
    refreshBoard();
    if (!dropped.empty())
        plat::prompter().message(picking::droppedText(dropped), plat::mb::OKOnly | plat::mb::Information, title);
}

void Frmmain::mnuCall_Click() { recallSavedSet(false); }
void Frmmain::mnuCallAdd_Click() { recallSavedSet(true); }

// ---- pick templates ----

void Frmmain::mnusltmoban_Click() {
    // The QPointer turns null by itself when the window is destroyed, and the next call then
    // builds a new one. A plain pointer would be left dangling.
    static QPointer<picking::frmSltnum> window;
    if (!window) {
        window = new picking::frmSltnum([this] { refreshBoard(); }, this);
        // A window that could not load is deleted at once. That clears the pointer, so the next
        // click tries again and does not show a half-loaded window.
        if (!window->Form_Load()) {
            delete window;
            return;
        }
    }
    // The window may be hidden or behind others from an earlier use, so showing it alone would not
    // be enough.
    window->show();
    window->raise();
    window->activateWindow();
}

// ---- bets from a text file ----

void Frmmain::ReadCombinationText() {
    const QString title = QStringLiteral("读取设置");
    const QString file = plat::prompter().openFile(QStringLiteral("打开"), plat::appFolder(),
                                                   QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    if (file.isEmpty()) return;
    int start = 0;
    // Asks until the entry is a whole number of at least 1; 0, for example, is refused and asked
    // again. Cancel or a blank entry leaves the command before the file is opened.
    for (;;) {
        const auto answer = plat::prompter().inputEx(
            QStringLiteral("该功能每行读取一注，该文本文件每行从第几个字符开始读取。（如果每注前面有序号，应该避免将序"
                           "号作为号码读入，如果没有序号可以从第一个字符也就是顶格读取）"),
            title, QStringLiteral("1"));
        if (!answer || answer->trimmed().isEmpty()) return;
        const auto v = plat::toWhole(*answer);
        if (v && *v >= 1) {
            start = *v;
            break;
        }
        plat::prompter().message(QStringLiteral("请输入数字（1或更大的整数）"),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
    }

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        plat::prompter().message(
            plat::withDetails(QStringLiteral("文件无法读取：%1\n请检查文件是否存在、是否允许读取。")
                                  .arg(QDir::toNativeSeparators(file)),
                              f.errorString()),
            plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    state::State& s = state::state();
    const int positions = s.shape.PositionCount;
    picking::BetsRead read;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Start counts characters from 1, as the prompt says: for the line "01 123" a start of 4
        // skips the running number and the space and begins at 123.
        read = picking::readBets(common::decodeBetText(f.readAll()), start, s.shape);
        QApplication::restoreOverrideCursor();
    }
    // Nothing usable was read, so nothing is stored. The message gives the skipped and unfitting
    // lines, and the window opens with the bets stored before.
    if (read.bets.empty()) {
        plat::prompter().message(picking::readMessage(0, read.skipped, read.outOfShape),
                                 plat::mb::OKOnly | plat::mb::Information, title);
        session::openWindow(session::ChildWindow::GAganRead, common::OpenMode::Show);
        return;
    }

    // The open list window holds the old bets: it goes before they are replaced.
    session::closeWindow(session::ChildWindow::GAganRead);
    betlist::BuildResult built;
    {
        // Declared outside the try block, so a database opened here stays open until the storing
        // and any error handling are done. It remains empty when the shared CombinationDb is used.
        std::unique_ptr<plat::Database> own;
        plat::Database* db = s.db.CombinationDb.get();
        try {
            // Falls back to the user's own filnum.mdb when the shared database is not open. The
            // file opened here is closed again at the end of the block.
            if (!db) {
                own = plat::Database::open(QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb")));
                db = own.get();
            }
            // Lives inside the try block, so the dialog and the wait cursor are gone before a
            // message appears, on an exception too.
            StoreProgress progress(this);
            built = picking::storeBets(*db, read.bets, positions, progress.hook());
            built.list.reset();  // the list window loads its own; this one may outlive `own`
        } catch (const plat::DbError& e) {
            // An exception is turned into a failed result, so that failures thrown and failures
            // returned reach the same message below.
            built.outcome = betlist::BuildResult::Failed;
            built.error = e.message();
            built.dbError = e.number();
            built.sqliteCode = e.sqliteCode();
        }
    }
    // Cancel comes from the progress hook returning false. It is handled apart from the failures,
    // as the user needs no error details for it.
    if (built.outcome == betlist::BuildResult::Cancelled) {
        plat::prompter().message(QStringLiteral("读入已经取消，原有的文本组号保持不变。"),
                                 plat::mb::OKOnly | plat::mb::Information, title);
        return;
    }
    // A failure without a database error number is described as a general engine error, so the
    // message still has a cause to name.
    if (!built.ok()) {
        plat::prompter().message(QStringLiteral("组号文本没有读入，原有的文本组号保持不变。\n") +
                                     plat::describeDbFailure(built.dbError ? built.dbError : plat::dberr::Engine,
                                                             built.sqliteCode, built.error),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    plat::prompter().message(picking::readMessage(built.count, read.skipped, read.outOfShape),
                             plat::mb::OKOnly | plat::mb::Information, title);
    // Rebuild is asked for here because the stored bets are new; the branch without usable bets
    // above asks only for Show, as the stored list did not change.
    session::openWindow(session::ChildWindow::GAganRead, common::OpenMode::Rebuild);
}

}  // namespace digitpick::Frmmain
