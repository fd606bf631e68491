#pragma once
// The six-number hit check: how many of the last draw's five front numbers
// each remaining bet of the six-number list (`zuhef`) holds, with the cost of
// the remaining bets at 12 yuan, a sort by that count and a page view. No
// prize rule applies.

#include "zonepick/prize/hitcheck.h"
#include "zonepick/prize/hitgridmodel.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zonepick::prize {

// The six-number list the check reads: the stored list `zuhef` of the
// user's working database, and when there is none what to tell the user
// (empty: nothing).
std::shared_ptr<const betlist::BetList> sixNumberList(QString* notice);

// The page a page box asks for: its number less one, rounded to the nearest
// whole number (a half to the even one), plus one. nullopt for a text that
// is no number or a page beyond the range of bet numbers.
std::optional<long long> sixNumberPage(const QString& text);

class GAganfDj : public QWidget {
    Q_OBJECT
public:
    explicit GAganfDj(QWidget* parent = nullptr);
    ~GAganfDj() override;

    // CheckSixNumberHits. False when there is nothing to check (the user was
    // told why): no draw, no six-number list, or a cancelled check.
    bool Form_Load();
    const std::shared_ptr<const HitCheck>& check() const { return check_; }

    QTableView* MSFlexGrid1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command111 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdQut = nullptr;
    QLabel* Label6 = nullptr;
    HitGridModel* gridModel() const { return model_; }

    void Command1_Click();    // sort by the count
    void Command111_Click();  // page of Text1
    void cmdQut_Click();

    static QStringList headers();

private:
    void buildUi();
    void bind(HitCheck::View view);

    std::shared_ptr<const HitCheck> check_;
    HitGridModel* model_ = nullptr;
};

}  // namespace zonepick::prize
