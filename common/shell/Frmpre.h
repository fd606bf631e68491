#pragma once
// common/shell/: what each program's start and frame are built from: the
// start-up window, the user list and its folders, the password dialog, the
// signed-in user's context, the service site and the shell's small services,
// the one running copy, the multiple-document frame, and the pickers and small
// dialogs the main windows open (saved picks, named filter settings, the range
// of the frequency picks). The top of common/: it may use every folder below.
//
// The start-up window of both programs: the user list, creating, entering and
// deleting users. What differs between the programs (the user list's
// settings, the templates, what entering sets up, which frame opens) comes in
// a StartupProgram.

#include "common/shell/userlist.h"

#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;

namespace common {
inline namespace shell {

class HoverLabels;

struct StartupProgram {
    const UserProgram* program = nullptr;
    // Texts of the four labels around the list: the product's name, a
    // tagline and a contact line (the service site is the third).
    QString productName;
    QString tagline;
    QString contactLine;
    // Sets up the program's state for the user who enters.
    std::function<void(const QString& name)> enterUser;
    // Runs once a new user's folder is made; may ask the user more.
    std::function<void(const QString& name)> userCreated;
    // Opens the program's frame with its main window.
    std::function<void()> showFrame;
};

class Frmpre : public QWidget {
    Q_OBJECT
public:
    explicit Frmpre(StartupProgram program, QWidget* parent = nullptr);
    ~Frmpre() override;

    // Kept after the window has closed: the renaming reads them.
    static int intIdx;
    static int intUsernum;
    static QString strPword;

    void Label2_Click();  // new user
    void Label3_Click();  // enter
    void Label4_Click();  // delete

    // What entering does once the user part of the state is set and this
    // window has closed; by default the program's frame is shown. Tests
    // replace it.
    std::function<void()> onEntered;

    QListWidget* LstName = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 4> Label1{};

private:
    void Form_Load();
    void syncUserCount();
    int selectedIndex() const;  // 1-based, 0 when none
    // The password dialog against entry `index`; true when it has no password
    // or the right one was typed. A stored plain value or an old digest is
    // replaced by a fresh digest; a damaged one is told and refused before
    // the dialog.
    bool passwordAccepted(int index);

    StartupProgram program_;
    UserRegistry users_;
    HoverLabels* hover_ = nullptr;
};

}  // namespace shell
}  // namespace common
