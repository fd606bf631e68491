#pragma once
// The six-number multiple list (`zuhef`): six front numbers a bet, ascending,
// 12 yuan a bet. Its generation, its nineteen parameter filters, the
// integrated AND/OR filter over them, and its number, group and history
// filters, each a predicate over the packed bets run as one command of the
// list. The window (Gdanaganf) reads its controls and calls these.
//
// Every filter takes the undo copy first (preunslt := unslt) and only ever
// removes remaining bets, except the integrated filter, which decides over
// the bets remaining before it in one step. The list keeps no reasons.

#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/lists/listtable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zonepick::lists::six {

using SixBet = std::array<int, 6>;
constexpr long long BetPrice = 12;
inline const QString ListName = QStringLiteral("zuhef");

const betlist::Shape& shape();
betlist::Packed pack(const SixBet& bet);
SixBet unpack(betlist::Packed bet);
// The shape and reasons a build of `zuhef` uses.
common::ListKind listKind();
// The list `zuhef` of the working database at `databasePath`, shared by
// every window on it.
std::shared_ptr<common::StoredList> openList(const QString& databasePath);

// --- generation
// Every bet of the first P chosen numbers (ascending, no bankers among them)
// with the bankers: 6 - b drags chosen in lexicographic order of their
// places, the bankers put in ascending place. No bet for more than five
// bankers or fewer than 6 - b drags.
long long bankerDragCount(int P, int bankers);
betlist::Source bankerDragSource(const std::vector<int>& chosen, int P, const std::vector<int>& bankers);

// --- parameter filters, numbered as their tick boxes Check1(0..18)
enum class SixParam : int {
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
    Position6 = 18,
};
constexpr int SixParamCount = 19;

// 1..6 for the position members, 0 for the computed ones.
int positionOf(SixParam m);
inline bool isPosition(SixParam m) { return positionOf(m) != 0; }

struct SixParamInfo {
    SixParam member;
    const char* option;   // "Option23"
    const char* routine;  // "FilterSum"
    const char* caption;  // of the option button
    const char* header;   // over grid column 7; null for the positions (no column)
    const char* boxes;    // "Text2"
    const char* low;      // design texts of the bound boxes
    const char* high;
    const char* check;  // caption of its Check1 box
    bool digitKeys;     // its boxes take only digits, point, blank, backspace
};
const std::array<SixParamInfo, SixParamCount>& sixParams();
const SixParamInfo& sixParam(SixParam m);

struct SixContext {
    int Bitnum = 35;
    // The latest draw's five front numbers; empty without history.
    std::vector<int> lastDraw;
};

// Evaluates one member fast over packed bets: the member's value of a bet,
// the number at its place for a position.
class SixEvaluator {
public:
    SixEvaluator(SixParam m, const SixContext& ctx);
    int value(betlist::Packed bet) const;
    SixParam member() const { return m_; }

private:
    SixParam m_;
    double half_ = 17.5;
    std::uint64_t last_ = 0;  // mask of the latest draw's front numbers
};

// `canshu` after a computed member: its value of every bet.
class SixValues : public betlist::ValueSource {
public:
    SixValues(SixParam m, SixContext ctx);
    int value(betlist::Packed bet) const override;
    QString kind() const override;
    QByteArray save() const override;
    static std::shared_ptr<const betlist::ValueSource> load(const QByteArray& data);

private:
    SixContext ctx_;
    SixEvaluator eval_;
};

struct SixFilterSpec {
    SixParam member = SixParam::Sum;
    double low = 0, high = 0;  // as the boxes read (leniently)
    bool keep = true;          // KeepMode
    SixContext ctx;
};
// Inside the bounds, both included.
inline bool inside(double v, double lo, double hi) { return v >= lo && v <= hi; }
// The member's test as a single filter: the remaining bets outside (keep) or
// inside (exclude) the bounds are removed; a computed member leaves its value
// as every bet's `canshu`, a position member leaves `canshu` as it was.
betlist::CommandResult runSixParamFilter(betlist::BetList& list, const SixFilterSpec& asked,
                                         const betlist::Progress& progress = {});

// --- integrated filter
struct SixIntegratedSpec {
    std::array<bool, SixParamCount> ticked{};
    std::array<double, SixParamCount> low{}, high{};
    bool keepOption = true;  // Option1(0) "保留"
    bool andOption = true;   // Option37(0) "逻辑和"
    SixContext ctx;
};
// One step: the undo copy is the state before it; `canshu` becomes the
// value of the last ticked computed member in box order. A bet remaining
// before the step remains after it: keep+AND inside every ticked range;
// keep+OR inside at least one; exclude+AND not inside every one;
// exclude+OR inside none.
betlist::CommandResult runSixIntegrated(betlist::BetList& list, const SixIntegratedSpec& asked,
                                        const betlist::Progress& progress = {});

// --- number filter (Option25: 0 conflict, 1 companion, 2 keep)
enum class NumberMode { Conflict = 0, Companion = 1, Keep = 2 };
// Conflict removes bets holding every number, keep those not holding every
// one, companion those holding some but not all. A number given twice is
// never held twice.
betlist::CommandResult runSixNumberFilter(betlist::BetList& list, NumberMode mode, const std::vector<int>& numbers,
                                          const betlist::Progress& progress = {});

// --- keep-group and conflict-group filters
// A bet "holds a group" when it holds at least k of the entered numbers.
// Keep removes the remaining bets holding none; conflict removes the ones
// holding one. k above 6 is held by no bet.
betlist::CommandResult runSixGroupFilter(betlist::BetList& list, bool keep, const std::vector<int>& numbers, int k,
                                         const betlist::Progress& progress = {});

// --- history same-number filters (k = 5, 4, 3 for levels 1, 2, 3)
// Draws searched for the answer N: level 1 (k 5) the whole part of N when
// N is not 0 and below drawCount, else every draw; levels 2 and 3 the whole
// part of N, at most drawCount (0 searches none).
int historyDrawsSearched(int k, double N, int drawCount);
// Removes every remaining bet holding at least k of the five front numbers
// of one of `latestFirst` (each draw's five front numbers, in any order).
betlist::CommandResult runSixHistoryFilter(betlist::BetList& list, int k,
                                           const std::vector<std::array<int, 5>>& latestFirst,
                                           const betlist::Progress& progress = {});

// --- answers typed at the super filters' questions
// A number as an answer: a sign, digits and a fraction, blanks around;
// nullopt for anything else (an empty answer too).
std::optional<double> answerNumber(const QString& text);
// An entered number as the 16-bit conversion takes it: halves to even;
// nullopt when it does not convert.
std::optional<int> answerInt16(const QString& text);

// Header row of the grid: "号码索引", "1位".."5位", "第六位".
QStringList gridHeaders();
// Cost text: remaining bets times 12 and the unit.
QString costText(long long bets, bool afterLoad);

}  // namespace zonepick::lists::six
