#pragma once
// The process-wide state of digitpick: one record read and written by every
// window. Arrays keep their fixed index ranges (element 0 of draw- and
// position-indexed arrays is unused) and every index is checked: an index
// outside the range throws std::out_of_range instead of writing past the end.
// The history holds at most 4096 draws (the newest of the history database,
// which keeps older ones unread); more is refused with a Status whose message
// a window can show.

#include "common/base/checked.h"
#include "common/platform/alias.h"
#include "common/shell/usercontext.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace common::platform {
class Database;
}  // namespace common::platform

namespace digitpick::state {

namespace cap {
constexpr int MaxDraws = 4096;   // rows 1..4096 of the history arrays
constexpr int MaxPositions = 7;  // positions 1..7
constexpr int Digits = 10;       // digits 0..9
}  // namespace cap

using common::Grid;
using common::Slots;
using common::Status;

using Col16 = Slots<std::int16_t>;
// Rows 0..4096 by a fixed number of columns.
template <typename T, int Cols>
using DrawGrid = Grid<T, Cols>;
// Position 0..7 by digit 0..9.
template <typename T>
using PositionDigits = Grid<T, cap::Digits>;

// The shape of the user's game, read from the user's settings when the main
// window loads (gameshape.h keeps every value in its range).
struct GameShape {
    int PositionCount = 5;          // 3..7 digits a draw
    bool HasSpecialNumber = false;  // the last position is a special number
    int SpecialPositionMax = 9;     // largest digit of the special last position, 0..9
    int LowestDigit = 0;            // 1: the digit 0 is not used
    int FirstPositionMax = 9;       // 9: position 1 takes 0..9; 6: position 1 takes 0..6

    bool operator==(const GameShape&) const = default;
};

using common::UserContext;

struct ShownBets;

// Open databases that outlive one window, and the bets the open list window
// shows.
struct DatabaseSet {
    std::unique_ptr<plat::Database> HistoryDb;
    std::unique_ptr<plat::Database> CombinationDb;

    // The bets the open list window shows (printzuhe.h).
    std::shared_ptr<const ShownBets> ListRecordset;

    DatabaseSet();
    ~DatabaseSet();
    DatabaseSet(DatabaseSet&&) noexcept;
    DatabaseSet& operator=(DatabaseSet&&) noexcept;
    // Closes the history database.
    void closeHistory();
    // Drops the shown bets, then checkpoints and closes every database, so
    // that no write-ahead log stays beside a file (the end of the session).
    void closeAll();
};

// The 16-bit parameter columns of `fig`, one T each: an array of every
// stored draw's values in FigParamArrays (T = Col16), one draw's value in
// history::DrawParams (T = std::int16_t).
template <typename T>
struct FigParamValues {
    T Sumnum{}, Sumgwnum{}, Jnum{}, Onum{}, ZnumJ{}, ZnumO{}, ZnumD{}, ZnumX{}, ZnumY{}, Bignum{}, Smlnum{}, Casenum{},
        Thsnum{}, intZfnum{}, Cpxnum{}, Equlnum{}, HiEqulnum{}, Seqnum{}, Hisequnum{}, Arrnum{}, Hiarrnum{}, Farrnum{},
        Hifarrnum{}, CnumJo{}, CnumDx{}, CnumSj{};

    bool operator==(const FigParamValues&) const = default;
};

// Each column above with its name: the one list of these columns. Writing a
// draw (history/parabatch), loading the arrays and the bounds from
// history go through it. A new column is a field above and its row here.
template <typename T>
struct ParamColumn {
    const char* name;
    T FigParamValues<T>::*values;
};
template <typename T>
inline constexpr ParamColumn<T> kFigParamColumns[] = {
    {"Sumnum", &FigParamValues<T>::Sumnum},       {"Sumgwnum", &FigParamValues<T>::Sumgwnum},
    {"Jnum", &FigParamValues<T>::Jnum},           {"Onum", &FigParamValues<T>::Onum},
    {"ZnumJ", &FigParamValues<T>::ZnumJ},         {"ZnumO", &FigParamValues<T>::ZnumO},
    {"ZnumD", &FigParamValues<T>::ZnumD},         {"ZnumX", &FigParamValues<T>::ZnumX},
    {"ZnumY", &FigParamValues<T>::ZnumY},         {"Bignum", &FigParamValues<T>::Bignum},
    {"Smlnum", &FigParamValues<T>::Smlnum},       {"Casenum", &FigParamValues<T>::Casenum},
    {"Thsnum", &FigParamValues<T>::Thsnum},       {"intZfnum", &FigParamValues<T>::intZfnum},
    {"Cpxnum", &FigParamValues<T>::Cpxnum},       {"Equlnum", &FigParamValues<T>::Equlnum},
    {"HiEqulnum", &FigParamValues<T>::HiEqulnum}, {"Seqnum", &FigParamValues<T>::Seqnum},
    {"Hisequnum", &FigParamValues<T>::Hisequnum}, {"Arrnum", &FigParamValues<T>::Arrnum},
    {"Hiarrnum", &FigParamValues<T>::Hiarrnum},   {"Farrnum", &FigParamValues<T>::Farrnum},
    {"Hifarrnum", &FigParamValues<T>::Hifarrnum}, {"CnumJo", &FigParamValues<T>::CnumJo},
    {"CnumDx", &FigParamValues<T>::CnumDx},       {"CnumSj", &FigParamValues<T>::CnumSj},
};

// Every field of FigParamValues has its row, each once.
constexpr bool figParamColumnsWhole() {
    using V = FigParamValues<std::int16_t>;
    constexpr auto& list = kFigParamColumns<std::int16_t>;
    if (sizeof(V) != std::size(list) * sizeof(std::int16_t)) return false;
    for (std::size_t i = 0; i < std::size(list); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (list[i].values == list[j].values) return false;
    return true;
}
static_assert(figParamColumnsWhole(), "a row of kFigParamColumns for each field of FigParamValues");

// The row of the column named `name` (case-insensitive), or nullptr.
template <typename T>
const ParamColumn<T>* findParamColumn(const QString& name) {
    for (const ParamColumn<T>& c : kFigParamColumns<T>)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The parameter columns of `fig`, rows 0..4096.
struct FigParamArrays : FigParamValues<Col16> {
    Slots<bool> Sumjonum;
    DrawGrid<std::int16_t, 3> Div3;  // Div30..Div32
    DrawGrid<std::int16_t, 5> Div5;  // Div50..Div54
    DrawGrid<double, 8> Lcz;         // positions 1..7
    DrawGrid<bool, 8> Bitsml;        // positions 1..7
    DrawGrid<bool, 8> Bitj;          // positions 1..7

    FigParamArrays();
};

struct DrawHistory {
    // Row r = draw OlderRows + r of fig in Idx order: column 0 the issue, 1..7
    // the digits.
    DrawGrid<std::int32_t, 8> HistoryDraws{cap::MaxDraws + 1};
    int DrawCount = 0;
    // The draws of fig before row 1: a table longer than the history holds
    // keeps its oldest rows, unread; the history is its newest 4096 draws.
    // Nonzero only while DrawCount is 4096.
    int OlderRows = 0;
    bool HistoryLoaded = false;
    FigParamArrays FigParams;

    // The issue of the last stored draw; 0 with an empty history.
    std::int32_t lastIssue() const;
    // Every row of fig: the history's draws and the older ones before them.
    long long storedRows() const { return static_cast<long long>(DrawCount) + OlderRows; }
};

struct FrequencyFigures {
    PositionDigits<int> Omission{cap::MaxPositions + 1};
    PositionDigits<int> DigitFrequency{cap::MaxPositions + 1};
    PositionDigits<double> DigitProbability{cap::MaxPositions + 1};
};

// The digits chosen per position on the selection board.
struct DigitSelection {
    PositionDigits<bool> ChosenFlags{cap::MaxPositions + 1};
    Slots<int> ChosenDigitCounts{cap::MaxPositions + 1};
    Grid<std::int16_t, 11> ChosenDigits{cap::MaxPositions + 1};  // places 1..10
    PositionDigits<std::int16_t> ChosenOrder{cap::MaxPositions + 1};
    Slots<QString> ChosenText{cap::MaxPositions + 1};
};

struct OutputSettings {
    int PrintPerLine = 6;
};

// What the analysis board's menus hand to the windows they open: the column
// of fig the trend and distribution charts show (always a name from the
// board's fixed column list), and the distance of the follow table (0 the
// next draw, 1 the draw after it).
struct AnalysisSelectors {
    QString AnalysisColumn;
    int FollowStep = 0;
};

struct State {
    GameShape shape;
    UserContext user;
    DatabaseSet db;
    DrawHistory history;
    FrequencyFigures figures;
    DigitSelection selection;
    OutputSettings output;
    AnalysisSelectors analysis;
};

// The one record of the process.
State& state();
// Replaces the record with a fresh one (tests, a new sign-in).
void resetState();

}  // namespace digitpick::state
