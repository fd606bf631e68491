/*
 * Builds the report window and keeps three things in step: records_ knows which record is current,
 * shownText_ holds its text in pages, and the text box displays one page. Choosing, stepping and
 * deleting lead to showRecord(), which asks records_ first, then replaces shownText_ and redraws
 * through showPage(). The paging buttons move within shownText_ and redraw, leaving records_
 * alone. Printing takes either the selection in the box or the whole of shownText_.
 */
#include "common/prize/frmYk.h"

#include "common/base/waitcursor.h"
#include "common/lists/runprogress.h"
#include "common/platform/printing.h"
#include "common/platform/prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace common {
inline namespace prize {

namespace {
const QString kDeleteTitle = QStringLiteral("删除清空");
}

frmYk::frmYk(const QString& userFolder, QWidget* parent)
    : QDialog(parent), records_(QDir(userFolder).filePath(QStringLiteral("duijiang"))) {
    // The widgets must exist before the records are listed, since listing fills List1 and may show
    // a record at once.
    build();
    ListPrizeRecords();
}

void frmYk::build() {
    setObjectName(QStringLiteral("frmYk"));
    setWindowTitle(QStringLiteral("盈亏报告"));
    resize(820, 560);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);
    QFont font;
    // Qt tries the families in order, so the later names serve systems that lack the first ones.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(10);
    RichTextBox1->setFont(font);

    Label1 = new QLabel(QStringLiteral("请在下面指定查询历史购买彩票的日期和时间(选择察看请在左边选项框内打勾)"), this);
    Label1->setWordWrap(true);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));

    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        if (!tip.isEmpty()) b->setToolTip(tip);
        // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in the list
        // could then trigger one of them.
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("上一次(&P)"), QStringLiteral("显示上次中奖查询产生的盈亏报告"));
    Command2 = button("Command2", QStringLiteral("下一次(&N)"), QStringLiteral("显示下次中奖查询产生的盈亏报告"));
    Command6 = button("Command6", QStringLiteral("指定删除(&D)"), {});
    Command5 = button("Command5", QStringLiteral("全部删除(&R)"), {});
    Command4 = button("Command4", QStringLiteral("打印(&P)"), QStringLiteral("通过打印机将该报告打印"));
    Command3 = button("Command3", QStringLiteral("关闭(&C)"), QStringLiteral("关闭该窗口"));
    Command7 = button("Command7", QStringLiteral("后一部分(&M)"), QStringLiteral("报告很长，显示它的后一部分"));
    Command8 = button("Command8", QStringLiteral("前一部分(&B)"), QStringLiteral("显示报告的前一部分"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Hidden until showPage() meets a record that does not fit on one page.
    for (QWidget* w : {static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command8), static_cast<QWidget*>(Label2)})
        w->setVisible(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(List1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(RichTextBox1, 1);
    auto* paging = new QHBoxLayout;
    paging->addWidget(Command8);
    paging->addWidget(Command7);
    paging->addWidget(Label2, 1);
    right->addLayout(paging);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 2);
    panes->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command6, Command5, Command4}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Command3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(panes, 1);
    top->addLayout(buttons);

    // Both signals are needed: a tick set from the keyboard changes the item without a click, and
    // a click on the caption changes no tick.
    connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_) List1_ItemCheck(List1->row(item));
    });
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List1_ItemCheck(List1->row(item)); });
    connect(Command1, &QPushButton::clicked, this, &frmYk::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmYk::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmYk::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmYk::DeleteCheckedPrizeRecords);
    connect(Command5, &QPushButton::clicked, this, &frmYk::DeleteAllPrizeRecords);
    connect(Command3, &QPushButton::clicked, this, &frmYk::Command3_Click);
    connect(Command7, &QPushButton::clicked, this, &frmYk::ShowMoreOfRecord);
    connect(Command8, &QPushButton::clicked, this, &frmYk::ShowEarlierOfRecord);
}

void frmYk::fillList() {
    // The items already belong to the list when their flags and check state are set, so
    // itemChanged fires for them. Without the flag, filling the list would show one record after
    // another.
    filling_ = true;
    List1->clear();
    for (const QString& caption : records_.captions()) {
        auto* item = new QListWidgetItem(caption, List1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
}

// The index is both a row of List1 and a position in records_, which holds as long as fillList()
// runs after every change to the records. An index that records_ refuses leaves the display as it
// was.
void frmYk::showRecord(int index) {
    if (!records_.show(index)) return;
    shownText_ = RecordText(records_.paths()[index]);
    showPage();
    filling_ = true;
    List1->setCurrentRow(index);
    filling_ = false;
}

void frmYk::ListPrizeRecords() {
    records_.load();
    fillList();
    if (records_.shown() >= 0) showRecord(records_.shown());
    tellSaveFailures();
}

void frmYk::tellSaveFailures() {
    for (const QString& message : records_.takeSaveFailures())
        plat::prompter().message(message, plat::mb::Exclamation, windowTitle());
}

void frmYk::List1_ItemCheck(int item) { showRecord(item); }

void frmYk::Command1_Click() {
    // A successful previous() has already moved the current position, so shown() is the record to
    // display; otherwise nothing changes.
    if (records_.previous()) showRecord(records_.shown());
}

void frmYk::Command2_Click() {
    if (records_.next()) showRecord(records_.shown());
}

void frmYk::showPage() {
    // Setting the text also drops any selection, so a print after turning the page covers the
    // whole record unless text is selected again.
    RichTextBox1->setPlainText(shownText_.shownText());
    const bool paged = !(shownText_.atStart() && shownText_.atEnd());
    Command7->setVisible(paged);
    Command8->setVisible(paged);
    Label2->setVisible(paged);
    Command7->setEnabled(!shownText_.atEnd());
    Command8->setEnabled(!shownText_.atStart());
    if (paged) {
        // The division rounds down: 3000 shown of 8000 gives 37. An empty text counts as 100,
        // which also avoids dividing by zero.
        const int percent = shownText_.size() > 0 ? int(shownText_.shownTo() * 100 / shownText_.size()) : 100;
        Label2->setText(QStringLiteral("第%1部分，显示到全文的%2%").arg(shownText_.pageNumber() + 1).arg(percent));
    }
}

bool frmYk::ShowMoreOfRecord() {
    if (!shownText_.nextPage()) return false;
    showPage();
    return true;
}

bool frmYk::ShowEarlierOfRecord() {
    if (!shownText_.previousPage()) return false;
    showPage();
    return true;
}

bool frmYk::printWith(QPrinter& printer) {
    const QTextCursor cursor = RichTextBox1->textCursor();
    // Set before the dialog so that it opens with the selection chosen. The user can still switch
    // to the whole record, which is why the range is read again afterwards.
    if (cursor.hasSelection()) printer.setPrintRange(QPrinter::Selection);
    if (!plat::prompter().printer(printer)) return false;
    if (cursor.hasSelection() && printer.printRange() == QPrinter::Selection) {
        // The selection is copied into a document of its own, given the box's font because a new
        // document would start with the application's default.
        QTextDocument part;
        part.setDefaultFont(RichTextBox1->font());
        QTextCursor(&part).insertFragment(cursor.selection());
        return plat::printDocument(printer, part);
    }
    // The whole record, not only the page shown: read and printed a page
    // at a time, so a record of any length prints in bounded memory.
    WaitCursor wait;
    RunProgress progress(windowTitle(), QStringLiteral("正在打印盈亏记录…"), this);
    return printRecord(printer, RichTextBox1->font(), shownText_, progress.hook()) == RecordPrint::Printed;
}

void frmYk::Command4_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printWith(printer);  // a cancelled or failed job ends the command silently
}

void frmYk::DeleteCheckedPrizeRecords() {
    if (plat::prompter().message(
            QStringLiteral("阁下是否确定删除指定的(前面打勾的)历史盈亏纪录？删除后将永久性不可回收的删除！"),
            plat::mb::YesNo | plat::mb::Question, kDeleteTitle) != plat::mb::Yes)
        return;
    std::vector<bool> ticked;
    // Ticks are collected by row, in the same order as the records, and before fillList() rebuilds
    // the items unticked.
    for (int i = 0; i < List1->count(); ++i) ticked.push_back(List1->item(i)->checkState() == Qt::Checked);
    records_.deleteTicked(ticked);
    fillList();
    // With no record left the view keeps what it showed.
    if (records_.shown() >= 0) showRecord(records_.shown());
    tellSaveFailures();
}

void frmYk::DeleteAllPrizeRecords() {
    if (plat::prompter().message(
            QStringLiteral("阁下是否确定删除以前所有的历史盈亏纪录？删除后将永久性不可回收的删除！"),
            plat::mb::YesNo | plat::mb::Question, kDeleteTitle) != plat::mb::Yes)
        return;
    RichTextBox1->clear();
    records_.deleteAll();
    fillList();
}

// For a window made by showProfitReport(), closing also deletes it.
void frmYk::Command3_Click() { close(); }

// Keeps at most one report open. While one is, the arguments have no effect: the open window keeps
// its folder and modality. The window owns itself, so the returned pointer is good only until it
// is closed.
frmYk* showProfitReport(const QString& userFolder, bool modal) {
    // A QPointer turns null when its widget is destroyed, so the next call after closing creates a
    // new window.
    static QPointer<frmYk> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* w = new frmYk(userFolder);
    // Without this, closing would merely hide the window, and later calls would keep finding the
    // hidden one through the pointer.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Modal without a nested loop: the caller's handler ends at once.
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    open = w;
    return w;
}

}  // namespace prize
}  // namespace common
