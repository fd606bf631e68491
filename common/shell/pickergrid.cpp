/*
 * Supplies the pieces a picker window assembles: its grid, its menu, the rename question and the
 * failure message. The pieces are not wired together here. The picker connects the grid's menu
 * request and the two actions itself, and calls askNewName and tellFailure from its handlers.
 */
#include "common/shell/pickergrid.h"

#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/shell/frmnmFind.h"

#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace common {
inline namespace shell {

QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model, QAbstractItemView::SelectionBehavior selecting) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid->setSelectionBehavior(selecting);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // With this policy the grid shows no menu and only emits customContextMenuRequested, which the
    // picker has to answer.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not take ownership, so the model's lifetime stays with the caller.
    grid->setModel(model);
    return grid;
}

// The returned struct owns nothing: `parent` owns the menu, and the menu owns both actions.
Menu makeMenu(const QString& name, QWidget* parent) {
    Menu m;
    m.menu = new QMenu(name, parent);
    m.menu->setObjectName(name);
    m.del = m.menu->addAction(QStringLiteral("删除(&D)"));
    m.del->setObjectName(QStringLiteral("mnuDel"));
    m.rename = m.menu->addAction(QStringLiteral("改名(&N)"));
    m.rename->setObjectName(QStringLiteral("mnuName"));
    return m;
}

std::optional<QString> askNewName() {
    const auto answer =
        plat::prompter().inputEx(QStringLiteral("请输入本次修改的选号名字："), QStringLiteral("选号名字修改"),
                                 timestampName(QStringLiteral("选号名字修改于"), QDateTime::currentDateTime()));
    if (!answer || answer->isEmpty()) return std::nullopt;
    return answer;
}

void tellFailure(const QString& what, const plat::DbError& e, const QString& title) {
    plat::prompter().message(what + QLatin1Char('\n') + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, title);
}

}  // namespace shell
}  // namespace common
