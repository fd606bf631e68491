#pragma once
// The prize rule editors of digitpick on the shared editor's shell: frmPrize
// edits the ten levels of a game with a special number (run and special hit
// per tab), frmPrize1 the six levels of a game without one (run per tab) and
// the group-pick box.

#include "common/prize/prizeeditor.h"
#include "digitpick/prize/prizerules.h"

#include <array>
#include <vector>

class QCheckBox;
class QRadioButton;

namespace digitpick::prize {

class DigitPrizeEditor : public common::PrizeEditor {
    Q_OBJECT
public:
    RuleKind kind() const { return kind_; }

    // The option of `run` on tab `index` (Option1..Option6 of frmPrize,
    // Option2..Option7 of frmPrize1); null for a run the tab does not offer.
    QRadioButton* Option(int run, int index) const;
    std::vector<QCheckBox*> Check1;  // frmPrize: "特别号选中" per tab
    QCheckBox* groupPick = nullptr;  // frmPrize1: "是否组选"

    void Option_Click(int index, int run);
    void Check1_Click(int index);

    // The note under the tabs.
    static QString noteText(RuleKind kind);

protected:
    DigitPrizeEditor(RuleKind kind, QWidget* parent);
    QWidget* buildHits(int index, QWidget* panel) override;
    QWidget* buildBesideOk() override;
    QStringList offeredNames() const override;
    void loadRules() override;
    void storeLevelName(int level, const QString& name) override;
    void storeAmounts(const std::vector<std::int32_t>& amounts) override;

private:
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
