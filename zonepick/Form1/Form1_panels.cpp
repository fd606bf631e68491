// Form1: the number panels, bankers, the bet count and the menus that follow the picks.
#include "zonepick/Form1/Form1.h"
#include "zonepick/Form1/form1_internal.h"
#include "zonepick/picking/picks.h"
#include "zonepick/state/picksort.h"
#include "zonepick/state/rotationnames.h"

#include "common/platform/settings.h"
#include "zonepick/listwindows/generatedlist.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace zonepick::Form1 {

using picking::Zone;

// Builds the settings name from the current user at the moment of the call, so a change of user
// takes effect at the next read. For a user "abc" it gives "ZRabc". loadBankerStability reads `Wd`
// under this name, so a new prefix would cut users off from their stored values.
QString userSettingsApp() { return QStringLiteral("ZR") + state::state().user.CurrentUser; }

// Two routes lead to a window. One that has no list source, or that has a registered opener, goes
// through session::openWindow. The others are list windows, shown directly with `from` used to
// find their place.
void openListWindow(QWidget* from, session::ChildWindow w, session::OpenMode mode) {
    const auto source = listwindows::listSourceOf(w);
    // The missing-source test also guards the dereference of `source` at the end of the function,
    // so it must stay ahead of it.
    if (!source || session::hasWindowOpener(w)) {
        session::openWindow(w, mode);
        return;
    }
    // Without a frame that registers it, a list window is a child of the
    // area that holds the main window (a window of its own without one).
    QMdiArea* area = nullptr;
    // The search starts with `from` itself and climbs through the parents, stopping at the first
    // QMdiArea. A null `from` skips the loop and leaves `area` null.
    for (QWidget* p = from; p && !area; p = p->parentWidget()) area = qobject_cast<QMdiArea*>(p);
    listwindows::showListWindow(area, *source, mode);
}

namespace {

// Routes mouse releases on the number boxes to Form1's MouseUp handlers; the
// boxes never toggle themselves, their tick always shows the pick state. The
// filter sees events before the box does, so a disabled box (a number above
// the zone size) is refused here.
class BoxMouse : public QObject {
public:
    // The form is the parent, so Qt deletes the filter together with it and `form_` stays valid
    // for the filter's whole life. Installing an event filter does not pass on ownership, which is
    // why a parent is needed.
    BoxMouse(Form1* form, bool front, int n) : QObject(form), form_(form), front_(front), n_(n) {}

protected:
    // Returning true ends the event here and the box never sees it. Swallowing the press keeps the
    // box from starting its own toggle. Qt sends a double click in place of the second press, so
    // it is swallowed as well, and two quick clicks still arrive as two releases and count as two
    // picks.
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseButtonRelease: {
            if (auto* box = qobject_cast<QWidget*>(watched); box && !box->isEnabled()) return true;
            // The cast is valid because Qt delivers MouseButtonRelease as a QMouseEvent. The
            // button is passed on, since the handlers toggle a pick or open the banker menu
            // depending on it.
            const auto button = static_cast<QMouseEvent*>(e)->button();
            if (front_)
                form_->Command1_MouseUp(n_, button);
            else
                form_->Command2_MouseUp(n_, button);
            return true;
        }
        // Other events, such as painting and enabling, must reach the box or it would stop drawing
        // itself.
        default: return false;
        }
    }

private:
    Form1* form_;
    bool front_;
    int n_;
};

// The menu owns the new action, so callers keep the pointer for connecting and enabling and must
// not delete it. The object name lets the item be looked up by name through Qt.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Designed captions of the wheel items before their parent rewrites them.
QString wheelItemCaption(int code, QChar key) {
    // The two digits of the code are split by division and remainder: 54 with the key F gives 5
    // and 4, hence "中5保4(&F)". This works for two-digit codes.
    return QStringLiteral("中%1保%2(&%3)").arg(code / 10).arg(code % 10).arg(key);
}

// The pick colours of an enabled box; a disabled box keeps the style's
// disabled text, so a number above the zone size always looks disabled.
void setTextColour(QWidget* w, const QColor& c) {
    // Works on a copy of the palette and leaves its Disabled group alone. Both text roles are set
    // so the colour shows whichever of them the style uses for the caption.
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, c);
        pal.setColor(group, QPalette::ButtonText, c);
    }
    w->setPalette(pal);
}

}  // namespace

// Needs the designed boxes, buttons, timers and menus to exist already, because it dereferences
// them straight away. Run it once per form: a second run would install a second set of filters and
// connections, so one click would be handled twice.
void Form1::buildPicking() {
    // QMenu::exec returns after the menu has closed. The MouseUp handlers rely on this: when they
    // look at BankerCount after the popup, the banker command chosen in it has already run. A
    // replacement that returns at once would make them test the old count.
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };

    for (int n = 1; n <= 36; ++n) {
        QCheckBox* b = Command1[static_cast<std::size_t>(n)];
        // Without focus a box cannot be toggled by the space key, which would bypass the mouse
        // filter and let the tick differ from the pick state.
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(new BoxMouse(this, true, n));
    }
    for (int n = 1; n <= 24; ++n) {
        QCheckBox* b = Command2[static_cast<std::size_t>(n)];
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(new BoxMouse(this, false, n));
    }
    connect(mnuDan, &QAction::triggered, this, &Form1::mnuDan_Click);
    connect(mnuDanHou, &QAction::triggered, this, &Form1::mnuDanHou_Click);
    connect(Command41, &QPushButton::clicked, this, &Form1::Command41_Click);
    connect(Command42, &QPushButton::clicked, this, &Form1::Command42_Click);
    connect(Command45, &QPushButton::clicked, this, &Form1::Command45_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);

    // Simulated draw.
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
    connect(ComSta, &QPushButton::clicked, this, &Form1::ComSta_Click);
    connect(ComSpd, &QPushButton::clicked, this, &Form1::ComSpd_Click);
    connect(ComRst, &QPushButton::clicked, this, &Form1::ComRst_Click);
    connect(meuSta, &QAction::triggered, this, &Form1::meuSta_Click);
    connect(meuSup, &QAction::triggered, this, &Form1::meuSup_Click);
    connect(meuRst, &QAction::triggered, this, &Form1::meuRst_Click);
    connect(meuAgarr, &QAction::triggered, this, &Form1::meuAgarr_Click);
    connect(mnuMilt, &QAction::triggered, this, &Form1::mnuMilt_Click);
    // The item number is captured by value in these loops, because the loop variable is gone by
    // the time an item is triggered.
    for (int k = 1; k <= 12; ++k)
        connect(meuSpdItems[static_cast<std::size_t>(k)], &QAction::triggered, this, [this, k] { meuSpd_Click(k); });
    for (int k = 28; k <= 36; ++k)
        connect(meuS[static_cast<std::size_t>(k)], &QAction::triggered, this, [this, k] { meuS_Click(k); });
    for (int k = 12; k <= 24; ++k)
        connect(meuSHou[static_cast<std::size_t>(k)], &QAction::triggered, this, [this, k] { meuSHou_Click(k); });
    for (int k = 5; k <= 16; ++k)
        connect(meuDanxuan[static_cast<std::size_t>(k)], &QAction::triggered, this, [this, k] { meuDanxuan_Click(k); });
    for (int k = 2; k <= 8; ++k)
        connect(meuDanxuanHou[static_cast<std::size_t>(k)], &QAction::triggered, this,
                [this, k] { meuDanxuanHou_Click(k); });
    // One shortcut letter for each of the 16 items, taken at position k - 1: item 1 becomes
    // "1拖(&O)" and item 16 becomes "16拖(&Q)". The string must stay as long as the loop's range.
    const char* const dragKeys = "OWTUVXSENJKLMPRQ";
    for (int k = 1; k <= 16; ++k) {
        QAction* a = mnuDtuo[static_cast<std::size_t>(k)];
        a->setText(QStringLiteral("%1拖(&%2)").arg(k).arg(QLatin1Char(dragKeys[k - 1])));
        connect(a, &QAction::triggered, this, [this, k] { mnuDtuo_Click(k); });
    }
    for (int k = 1; k <= 8; ++k) {
        QAction* a = mnuDtuoHou[static_cast<std::size_t>(k)];
        a->setText(QStringLiteral("%1拖(&%2)").arg(k).arg(QLatin1Char("OWTUVXSI"[k - 1])));
        connect(a, &QAction::triggered, this, [this, k] { mnuDtuoHou_Click(k); });
    }
    // These handlers hang on aboutToShow, so they run before the menu is drawn and the user sees
    // enabled states that fit the current picks.
    connect(mnuSl, &QMenu::aboutToShow, this, &Form1::mnuSl_Click);
    connect(meuAgn, &QMenu::aboutToShow, this, &Form1::meuAgn_Click);
    connect(mnuDantuo, &QMenu::aboutToShow, this, &Form1::mnuDantuo_Click);
    connect(mnuDantuoHou, &QMenu::aboutToShow, this, &Form1::mnuDantuoHou_Click);

    // Rotation matrices under "组号方式(&M)".
    mnuSl->addSeparator();
    mnuRt = mnuSl->addMenu(QStringLiteral("基本旋转矩阵(&R)"));
    mnuRt->setObjectName(QStringLiteral("mnuRt"));
    for (int k = 9; k <= 22; ++k) {
        // The basic matrices start disabled, and Command45_Click returns them to that state when
        // the front zone is cleared.
        QAction* a = addItem(mnuRt, QStringLiteral("meuRt%1").arg(k), state::basicRotationCaption(k));
        a->setEnabled(false);
        meuRt[static_cast<std::size_t>(k)] = a;
        connect(a, &QAction::triggered, this, [this, k] { meuRt_Click(k); });
    }
    mnuQnjz = mnuSl->addMenu(QStringLiteral("超级旋转矩阵(&A)"));
    mnuQnjz->setObjectName(QStringLiteral("mnuQnjz"));
    // Letters are matched to codes by position. A further code needs a letter here and its own
    // branch in the chain below, because the last branch takes any code not named before it and
    // would overwrite mnuRt54.
    const char* const superKeys = "WTRUVF";
    for (std::size_t i = 0; i < state::kSuperRotationCodes.size(); ++i) {
        const int code = state::kSuperRotationCodes[i];
        QAction* a =
            addItem(mnuQnjz, QStringLiteral("mnuRt%1").arg(code), wheelItemCaption(code, QLatin1Char(superKeys[i])));
        connect(a, &QAction::triggered, this, [this, code] { mnuRtSuper_Click(code); });
        (code == 22   ? mnuRt22
         : code == 33 ? mnuRt33
         : code == 43 ? mnuRt43
         : code == 44 ? mnuRt44
         : code == 53 ? mnuRt53
                      : mnuRt54) = a;
    }
    mnuDtxj = mnuSl->addMenu(QStringLiteral("胆拖旋转矩阵(&D)"));
    mnuDtxj->setObjectName(QStringLiteral("mnuDtxj"));
    for (int index = 3; index <= 5; ++index) {
        // The item's index is not its code: 3 stands for 44, 4 for 54 and 5 for 55. Index 4
        // therefore gets the letter F and the caption "中5保4(&F)", while its handler still receives
        // 4.
        const int code = index == 3 ? 44 : index == 4 ? 54 : 55;
        QAction* a = addItem(mnuDtxj, QStringLiteral("mnuZb%1").arg(index),
                             wheelItemCaption(code, QLatin1Char("UFV"[index - 3])));
        mnuZb[static_cast<std::size_t>(index)] = a;
        connect(a, &QAction::triggered, this, [this, index] { mnuZb_Click(index); });
    }
    mnuFuxj = mnuSl->addMenu(QStringLiteral("复式旋转矩阵(&F)"));
    mnuFuxj->setObjectName(QStringLiteral("mnuFuxj"));
    // Same pairing by position as for the super matrices. Here the last branch of the chain stores
    // any code not named before it in F6RT76.
    const char* const sixKeys = "UOVRIS";
    for (std::size_t i = 0; i < state::kSixRotationCodes.size(); ++i) {
        const int code = state::kSixRotationCodes[i];
        QAction* a =
            addItem(mnuFuxj, QStringLiteral("F6RT%1").arg(code), wheelItemCaption(code, QLatin1Char(sixKeys[i])));
        connect(a, &QAction::triggered, this, [this, code] { F6RT_Click(code); });
        (code == 44   ? F6RT44
         : code == 54 ? F6RT54
         : code == 55 ? F6RT55
         : code == 64 ? F6RT64
         : code == 65 ? F6RT65
                      : F6RT76) = a;
    }
    connect(mnuRt, &QMenu::aboutToShow, this, &Form1::mnuRt_Click);
    connect(mnuQnjz, &QMenu::aboutToShow, this, &Form1::mnuQnjz_Click);
    connect(mnuDtxj, &QMenu::aboutToShow, this, &Form1::mnuDtxj_Click);
    connect(mnuFuxj, &QMenu::aboutToShow, this, &Form1::mnuFuxj_Click);
    // A submenu is greyed through its menuAction, the entry shown in the parent menu. These three
    // stay disabled until mnuSl_Click finds bankers in the zone they depend on.
    mnuDtxj->menuAction()->setEnabled(false);
    mnuDantuo->menuAction()->setEnabled(false);
    mnuDantuoHou->menuAction()->setEnabled(false);

    // List commands.
    mnuDtlst->setText(QStringLiteral("胆拖组合排列(&S)"));
    mnu8Lst->setText(QStringLiteral("前区复选6复式排列(&I)"));
    mnuDt8lst->setText(QStringLiteral("前区胆拖6复式排列(&X)"));
    connect(mnuLst, &QAction::triggered, this, &Form1::mnuLst_Click);
    connect(mnuDtlst, &QAction::triggered, this, &Form1::mnuDtlst_Click);
    connect(mnu8Lst, &QAction::triggered, this, &Form1::mnu8Lst_Click);
    connect(mnuDt8lst, &QAction::triggered, this, &Form1::mnuDt8lst_Click);

    // 选号管理
    mnuSelect = new QMenu(QStringLiteral("选号管理(&T)"), MenuBar);
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    // Inserting a menu does not hand it to the bar, so ownership comes from the MenuBar parent
    // given at construction. The new menu stands directly before meuWid.
    MenuBar->insertMenu(meuWid->menuAction(), mnuSelect);
    mnuQupc = mnuSelect->addMenu(QStringLiteral("前区频次选号(&Q)"));
    mnuQupc->setObjectName(QStringLiteral("mnuQupc"));
    mnuHihg = addItem(mnuQupc, QStringLiteral("mnuHihg"), QStringLiteral("选择多个高频号码(&H)"));
    mnuLow = addItem(mnuQupc, QStringLiteral("mnuLow"), QStringLiteral("选择多个低频号码(&L)"));
    mnuYHigh = addItem(mnuQupc, QStringLiteral("mnuYHigh"), QStringLiteral("选择遗漏高次号码(&I)"));
    mnuYLow = addItem(mnuQupc, QStringLiteral("mnuYLow"), QStringLiteral("选择遗漏低次号码(&W)"));
    // The back zone repeats the captions and shortcut letters of the front submenu. They do not
    // clash, as each set lives in its own submenu, and the object names differ by the ending Hou.
    mnuHupc = mnuSelect->addMenu(QStringLiteral("后区频次选号(&H)"));
    mnuHupc->setObjectName(QStringLiteral("mnuHupc"));
    mnuHihgHou = addItem(mnuHupc, QStringLiteral("mnuHihgHou"), QStringLiteral("选择多个高频号码(&H)"));
    mnuLowHou = addItem(mnuHupc, QStringLiteral("mnuLowHou"), QStringLiteral("选择多个低频号码(&L)"));
    mnuYHighHou = addItem(mnuHupc, QStringLiteral("mnuYHighHou"), QStringLiteral("选择遗漏高次号码(&I)"));
    mnuYLowHou = addItem(mnuHupc, QStringLiteral("mnuYLowHou"), QStringLiteral("选择遗漏低次号码(&W)"));
    mnuSelect->addSeparator();
    mnuCall = addItem(mnuSelect, QStringLiteral("mnuCall"), QStringLiteral("调用历史选号号码(&C)"));
    mnuSave = addItem(mnuSelect, QStringLiteral("mnuSave"), QStringLiteral("保存该次选号号码(&S)"));
    mnuCallAdd = addItem(mnuSelect, QStringLiteral("mnuCallAdd"), QStringLiteral("添加历史选号号码(&A)"));
    mnuSelect->addSeparator();
    mnusltmoban = addItem(mnuSelect, QStringLiteral("mnusltmoban"), QStringLiteral("选号模板设置功能(&M)"));
    connect(mnuHihg, &QAction::triggered, this, &Form1::mnuHihg_Click);
    connect(mnuLow, &QAction::triggered, this, &Form1::mnuLow_Click);
    connect(mnuYHigh, &QAction::triggered, this, &Form1::mnuYHigh_Click);
    connect(mnuYLow, &QAction::triggered, this, &Form1::mnuYLow_Click);
    connect(mnuHihgHou, &QAction::triggered, this, &Form1::mnuHihgHou_Click);
    connect(mnuLowHou, &QAction::triggered, this, &Form1::mnuLowHou_Click);
    connect(mnuYHighHou, &QAction::triggered, this, &Form1::mnuYHighHou_Click);
    connect(mnuYLowHou, &QAction::triggered, this, &Form1::mnuYLowHou_Click);
    connect(mnuCall, &QAction::triggered, this, &Form1::mnuCall_Click);
    connect(mnuSave, &QAction::triggered, this, &Form1::mnuSave_Click);
    connect(mnuCallAdd, &QAction::triggered, this, &Form1::mnuCallAdd_Click);
    connect(mnusltmoban, &QAction::triggered, this, &Form1::mnusltmoban_Click);

    // 功能窗口: reopening, text bets and prize checks.
    meuWid->addSeparator();
    mnuCallfd = addItem(meuWid, QStringLiteral("mnuCallfd"), QStringLiteral("调用上次复选/胆拖 单式组合排列"));
    mnuCallfd6 = addItem(meuWid, QStringLiteral("mnuCallfd6"), QStringLiteral("调用上次前区复选/胆拖6复式组合排列"));
    mnuCallRote = addItem(meuWid, QStringLiteral("mnuCallRote"), QStringLiteral("调用上次旋转矩阵      组合排列"));
    mnuCallZhmb = addItem(meuWid, QStringLiteral("mnuCallZhmb"), QStringLiteral("调用组号模板功能"));
    mnuRdtxt = addItem(meuWid, QStringLiteral("mnuRdtxt"), QStringLiteral("读取组号文本过滤(&E)"));
    mnuCatxt = addItem(meuWid, QStringLiteral("mnuCatxt"), QStringLiteral("调用已读文本过滤(&A)"));
    meuWid->addSeparator();
    mnuzhInq = addItem(meuWid, QStringLiteral("mnuzhInq"), QStringLiteral("组合中奖查询(&I)"));
    mnuRtInq = addItem(meuWid, QStringLiteral("mnuRtInq"), QStringLiteral("旋转组合查询(&O)"));
    mnuTxInq = addItem(meuWid, QStringLiteral("mnuTxInq"), QStringLiteral("文本组合查询(&X)"));
    mnufsInq = addItem(meuWid, QStringLiteral("mnufsInq"), QStringLiteral("前区复式中奖查询(&Q)"));
    mnuMbInq = addItem(meuWid, QStringLiteral("mnuMbInq"), QStringLiteral("模板中奖查询(&M)"));
    connect(mnuCallfd, &QAction::triggered, this, &Form1::mnuCallfd_Click);
    connect(mnuCallfd6, &QAction::triggered, this, &Form1::mnuCallfd6_Click);
    connect(mnuCallRote, &QAction::triggered, this, &Form1::mnuCallRote_Click);
    connect(mnuCallZhmb, &QAction::triggered, this, &Form1::mnuCallZhmb_Click);
    connect(mnuRdtxt, &QAction::triggered, this, &Form1::mnuRdtxt_Click);
    connect(mnuCatxt, &QAction::triggered, this, &Form1::mnuCatxt_Click);
    connect(mnuzhInq, &QAction::triggered, this, &Form1::mnuzhInq_Click);
    connect(mnuRtInq, &QAction::triggered, this, &Form1::mnuRtInq_Click);
    connect(mnuTxInq, &QAction::triggered, this, &Form1::mnuTxInq_Click);
    connect(mnufsInq, &QAction::triggered, this, &Form1::mnufsInq_Click);
    connect(mnuMbInq, &QAction::triggered, this, &Form1::mnuMbInq_Click);

    // The line the start menu draws across the window (7270 twips down).
    RedLine = new QFrame(this);
    RedLine->setObjectName(QStringLiteral("RedLine"));
    // At 15 twips to the pixel, integer division gives 7270 / 15 = 484 and 11805 / 15 = 787. With
    // the offset of 24 the line lies at y = 508, 787 pixels wide and one pixel high.
    RedLine->setGeometry(0, 24 + 7270 / 15, 11805 / 15, 1);
    RedLine->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
    RedLine->hide();
}

// ---- panels ----

void Form1::showZone(bool front) {
    // Repaints one zone entirely from the pick state and changes nothing in it. The flags and
    // counts must be up to date, so callers run picking::refreshFlags first.
    const state::PickSet& p = front ? state::state().picks.front : state::state().picks.back;
    const int boxes = front ? 36 : 24;
    for (int n = 1; n <= boxes; ++n) {
        QCheckBox* b = front ? Command1[static_cast<std::size_t>(n)] : Command2[static_cast<std::size_t>(n)];
        b->setChecked(p.ChosenFlags[n]);
        // The banker test comes first, so a number flagged both as banker and as chosen shows
        // green rather than red. A number with neither flag goes back to black.
        setTextColour(b, p.BankerFlags[n] ? QColor(0, 255, 0) : p.ChosenFlags[n] ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    (front ? Label5 : Label10)->setText(QString::number(p.ChosenCount));
    (front ? Label19 : Label11)->setText(QString::number(p.BankerCount));
}

// Both StartReady entries must be set before a draw can be started. The button and the menu item
// change together so they can't disagree.
void Form1::setStartControls() {
    const auto& r = state::state().picks.StartReady;
    const bool on = r[0] && r[1];
    ComSta->setEnabled(on);
    meuSta->setEnabled(on);
}

// The common last step after a pick or banker changes. refreshFlags has to come first, because the
// repaint, the start controls and the status text are all taken from the state it leaves. The zone
// clearing commands don't use it, since they force the start controls off and empty the status.
void Form1::afterPickChange(bool front) {
    state::PickState& s = state::state().picks;
    picking::refreshFlags(s);
    showZone(front);
    setStartControls();
    StatusPanels[3]->setText(picking::betStatusAfterChange(s));
}

// Writes to the same status panel as afterPickChange, so whichever ran last is what the user sees.
// The four numbers come from the caller, but whether each zone has bankers is read from the state.
void Form1::Zhushu(int intA, int intB, int intC, int intD) {
    const state::PickState& s = state::state().picks;
    StatusPanels[3]->setText(
        picking::betCountText(intA, intB, intC, intD, s.front.BankerCount != 0, s.back.BankerCount != 0));
}

void Form1::cmdClk(int Index) {
    picking::toggleNumber(state::state().picks.front, Zone::Front, Index);
    // The clamp keeps the lookup inside the flags: an Index of 40 would read entry 36. The flag is
    // read before afterPickChange refreshes it, so this relies on toggleNumber having updated it.
    // Removing a number does not disable Command42.
    if (state::state().picks.front.ChosenFlags[std::clamp(Index, 0, 36)]) Command42->setEnabled(true);
    afterPickChange(true);
}

void Form1::cmdClkHou(int Index) {
    picking::toggleNumber(state::state().picks.back, Zone::Back, Index);
    if (state::state().picks.back.ChosenFlags[std::clamp(Index, 0, 36)]) Command6->setEnabled(true);
    afterPickChange(false);
}

void Form1::Command1_MouseUp(int Index, Qt::MouseButton button) {
    state::PickSet& p = state::state().picks.front;
    // The number must be stored before the menu opens, because mnuDan_Click takes its target from
    // LastClickedNumber. Any button other than the right one toggles the pick.
    if (button == Qt::RightButton) {
        p.LastClickedNumber = Index;
        if (popupMenu) popupMenu(mnuDt);
    } else {
        cmdClk(Index);
    }
    // `p` is a reference, so this sees the count after the toggle or the popup command. When the
    // last banker has just been removed, the menus are brought up to date the next time mnuSl
    // opens.
    if (p.BankerCount != 0) Dantuomnu();
}

void Form1::Command2_MouseUp(int Index, Qt::MouseButton button) {
    state::PickSet& p = state::state().picks.back;
    if (button == Qt::RightButton) {
        p.LastClickedNumber = Index;
        if (popupMenu) popupMenu(mnuDtHou);
    } else {
        cmdClkHou(Index);
    }
    if (p.BankerCount != 0) DantuomnuHou();
}

// The triggered signal carries no box number, so the target is the number last right-clicked in
// the front zone.
void Form1::mnuDan_Click() {
    state::PickSet& p = state::state().picks.front;
    picking::toggleBanker(p, Zone::Front, p.LastClickedNumber);
    afterPickChange(true);
}

void Form1::mnuDanHou_Click() {
    state::PickSet& p = state::state().picks.back;
    picking::toggleBanker(p, Zone::Back, p.LastClickedNumber);
    afterPickChange(false);
}

void Form1::Command41_Click() {
    // Bitnum is the current size of the front zone, the same limit Command45_Click uses to enable
    // the boxes.
    picking::selectAll(state::state().picks.front, Zone::Front, state::state().shape.Bitnum);
    Command42->setEnabled(true);
    afterPickChange(true);
}

void Form1::Command7_Click() {
    picking::selectAll(state::state().picks.back, Zone::Back, state::state().shape.BitnumHou);
    Command6->setEnabled(true);
    afterPickChange(false);
}

void Form1::Command42_Click() {
    // stopSimByPanel is called before the picks are altered, here and in the other commands that
    // invert or clear a zone.
    stopSimByPanel();
    picking::invert(state::state().picks.front, Zone::Front, state::state().shape.Bitnum);
    afterPickChange(true);
}

void Form1::Command6_Click() {
    stopSimByPanel();
    picking::invert(state::state().picks.back, Zone::Back, state::state().shape.BitnumHou);
    afterPickChange(false);
}

// Clears the front zone without afterPickChange, because the start controls are forced off and the
// status is emptied whatever the back zone holds.
void Form1::Command45_Click() {
    state::State& s = state::state();
    stopSimByPanel();
    picking::resetZone(s.picks.front);
    picking::refreshFlags(s.picks);
    showZone(true);
    ComSta->setEnabled(false);
    meuSta->setEnabled(false);
    ComRst->setEnabled(false);
    meuRst->setEnabled(false);
    // With a Bitnum of 35, boxes 1 to 35 are enabled and box 36 is disabled, after which BoxMouse
    // ignores clicks on it.
    for (int n = 1; n <= 36; ++n) Command1[static_cast<std::size_t>(n)]->setEnabled(n <= s.shape.Bitnum);
    for (int k = 9; k <= 22; ++k) meuRt[static_cast<std::size_t>(k)]->setEnabled(false);
    s.sim.PredictionSizeHou = 2;
    s.sim.PredictionSize = 5;
    // Ticks item 5 and clears the others, so the menu agrees with the PredictionSize of 5 set just
    // above.
    for (int k = 5; k <= 16; ++k) meuDanxuan[static_cast<std::size_t>(k)]->setChecked(k == 5);
    StatusPanels[3]->setText({});
}

// The back zone's counterpart of Command45_Click. It leaves the prediction sizes and the basic
// matrix items as they are.
void Form1::Command8_Click() {
    state::State& s = state::state();
    stopSimByPanel();
    picking::resetZone(s.picks.back);
    picking::refreshFlags(s.picks);
    showZone(false);
    ComSta->setEnabled(false);
    meuSta->setEnabled(false);
    ComRst->setEnabled(false);
    meuRst->setEnabled(false);
    for (int n = 1; n <= 24; ++n) Command2[static_cast<std::size_t>(n)]->setEnabled(n <= s.shape.BitnumHou);
    StatusPanels[3]->setText({});
}

void Form1::meuAgn_Click() {
    state::SortSelQian();
    state::SortSelHou();
}

// ---- menus that follow the picks ----

// With bankers the draw's stability comes from the user's `Wd` setting.
void Form1::loadBankerStability() {
    bool ok = false;
    const int wd = plat::GetSetting(zonepick::Form1::userSettingsApp(), QStringLiteral("Initial"), QStringLiteral("Wd"),
                                    QStringLiteral("30000"))
                       .trimmed()
                       .toInt(&ok);
    // Text that is not a number, or a value outside 1 to 32767, falls back to 30000. A stored "
    // 1200 " is trimmed and gives 1200, while "40000" or "abc" gives 30000. The threshold is then
    // set equal to the coefficient.
    StabilityCoefficient = ok && wd >= 1 && wd <= 32767 ? wd : 30000;
    StabilityThreshold = StabilityCoefficient;
    // A result of 0 means no speed item matches the value, and the ticks then stay as they were.
    if (const int item = picking::speedItemFor(StabilityCoefficient); item != 0)
        for (int k = 1; k <= 12; ++k) meuSpdItems[static_cast<std::size_t>(k)]->setChecked(k == item);
}

// Applies the plan worked out by picking::sizeMenuPlan. A stopping plan changes just the size
// items, and one without bankers also sets the size and threshold. With bankers the stability is
// reloaded, the drag items are limited and a drag draw may be started.
void Form1::Dantuomnu() {
    state::State& s = state::state();
    const picking::SizeMenuPlan plan = picking::sizeMenuPlan(Zone::Front, s.picks.front, s.sim.PredictionSize);
    // A sizeItemsTo of 7 enables items 5, 6 and 7, and a value below 5 disables them all.
    for (int k = 5; k <= 16; ++k) meuDanxuan[static_cast<std::size_t>(k)]->setEnabled(k <= plan.sizeItemsTo);
    if (plan.stop) return;
    if (!plan.bankers) {
        s.sim.PredictionSize = plan.predictionSize;
        StabilityThreshold = StabilityCoefficient;
        return;
    }
    // Must be compared before the next line overwrites the old size. If a draw runs with size 3
    // and the plan says 3 again, it is left alone. A plan of 4 that asks for a drag draw calls
    // mnuDtuo_Click(4).
    const bool sizeChanged = s.sim.PredictionSize != plan.predictionSize;
    s.sim.PredictionSize = plan.predictionSize;
    loadBankerStability();
    for (int k = 1; k <= 16; ++k)
        mnuDtuo[static_cast<std::size_t>(k)]->setEnabled(k >= plan.dragFrom && k <= plan.dragTo);
    // A running draw keeps running while its size stays as it is.
    if (plan.runDrag && (sizeChanged || !drawRunning())) mnuDtuo_Click(plan.predictionSize);
}

void Form1::DantuomnuHou() {
    state::State& s = state::state();
    const picking::SizeMenuPlan plan = picking::sizeMenuPlan(Zone::Back, s.picks.back, s.sim.PredictionSizeHou);
    // The back zone's items run from 2 to 8, so a sizeItemsTo of 4 enables 2, 3 and 4.
    for (int k = 2; k <= 8; ++k) meuDanxuanHou[static_cast<std::size_t>(k)]->setEnabled(k <= plan.sizeItemsTo);
    if (plan.stop) return;
    if (!plan.bankers) {
        s.sim.PredictionSizeHou = plan.predictionSize;
        return;
    }
    // Taken before the assignment, as in Dantuomnu, so that an unchanged size does not restart a
    // running draw.
    const bool sizeChanged = s.sim.PredictionSizeHou != plan.predictionSize;
    s.sim.PredictionSizeHou = plan.predictionSize;
    loadBankerStability();
    for (int k = 1; k <= 8; ++k)
        mnuDtuoHou[static_cast<std::size_t>(k)]->setEnabled(k >= plan.dragFrom && k <= plan.dragTo);
    // Calls for the drag draw when the plan wants one and either the size is new or no draw is
    // running.
    if (plan.runDrag && (sizeChanged || !drawRunning())) mnuDtuoHou_Click(plan.predictionSize);
}

void Form1::mnuSl_Click() {
    state::State& s = state::state();
    state::PickState& p = s.picks;
    // Both marks are cleared each time the menu opens. The parent opens before its submenus, so a
    // mark that is true afterwards means that submenu was opened during this visit.
    DantuoMenuOpened = false;
    DantuoHouMenuOpened = false;
    // The banker and chosen counts read below depend on this refresh, so it must stay ahead of
    // them.
    picking::refreshFlags(p);
    const bool fb = p.front.BankerCount != 0, bb = p.back.BankerCount != 0;
    mnuDantuo->menuAction()->setEnabled(fb);
    mnuDtxj->menuAction()->setEnabled(fb);
    mnuDantuoHou->menuAction()->setEnabled(bb);
    // With bankers in both zones the multiple-pick submenus keep their state.
    if (!fb || !bb) {
        // The submenus need more numbers than the basic sizes of 5 and 2: six chosen in front,
        // three at the back. With exactly 5 and 2 chosen, both are disabled.
        meuAgn->menuAction()->setEnabled(p.front.ChosenCount > 5);
        meuAgnHou->menuAction()->setEnabled(p.back.ChosenCount > 2);
    }
    const picking::ListEnabling e = picking::listEnabling(p);
    mnuLst->setEnabled(e.mnuLst);
    mnuDtlst->setEnabled(e.mnuDtlst);
    mnu8Lst->setEnabled(e.mnu8Lst);
    mnuDt8lst->setEnabled(e.mnuDt8lst);
    // These come last and do more than set menu states: with bankers they also reload the
    // stability, and they can call the drag commands, so merely opening this menu may start a
    // draw.
    Dantuomnu();
    DantuomnuHou();
}

// Connected to aboutToShow, so it records that the submenu was opened, not that an item in it was
// chosen.
void Form1::mnuDantuo_Click() { DantuoMenuOpened = true; }
void Form1::mnuDantuoHou_Click() { DantuoHouMenuOpened = true; }

}  // namespace zonepick::Form1
