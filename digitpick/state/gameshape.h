#pragma once
// The game shape in the user's settings application (DR followed by the
// user's name): Base/Rulebit (positions), EspeSL/Exist (a special last
// number), Special/Rule (its largest digit), Base/Rule (digit 0 not used) and
// Base/intFst (the range of position 1).
//
// The user sets the shape when the user is created and may change it while the
// history is empty: the parameters of stored draws depend on it. Stored values
// are read defensively: not a number gives the default, a number outside the
// range is brought to its nearest meaning.

#include "digitpick/state/state.h"

#include <QString>

#include <array>

namespace digitpick::state {

// "DR" followed by the user's name.
QString userApp(const QString& user);

int clampPositionCount(const QString& stored);       // 3..7, default 5
bool readSpecialFlag(const QString& stored);         // "True" / nonzero, default false
int clampSpecialPositionMax(const QString& stored);  // 0..9, default 9
int clampLowestDigit(const QString& stored);         // 0 or 1, default 0
int clampFirstPositionMax(const QString& stored);    // 9 or 6, default 9

// The shape as stored for `user`; missing keys give the defaults.
GameShape readGameShape(const QString& user);
// Writes all five keys ("True"/"False" for the flag).
void saveGameShape(const QString& user, const GameShape& shape);

// A one-line description for the user ("5位数字，第1位0~9，第2~5位0~9").
QString describeGameShape(const GameShape& shape);

// ---- the one rule of what a draw, a pick and a bet may hold ----
//
// The board, the typed entry, the grid edit of a stored draw, every reader
// of draws (texts, the online update, downloads) and the reader of bet texts
// ask this rule and no other, so that no digit the game cannot draw reaches
// a pick or a stored draw, and what the program writes it reads back.

// The digits low..high; empty when high < low.
struct DigitRange {
    int low = 0;
    int high = -1;
    bool empty() const { return high < low; }
    bool contains(int d) const { return d >= low && d <= high; }
    bool operator==(const DigitRange&) const = default;
};

// The digits the game takes at position p: from 1 when digit 0 is not used,
// up to 6 at position 1 unless it takes all ten, up to SpecialPositionMax at
// the last position of a game with a special number (without one that value
// plays no part); empty for a position the game does not have.
DigitRange digitRange(const GameShape& shape, int p);
bool digitAllowed(const GameShape& shape, int p, int d);

// The first position 1..PositionCount of digits[1..7] the game does not take
// at it; 0 when the draw fits.
int firstBreach(const GameShape& shape, const std::array<int, 8>& digits);
// "第5位的号码9不在本彩票这一位的号码范围(0~5)之内".
QString breachText(const GameShape& shape, int p, int d);

}  // namespace digitpick::state
