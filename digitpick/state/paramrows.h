#pragma once
// The parameter rows of the digit list windows as one table, in the
// order of their tick boxes: each member's captions, tick box, period
// chooser, history column, settings keys, grid header and the texts its boxes
// open with. The list window lays its rows out from it (and names each row's
// option button and box array in its own table by member), the filters
// (filters/paramtable.h) add each member's value of a bet, and the bounds from
// history read its columns.

#include <array>
#include <cstddef>
#include <vector>

namespace digitpick::state {

// Numbered as the member's tick box (Check1 index).
enum class DigitParam : int {
    Sum = 0,
    BigCount = 1,
    OddCount = 2,
    SameNeighbourCount = 3,
    ConsecutiveCount = 4,
    ReverseConsecutiveCount = 5,
    Position1 = 6,
    Position2 = 7,
    Position3 = 8,
    Position4 = 9,
    Position5 = 10,
    Position6 = 11,
    Position7 = 12,
    OddSum = 13,
    EvenSum = 14,
    BigSum = 15,
    SmallSum = 16,
    OmissionSum = 17,
    Mod3Count0 = 18,
    Mod3Count1 = 19,
    Mod3Count2 = 20,
    DistinctDigitCount = 21,
    AcValue = 22,
    RepeatCount = 23,
    SameDigitCount = 24,
    Span = 25,
    ParityAsLast = 26,
    BigSmallAsLast = 27,
    RiseFallAsLast = 28,
};
// Every array by member is this long; the table fails to compile when a row
// is missing.
constexpr int DigitParamCount = 29;

inline bool isPosition(DigitParam m) { return m >= DigitParam::Position1 && m <= DigitParam::Position7; }
// 1..7 for the position members, 0 for the others.
inline int positionOf(DigitParam m) { return isPosition(m) ? int(m) - int(DigitParam::Position1) + 1 : 0; }
// The members that compare a bet with the latest draw.
bool usesLastDraw(DigitParam m);

struct DigitParamInfo {
    DigitParam member;
    const char* routine;  // "FilterSum"
    const char* caption;  // the option button's caption
    const char* header;   // over the parameter column after a run; null: no column (positions)
    int check;            // Check1 index
    int combo;            // Combo1 index
    const char* column;   // history column of fig
    const char* lowKey;   // settings keys of boxes lower, upper and list
    const char* highKey;
    const char* listKey;
    const char* upperText;  // what the upper box holds when the window opens (the lower one: 0)
    const char* countText;  // what the N box holds when the window opens
};

const std::array<DigitParamInfo, DigitParamCount>& digitParams();
const DigitParamInfo& digitParam(DigitParam m);
// The rows a period chooser fills: every row for the chooser of all rows
// (AllRowsChooser), else the one row whose chooser it is; none for an index
// out of range.
constexpr int AllRowsChooser = 20;
std::vector<DigitParam> rowsOfChooser(int chooser);

}  // namespace digitpick::state
