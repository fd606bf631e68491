/*
 * Shows a text file in an editable box and prints it, changes its font and background, or copies
 * it. The constructor builds the widgets first and then loads the file through wholeBetsLine,
 * which puts in characters that steer where lines wrap; copying takes them out again. The box
 * itself holds the state: printing, font and colour read from it or write to it, so edits made
 * there are printed too.
 */
#include "common/base/frmPrint.h"

#include "common/base/printsheet.h"
#include "common/platform/printing.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace common {
inline namespace base {

frmPrint::frmPrint(const QString& path, QWidget* parent) : QWidget(parent) {
    build();
    Form_Load(path);
}

void frmPrint::build() {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("打印预览（可以用鼠标反键复制并粘贴到Word等文字处理软件中排版）"));
    resize(640, 480);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    RichTextBox1->setFont(font);
    // Makes the box emit customContextMenuRequested, which opens mnuContl; under the default
    // policy the edit's own menu would appear instead.
    RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    Command1 = new QPushButton(QStringLiteral("打印(&P)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("字体(&F)"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("返回(&R)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    mnuContl = new QMenu(QStringLiteral("操作"), this);
    mnuContl->setObjectName(QStringLiteral("mnuContl"));
    mnuCopy = mnuContl->addAction(QStringLiteral("复制(&C)"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmPrint::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPrint::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmPrint::Command3_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmPrint::mnuCopy_Click);
    connect(RichTextBox1, &QWidget::customContextMenuRequested, this, &frmPrint::RichTextBox1_MouseUp);
}

void frmPrint::Form_Load(const QString& path) {
    bool ok = false;
    const QString text = plat::readText(path, &ok);
    // An unreadable file ends the load before the box is touched; reload clears the box first, so
    // a failed load there leaves it empty rather than showing the old sheet.
    if (!ok) return;
    // Laid out (and printed) with whole bets to a line.
    QString lf = text;
    // Pairs go first: were the lone returns replaced before them, each pair would become two line
    // ends and put a blank line after every line.
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(u'\r', u'\n');
    QStringList lines = lf.split(u'\n');
    for (QString& line : lines) line = wholeBetsLine(line);
    RichTextBox1->setPlainText(lines.join(u'\n'));
}

void frmPrint::reload(const QString& path) {
    RichTextBox1->clear();
    Form_Load(path);
}

bool frmPrint::printTo(QPrinter& printer) const {
    const QTextCursor cursor = RichTextBox1->textCursor();
    if (!cursor.hasSelection()) return plat::printDocument(printer, *RichTextBox1->document());
    QTextDocument part;
    // The fragment does not bring the box's base font along, so the temporary document is given
    // it; otherwise a selection would print in the default font.
    part.setDefaultFont(RichTextBox1->font());
    QTextCursor(&part).insertFragment(cursor.selection());
    return plat::printDocument(printer, part);
}

QColor frmPrint::backgroundColour() const { return RichTextBox1->palette().color(QPalette::Base); }

void frmPrint::setBackgroundColour(const QColor& colour) {
    QPalette pal = RichTextBox1->palette();
    pal.setColor(QPalette::Base, colour);
    RichTextBox1->setPalette(pal);
}

bool frmPrint::printWith(QPrinter& printer) {
    // Set before the dialog opens, so that it starts with the selection as its range.
    if (RichTextBox1->textCursor().hasSelection()) printer.setPrintRange(QPrinter::Selection);
    if (!plat::prompter().printer(printer)) return false;
    return printTo(printer);
}

void frmPrint::Command1_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printWith(printer);  // a cancelled or failed job ends the command silently
}

void frmPrint::Command2_Click() {
    // As a child of the frame the window closes with its frame around it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmPrint::Command3_Click() {
    // The font dialog has no colour; the prompter asks for it after the font.
    QColor colour = backgroundColour();
    // The present colour goes in and may come back changed. Font and colour are applied after this
    // call, so cancelling leaves the box as it was.
    const std::optional<QFont> font = plat::prompter().font(RichTextBox1->font(), &colour);
    if (!font) return;
    RichTextBox1->setFont(*font);
    setBackgroundColour(colour);
}

void frmPrint::mnuCopy_Click() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // Takes the whole text, whatever is selected, with no-break spaces turned back to blanks and
    // zero-width ones dropped, so a paste elsewhere gets ordinary text.
    clipboard->setText(plainBetsLine(RichTextBox1->toPlainText()));
}

void frmPrint::RichTextBox1_MouseUp(const QPoint& pos) { mnuContl->popup(RichTextBox1->mapToGlobal(pos)); }

}  // namespace base
}  // namespace common
