#pragma once
// The prize rule editors of digitpick ("中奖规则管理"): frmPrize edits the
// ten levels of a game with a special number (run, special hit, name,
// amount), frmPrize1 the six levels of a game without one (run, name,
// amount) and the group-pick box. One tab per level. Runs, hits, names and
// the box are saved the moment they are chosen; OK first reads every amount
// box and saves the amounts only when all are whole, else it shows the
// first bad one and saves none, keeping the window open.

#include "digitpick/prize/prizerules.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace digitpick::prize {

class DigitPrizeEditor : public QWidget {
    Q_OBJECT
public:
    RuleKind kind() const { return kind_; }
    int levels() const { return levelCount(kind_); }

    QTabBar* tbsOptions = nullptr;
    QStackedWidget* panels = nullptr;
    std::vector<QWidget*> Picture1;
    // The option of `run` on tab `index` (Option1..Option6 of frmPrize,
    // Option2..Option7 of frmPrize1); null for a run the tab does not offer.
    QRadioButton* Option(int run, int index) const;
    std::vector<QCheckBox*> Check1;  // frmPrize: "特别号选中" per tab
    std::vector<QComboBox*> Combo1;
    std::vector<QLineEdit*> MaskEdBox1;
    QCheckBox* groupPick = nullptr;  // frmPrize1: "是否组选"
    QPushButton* cmdOK = nullptr;
    QLabel* Label2 = nullptr;

    QString tabCaption(int level) const;

    void LoadPrizeRules();
    void tbsOptions_Click();
    void Option_Click(int index, int run);
    void Check1_Click(int index);
    void Combo1_Click(int index, int chosen);
    void cmdOK_Click();

protected:
    DigitPrizeEditor(RuleKind kind, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    int lowestRun() const { return kind_ == RuleKind::Special ? 1 : 2; }
    int highestRun() const { return kind_ == RuleKind::Special ? 6 : 7; }

    RuleKind kind_;
    QString app_;
    std::vector<std::array<QRadioButton*, 8>> options_;
};

class frmPrize : public DigitPrizeEditor {
    Q_OBJECT
public:
    explicit frmPrize(QWidget* parent = nullptr) : DigitPrizeEditor(RuleKind::Special, parent) {}
};

class frmPrize1 : public DigitPrizeEditor {
    Q_OBJECT
public:
    explicit frmPrize1(QWidget* parent = nullptr) : DigitPrizeEditor(RuleKind::Run, parent) {}
};

// Shows the editor of `kind` modeless; an open one comes to the front.
DigitPrizeEditor* showPrizeRules(RuleKind kind);

}  // namespace digitpick::prize
