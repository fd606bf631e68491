#pragma once
// The prize-rule editor of zonepick ("中奖规则管理"): one tab per rule with
// its front and back hits, its level name and its amount. Hits and names are
// saved the moment they are chosen, amounts when OK is pressed; OK stops at
// the first amount that is not whole and keeps the window open.

#include "zonepick/prize/prizerules.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace zonepick::prize {

class frmPrize : public QWidget {
    Q_OBJECT
public:
    explicit frmPrize(QWidget* parent = nullptr);

    template <typename T>
    using PerRule = std::array<T*, RuleCount>;

    QTabBar* tbsOptions = nullptr;
    QStackedWidget* panels = nullptr;
    PerRule<QWidget> Picture1{};
    PerRule<QGroupBox> Frame1{}, Frame2{};
    PerRule<QRadioButton> Option1{}, Option2{}, Option3{}, Option4{}, Option5{};
    // Back hits 1 and 2, and 0: without it a rule's back hits could never
    // go back to none once changed.
    PerRule<QRadioButton> Option21{}, Option22{}, Option20{};
    PerRule<QComboBox> Combo1{};
    PerRule<QLineEdit> MaskEdBox1{};
    QPushButton* cmdOK = nullptr;
    QLabel* Label2 = nullptr;

    // Tab captions and tooltips (fixed; they do not follow edits).
    static QString tabCaption(int rule);
    static QString tabToolTip(int rule);

    void LoadPrizeRules();
    void tbsOptions_Click();
    void Option_Click(int index, int frontHits);  // Option1..Option5
    void OptionHou_Click(int index, int backHits);  // Option20..Option22
    void Combo1_Click(int index, int chosen);  // `chosen`: the entry picked from the list
    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QRadioButton* frontOption(int index, int hits) const;

    QString app_;
};

// Shows the editor modeless; an open one comes to the front.
frmPrize* showPrizeRules();

}  // namespace zonepick::prize
