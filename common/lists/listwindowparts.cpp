/*
 * Builds the grid and filter panel of a list window and puts what a user must know about a list
 * into message boxes. A list not yet read is opened as the window's own command under a progress
 * dialog, and the notice that read may leave is then taken from the list and shown.
 */
#include "common/lists/listwindowparts.h"

#include "common/base/waitcursor.h"
#include "common/lists/listtable.h"
#include "common/lists/runprogress.h"
#include "common/platform/prompter.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableView>

namespace common {
inline namespace lists {

QTableView* makeListGrid(QWidget* parent, QAbstractItemModel* model, QAbstractItemView::SelectionMode selection) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(selection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

ControlPanel addScrollingPanel(QWidget* window, QBoxLayout* row, int stretch) {
    ControlPanel p;
    // The layout is installed before setWidget, as QScrollArea requires; setWidget then makes the
    // scroll area the panel's owner in place of `window`.
    p.panel = new QWidget(window);
    p.layout = new QVBoxLayout(p.panel);
    auto* scroll = new QScrollArea(window);
    scroll->setWidgetResizable(true);
    scroll->setWidget(p.panel);
    row->addWidget(scroll, stretch);
    return p;
}

// No is the default button, so a bare Enter does not start the build.
bool confirmBigList(long long total) {
    NormalCursorWhile normal;
    return plat::prompter().message(
               QStringLiteral("所选号码共可组成 %1 注，超过一百万注，生成需要较长时间和较多磁盘空间。\n是否继续生成？")
                   .arg(total),
               plat::mb::YesNo | plat::mb::Question | plat::mb::DefaultButton2,
               QStringLiteral("组合注数")) == plat::mb::Yes;
}

void readStoredList(lists::StoredList& l, int& ownCommands, const QString& title, const QString& label,
                    QWidget* parent) {
    // Absent, Damaged and Failed lists are not read again here; a cancelled read stays NotRead, so
    // the next call tries once more.
    if (l.state() == lists::StoredList::State::NotRead)
        runOwnCommand(ownCommands, title, label, parent, [&](const auto& hook) { return l.open(hook); });
    // The progress dialog is already destroyed here, so the notice does not appear beneath it.
    tellListNotice(l);
}

bool commandLanded(const betlist::CommandResult& r, const QString& what) {
    if (r.ok() || r.outcome == betlist::CommandResult::Cancelled) return r.ok();
    NormalCursorWhile normal;
    plat::prompter().message(lists::failureMessage(what, r.error, r.dbError, r.sqliteCode),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    return false;
}

void tellListNotice(lists::StoredList& l) {
    const auto notice = l.takeNotice();
    if (!notice) return;
    NormalCursorWhile normal;
    plat::prompter().message(*notice, plat::mb::OKOnly | plat::mb::Exclamation, l.noticeTitle());
}

}  // namespace lists
}  // namespace common
