#pragma once
// zonepick's start-up window: the shared one (common/shell/Frmpre.h) on the
// two-zone user list, opening the frame with Form1.

#include "common/shell/Frmpre.h"

namespace zonepick::shell {

class Frmpre : public common::Frmpre {
    Q_OBJECT
public:
    explicit Frmpre(QWidget* parent = nullptr);

    // Shows the frame with the main window; ends the process when the main
    // window cannot open the user's databases.
    static void showFrame();
};

}  // namespace zonepick::shell
