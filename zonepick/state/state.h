#pragma once
// The process-wide state of zonepick: one record, zero-filled at start, read
// and written by every window. Arrays keep their designed index ranges (element
// 0 of number- and draw-indexed arrays is unused) but every index is checked:
// an index outside the range throws std::out_of_range instead of writing past
// the end. Capacities that user data can reach (draws, picks, simulated runs,
// rotation entries, prize rules) are refused with a Status whose message
// a window can show.

#include "common/base/checked.h"
#include "common/platform/alias.h"
#include "common/shell/usercontext.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace common::platform {
class Database;
class Recordset;
}  // namespace common::platform

namespace zonepick::state {

namespace cap {
constexpr int MaxDraws = 32767;   // rows 1..32767 of HistoryDraws
constexpr int ParamRows = 32768;  // parameter arrays: rows 0..32768
constexpr int MaxNumber = 36;     // largest front number; pick lists hold 36
constexpr int MaxNumberHou = 24;
constexpr int MaxPicks = 36;
constexpr int MaxSimRuns = 11520;
constexpr int MaxRotationEntries = 18500;
constexpr int MaxPrizeRules = 12;
}  // namespace cap

enum FilterZone { FrontZone = 1, BackZone = 2, WholeZone = 3 };

using common::Grid;
using common::Slots;
using common::Status;

using Col16 = Slots<std::int16_t>;

struct GameShape {
    int Bitnum = 0;              // front zone size, 28..36 once a user has entered
    int BitnumHou = 0;           // back zone size, 12..24
    Slots<double> IdealMean{8};  // positions 1..7

    // Front p (1..5): Bitnum/10 + (p-1)*Bitnum/5; back p (6, 7): BitnumHou/4 + (p-6)*BitnumHou/2.
    void computeIdealMean();
};

struct UserContext : common::UserContext {};

// The bets the open list window shows, as its print command prints them:
// each bet's numbers in place order, in the order shown. The list window
// whose print runs lists its rows here and takes them away when it goes.
struct ListedRows {
    using Visit = std::function<void(const std::vector<int>& numbers)>;
    const void* owner = nullptr;
    std::function<void(const Visit&)> forEach;
    explicit operator bool() const { return bool(forEach); }
    void reset() { *this = {}; }
};

// Open databases and recordsets that outlive one window. Recordsets are
// declared after the databases so that they are destroyed first; whoever
// replaces a database must drop the recordsets opened on it.
struct DatabaseSet {
    std::unique_ptr<plat::Database> HistoryDb;
    std::unique_ptr<plat::Database> CombinationDb;
    std::unique_ptr<plat::Database> ToolbarRotationDb;

    std::unique_ptr<plat::Recordset> YlqsRecordset;
    std::unique_ptr<plat::Recordset> YlqsHouRecordset;
    std::unique_ptr<plat::Recordset> YlqsQuanRecordset;
    std::unique_ptr<plat::Recordset> RotationRecordset;
    // Not a recordset of the database: the list windows' lists live in the
    // engine's store.
    ListedRows ListRecordset;

    DatabaseSet();
    ~DatabaseSet();
    DatabaseSet(DatabaseSet&&) noexcept;
    DatabaseSet& operator=(DatabaseSet&&) noexcept;
    // Drops the history recordsets, then the history database.
    void closeHistory();
    // Drops every recordset, then checkpoints and closes every database, so
    // that no write-ahead log stays beside a file (the end of the session).
    void closeAll();
};

// Parameter columns of `fig` (16-bit unless noted), rows 0..32768.
struct FigParamArrays {
    Col16 Znum, XZnum, DZnum, Sumgwnum, Zjnum, Zonum, Zgnum, Zynum, intYljz, Cnum, Onum, Jnum, Bignum, Smlnum, Mornum,
        Ltlnum, Modenum, Lnum, Lxnum, Fcodp, Mxzounum, Apzounum;
    Grid<std::int16_t, 4> Qnum;  // Qnum0..Qnum3
    Slots<float> R, A;
    FigParamArrays();
    // The 16-bit member named like the column (case-insensitive), or nullptr.
    Col16* column(const QString& name);
};

struct FigHouParamArrays {
    Col16 Znum, Sumgwnum, Zgnum, Zynum, intYljz, Cnum, Onum, Jnum, Bignum, Smlnum, Mornum, Ltlnum, Modenum, Lnum,
        Apzounum;
    FigHouParamArrays();
    Col16* column(const QString& name);
};

struct FigQuanParamArrays {
    Col16 Znum, XZnum, DZnum, Sumgwnum, Zjnum, Zonum, Zgnum, Zynum, intYljz, Cnum, Onum, Jnum, Bignum, Smlnum, Mornum,
        Ltlnum, Modenum, Lnum, Lxnum, Fcodp, Apzounum;
    Grid<std::int16_t, 4> Qnum;
    FigQuanParamArrays();
    Col16* column(const QString& name);
};

// The 16-bit parameter columns of each history table with the arrays of
// their values, in the order a draw's row holds them: writing a draw
// (history/parabatch), loading the arrays, the columns the bounds may read
// and column() all go through these lists. A new column is one row here,
// its array above and its field of the zone's parameters (history/params.h).
template <typename Arrays>
struct ParamColumn {
    const char* name;
    Col16 Arrays::*values;
};
inline constexpr ParamColumn<FigParamArrays> kFigParamColumns[] = {
    {"Znum", &FigParamArrays::Znum},         {"XZnum", &FigParamArrays::XZnum},
    {"DZnum", &FigParamArrays::DZnum},       {"Sumgwnum", &FigParamArrays::Sumgwnum},
    {"Zjnum", &FigParamArrays::Zjnum},       {"Zonum", &FigParamArrays::Zonum},
    {"Zgnum", &FigParamArrays::Zgnum},       {"Zynum", &FigParamArrays::Zynum},
    {"intYljz", &FigParamArrays::intYljz},   {"Cnum", &FigParamArrays::Cnum},
    {"Onum", &FigParamArrays::Onum},         {"Jnum", &FigParamArrays::Jnum},
    {"Bignum", &FigParamArrays::Bignum},     {"Smlnum", &FigParamArrays::Smlnum},
    {"Mornum", &FigParamArrays::Mornum},     {"Ltlnum", &FigParamArrays::Ltlnum},
    {"Modenum", &FigParamArrays::Modenum},   {"Lnum", &FigParamArrays::Lnum},
    {"Lxnum", &FigParamArrays::Lxnum},       {"Fcodp", &FigParamArrays::Fcodp},
    {"Mxzounum", &FigParamArrays::Mxzounum}, {"Apzounum", &FigParamArrays::Apzounum},
};
inline constexpr ParamColumn<FigHouParamArrays> kFigHouParamColumns[] = {
    {"Znum", &FigHouParamArrays::Znum},         {"Sumgwnum", &FigHouParamArrays::Sumgwnum},
    {"Zgnum", &FigHouParamArrays::Zgnum},       {"Zynum", &FigHouParamArrays::Zynum},
    {"intYljz", &FigHouParamArrays::intYljz},   {"Cnum", &FigHouParamArrays::Cnum},
    {"Onum", &FigHouParamArrays::Onum},         {"Jnum", &FigHouParamArrays::Jnum},
    {"Bignum", &FigHouParamArrays::Bignum},     {"Smlnum", &FigHouParamArrays::Smlnum},
    {"Mornum", &FigHouParamArrays::Mornum},     {"Ltlnum", &FigHouParamArrays::Ltlnum},
    {"Modenum", &FigHouParamArrays::Modenum},   {"Lnum", &FigHouParamArrays::Lnum},
    {"Apzounum", &FigHouParamArrays::Apzounum},
};
inline constexpr ParamColumn<FigQuanParamArrays> kFigQuanParamColumns[] = {
    {"Znum", &FigQuanParamArrays::Znum},         {"XZnum", &FigQuanParamArrays::XZnum},
    {"DZnum", &FigQuanParamArrays::DZnum},       {"Sumgwnum", &FigQuanParamArrays::Sumgwnum},
    {"Zjnum", &FigQuanParamArrays::Zjnum},       {"Zonum", &FigQuanParamArrays::Zonum},
    {"Zgnum", &FigQuanParamArrays::Zgnum},       {"Zynum", &FigQuanParamArrays::Zynum},
    {"intYljz", &FigQuanParamArrays::intYljz},   {"Cnum", &FigQuanParamArrays::Cnum},
    {"Onum", &FigQuanParamArrays::Onum},         {"Jnum", &FigQuanParamArrays::Jnum},
    {"Bignum", &FigQuanParamArrays::Bignum},     {"Smlnum", &FigQuanParamArrays::Smlnum},
    {"Mornum", &FigQuanParamArrays::Mornum},     {"Ltlnum", &FigQuanParamArrays::Ltlnum},
    {"Modenum", &FigQuanParamArrays::Modenum},   {"Lnum", &FigQuanParamArrays::Lnum},
    {"Lxnum", &FigQuanParamArrays::Lxnum},       {"Fcodp", &FigQuanParamArrays::Fcodp},
    {"Apzounum", &FigQuanParamArrays::Apzounum},
};

// Every column of a history table ("fig", "figHou", "figQuan", in any case)
// in the order a row is written: Idx, fig0, the numbers, the parameter
// columns above, then the interval counts and the fitted line the table
// holds. Empty for any other table.
const QStringList& historyColumns(const QString& table);

struct DrawHistory {
    // Row r = the r-th draw: column 0 the issue, 1..5 front numbers, 6..7 back numbers.
    Grid<std::int32_t, 8> HistoryDraws{cap::MaxDraws + 1};
    int DrawCount = 0;
    bool HistoryLoaded = false;
    bool HistoryLoadedHou = false;
    bool HistoryLoadedQuan = false;

    FigParamArrays FigParams;
    FigHouParamArrays FigHouParams;
    FigQuanParamArrays FigQuanParams;
    // Deviation from the ideal mean by row and position: 1..5 from `fig`, 6..7 from `figHou`.
    Grid<double, 8> Lcz{cap::ParamRows + 1};
    // The array under its own name: the loaders and the parameter batch write
    // it, the analysis windows read it; Lcz mirrors the column names.
    Grid<double, 8>& IdealDeviation() { return Lcz; }
    const Grid<double, 8>& IdealDeviation() const { return Lcz; }

    // Refuses a history that would exceed 32767 draws.
    static Status checkDrawCount(long long count);
    // Writes a new draw at row DrawCount + 1 and raises DrawCount; refused when full.
    Status appendDraw(std::int32_t issue, const std::array<int, 7>& numbers);
    // The issue of the last stored draw; 0 with an empty history.
    std::int32_t lastIssue() const { return HistoryDraws(DrawCount, 0); }
};

struct FrequencyFigures {
    Slots<int> Omission{cap::MaxNumber + 1};
    Slots<int> OmissionHou{cap::MaxNumberHou + 1};
    Slots<int> OmissionQuan{cap::MaxNumber + 1};
    Slots<int> NumberFrequency{cap::MaxNumber + 1};
    Slots<int> NumberFrequencyHou{cap::MaxNumberHou + 1};
    Slots<int> NumberFrequencyQuan{cap::MaxNumber + 1};
    // The percentages of the front and back numbers the history windows
    // show; the whole draw's stay in its table alone.
    Slots<double> NumberProbability{cap::MaxNumber + 1};
    Slots<double> NumberProbabilityHou{cap::MaxNumberHou + 1};
};

// The picks of one zone. Invariants kept by every operation here:
// no number is chosen and a banker at once; ChosenNumbers[1..ChosenCount]
// are exactly the numbers whose ChosenFlags is on, and
// ChosenOrder[ChosenNumbers[k]] == k (the same for the bankers);
// HasBankers == (BankerCount != 0).
struct PickSet {
    Slots<int> ChosenNumbers{cap::MaxPicks + 1};
    int ChosenCount = 0;
    Slots<bool> ChosenFlags{cap::MaxNumber + 1};
    Slots<int> ChosenOrder{cap::MaxNumber + 1};
    Slots<int> BankerNumbers{cap::MaxPicks + 1};
    int BankerCount = 0;
    Slots<bool> BankerFlags{cap::MaxNumber + 1};
    Slots<int> BankerOrder{cap::MaxNumber + 1};
    bool HasBankers = false;
    int LastClickedNumber = 0;

    // Adds n at the end of the chosen list (clearing a banker mark first).
    // Refused for a number outside 1..36 or a full list; choosing a chosen
    // number changes nothing.
    Status choose(int n);
    // Removes n, closing the gap; nothing happens when n is not chosen.
    void unchoose(int n);
    Status markBanker(int n);
    void unmarkBanker(int n);
    void clear();
    // True when the invariants hold; otherwise *why says which.
    bool invariantHolds(QString* why = nullptr) const;
};

struct PickState {
    PickSet front;                     // ChosenNumbers, BankerNumbers, ...
    PickSet back;                      // ChosenNumbersHou, BankerNumbersHou, ...
    std::array<bool, 2> StartReady{};  // 0 front, 1 back
};

struct SimState {
    Slots<int> Prediction{17};
    Slots<int> PredictionHou{9};
    int PredictionSize = 0;
    int PredictionSizeHou = 0;
    bool UsePrediction = false;
    Grid<std::int16_t, 8> SimBets{cap::MaxSimRuns + 1};  // runs 1..11520, columns 1..7
    int SimBetCount = 0;
    bool SimMultiMode = false;

    Status setSimBetCount(int runs);
    // Stores the bet of run `run` (1..11520): five front then two back numbers.
    Status setSimBet(int run, const std::array<int, 7>& numbers);
};

struct RotationState {
    bool RotationMode = false;
    bool RotationWithBankers = false;
    Slots<int> RotationPool{cap::MaxPicks + 1};
    Slots<QString> RotationBetText{cap::MaxRotationEntries + 1};  // entries 1..18500

    Status setRotationBet(int entry, const QString& text);
};

struct HandOff {
    QString PrizeCheckTable;
    int SelectedSaveRow = 0;
};

// The user's prize rules as the last prize check read them from the
// settings store, rules 1..12: the check grades by them.
struct PrizeRules {
    Grid<int, 2> PrizeHits{cap::MaxPrizeRules + 1};  // (rule, 0) front hits, (rule, 1) back hits
    Slots<std::int32_t> PrizeMoney{cap::MaxPrizeRules + 1};
    Slots<QString> PrizeLevelNames{cap::MaxPrizeRules + 1};

    Status setRule(int rule, int frontHits, int backHits, std::int32_t money, const QString& name);
};

struct AnalysisSelectors {
    int AnalysisZone = 0;
    QString AnalysisColumn;
    int FollowStep = 0;
    int ParityKind = 0;
    int PieMode = 0;
    int TrendPosition = 0;
};

struct OutputSettings {
    int PrintPerLine = 0;
};

struct State {
    GameShape shape;
    UserContext user;
    DatabaseSet db;
    DrawHistory history;
    FrequencyFigures figures;
    PickState picks;
    SimState sim;
    RotationState rotation;
    HandOff handoff;
    PrizeRules prize;
    AnalysisSelectors analysis;
    OutputSettings output;
};

// The one record of the process.
State& state();
// Replaces the record with a fresh zero-filled one (tests, a new sign-in).
void resetState();

}  // namespace zonepick::state
