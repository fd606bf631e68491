#pragma once
// What the prize-rule editors of both programs share: the amount box, the
// reading of an amount, the message for an amount that is not whole, and
// Ctrl+Tab to the next rule's tab.
//
// The amount box shows the stored amount as a plain number. The first key
// pressed in it switches it to seven digit places ("_" for a place not yet
// typed), keeping the amount shown, padded with leading zeros; from then on
// an amount must fill all seven places.

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace common {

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
// The amount of a box as it shows it now.
std::optional<std::int32_t> prizeAmountOf(const QLineEdit* box);

// The message for a box whose amount is not whole; `rule` names the rule
// (its tab caption).
QString prizeAmountErrorText(const QString& rule, const QString& shown);
const QString& prizeAmountErrorTitle();

// Ctrl+Tab (Ctrl alone) selects the tab after `current`, the first after
// the last: the tab to select, or -1 for any other key.
int ctrlTabTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count);

}  // namespace common
