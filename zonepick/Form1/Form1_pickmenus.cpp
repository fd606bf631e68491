// Form1: frequency, omission, saved and template picks; rotation matrices,
// list windows, bets read from a text file and the prize checks.
#include "zonepick/Form1/Form1.h"
#include "zonepick/Form1/form1_internal.h"
#include "zonepick/Form1/frmSltnum.h"
#include "zonepick/picking/betstext.h"
#include "zonepick/picking/freqpicks.h"
#include "zonepick/picking/frmnmFind.h"
#include "zonepick/picking/savedpicks.h"
#include "zonepick/state/picksort.h"
#include "zonepick/state/rotationnames.h"

#include "common/lists/bettext.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/shell/frmXhfw.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

namespace zonepick::Form1 {

using picking::Zone;
using zonepick::session::ChildWindow;
using zonepick::session::OpenMode;

namespace {
// The order in which the parents test their items.
constexpr std::array<int, 6> kSuperTestOrder{22, 53, 33, 44, 54, 43};
constexpr std::array<int, 3> kBankerTestOrder{55, 54, 44};  // mnuZb(5), (4), (3)
// Turns a wheel code back into its slot in mnuZb, the inverse of the choice mnuZb_Click makes: 54
// gives slot 4 here, and index 4 gives 54 there. The two must be changed together. Zero means an
// unknown code, which no entry of kBankerTestOrder produces.
int bankerItemIndex(int code) { return code == 44 ? 3 : code == 54 ? 4 : code == 55 ? 5 : 0; }
}  // namespace

// ---- frequency and omission picks ----

void Form1::frequencyPick(bool front, bool high) {
    state::State& s = state::state();
    const auto v = plat::askNumber(plat::prompter(), picking::frequencyPrompt(high), picking::frequencyTitle(high),
                                   QStringLiteral("10"));
    if (!v) return;
    const auto count = plat::toInt16(*v);
    // An answer that gives no number, or a count below 1, ends the command here, before the range
    // dialog is created or shown.
    if (!count || *count <= 0) return;

    // The dialog is made once and then kept, so a later call finds the earlier choices in it. The
    // first and last issue numbers of the history are handed over only at creation. Draws are
    // stored from index 1, hence the test for an empty history.
    if (!xhfw_) {
        xhfw_ = new common::frmXhfw(QStringLiteral("frmXhfw"), this);
        const state::DrawHistory& h = s.history;
        if (h.DrawCount > 0) xhfw_->setIssueRange(h.HistoryDraws(1, 0), h.HistoryDraws(h.DrawCount, 0));
    }
    // No cancel: the close box gives the all-draws range and a fresh dialog next time.
    const bool closed = xhfw_->exec() != QDialog::Accepted;
    picking::CountRange range;
    if (!closed) {
        const int option = xhfw_->selectedOption();
        // Option 0 is all draws, 1 an issue interval, and whatever else the dialog returns counts
        // as the last so many draws. The bounds and the count are copied in each case, but the
        // all-draws branch below does not look at them.
        range.kind = option == 0   ? picking::FreqRange::All
                     : option == 1 ? picking::FreqRange::Interval
                                   : picking::FreqRange::Last;
        range.issueMin = xhfw_->XhLngMin;
        range.issueMax = xhfw_->XhLngMax;
        range.last = xhfw_->XhlngQs;
    } else {
        delete xhfw_;
        // The pointer must be cleared with the delete: the test at the top of the method decides
        // by it whether to build a new dialog, and would otherwise use a destroyed one.
        xhfw_ = nullptr;
    }

    const Zone z = front ? Zone::Front : Zone::Back;
    picking::NumberValues values;
    // All draws are answered from the stored frequency table, and values stays empty when no
    // history database is open. The other two kinds are counted from the history held in memory,
    // so they need no database.
    if (range.kind == picking::FreqRange::All) {
        if (s.db.HistoryDb) values = picking::readFrequencyTable(*s.db.HistoryDb, z);
    } else {
        values = picking::fromCounts(picking::countFrequencies(s.history, z, range, picking::boxCount(z)));
    }
    const state::PickSet& p = front ? s.picks.front : s.picks.back;
    const int size = front ? s.shape.Bitnum : s.shape.BitnumHou;
    // The numbers to pick are worked out once, before the first click, so the clicks in the loop
    // do not influence which numbers follow. Going through the click handlers makes these picks
    // take the same path as picks made by hand.
    for (int n : picking::selectUnchosen(picking::pickOrder(values, high), *count, p, size)) {
        if (front)
            cmdClk(n);
        else
            cmdClkHou(n);
    }
}

// The first argument selects the zone, true for the front one; the second selects the high or the
// low end of the order.
void Form1::mnuHihg_Click() { frequencyPick(true, true); }
void Form1::mnuLow_Click() { frequencyPick(true, false); }
void Form1::mnuHihgHou_Click() { frequencyPick(false, true); }
void Form1::mnuLowHou_Click() { frequencyPick(false, false); }

void Form1::omissionPick(bool front, bool high) {
    state::State& s = state::state();
    const auto v = plat::askNumber(plat::prompter(), picking::omissionPrompt(high), picking::omissionTitle(high),
                                   high ? QStringLiteral("6") : QStringLiteral("3"));
    if (!v) return;
    const auto bound = plat::toInt16(*v);
    // Unlike the count in frequencyPick, this answer is a limit on the omission values and not a
    // number of picks, so zero is let through. The omissions come from the database alone, and
    // without one there is nothing to compare.
    if (!bound || !s.db.HistoryDb) return;
    const Zone z = front ? Zone::Front : Zone::Back;
    const std::vector<int> omission = picking::readLastOmission(*s.db.HistoryDb, z);
    if (omission.empty()) return;  // no draw stored: nothing to go by
    const state::PickSet& p = front ? s.picks.front : s.picks.back;
    const int size = front ? s.shape.Bitnum : s.shape.BitnumHou;
    for (int n : picking::omissionPicks(omission, *bound, high, p, size)) {
        if (front)
            cmdClk(n);
        else
            cmdClkHou(n);
    }
}

void Form1::mnuYHigh_Click() { omissionPick(true, true); }
void Form1::mnuYLow_Click() { omissionPick(true, false); }
void Form1::mnuYHighHou_Click() { omissionPick(false, true); }
void Form1::mnuYLowHou_Click() { omissionPick(false, false); }

// ---- saved picks ----

void Form1::mnuSave_Click() {
    if (!dbSave) return;
    const auto name =
        plat::prompter().inputEx(QStringLiteral("请输入本次选号结果的名字："), QStringLiteral("选号结果保存"),
                                 picking::timestampName(QStringLiteral("选号保存于"), QDateTime::currentDateTime()));
    // Cancelling and clearing the name both end the command without saving; the suggested name
    // carries the current time.
    if (!name || name->isEmpty()) return;
    try {
        (void)picking::saveSet(*dbSave, *name, state::state().picks);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号结果没有保存。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("选号结果保存"));
    }
}

// Replays a saved set through the click handlers, front zone first, numbers before bankers in each
// zone. With add set, Command45_Click and Command8_Click are skipped, so the loaded numbers join
// the picks that stand.
void Form1::applySavedSet(int idx, bool add) {
    if (!dbSave) return;
    QString refused;
    const auto set = picking::loadSet(*dbSave, idx, &refused);
    if (!refused.isEmpty())
        plat::prompter().message(refused, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("调用历史选号"));
    // A refusal text is shown whether or not a set came back; only a missing set stops the method,
    // and it does so before the present picks are touched.
    if (!set) return;
    state::State& s = state::state();
    // Numbers above a zone's present size have no box to tick: they are left
    // out, and the user is told which.
    QStringList dropped[2];
    // Tells whether a number has a box and notes the ones to report. With a front size of 33, 33
    // passes, while 34 fails and is noted as "34" if it is within MaxNumber. Numbers below 1 or
    // above the zone's cap fail without a note. In the loops it must stand before the flag test,
    // because it keeps the index into the flags in range.
    auto fits = [&](bool front, int n) {
        const int size = front ? s.shape.Bitnum : s.shape.BitnumHou;
        if (n >= 1 && n <= size) return true;
        if (n > size && n <= (front ? state::cap::MaxNumber : state::cap::MaxNumberHou))
            dropped[front ? 0 : 1] << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return false;
    };
    if (!add) Command45_Click();
    for (int n : set->parts[picking::PartFront])
        if (fits(true, n) && !s.picks.front.ChosenFlags[n]) cmdClk(n);
    for (int n : set->parts[picking::PartFrontBankers])
        if (fits(true, n) && !s.picks.front.BankerFlags[n]) {
            // mnuDan_Click takes no argument and acts on the last clicked number, so that has to
            // be set first. The back zone keeps a LastClickedNumber of its own for
            // mnuDanHou_Click.
            s.picks.front.LastClickedNumber = n;
            mnuDan_Click();
        }
    if (!add) Command8_Click();
    for (int n : set->parts[picking::PartBack])
        if (fits(false, n) && !s.picks.back.ChosenFlags[n]) cmdClkHou(n);
    for (int n : set->parts[picking::PartBackBankers])
        if (fits(false, n) && !s.picks.back.BankerFlags[n]) {
            s.picks.back.LastClickedNumber = n;
            mnuDanHou_Click();
        }
    if (dropped[0].isEmpty() && dropped[1].isEmpty()) return;
    QString text = QStringLiteral("这组选号中有号码超出了现在的号码范围，已经略去：");
    // With 34 and 35 dropped at a front size of 33, the line lists "34 35" and gives the range as
    // 01 to 33. A zone that lost nothing gets no line.
    if (!dropped[0].isEmpty())
        text += QStringLiteral("\n前区 %1（前区现为01至%2）")
                    .arg(dropped[0].join(QLatin1Char(' ')))
                    .arg(s.shape.Bitnum, 2, 10, QLatin1Char('0'));
    if (!dropped[1].isEmpty())
        text += QStringLiteral("\n后区 %1（后区现为01至%2）")
                    .arg(dropped[1].join(QLatin1Char(' ')))
                    .arg(s.shape.BitnumHou, 2, 10, QLatin1Char('0'));
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Information, QStringLiteral("调用历史选号"));
}

namespace {
int pickSavedSet(QWidget* parent) {
    // The picker hands its choice back through this shared field. It is zeroed first so that a
    // picker closed without a choice returns 0, which both callers take as nothing to load, and
    // not the row chosen last time.
    state::state().handoff.SelectedSaveRow = 0;
    picking::frmnmFind picker(QDir(state::state().user.userFolder()).filePath(QStringLiteral("numsave.mdb")), parent);
    picker.exec();
    return state::state().handoff.SelectedSaveRow;
}
}  // namespace

void Form1::mnuCall_Click() {
    if (const int idx = pickSavedSet(this); idx != 0) applySavedSet(idx, false);
}

void Form1::mnuCallAdd_Click() {
    if (const int idx = pickSavedSet(this); idx != 0) applySavedSet(idx, true);
}

void Form1::mnusltmoban_Click() {
    // One window serves all calls. QPointer turns null by itself when the window is destroyed, so
    // the next call builds a new one; that also covers the delete after a failed Form_Load, and
    // the next click tries again.
    static QPointer<frmSltnum> window;
    if (!window) {
        window = new frmSltnum(*this, this);
        if (!window->Form_Load()) {
            delete window;
            return;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// ---- rotation matrices ----

void Form1::mnuRt_Click() {
    state::State& s = state::state();
    s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
    state::SortSelQian();
    state::SortSelHou();
    // mnuZb_Click leaves this flag set, so a wheel without bankers has to clear it before its
    // window opens.
    s.rotation.RotationWithBankers = false;
    s.rotation.RotationMode = false;
    const int cc = s.picks.front.ChosenCount;
    // Only the item equal to the number of front picks can be used: 12 picks enable meuRt[12] and
    // disable the others. Below 9 or above 22 picks none is enabled. This is why meuRt_Click can
    // ignore its argument.
    for (int k = 9; k <= 22; ++k) meuRt[static_cast<std::size_t>(k)]->setEnabled(k == cc);
}

void Form1::meuRt_Click(int) { zonepick::Form1::openListWindow(this, ChildWindow::GAganRote, OpenMode::Rebuild); }

void Form1::mnuQnjz_Click() {
    state::State& s = state::state();
    const int cc = s.picks.front.ChosenCount;
    s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
    const int backCount = s.picks.back.ChosenCount;
    state::SortSelQian();
    state::SortSelHou();
    s.rotation.RotationWithBankers = false;
    // The three wheel menus share this one database object, each opening its own file in it. An
    // item's handler therefore relies on its own parent having run last, for the file as well as
    // for the table prefix.
    RotationMatrixDb.open(QLatin1String(state::kSuperRotationDb));
    s.rotation.RotationMode = true;
    // The prefix is the pick count in two digits, and mnuRtSuper_Click appends the code: 9 picks
    // and code 53 give "0953".
    RotationTablePrefix = QStringLiteral("%1").arg(cc, 2, 10, QLatin1Char('0'));
    for (int code : kSuperTestOrder) {
        QAction* a = code == 22   ? mnuRt22
                     : code == 33 ? mnuRt33
                     : code == 43 ? mnuRt43
                     : code == 44 ? mnuRt44
                     : code == 53 ? mnuRt53
                                  : mnuRt54;
        const long long rows = RotationMatrixDb.rowCount(state::superRotationTable(cc, code));
        // A negative row count marks a table that is not there. A table with zero rows still
        // enables its item, and a disabled item keeps the caption it had.
        a->setEnabled(rows >= 0);
        if (rows >= 0) a->setText(state::superRotationCaption(cc, code, rows, backCount));
    }
}

void Form1::mnuDtxj_Click() {
    state::State& s = state::state();
    const int cc = s.picks.front.ChosenCount, bc = s.picks.front.BankerCount;
    s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
    const int backCount = s.picks.back.ChosenCount;
    state::SortSelQian();
    state::SortSelHou();
    RotationMatrixDb.open(QLatin1String(state::kBankerRotationDb));
    s.rotation.RotationMode = true;
    // ChosenCount leaves the bankers out, so the total is the sum of both: 2 bankers and 8 other
    // picks give "2D10", to which mnuZb_Click adds the code, as in "2D1054".
    RotationTablePrefix = QStringLiteral("%1D%2").arg(bc).arg(cc + bc);
    for (int code : kBankerTestOrder) {
        QAction* a = mnuZb[static_cast<std::size_t>(bankerItemIndex(code))];
        const long long rows = RotationMatrixDb.rowCount(state::bankerRotationTable(bc, cc, code));
        a->setEnabled(rows >= 0);
        if (rows >= 0) a->setText(state::bankerRotationCaption(bc, cc, code, rows, backCount));
    }
}

void Form1::mnuFuxj_Click() {
    state::State& s = state::state();
    const int cc = s.picks.front.ChosenCount;
    state::SortSelQian();
    state::SortSelHou();
    RotationMatrixDb.open(QLatin1String(state::kSixRotationDb));
    // The actions are paired with kSixRotationCodes by position, so both must keep the same order.
    // No prefix is stored here: F6RT_Click builds the table name from the pick count at the time
    // of the click.
    const std::array<QAction*, 6> items{F6RT44, F6RT54, F6RT55, F6RT64, F6RT65, F6RT76};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int code = state::kSixRotationCodes[i];
        const long long rows = RotationMatrixDb.rowCount(state::sixRotationTable(cc, code));
        items[i]->setEnabled(rows >= 0);
        if (rows >= 0) items[i]->setText(state::sixRotationCaption(cc, code, rows));
    }
}

void Form1::mnuRtSuper_Click(int code) {
    // An item is only enabled when its parent has just found the table.
    if (RotationMatrixDb.openRecordset(RotationTablePrefix + QString::number(code)) < 0) return;
    zonepick::Form1::openListWindow(this, ChildWindow::GAganRote, OpenMode::Rebuild);
}

void Form1::mnuZb_Click(int Index) {
    state::State& s = state::state();
    const int code = Index == 3 ? 44 : Index == 4 ? 54 : Index == 5 ? 55 : 0;
    if (code == 0) return;
    s.rotation.RotationWithBankers = true;
    s.rotation.RotationMode = true;
    (void)RotationMatrixDb.openRecordset(RotationTablePrefix + QString::number(code));
    const state::PickSet& f = s.picks.front;
    // Clearing the pool removes what a longer earlier one left behind. It is then filled from slot
    // 1, bankers first: bankers 3 and 7 with picks 1 and 12 give 3, 7, 1, 12. Numbers beyond
    // MaxPicks are left out.
    s.rotation.RotationPool.fill(0);
    int k = 0;
    for (int i = 1; i <= f.BankerCount && k < state::cap::MaxPicks; ++i)
        s.rotation.RotationPool[++k] = f.BankerNumbers[i];
    for (int i = 1; i <= f.ChosenCount && k < state::cap::MaxPicks; ++i)
        s.rotation.RotationPool[++k] = f.ChosenNumbers[i];
    zonepick::Form1::openListWindow(this, ChildWindow::GAganRote, OpenMode::Rebuild);
}

void Form1::F6RT_Click(int code) {
    // An open view keeps the wheel it was loaded with.
    if (RotationMatrixDb.openRecordset(state::sixRotationTable(state::state().picks.front.ChosenCount, code)) < 0)
        return;
    zonepick::Form1::openListWindow(this, ChildWindow::aganFRote, OpenMode::Show);
}

// ---- list windows ----

// A list of the picks themselves: sizes from the picks, both zones (or the
// front zone of the six-number lists) sorted, then the window shown. An open
// list window is only brought forward: it keeps its list and what the user
// excluded from it.
void Form1::openPickList(ChildWindow window, bool bothZones) {
    state::State& s = state::state();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s.sim.PredictionSize = s.picks.front.ChosenCount;
    state::SortSelQian();
    if (bothZones) {
        s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
        state::SortSelHou();
        // openPredictionList sets this flag, so a list of the picks must reset it before the
        // window opens. The front-only lists leave it and the back zone's size as they are.
        s.sim.UsePrediction = false;
    }
    zonepick::Form1::openListWindow(this, window, OpenMode::Show);
    QApplication::restoreOverrideCursor();
}

void Form1::mnuLst_Click() { openPickList(ChildWindow::GAgan, true); }

void Form1::mnuDtlst_Click() { openPickList(ChildWindow::Gdanagan, true); }

void Form1::mnu8Lst_Click() { openPickList(ChildWindow::GAganf, false); }

void Form1::mnuDt8lst_Click() { openPickList(ChildWindow::Gdanaganf, false); }

// The recalled lists: the window on the list as the last window on it left
// it (an open one only comes forward).
void Form1::mnuCallfd_Click() { zonepick::Form1::openListWindow(this, ChildWindow::GAganMb, OpenMode::Show); }
void Form1::mnuCallfd6_Click() { zonepick::Form1::openListWindow(this, ChildWindow::GAganfMb, OpenMode::Show); }

void Form1::mnuCallRote_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zonepick::Form1::openListWindow(this, ChildWindow::GAganRoteMb, OpenMode::Show);
    QApplication::restoreOverrideCursor();
}

void Form1::mnuCallZhmb_Click() { zonepick::Form1::openListWindow(this, ChildWindow::GAganZhMb, OpenMode::Show); }
void Form1::mnuCatxt_Click() { zonepick::Form1::openListWindow(this, ChildWindow::GAganRead, OpenMode::Show); }

void Form1::mnufsInq_Click() { zonepick::Form1::openListWindow(this, ChildWindow::GAganfDj, OpenMode::Rebuild); }

namespace {
void prizeCheck(QWidget* from, const QString& table) {
    // One window serves all four prize checks and learns its table from this field, so it is set
    // before the window opens. The rebuild makes an open window take up the new table.
    state::state().handoff.PrizeCheckTable = table;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zonepick::Form1::openListWindow(from, ChildWindow::GAganDj, OpenMode::Rebuild);
    QApplication::restoreOverrideCursor();
}
}  // namespace

void Form1::mnuMbInq_Click() { prizeCheck(this, QStringLiteral("zuheMoban")); }
void Form1::mnuzhInq_Click() { prizeCheck(this, QStringLiteral("zuhe")); }
void Form1::mnuRtInq_Click() { prizeCheck(this, QStringLiteral("zuheRote")); }
void Form1::mnuTxInq_Click() { prizeCheck(this, QStringLiteral("zuheRead")); }

// ---- bets read from a text file ----

void Form1::mnuRdtxt_Click() {
    const QString file =
        plat::prompter().openFile(QStringLiteral("打开"), plat::appFolder(), QStringLiteral("文本文件(*.txt)|*.txt"));
    if (file.isEmpty()) return;
    const auto col = plat::prompter().inputEx(
        QStringLiteral("该功能每行读取一注，该文本文件每行从第几个字符开始读取。（如果每注前面有序号，应该避免将序号作"
                       "为号码读入，如果没有序号可以从第一个字符也就是顶格读取）"),
        QStringLiteral("读取设置"), QStringLiteral("1"));
    if (!col || col->trimmed().isEmpty()) return;
    const auto start = plat::toInt16(*col);
    // Positions count from 1. For lines such as "001 03 08", 5 is the right answer: it skips the
    // three digits of the serial number and the space.
    if (!start || *start < 1) {
        plat::prompter().message(QStringLiteral("请输入数字"), plat::mb::OKOnly | plat::mb::Exclamation,
                                 QStringLiteral("读取设置"));
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        plat::prompter().message(
            plat::withDetails(QStringLiteral("文件无法读取：%1\n请检查文件是否存在、是否允许读取。").arg(file),
                              f.errorString()),
            plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("读取设置"));
        return;
    }
    const state::State& s = state::state();
    // A zone size that is not set yet falls back to the largest number the zone can hold.
    const int frontSize = s.shape.Bitnum > 0 ? s.shape.Bitnum : state::cap::MaxNumber;
    const int backSize = s.shape.BitnumHou > 0 ? s.shape.BitnumHou : state::cap::MaxNumberHou;
    const picking::BetTextRead read =
        picking::readBetText(common::decodeBetText(f.readAll()), *start, frontSize, backSize);
    // A text without a single bet does not reach the store, so the earlier list stays; the report
    // and the window still follow.
    if (!read.bets.empty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            picking::storeBets(QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb")), read.bets);
        } catch (const plat::DbError& e) {
            // The wait cursor is taken off before the message, since the return below skips the
            // other restore. A failed store also ends the command without the line report and
            // without opening the list.
            QApplication::restoreOverrideCursor();
            plat::prompter().message(
                QStringLiteral("组号文本没有读入，原有的文本组号保持不变。\n") + plat::describeDbFailure(e),
                plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("读取设置"));
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    // Lines that gave no bet are told, so that a text read in part is not
    // taken for the whole of it.
    if (const QString report = picking::betTextReport(read, *start, frontSize, backSize); !report.isEmpty())
        plat::prompter().message(report, plat::mb::OKOnly | plat::mb::Information, QStringLiteral("读取设置"));
    // An open window already shows the new list: it shares it.
    zonepick::Form1::openListWindow(this, ChildWindow::GAganRead, OpenMode::Show);
}

}  // namespace zonepick::Form1
