#pragma once
// The parameter rows of a list window as data: for each parameter filter
// its controls (option button, box array, tick box of the integrated filter,
// period combo), the history column its boxes are filled from and what the
// zone tab does with it; the period lists of the combos; the reading of the
// numbers typed into the boxes. The window applies these tables; tests read
// them as tables.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::lists {

// A member of the window's parameter filter family, numbered as its tick
// box in the frame "整合过滤选择" (Check1 index).
enum class ParamMember : int {
    Sum = 0,
    SumLastDigit = 1,
    ConsecutiveCount = 2,
    EvenCount = 3,
    BigCount = 4,
    BigLastDigitCount = 5,
    Count1To10 = 6,
    Count11To20 = 7,
    Count21Up = 8,
    Position1 = 9,
    Position2 = 10,
    Position3 = 11,
    Position4 = 12,
    Position5 = 13,
    MaxGap = 14,
    FirstLastDiff = 15,
    RepeatCount = 16,
    AcValue = 17,
    OmissionSpread = 18,
    SmallSum = 19,
    BigSum = 20,
    CustomInterval = 21,
    OddSum = 22,
    EvenSum = 23,
    LastDigitSum = 24,
    OmissionSum = 25,
    SameLastDigitCount = 26,
};
// Every array by member is this long; the tables of the members fail to
// compile when a row is missing.
constexpr int ParamMemberCount = 27;

inline bool isPosition(ParamMember m) { return int(m) >= 9 && int(m) <= 13; }
// 1..5 for the position members, 0 for the others.
inline int positionOf(ParamMember m) { return isPosition(m) ? int(m) - 8 : 0; }

// Which bets the counting mode of the integrated filter tests.
enum class MissScope { Remaining, All };

struct ParamInfo {
    ParamMember member;
    int row;                   // its period combo Combo1(row); -1: none (custom interval)
    const char* option;        // option button, "Option23"
    const char* routine;       // "FilterSum"
    const char* caption;       // the button's caption in the front zone
    const char* checkCaption;  // of its tick box Check1 in the frame "整合过滤选择"
    const char* gridHeader;    // over grid column 8 after a run
    const char* exportHeader;  // of its export column; null: no column (positions)
    const char* column;        // history column of its statistics; null: none
    const char* boxes;         // its box array, "Text2"
    const char* low;           // design texts of boxes 0, 1, 2
    const char* high;
    const char* count;
    MissScope misses;
    bool digitKeys;  // typing into its boxes lets only digits, point, blank, backspace through
};

// The members, by Check1 index.
const std::array<ParamInfo, ParamMemberCount>& paramInfos();
const ParamInfo& paramInfo(ParamMember m);
// The period combos Combo1(0..PeriodRows - 1): one for each member with a
// history column, and AllParamsRow, which stands for every parameter.
constexpr int PeriodRows = ParamMemberCount;
constexpr int AllParamsRow = 20;
// The member of period combo `row` (any but AllParamsRow); null for any other row.
const ParamInfo* paramOfRow(int row);

// The rows with a history column in the order the bounds are filled, in
// the order the value lists are filled, and top to bottom on the window.
const std::vector<int>& boundsRowOrder();
const std::vector<int>& valueListRowOrder();
const std::vector<int>& screenRowOrder();

// --- period lists
struct PeriodItem {
    QString text;
    int draws;  // 0: every draw
};
// "前所有期" (0), then "前10期" (10) .. "前200期" (200).
const std::vector<PeriodItem>& periodItems();
// What a combo shows before the user picks an item.
QString periodPlaceholder();
// Only draws with Idx above this count: the last `periodDraws` of
// `drawCount`, every draw for 0 or a period at least as long as the history.
int periodThreshold(int drawCount, int periodDraws);

// --- numbers typed into the boxes
// The leading number of a text, blanks, tabs and line breaks skipped
// wherever they stand: a sign, digits, one point, an exponent, or &H / &O
// followed by hex or octal digits; 0 when the text does not start with one.
double boxNumber(const QString& text);
// Rounded to the nearest whole number, halves to the even one; nullopt
// outside -32768..32767.
std::optional<int> toInt16(double v);
// How many values a count box asks for: nullopt when it does not fit (the
// row's list is then left as it is).
std::optional<int> countOf(const QString& text);
// An interval end of the custom interval as its count takes it: the text as
// a number (2.5 -> 2, 3.5 -> 4); 0 for a text that is no number or does not
// fit 16 bits.
int intervalEnd(const QString& text);
// Keys that pass the digit-only boxes: digits, point, blank, backspace; a
// value list box (`list`) takes the separators of a list too.
bool acceptsKey(int keyAscii, bool list = false);

// --- the zone tab
struct ZoneControls {
    QString historyTable;                         // "fig", "figHou", "figQuan"
    std::array<bool, ParamMemberCount> option{};  // option button enabled
    std::array<bool, ParamMemberCount> optionShown{};
    std::array<bool, ParamMemberCount> check{};  // Check1 box enabled
    std::array<bool, ParamMemberCount> boxes{};  // the four boxes enabled
    std::array<bool, 8> chkBt{};                 // ChkBt(1..7) enabled
    std::array<bool, 8> chkBtShown{};            // ChkBt(1..7) shown
    bool option27 = true;                        // "历史同N号滤" of the most numbers
    // Captions of Option27 (empty: left as it is), Option28, Option26, and of
    // Option7 with Check1(15).
    QString option27Caption, option28Caption, option26Caption, firstLastCaption;
};
// The control states of zone 1 (front), 2 (back) or 3 (whole draw).
ZoneControls zoneControls(int zone);
// Whether a member has a computation in a zone: elsewhere it does nothing.
bool memberComputes(ParamMember m, int zone);

}  // namespace zonepick::lists
