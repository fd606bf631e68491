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

namespace zonepick {

namespace {
shell::DrawControls drawControlsOf(Form1* f) {
    shell::DrawControls c;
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
    connect(mnuName, &QAction::triggered, this, [] { shell::mnuName_Click(); });

    connect(meuExt, &QAction::triggered, this, [this] { shell::meuExt_Click(drawControlsOf(this)); });

    const struct {
        QAction* menu;
        QPushButton* button;
        int zone;
    } openers[] = {{mnuSy, Command48, WholeZone}, {mnuSyQian, Command9, FrontZone}, {mnuSyHou, Command10, BackZone}};
    for (const auto& o : openers) {
        const int zone = o.zone;
        auto open = [this, zone] { shell::openAnalysis(zone, drawControlsOf(this)); };
        connect(o.menu, &QAction::triggered, this, open);
        connect(o.button, &QPushButton::clicked, this, open);
    }

    const struct {
        QAction* menu;
        void (*run)();
    } plain[] = {{meuRepot, shell::meuRepot_Click}, {meuPlc, shell::meuPlc_Click},   {meuHelp, shell::meuHelp_Click},
                 {meuDtl, shell::meuDtl_Click},     {meuAbt, shell::meuAbt_Click},   {mnuCont, shell::mnuCont_Click},
                 {mnuMsg, shell::mnuMsg_Click},     {mnuPage, shell::mnuPage_Click}, {mnuDmodn, shell::mnuDmodn_Click},
                 {mnuPtset, shell::mnuPtset_Click}};
    for (const auto& p : plain) connect(p.menu, &QAction::triggered, this, p.run);
}

void Form1::Form_Unload() { shell::meuExt_Click(drawControlsOf(this)); }

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, as its exit command does.
    event->accept();
    Form_Unload();
}

}  // namespace zonepick
