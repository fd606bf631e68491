/*
 * Lists the registered users in a start-up window and lets one be created, entered or deleted.
 * HoverLabels turns clicks on three labels into calls of the matching handlers, which change the
 * UserRegistry first and then mirror the change in the list widget. List row r stands for registry
 * index r + 1, and index 0 means no user, so the two must stay in the same order. Entering checks
 * the name, then the password, records the last user, runs the program's hook and opens the frame
 * before this window closes.
 */
#include "common/shell/Frmpre.h"

#include "common/base/teardown.h"
#include "common/platform/apppaths.h"
#include "common/platform/password.h"
#include "common/platform/prompter.h"
#include "common/shell/frmLogin.h"
#include "common/shell/hovereffects.h"
#include "common/shell/servicesite.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace common {
inline namespace shell {

int Frmpre::intIdx = 0;
int Frmpre::intUsernum = 0;
QString Frmpre::strPword;

namespace {
const QString kNameError = QStringLiteral("用户名错误");

QLabel* makeButtonLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    // Sizes are given in twips at 15 to the pixel, so 1200 x 375 becomes a minimum of 80 x 25
    // pixels.
    l->setMinimumSize(1200 / 15, 375 / 15);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

// The initialisers depend on program_ being declared before users_: the parameter has been moved
// from by then, so the registry takes its settings from the member. program_.program is
// dereferenced here and must not be null.
Frmpre::Frmpre(StartupProgram program, QWidget* parent)
    : QWidget(parent), program_(std::move(program)), users_(program_.program->listApp) {
    setWindowTitle(QStringLiteral("欢迎进入观澜斋.岚峰乐透彩票助理"));
    // Closing only hides the window, so the object stays valid after close() in Label3_Click and
    // its owner decides when it is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Label1[0] = new QLabel(program_.tagline, this);
    Label1[1] = new QLabel(program_.productName, this);
    Label1[2] = new QLabel(this);
    Label1[3] = new QLabel(program_.contactLine, this);
    QFont title = Label1[1]->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    Label1[1]->setFont(title);
    for (QLabel* l : Label1) l->setAlignment(Qt::AlignCenter);

    Frame1 = new QGroupBox(QStringLiteral("用户名及彩票类型选择"), this);
    LstName = new QListWidget(Frame1);
    Label2 = makeButtonLabel(QStringLiteral("新建用户"), Frame1);
    Label3 = makeButtonLabel(QStringLiteral("进入系统"), Frame1);
    Label4 = makeButtonLabel(QStringLiteral("删除用户"), Frame1);
    const QString red = QStringLiteral("background-color: rgb(237, 0, 14); color: white;");
    Frame1->setAutoFillBackground(true);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { %1 font-weight: bold; } "
                                         "QListWidget { background: white; color: black; }")
                              .arg(red));
    for (QLabel* l : {Label2, Label3, Label4}) l->setStyleSheet(red);

    auto* labels = new QHBoxLayout;
    labels->addWidget(Label2);
    labels->addWidget(Label3);
    labels->addWidget(Label4);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(LstName, 1);
    frameLayout->addLayout(labels);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1[1]);
    layout->addWidget(Label1[0]);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Label1[2]);
    layout->addWidget(Label1[3]);
    resize(7200 / 15, 6000 / 15);

    hover_ = new HoverLabels(Frame1, {Label2, Label3, Label4}, this);
    connect(hover_, &HoverLabels::clicked, this, [this](QLabel* l) {
        if (l == Label2)
            Label2_Click();
        else if (l == Label3)
            Label3_Click();
        else if (l == Label4)
            Label4_Click();
    });
    connect(LstName, &QListWidget::itemDoubleClicked, this, [this] { Label3_Click(); });

    // onEntered is a copy, so replacing it later changes what entering opens without touching
    // program_. Form_Load comes after the widgets are built because it fills both Label1[2] and
    // LstName.
    onEntered = program_.showFrame;
    Form_Load();
    // With no screen the window keeps its default place. Otherwise it is centred in the area left
    // free by task bars: a 480 x 400 window in a free area of 1920 x 1040 starting at the origin
    // moves to (720, 320).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

// This runs before the base destructor deletes the child widgets, so the children still exist at
// this point.
Frmpre::~Frmpre() { common::dropEventFilters(this); }

// Rebuilds the list from the stored users. The names go in unsorted, in registry order, which
// selectedIndex relies on when it turns a row into an index.
void Frmpre::Form_Load() {
    Label1[2]->setText(QStringLiteral("服务站点：") + serviceSite(program_.program->listApp));
    users_.load();
    intUsernum = users_.count();
    LstName->clear();
    LstName->addItems(users_.names());
    syncUserCount();
    // The index is 1-based; zero or less means no remembered user and leaves nothing preselected.
    const int last = users_.lastUserIndex();
    if (last > 0) {
        // The first entry showing the last user's name, as the list is searched by text.
        const auto found = LstName->findItems(users_.name(last), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) LstName->setCurrentItem(found.front());
    }
}

void Frmpre::syncUserCount() { intUsernum = users_.count(); }

// Qt keeps the current row and the selection apart, so a row can be current without being
// highlighted. Both are tested, and a user counts only when visibly selected. Row 0 gives index 1.
int Frmpre::selectedIndex() const {
    const int row = LstName->currentRow();
    if (row < 0 || !LstName->currentItem()->isSelected()) return 0;
    return row + 1;
}

bool Frmpre::passwordAccepted(int index) {
    const QString stored = users_.password(index);
    // An entry without a password is entered at once, and the dialog never appears.
    if (stored.isEmpty()) return true;
    if (const QString problem = users_.passwordProblem(index); !problem.isEmpty()) {
        plat::prompter().message(problem + QStringLiteral("\n不能进入该用户。"),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("登录"));
        return false;
    }
    strPword = stored;
    auto& dialog = frmLogin::instance();
    if (!dialog.ask(strPword)) return false;
    const QString typed = dialog.acceptedText();
    // The dialog has already accepted the text; the value is verified again only to learn whether
    // it needs a new digest. That digest must come from the typed text, because a stored digest
    // cannot be turned back into the password.
    if (verifyStoredPassword(stored, typed).needsRehash) {
        try {
            // The digest is computed before setPassword is called, so a throw while hashing leaves
            // the entry as it was. The user is let in either way.
            users_.setPassword(index, plat::hashPassword(typed));
        } catch (const std::exception&) {
            // Keep the old value rather than store nothing.
        }
    }
    return true;
}

void Frmpre::Label2_Click() {
    auto& p = plat::prompter();
    const UserProgram& program = *program_.program;
    // The limit is tested before any question is put, so nobody types a name and password for a
    // list that is already full.
    if (users_.count() >= MaxUsers) {
        p.message(fullListMessage(), plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("用户名输入"));
        return;
    }
    // The proposed name is built from the next number: with three users, defaultUserName receives
    // 4. No answer ends the creation before anything is stored.
    const auto name = askUserName(users_, program, program.namePrompt, defaultUserName(users_.count() + 1));
    if (!name) return;
    const QString plain = askNewPassword();
    QString value;
    try {
        value = passwordValue(plain);
    } catch (const std::exception&) {
        return;  // no digest, no user: a password is never stored in clear
    }
    // An index of 0 means the registry took no entry, so the list, the count and the user's data
    // stay untouched.
    if (users_.add(*name, value) == 0) return;
    LstName->addItem(*name);
    // The new name was appended, so it is the last row. As the fourth user it gets row 3, which
    // selectedIndex reports as 4.
    LstName->setCurrentRow(LstName->count() - 1);
    syncUserCount();
    startNewUser(program, plat::appFolder(), *name);
    if (program_.userCreated) program_.userCreated(*name);
}

void Frmpre::Label3_Click() {
    auto& p = plat::prompter();
    const int index = selectedIndex();
    if (index == 0) {
        p.message(QStringLiteral("请建立或选择一个用户名然后再进入。"), plat::mb::OKOnly, kNameError);
        return;
    }
    // Set before the checks, so intIdx names the user last tried even when entry is then refused.
    intIdx = index;
    const QString name = users_.name(index);
    if (const QString problem = userNameProblem(name); !problem.isEmpty()) {
        p.message(problem, plat::mb::OKOnly | plat::mb::Exclamation, kNameError);
        return;
    }
    if (!passwordAccepted(index)) return;
    // Reached only after the password check, so a refused attempt does not change which user is
    // preselected at the next start.
    users_.setLastUser(index);
    // The hook must run before onEntered, because the frame opened there works with the state set
    // up for this user.
    if (program_.enterUser) program_.enterUser(name);
    // The frame opens before this window closes, so the program never has
    // no window (which would end it).
    if (onEntered) onEntered();
    close();
}

void Frmpre::Label4_Click() {
    auto& p = plat::prompter();
    const int index = selectedIndex();
    if (index == 0) {
        p.message(QStringLiteral("请选择一个用户名然后再删除。"), plat::mb::OKOnly, kNameError);
        return;
    }
    intIdx = index;
    if (p.message(QStringLiteral("确实要删除该用户吗？删除之后将不可恢复其数据！"),
                  plat::mb::OKCancel | plat::mb::Question, QStringLiteral("读入历史")) == plat::mb::Cancel)
        return;
    // Without a password the confirmation above is enough. With one, a damaged value is refused
    // before the dialog, as in passwordAccepted, but no new digest is made because the entry is
    // about to go.
    if (!users_.password(index).isEmpty()) {
        if (const QString problem = users_.passwordProblem(index); !problem.isEmpty()) {
            p.message(problem + QStringLiteral("\n没有权限删除该用户。"), plat::mb::OKOnly | plat::mb::Exclamation);
            return;
        }
        strPword = users_.password(index);
        if (!frmLogin::instance().ask(strPword)) {
            p.message(QStringLiteral("密码有误，没有权限删除该用户"), plat::mb::OKOnly);
            return;
        }
    }
    // Only what the program made for this user goes; a name that cannot be
    // a folder name has no folder and no settings to remove.
    deleteUserData(*program_.program, plat::appFolder(), users_.name(index));
    // The entry goes after its data, since deleteUserData needs the name that this index still
    // yields.
    users_.remove(index);
    // takeItem hands ownership of the item to the caller, so it must be deleted here. Index 1 is
    // row 0.
    delete LstName->takeItem(index - 1);
    // Qt makes a neighbouring row current when the current one is removed. Clearing both the
    // current item and the selection keeps a second click on delete from reaching a user nobody
    // chose.
    LstName->setCurrentItem(nullptr);
    LstName->clearSelection();
    syncUserCount();
}

}  // namespace shell
}  // namespace common
