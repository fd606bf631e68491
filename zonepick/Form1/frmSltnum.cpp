/*
 * Edits a stored list of picking steps and runs that list against the main window. Form_Load has
 * to succeed first: until it sets db_, the three button handlers return at once. Adding and
 * deleting write to the database and then reload the grid, so a grid row and a stored step stay
 * matched by position. A run takes its steps from the database again, its figures from the shared
 * state and the main window's saved sets, and hands the picked numbers back to the main window by
 * zone.
 */
#include "zonepick/Form1/frmSltnum.h"

#include "common/base/ownedwindows.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/picking/frmnmFind.h"
#include "zonepick/picking/picktemplate.h"
#include "zonepick/picking/savedpicks.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace zonepick::Form1 {

// Set just before a step is written, so a cancelled or refused entry leaves the earlier number in
// place.
int frmSltnum::intSelect = 0;

// Builds the widgets only; the database is left to Form_Load. The main window is held by reference
// and must outlive this one.
frmSltnum::frmSltnum(Form1& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmSltnum"));
    setWindowTitle(QStringLiteral("选号模板"));
    // A window of its own that goes with the main window it ticks numbers on.
    common::makeOwnedWindow(this);
    // Closing destroys the window and its connection with it, so it must be created with new, and
    // a pointer kept to it is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 320);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(8, 8, 190, 250);
    // The row number doubles as the step code: Command1_Click passes currentRow() on as the code.
    // Sorting the list or inserting a row would store the wrong kind of step.
    for (int k = 0; k <= 8; ++k) List1->addItem(picking::stepCaption(k));
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(206, 8, 266, 250);
    MSFlexGrid1->setColumnCount(2);
    MSFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("执行步骤"), QStringLiteral("概率选号数目/遗漏最值")});
    // The two columns share the grid's width: at their design width of 133 px
    // each they reach past its frame.
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The cells are a read-only copy of the table; an edit made in one would never reach the
    // database.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Command1 = new QPushButton(QStringLiteral("添加到模板(&A)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(8, 270, 150, 28);
    Command2 = new QPushButton(QStringLiteral("从模板删除(&D)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(166, 270, 150, 28);
    Command3 = new QPushButton(QStringLiteral("使用模板选号(&M)"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(322, 270, 150, 28);
    connect(Command1, &QPushButton::clicked, this, &frmSltnum::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSltnum::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSltnum::Command3_Click);
}

// Defined here because the header only forward-declares the database class, and unique_ptr needs
// the complete type to delete it.
frmSltnum::~frmSltnum() = default;

// Makes at most two attempts. With the file missing, the first fails, the template is copied into
// place and the second opens the copy. Any other failure, such as a file without the Xhmb table,
// is reported on the first attempt and nothing is copied.
bool frmSltnum::Form_Load() {
    const QString path = QDir(state::state().user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
    // The window keeps a connection of its own: the shared one stays as it is,
    // and a failure never replaces the user's file.
    for (int attempt = 0; attempt < 2 && !db_; ++attempt) {
        try {
            auto db = plat::Database::open(path);
            if (!db->tableExists(QStringLiteral("Xhmb")))
                throw plat::DbError(plat::dberr::TableMissing, QStringLiteral("Xhmb"));
            // Assigned only after the table check, so a non-null db_ always means that the step
            // table was found.
            db_ = std::move(db);
        } catch (const plat::DbError& e) {
            // The order of the tests matters: the copy is tried only for a missing file and only
            // once. If copying fails, control falls through to the message, which describes the
            // original open error.
            if (e.number() == plat::dberr::FileMissing && attempt == 0 &&
                plat::copyTemplate(QStringLiteral("filnum.mdb"), path))
                continue;
            plat::prompter().message(QStringLiteral("选号模板无法打开。\n") + plat::describeDbFailure(e),
                                     plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
            return false;
        }
    }
    if (!db_) return false;
    fillSteps();
    return true;
}

// Rebuilds the whole grid from the table. After a read error the list is empty, so the grid is
// cleared instead of showing steps that may no longer be stored.
void frmSltnum::fillSteps() {
    std::vector<picking::PickStep> steps;
    try {
        if (db_) steps = picking::loadSteps(*db_);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号模板的步骤无法读出。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    }
    MSFlexGrid1->setRowCount(static_cast<int>(steps.size()));
    for (int r = 0; r < static_cast<int>(steps.size()); ++r) {
        const auto& s = steps[static_cast<std::size_t>(r)];
        // The grid owns its items and deletes the ones replaced here, so repeated refills do not
        // leak.
        MSFlexGrid1->setItem(r, 0, new QTableWidgetItem(picking::stepCaption(s.cmd)));
        MSFlexGrid1->setItem(r, 1, new QTableWidgetItem(QString::number(s.nmb)));
    }
    // No row is current until the user clicks one: delete then removes nothing.
    MSFlexGrid1->setCurrentCell(-1, -1);
    MSFlexGrid1->clearSelection();
}

void frmSltnum::Command1_Click() {
    if (!db_) return;
    const int k = List1->currentRow();
    // currentRow() is -1 while nothing is chosen in the list.
    if (k < 0 || k > 8) return;
    int number = 0;
    if (k == picking::SavedSelection) {
        // Zero stands for no choice. It is reset before the dialog opens, because a row left from
        // an earlier use would otherwise pass for a new choice when the user just closes it.
        state::state().handoff.SelectedSaveRow = 0;
        picking::frmnmFind picker(QDir(state::state().user.userFolder()).filePath(QStringLiteral("numsave.mdb")), this);
        picker.exec();
        if (state::state().handoff.SelectedSaveRow == 0) return;  // closed without a choice: no step
        number = state::state().handoff.SelectedSaveRow;
    } else {
        const auto v =
            plat::askNumber(plat::prompter(), picking::stepPrompt(k), picking::stepTitle(k), picking::stepDefault(k));
        // No value means that the prompt gave no number to store, so the handler ends without a
        // message; a value that does not convert to 16 bits gets one.
        if (!v) return;
        const auto n = plat::toInt16(*v);
        if (!n) {
            plat::prompter().message(QStringLiteral("请输入数字"), plat::mb::OKOnly | plat::mb::Exclamation,
                                     picking::stepTitle(k));
            return;
        }
        number = *n;
    }
    intSelect = number;
    try {
        picking::addStep(*db_, k, intSelect);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号步骤没有添加到模板。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    }
    // Runs after a failed write too, so the grid shows what the table really holds.
    fillSteps();
}

void frmSltnum::Command2_Click() {
    if (!db_) return;
    const int row = MSFlexGrid1->currentRow();
    if (row < 0) return;
    try {
        // Grid rows count from 0 and step positions from 1: the third row, row 2, deletes step 3.
        // The refill then clears the current row, so a second click deletes nothing until another
        // row is chosen.
        picking::deleteStep(*db_, row + 1);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号步骤没有从模板删除。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    }
    fillSteps();
}

void frmSltnum::Command3_Click() {
    if (!db_) return;
    state::State& s = state::state();
    picking::TemplateStats stats;
    stats.Bitnum = s.shape.Bitnum;
    stats.BitnumHou = s.shape.BitnumHou;
    // With no history database open, the frequency and omission tables keep their initial state
    // and the run still goes ahead.
    if (s.db.HistoryDb) {
        stats.gailv = picking::readFrequencyTable(*s.db.HistoryDb, picking::Zone::Front);
        stats.gailvHou = picking::readFrequencyTable(*s.db.HistoryDb, picking::Zone::Back);
        stats.omission = picking::readLastOmission(*s.db.HistoryDb, picking::Zone::Front);
        stats.omissionHou = picking::readLastOmission(*s.db.HistoryDb, picking::Zone::Back);
    }
    // Borrowed from the main window, which keeps ownership; it must stay open until the run ends.
    // It is null when no saved-picks database is open, and the callback then returns an empty
    // list.
    plat::Database* saved = main_.dbSave.get();
    stats.savedFront = [saved](int idx) -> std::vector<int> {
        if (!saved) return {};
        QString refused;
        const auto set = picking::loadSet(*saved, idx, &refused);
        // The step adds nothing then; the steps after it still run.
        if (!refused.isEmpty())
            plat::prompter().message(refused, plat::mb::OKOnly | plat::mb::Exclamation,
                                     QStringLiteral("添加历史选号号码"));
        return set ? set->parts[picking::PartFront] : std::vector<int>{};
    };
    std::vector<picking::PickStep> steps;
    try {
        // Read afresh instead of taken from the grid, whose cells hold captions and not step
        // codes.
        steps = picking::loadSteps(*db_);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("选号模板的步骤无法读出，没有选号。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
        return;
    }
    // The run works on the shared picks, while the callback sends a front number to cmdClk and any
    // other to cmdClkHou, so both zones go through the main window's own handlers.
    picking::runPickTemplate(steps, stats, s.picks, [this](picking::Zone z, int n) {
        if (z == picking::Zone::Front)
            main_.cmdClk(n);
        else
            main_.cmdClkHou(n);
    });
}

}  // namespace zonepick::Form1
