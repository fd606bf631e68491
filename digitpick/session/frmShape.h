#pragma once
// The game-shape dialog: how many digits a draw has, the range of position 1,
// whether the digit 0 is used and whether the last position is a special
// number with its own largest digit. Asked when a user is created, and from
// the main window while the user's history is empty.

#include "digitpick/state/state.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace digitpick::session {

class frmShape : public QDialog {
    Q_OBJECT
public:
    explicit frmShape(QWidget* parent = nullptr);

    // Shows the dialog modal with `current`; the shape chosen, or nullopt on Cancel.
    static std::optional<state::GameShape> ask(const state::GameShape& current);

    void setShape(const state::GameShape& shape);
    state::GameShape shape() const;

    QComboBox* cboRulebit = nullptr;          // 3..7 positions
    std::array<QRadioButton*, 2> optFirst{};  // position 1: 0~9, 0~6
    QCheckBox* chkNoZero = nullptr;           // the digit 0 is not used
    QCheckBox* chkSpecial = nullptr;          // the last position is a special number
    QSpinBox* spnSpecialMax = nullptr;        // its largest digit
    QLabel* lblSummary = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void refresh();
};

}  // namespace digitpick::session
