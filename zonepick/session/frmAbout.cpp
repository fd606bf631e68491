/*
 * Builds a small modeless dialog with the program title, the version line and a clickable site
 * name, and keeps at most one opened through showAbout(). The constructor creates the widgets,
 * lays them out and routes their signals to the click handlers. Those handlers close the dialog,
 * report that system information is unavailable, or pass an empty path to OpenUrl for the home
 * page.
 */
#include "zonepick/session/frmAbout.h"

#include "common/platform/prompter.h"
#include "common/shell/servicesite.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zonepick::session {

ProgramVersion programVersion() { return {PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR, PROGRAM_VERSION_PATCH}; }

QString versionLine(const ProgramVersion& v) {
    return QStringLiteral("版本 %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于"));
    // Closing destroys the dialog, so a pointer from showAbout() must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    lblTitle = new QLabel(QStringLiteral("鸿运星盘双区大乐透超级彩票软件"), this);
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblTitle->setFont(f);
    lblVersion = new QLabel(this);
    lblVersion->setText(versionLine(programVersion()));
    Label7 = new QLabel(this);
    // The href is only a placeholder: the label does not open links itself, so a click arrives as
    // linkActivated. The site name is escaped because the label reads its text as HTML.
    Label7->setText(
        QStringLiteral("服务站点：<a href=\"#\">%1</a>").arg(common::serviceSite(listApp()).toHtmlEscaped()));
    Label7->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(Label7, &QLabel::linkActivated, this, [this] { Label7_Click(); });
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)"), this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addStretch();
    text->addWidget(Label7);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addLayout(buttons);
    // Integer division gives 382 by 200 pixels.
    resize(5730 / 15, 3000 / 15);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

frmAbout* frmAbout::showAbout() {
    // QPointer turns null when the dialog is destroyed, so the next call builds a new one instead
    // of using a dead pointer.
    static QPointer<frmAbout> open;
    if (!open) open = new frmAbout;
    open->show();
    open->raise();
    open->activateWindow();
    return open.data();
}

void frmAbout::StartSysInfo() { plat::prompter().message(QStringLiteral("此时系统信息不可用"), plat::mb::OKOnly); }

void frmAbout::cmdOK_Click() { close(); }
void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }
void frmAbout::Label7_Click() { OpenUrl({}); }

}  // namespace zonepick::session
