#pragma once
// The prize-rule editor of zonepick: one tab per rule with its front and
// back hits (the shared editor's shell holds the name, the amount, OK and
// the note). It works on the stored rules alone: the prize check reads them
// from the store each time it runs.

#include "common/prize/prizeeditor.h"
#include "zonepick/prize/prizerules.h"

#include <array>

class QGroupBox;
class QRadioButton;

namespace zonepick::prize {

class frmPrize : public common::PrizeEditor {
    Q_OBJECT
public:
    explicit frmPrize(QWidget* parent = nullptr);

    template <typename T>
    using PerRule = std::array<T*, RuleCount>;

    PerRule<QGroupBox> Frame1{}, Frame2{};
    PerRule<QRadioButton> Option1{}, Option2{}, Option3{}, Option4{}, Option5{};
    // Back hits 1 and 2, and 0: without it a rule's back hits could never
    // go back to none once changed.
    PerRule<QRadioButton> Option21{}, Option22{}, Option20{};

    // Tab captions and tooltips (fixed; they do not follow edits).
    static QString ruleCaption(int rule);
    static QString ruleToolTip(int rule);

    void Option_Click(int index, int frontHits);    // Option1..Option5
    void OptionHou_Click(int index, int backHits);  // Option20..Option22

protected:
    QWidget* buildHits(int index, QWidget* panel) override;
    QStringList offeredNames() const override;
    void loadRules() override;
    void storeLevelName(int level, const QString& name) override;
    void storeAmounts(const std::vector<std::int32_t>& amounts) override;

private:
    QRadioButton* frontOption(int index, int hits) const;

    QString app_;
};

// Shows the editor modeless; an open one comes to the front.
frmPrize* showPrizeRules();

}  // namespace zonepick::prize
