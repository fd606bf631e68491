#pragma once
// The start-up window: the user list, creating, entering and deleting users.

#include "common/userlist.h"

#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;

namespace common {
class HoverLabels;
}

namespace zonepick::shell {

class Frmpre : public QWidget {
    Q_OBJECT
public:
    explicit Frmpre(QWidget* parent = nullptr);

    // Kept after the window has closed: the renaming reads them.
    static int intIdx;
    static int intUsernum;
    static QString strPword;

    void Label2_Click();  // new user
    void Label3_Click();  // enter
    void Label4_Click();  // delete

    // What entering does once the user part of the state is set and this
    // window has closed; by default the frame is shown. Tests replace it.
    std::function<void()> onEntered;
    // Shows the frame with the main window; ends the process when the main
    // window cannot open the user's databases.
    static void showFrame();

    const common::UserRegistry& users() const { return users_; }

    QListWidget* LstName = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 4> Label1{};

private:
    void Form_Load();
    void syncNames();
    int selectedIndex() const;  // 1-based, 0 when none
    // The password dialog against entry `index`; true when it has no password
    // or the right one was typed. A stored plain value or an old digest is
    // replaced by a fresh digest.
    bool passwordAccepted(int index);

    common::UserRegistry users_;
    common::HoverLabels* hover_ = nullptr;
};

}  // namespace zonepick::shell
