#pragma once
// The prize check of a digit list: every bet against the last draw, graded
// under the user's rules in one parallel pass (common/prize/classcheck.h).
// A bet's class is its matched run (the longest run of neighbouring compared
// positions equal to the draw's digits, 0..7) and, with a special number,
// whether its last digit equals the draw's: class = run * 2 + hit. "Best
// first" is then run descending, hit descending, idx ascending. With a
// special number the compared positions are 1..P-1, else 1..P.
//
// Every figure the window and the record show comes from the counts per
// class, so nothing is written into the list.

#include "common/prize/classcheck.h"
#include "digitpick/prize/prizerules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace digitpick::prize {

using common::prize::ClassCheck;
using common::prize::Order;
using common::prize::Side;

// A bet costs 2 yuan.
constexpr long long BetPrice = 2;
constexpr int RunClasses = 8;
constexpr int Classes = 2 * RunClasses;

struct DigitDraw {
    std::int32_t issue = 0;
    int positions = 5;
    std::array<int, 7> digits{};
};

// The last stored draw of the process state; nullopt with an empty history.
std::optional<DigitDraw> lastDigitDraw();

// Why a game of this shape cannot be checked (a special number needs at
// least five positions: with fewer no level is defined); nullopt when it can.
std::optional<QString> uncheckableReason(int positions, bool hasSpecialNumber);

struct LevelRow {
    QString name;
    long long count = 0;  // remaining bets of every level of this name
};

struct PrizeSummary {
    std::vector<LevelRow> rows;
    long long keptBets = 0;
    long long filteredBets = 0;
    long long cost = 0;    // remaining bets x 2
    long long income = 0;  // the prize money of the remaining bets
    long long balance() const { return income - cost; }
};

class DigitPrizeCheck {
public:
    // Null when cancelled.
    static std::shared_ptr<const DigitPrizeCheck> run(const betlist::BetList& list, const DigitDraw& draw,
                                                      bool hasSpecialNumber, const RuleSet& rules,
                                                      const betlist::Progress& progress = {});

    const ClassCheck& classes() const { return *classes_; }
    std::shared_ptr<const ClassCheck> classesPtr() const { return classes_; }
    const DigitDraw& draw() const { return draw_; }
    bool hasSpecialNumber() const { return special_; }
    const PrizeSummary& summary() const { return summary_; }

    int runOf(betlist::Packed bet) const { return classes_->classOf(bet) / 2; }
    int hitOf(betlist::Packed bet) const { return classes_->classOf(bet) % 2; }
    // The level a remaining bet wins (1..), 0 for none.
    int levelOf(betlist::Packed bet) const { return levelOfClass_[size_t(classes_->classOf(bet))]; }
    // The level's name and money; none when the bet wins nothing.
    std::optional<QString> levelNameOf(betlist::Packed bet) const;
    std::optional<std::int32_t> moneyOf(betlist::Packed bet) const;

private:
    DigitPrizeCheck() = default;
    std::shared_ptr<const ClassCheck> classes_;
    DigitDraw draw_;
    bool special_ = false;
    RuleSet rules_;
    std::array<int, Classes> levelOfClass_{};
    PrizeSummary summary_;
};

// The page typed into a page box: its text read as a number (a leading
// number, blanks before it skipped), minus one, rounded half to even, plus
// one. Text that does not begin with a number: nullopt (nothing changes).
// Pages count remaining bets of the order shown, 10000 a page.
std::optional<long long> pageOfText(const QString& text);

}  // namespace digitpick::prize
