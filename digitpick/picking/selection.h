#pragma once
// The rules of the selection board as plain code: the toggle, invert, clear
// and select all of one position of DigitSelection, the texts the board
// shows, and the digits the game shape lets a position take.
//
// Invariants of DigitSelection, kept by every operation here:
// - ChosenDigitCounts(p) is the number of digits d with ChosenFlags(p, d).
// - ChosenDigits(p, 1..count) holds each chosen digit once, in the order the
//   digits were added (a removal closes the gap); ChosenOrder(p, d) is the
//   place of a chosen digit d.
// - ChosenText(p) is " d " per digit in list order ("" for none).
// The board's commands keep one more: only digits the game takes at a
// position the game has are ever chosen (keepToShape restores it after the
// shape changed).

#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"

#include <QString>

#include <vector>

namespace digitpick::picking {

// The digits the game takes at position p: the game's one rule
// (state/gameshape.h).
inline state::DigitRange gameRange(const state::GameShape& shape, int p) { return state::digitRange(shape, p); }
inline bool usable(const state::GameShape& shape, int p, int d) { return state::digitAllowed(shape, p, d); }

// The bulk commands of a position's buttons.
enum BulkCommand { Invert = 10, Clear = 11, SelectAll = 12 };

// Flips digit d of position p and returns whether it is chosen afterwards.
// Positions outside 1..7 and digits outside 0..9 change nothing (false).
bool toggle(state::DigitSelection& s, int p, int d);
// Toggles every digit of `range`, ascending: the chosen digits outside the
// range keep their order, the formerly unchosen digits of the range follow.
void invert(state::DigitSelection& s, int p, state::DigitRange range);
void clear(state::DigitSelection& s, int p);
// The list becomes range.low..range.high ascending; nothing else stays chosen.
void selectAll(state::DigitSelection& s, int p, state::DigitRange range);
// One bulk command on position p, within the game's range of p. A position
// the game lacks, or a code other than 10, 11, 12, changes nothing; false then.
bool runBulk(state::DigitSelection& s, const state::GameShape& shape, int p, int code);

// " 3  5  1 " for the list 3, 5, 1.
QString chosenText(const state::DigitSelection& s, int p);
void rebuildText(state::DigitSelection& s, int p);
// The chosen digits of p in list order.
std::vector<int> chosenList(const state::DigitSelection& s, int p);

// Adds digit d at p when the game takes it and it is not chosen yet; true
// when it was added. Every automatic pick goes through this.
bool add(state::DigitSelection& s, const state::GameShape& shape, int p, int d);

// Removes every chosen digit the shape does not take (positions the game
// lacks included), keeping the order of the others. True when one went.
bool keepToShape(state::DigitSelection& s, const state::GameShape& shape);

}  // namespace digitpick::picking
