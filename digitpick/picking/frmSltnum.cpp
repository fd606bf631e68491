/*
 * Edits and runs the user's pick template. Form_Load must succeed first: it opens the connection
 * db_, and while that is null the three buttons do nothing. Adding and deleting write to the
 * database and then read the grid back from it, so the grid never holds steps of its own. A run
 * reads the steps afresh, changes the selection in the shared state in place and then calls
 * selectionChanged_.
 */
#include "digitpick/picking/frmSltnum.h"

#include "common/base/ownedwindows.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/gridmodel.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "digitpick/picking/frmnmFind.h"
#include "digitpick/picking/picktemplate.h"
#include "digitpick/state/state.h"

#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace digitpick::picking {

// Set just before the step is stored, so it keeps the entered number even when the insert fails.
int frmSltnum::intSelect = 0;

namespace {
QToolButton* makeButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

QRect twips(int left, int top, int width, int height) {
    return {plat::twipsToPixels(left), plat::twipsToPixels(top), plat::twipsToPixels(width),
            plat::twipsToPixels(height)};
}

// Puts what the user lost or kept on the first line and the database's own reason on the second.
void tellDbFailure(const QString& what, const plat::DbError& e) {
    plat::prompter().message(what + QLatin1Char('\n') + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
}
}  // namespace

// Builds the widgets only; the lists stay empty until Form_Load. The child widgets belong to the
// window through their parent and are deleted with it.
frmSltnum::frmSltnum(std::function<void()> selectionChanged, QWidget* parent)
    : QWidget(parent), selectionChanged_(std::move(selectionChanged)) {
    setObjectName(QStringLiteral("frmSltnum"));
    setWindowTitle(QStringLiteral("选号模板"));
    // A window of its own beside the main window whose board it fills.
    common::makeOwnedWindow(this);
    // Closing deletes the window, so it has to be created with new, and a plain pointer kept to it
    // elsewhere dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(plat::twipsToPixels(10020), plat::twipsToPixels(5820));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(0, 0, 4455, 5715));
    // A plain reading size: every entry in view without scrolling.
    QFont listFont(QStringLiteral("黑体"));
    listFont.setPointSizeF(10.5);
    List1->setFont(listFont);

    Command1 = makeButton(this, "Command1", QStringLiteral("添加到\n模板(&A)"), QStyle::SP_ArrowRight);
    Command1->setGeometry(twips(4560, 480, 855, 975));
    Command2 = makeButton(this, "Command2", QStringLiteral("从模板\n删除(&D)"), QStyle::SP_TrashIcon);
    Command2->setGeometry(twips(4560, 2280, 855, 975));
    Command3 = makeButton(this, "Command3", QStringLiteral("使用模板\n选号(&M)"), QStyle::SP_DialogApplyButton);
    Command3->setGeometry(twips(4560, 4080, 855, 975));

    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twips(5520, 0, 4455, 5775));
    MSFlexGrid1->setColumnCount(2);
    MSFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("执行步骤"), QStringLiteral("概率选号数目/遗漏最值")});
    MSFlexGrid1->setColumnWidth(0, plat::twipsToPixels(2000));
    MSFlexGrid1->setColumnWidth(1, plat::twipsToPixels(2000));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row is one step, so a click marks the whole step for Command2_Click.
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(Command1, &QToolButton::clicked, this, &frmSltnum::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &frmSltnum::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &frmSltnum::Command3_Click);
}

// Defined here because the header only forward-declares Database, and destroying the unique_ptr
// db_ needs the complete type.
frmSltnum::~frmSltnum() = default;

// When called again with db_ already open, it skips the opening and only refreshes the two lists.
bool frmSltnum::Form_Load() {
    const QString path = QDir(state::state().user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
    // A missing file is made from the template; any other failure is told and
    // the window stays shut: the user's file, with its settings and lists, is
    // never replaced here.
    for (int attempt = 0; attempt < 2 && !db_; ++attempt) {
        try {
            // Held in a local until the table is found, so db_ is set only to a database that has
            // Xhmb.
            auto db = plat::Database::open(path);
            if (!db->tableExists(QStringLiteral("Xhmb")))
                throw plat::DbError(plat::dberr::TableMissing, QStringLiteral("no such table: Xhmb"));
            db_ = std::move(db);
        } catch (const plat::DbError& e) {
            // Only the first attempt may copy the template. If the copy fails, or the file is
            // still missing on the second attempt, the error is told and the loading ends.
            if (e.number() == plat::dberr::FileMissing && attempt == 0 &&
                plat::copyTemplate(QStringLiteral("filnum.mdb"), path))
                continue;
            tellDbFailure(QStringLiteral("选号模板无法打开，工作数据库 filnum.mdb 保持原样。"), e);
            return false;
        }
    }
    if (!db_) return false;
    ShowStepKinds();
    ShowPickSteps();
    return true;
}

// Only the kinds of the game's positions are offered; the row of an entry
// stays its kind.
void frmSltnum::ShowStepKinds() {
    const int kinds = offeredKinds(state::state().shape);
    // An entry's text depends on its kind alone, so an equal count means an equal list, and the
    // user's current row is left alone. A game of 3 positions gives 5 + 2 * 3 = 11 rows.
    if (List1->count() == kinds) return;
    const int row = List1->currentRow();
    List1->clear();
    for (int k = 0; k < kinds; ++k) List1->addItem(listEntry(k));
    if (row >= 0 && row < kinds) List1->setCurrentRow(row);
}

// Grid row r shows step r + 1 in stored order, which Command2_Click relies on. If the steps cannot
// be read, the grid is emptied after the message rather than left showing old rows.
void frmSltnum::ShowPickSteps() {
    std::vector<PickStep> steps;
    try {
        if (db_) steps = loadSteps(*db_);
    } catch (const plat::DbError& e) {
        tellDbFailure(QStringLiteral("选号模板的步骤无法读出。"), e);
    }
    MSFlexGrid1->setRowCount(static_cast<int>(steps.size()));
    for (int r = 0; r < static_cast<int>(steps.size()); ++r) {
        const PickStep& s = steps[static_cast<std::size_t>(r)];
        // The table takes ownership of the items and deletes those they replace.
        MSFlexGrid1->setItem(r, 0, new QTableWidgetItem(gridText(s.cmd)));
        MSFlexGrid1->setItem(r, 1, new QTableWidgetItem(QString::number(s.nmb)));
    }
    // No row is current until the user clicks one, so a delete then removes nothing.
    MSFlexGrid1->setCurrentCell(-1, -1);
    MSFlexGrid1->clearSelection();
}

// Asks for the number that goes with the chosen kind and appends the step. The number is a digit
// count, an omission threshold or, for a saved selection, the idx of the set.
void frmSltnum::Command1_Click() {
    if (!db_) return;
    const int k = List1->currentRow();
    // Checked against the present shape, as the game may have changed since the list was filled.
    if (k < 0 || k >= offeredKinds(state::state().shape)) return;
    int number = 0;
    if (k == SavedSelection) {
        number = pickSavedSet(this);
        if (number == 0) return;  // closed without a choice: no step
    } else {
        const auto v = plat::askNumber(plat::prompter(), promptText(k), promptTitle(k), promptDefault(k));
        if (!v) return;  // Cancel, an empty answer or not a number (told): no step
        // Limits the number to 16 bits: 40000 is refused with a message and no step is added.
        const auto n = plat::toInt16(*v);
        if (!n) {
            plat::prompter().message(QStringLiteral("请输入-32768到32767之间的数字"),
                                     plat::mb::OKOnly | plat::mb::Exclamation, promptTitle(k));
            return;
        }
        number = *n;
    }
    intSelect = number;
    try {
        addStep(*db_, k, intSelect);
    } catch (const plat::DbError& e) {
        tellDbFailure(QStringLiteral("选号步骤没有添加到模板。"), e);
    }
    // Runs after a failure too, so the grid shows what is really stored.
    ShowPickSteps();
}

void frmSltnum::Command2_Click() {
    if (!db_) return;
    const int row = MSFlexGrid1->currentRow();
    // A row can be current without being selected, so both are required before anything is
    // deleted.
    if (row < 0 || MSFlexGrid1->selectedItems().isEmpty()) return;
    try {
        // Grid rows count from 0, deleteStep from 1.
        deleteStep(*db_, row + 1);
    } catch (const plat::DbError& e) {
        tellDbFailure(QStringLiteral("选号步骤没有从模板删除。"), e);
    }
    ShowPickSteps();
}

void frmSltnum::Command3_Click() {
    if (!db_) return;
    std::vector<PickStep> steps;
    try {
        steps = loadSteps(*db_);
    } catch (const plat::DbError& e) {
        tellDbFailure(QStringLiteral("选号模板的步骤无法读出，没有选号。"), e);
        return;
    }
    if (steps.empty()) return;
    state::State& s = state::state();
    std::unique_ptr<plat::Database> saved;
    TemplateInputs inputs;
    inputs.history = &s.history;
    // Captures locals by reference, which holds because runPickTemplate uses it only within this
    // call. The saved sets are opened at the first step that needs one and the connection serves
    // the rest of the run; a template without such steps never opens the file.
    inputs.savedSet = [&](int idx) -> std::optional<SavedSet> {
        try {
            if (!saved) saved = plat::Database::open(QDir(s.user.userFolder()).filePath(QStringLiteral("numsave.mdb")));
            return loadSet(*saved, idx);
        } catch (const plat::DbError&) {
            return std::nullopt;  // a set that cannot be read adds nothing
        }
    };
    runPickTemplate(steps, inputs, s.shape, s.selection);
    // Called before the message below, so the board can already show the result while the message
    // is open.
    if (selectionChanged_) selectionChanged_();
    if (const QString beyond = stepsBeyondGameText(steps, s.shape); !beyond.isEmpty())
        plat::prompter().message(beyond, plat::mb::OKOnly | plat::mb::Exclamation, windowTitle());
}

}  // namespace digitpick::picking
