#pragma once
// The parameter rows of the digit list windows as one table, in the
// order of their tick boxes: each member's option button, box array and the
// indexes of its boxes there, tick box, period chooser, history column,
// settings keys, grid header and the texts its boxes open with. The list
// window lays its rows out from it, the filters (filters/paramtable.h) add
// each member's value of a bet, and the bounds from history read its columns.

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
    Position1 = 6,  // .. Position7 = 12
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

inline bool isPosition(DigitParam m) { return int(m) >= 6 && int(m) <= 12; }
// 1..7 for the position members, 0 for the others.
inline int positionOf(DigitParam m) { return isPosition(m) ? int(m) - 5 : 0; }
// The members that compare a bet with the latest draw.
inline bool usesLastDraw(DigitParam m) {
    return m == DigitParam::RepeatCount || m == DigitParam::ParityAsLast || m == DigitParam::BigSmallAsLast ||
           m == DigitParam::RiseFallAsLast;
}

struct DigitParamInfo {
    DigitParam member;
    const char* routine;            // "FilterSum"
    const char* option;             // "OptSh", or the array "OptW" with optionIndex
    int optionIndex;                // -1: not an array
    const char* caption;            // the option button's caption
    const char* header;             // over the parameter column after a run; null: no column (positions)
    const char* boxes;              // its box array, "txtSh"
    int lower, upper, count, list;  // indexes into it
    int check;                      // Check1 index
    int combo;                      // Combo1 index
    const char* column;             // history column of fig
    const char* lowKey;             // settings keys of boxes lower, upper and list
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
