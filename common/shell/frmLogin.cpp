/*
 * Asks for a password and compares it with the stored value passed to ask, which blocks until the
 * text matches or the user cancels. A wrong password leaves the dialog open for another try. One
 * object serves every request, so ask resets the result and the text before each showing.
 */
#include "common/shell/frmLogin.h"

#include "common/platform/prompter.h"
#include "common/shell/userlist.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace common {
inline namespace shell {

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("登录"));
    setModal(true);
    lblLabels[0] = new QLabel(QStringLiteral("请输入该用户口令密码："), this);
    lblLabels[1] = new QLabel(QStringLiteral("密码(&P):"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblLabels[1]->setBuddy(txtPassword);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    // Enter triggers OK. Cancel gives up auto-default so that it does not take over Enter when it
    // has the focus.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels[0], 0, 0, 1, 3);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(txtPassword, 1, 1, 1, 2);
    grid->addWidget(cmdOK, 2, 1);
    grid->addWidget(cmdCancel, 2, 2);
    resize(3600 / 15, 1600 / 15);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

frmLogin& frmLogin::instance() {
    // Created with new and not deleted, so no widget destructor runs during static teardown, after
    // the application object has gone.
    static frmLogin* dialog = new frmLogin;
    return *dialog;
}

bool frmLogin::ask(const QString& strPword) {
    strPword_ = strPword;
    LoginSucceeded = false;
    // After a cancelled showing acceptedText is therefore empty, not the password of an earlier
    // user.
    accepted_.clear();
    // A hidden dialog would otherwise offer the text typed last time.
    txtPassword->clear();
    txtPassword->setFocus();
    exec();
    return LoginSucceeded;
}

void frmLogin::cmdOK_Click() {
    const QString typed = txtPassword->text();
    if (verifyStoredPassword(strPword_, typed).ok) {
        // Both results are stored before done() ends exec(), because ask returns LoginSucceeded
        // right afterwards.
        LoginSucceeded = true;
        accepted_ = typed;
        hide();
        done(Accepted);
        return;
    }
    plat::prompter().message(QStringLiteral("无效的密码，请重试!"), plat::mb::OKOnly, QStringLiteral("登录"));
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::cmdCancel_Click() {
    LoginSucceeded = false;
    // The base class must be named: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void frmLogin::reject() { cmdCancel_Click(); }

}  // namespace shell
}  // namespace common
