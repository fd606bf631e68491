#pragma once
// The prize-rule editor of both programs ("中奖规则管理"): one tab per
// level, each with the program's own hit controls, a level name box and an
// amount box; OK, a note and Ctrl+Tab to the next tab. A program supplies
// its levels, its hit controls and how it reads and stores its rules.
//
// One rule for both: hits and names are stored the moment they are chosen;
// amounts only by OK, and only when every box holds a whole amount (else OK
// stores none, shows the first bad box and keeps the window open).
//
// The amount box shows the stored amount as a plain number. The first key
// pressed in it switches it to seven digit places ("_" for a place not yet
// typed), keeping the amount shown, padded with leading zeros; from then on
// an amount must fill all seven places.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace common {
inline namespace prize {

constexpr int PrizeAmountPlaces = 7;

// Shows `money` unswitched (a plain number).
void showPrizeAmount(QLineEdit* box, std::int32_t money);
// Makes the first key pressed in the box switch it to the seven places.
void installPrizeAmountSwitch(QLineEdit* box);
// Switches it now (what the first key does).
void switchPrizeAmountBox(QLineEdit* box);
bool prizeAmountSwitched(const QLineEdit* box);

// The amount a box shows: one to seven digits, nothing else (a place still
// "_", a sign, a blank); nullopt otherwise.
std::optional<std::int32_t> parsePrizeAmount(const QString& shown);

// Every box's amount, or the first box (0-based) whose amount is not whole.
struct PrizeAmounts {
    std::vector<std::int32_t> amounts;  // all of them, or empty
    int firstBad = -1;
    bool ok() const { return firstBad < 0; }
};
PrizeAmounts readPrizeAmounts(const QStringList& shown);

// The message for a box whose amount is not whole; `rule` names the rule
// (its tab caption).
QString prizeAmountErrorText(const QString& rule, const QString& shown);
const QString& prizeAmountErrorTitle();

// Ctrl+Tab (Ctrl alone) selects the tab after `current`, the first after
// the last: the tab to select, or -1 for any other key.
int ctrlTabTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count);

// Checks `button` alone in `group`; null checks none.
void checkOnly(QButtonGroup* group, QAbstractButton* button);

class PrizeEditor : public QWidget {
    Q_OBJECT
public:
    int levels() const { return int(tabs_.size()); }
    // The caption of tab `level` (1-based).
    QString tabCaption(int level) const;

    QTabBar* tbsOptions = nullptr;
    QStackedWidget* panels = nullptr;
    std::vector<QWidget*> Picture1;
    std::vector<QComboBox*> Combo1;
    std::vector<QLineEdit*> MaskEdBox1;
    QPushButton* cmdOK = nullptr;
    QLabel* Label2 = nullptr;

    // Shows the stored rules, the first tab in front.
    void LoadPrizeRules();
    // Only the panel of the chosen tab is shown and enabled.
    void tbsOptions_Click();
    // `chosen`: the entry picked from the list; typed text is not stored.
    void Combo1_Click(int index, int chosen);
    void cmdOK_Click();

protected:
    struct Tab {
        QString caption;
        QString toolTip;
    };
    explicit PrizeEditor(QWidget* parent = nullptr);
    // Lays the window out; call once from the program's constructor, then LoadPrizeRules.
    void build(const QString& objectName, const std::vector<Tab>& tabs, const QString& note);

    // The program's hit controls of tab `index`, placed left of the name
    // and amount; their parent is `panel`.
    virtual QWidget* buildHits(int index, QWidget* panel) = 0;
    // What stands beside OK (a box of the whole set); null for nothing.
    virtual QWidget* buildBesideOk() { return nullptr; }
    // The names each level box offers, in order.
    virtual QStringList offeredNames() const = 0;
    // Shows the stored rules: the program's own controls, and showLevel for
    // each level.
    virtual void loadRules() = 0;
    void showLevel(int index, const QString& name, std::int32_t money);
    // Stores level `level`'s name (1-based) as chosen from the list.
    virtual void storeLevelName(int level, const QString& name) = 0;
    // Stores every amount, level n at n - 1.
    virtual void storeAmounts(const std::vector<std::int32_t>& amounts) = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<Tab> tabs_;
};

}  // namespace prize
}  // namespace common
