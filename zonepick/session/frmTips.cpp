/*
 * Shows the notes of a text file one at a time, with buttons to step back and forward and a
 * counter beside them. The constructor loads the file into the cursor `tips`; every move then
 * changes the cursor first and copies the current note into the label afterwards. The counter is
 * refreshed separately, by the button handlers and Form_Load. `loaded_` decides whether showing
 * the window starts again at note 1 or keeps the position.
 */
#include "zonepick/session/frmTips.h"

#include "common/base/ownedwindows.h"
#include "common/platform/apppaths.h"
#include "common/platform/textio.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zonepick::session {

frmTips::frmTips(QWidget* parent) : QWidget(parent) {
    common::makeOwnedWindow(this);
    setWindowTitle(QStringLiteral("新手上路"));
    Label1 = new QLabel(QStringLiteral("新手上路(Newuser Wizard)"), this);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    Label1->setFont(heading);
    lblTipText = new QLabel(this);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumHeight(120);
    lblTipText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label3 = new QLabel(this);
    cmdLastTip = new QPushButton(QStringLiteral("上一条提示(&L)"), this);
    cmdNextTip = new QPushButton(QStringLiteral("下一条提示(&N)"), this);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label3);
    buttons->addStretch();
    buttons->addWidget(cmdLastTip);
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblTipText, 1);
    layout->addLayout(buttons);
    resize(6000 / 15, 3600 / 15);

    connect(cmdLastTip, &QPushButton::clicked, this, &frmTips::cmdLastTip_Click);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTips::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTips::cmdOK_Click);

    // The program folder first, then the folder the program ships in.
    QString file = plat::shippedFile(QStringLiteral("Newuser.TXT"));
    if (file.isEmpty()) file = QDir(plat::appFolder()).filePath(QStringLiteral("Newuser.TXT"));
    // After a failed load the cursor holds no notes, so DisplayCurrentTip never overwrites this
    // text.
    if (!LoadTips(file)) lblTipText->setText(missingFileText());
}

frmTips& frmTips::instance() {
    static frmTips* window = new frmTips;
    return *window;
}

QString frmTips::missingFileText() {
    return QStringLiteral(
        "文件 Newuser.TXT 没有被找到吗? \r\n\r\n"
        "创建文本文件名为 Newuser.TXT 使用记事本每行写一条提示。 "
        "然后将它存放在应用程序所在的目录 ");
}

// Notes are added behind those already held: 3 notes and a file of 2 lines give 5. On false the
// cursor and the label stay as they were.
bool frmTips::LoadTips(const QString& sFile) {
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile()) return false;
    bool ok = false;
    const QStringList lines = plat::readLines(sFile, &ok);
    if (!ok) return false;
    QStringList notes = tips.notes();
    notes += lines;
    tips.setNotes(notes);
    // On the first load this moves the index from 0 to 1, which puts the first note in the label.
    NextTip();
    return true;
}

void frmTips::DisplayCurrentTip() {
    if (tips.count() > 0 && tips.hasCurrent()) lblTipText->setText(tips.current());
}

void frmTips::NextTip() {
    tips.next();
    DisplayCurrentTip();
}

void frmTips::PreviousTip() {
    tips.previous();
    DisplayCurrentTip();
}

// NextTip and PreviousTip do not call this, so code that moves the cursor directly must refresh
// the counter too.
void frmTips::setCounter() { Label3->setText(tips.counter()); }

void frmTips::cmdNextTip_Click() {
    NextTip();
    setCounter();
}

void frmTips::cmdLastTip_Click() {
    PreviousTip();
    setCounter();
}

// hide() sends no close event, so the index and `loaded_` survive until the next show.
void frmTips::cmdOK_Click() { hide(); }

void frmTips::Form_Load() {
    tips.setIndex(1);
    setCounter();
    DisplayCurrentTip();
}

// Restoring a minimised window also brings a show event; `loaded_` keeps the reader's place then.
void frmTips::showEvent(QShowEvent* e) {
    // A window hidden by OK shows the same note again; one closed by its
    // close box starts again at note 1.
    if (!loaded_) {
        Form_Load();
        loaded_ = true;
    }
    QWidget::showEvent(e);
}

void frmTips::closeEvent(QCloseEvent* e) {
    // Index 0 means no current note; the cleared flag makes the next show run Form_Load, which
    // sets 1.
    tips.setIndex(0);
    loaded_ = false;
    QWidget::closeEvent(e);
}

}  // namespace zonepick::session
