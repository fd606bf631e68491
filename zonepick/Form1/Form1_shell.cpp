// The main window's commands that lead out of the number work: the orderly
// exit, the analysis openers, the help entries, the print setting and the
// renaming of the user.
#include "zonepick/Form1/Form1.h"

#include "zonepick/session/mnuName.h"
#include "zonepick/session/shellmenus.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>

namespace zonepick::Form1 {

namespace {
session::DrawControls drawControlsOf(Form1* f) {
    session::DrawControls c;
    c.Timer1 = f->Timer1;
    c.Timer2 = f->Timer2;
    c.ComSta = f->ComSta;
    c.ComSpd = f->ComSpd;
    c.ComRst = f->ComRst;
    c.meuSta = f->meuSta;
    c.meuSup = f->meuSup;
    c.meuRst = f->meuRst;
    return c;
}
}  // namespace

void Form1::connectShellMenus() {
    // The renaming entry heads the user menu, before the rules.
    mnuName = new QAction(QStringLiteral("用户名设置(&N)"), this);
    mnuName->setObjectName(QStringLiteral("mnuName"));
    mnuUser->insertAction(mnuUser->actions().value(0), mnuName);
    connect(mnuName, &QAction::triggered, this, [] { session::mnuName_Click(); });

    connect(meuExt, &QAction::triggered, this, [this] { session::meuExt_Click(drawControlsOf(this)); });

    const struct {
        QAction* menu;
        QPushButton* button;
        int zone;
    } openers[] = {{mnuSy, Command48, state::WholeZone},
                   {mnuSyQian, Command9, state::FrontZone},
                   {mnuSyHou, Command10, state::BackZone}};
    for (const auto& o : openers) {
        const int zone = o.zone;
        auto open = [this, zone] { session::openAnalysis(zone, drawControlsOf(this)); };
        connect(o.menu, &QAction::triggered, this, open);
        connect(o.button, &QPushButton::clicked, this, open);
    }

    const struct {
        QAction* menu;
        void (*run)();
    } plain[] = {{meuRepot, session::meuRepot_Click}, {meuPlc, session::meuPlc_Click},
                 {meuHelp, session::meuHelp_Click},   {meuDtl, session::meuDtl_Click},
                 {meuAbt, session::meuAbt_Click},     {mnuCont, session::mnuCont_Click},
                 {mnuMsg, session::mnuMsg_Click},     {mnuPage, session::mnuPage_Click},
                 {mnuDmodn, session::mnuDmodn_Click}, {mnuPtset, session::mnuPtset_Click}};
    for (const auto& p : plain) connect(p.menu, &QAction::triggered, this, p.run);
}

void Form1::Form_Unload() { session::meuExt_Click(drawControlsOf(this)); }

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, as its exit command does.
    event->accept();
    Form_Unload();
}

}  // namespace zonepick::Form1
