#pragma once
// digitpick's start-up window: the shared one (common/shell/Frmpre.h) on the digit
// user list. A new user gives the shape of the game; entering opens the frame
// with Frmmain.

#include "common/shell/Frmpre.h"

namespace digitpick::shell {

class Frmpre : public common::Frmpre {
    Q_OBJECT
public:
    explicit Frmpre(QWidget* parent = nullptr);

    // Shows the frame with the main window; ends the process when the main
    // window cannot open the user's databases.
    static void showFrame();
};

}  // namespace digitpick::shell
