/*
 * Implements the process record: its array sizes, the order its databases close in, and the
 * checked writes into its lists. Operations with a capacity test it before changing anything and
 * answer with a refusing Status, so a refused call leaves the record as it was. The column lists
 * of the header drive sizing, lookup and the table layouts alike, which keeps the three in step.
 * The record is created on first use and reached through state().
 */
#include "zonepick/state/state.h"

#include "common/platform/db.h"

namespace zonepick::state {

namespace {
// One more than the highest row, since rows run from 0 to 32768.
constexpr int ParamSize = cap::ParamRows + 1;

bool numberInRange(int n) { return n >= 1 && n <= cap::MaxNumber; }

// Finds the member by name and returns its address inside `a`, so the pointer is good only while
// that object lives. Columns outside the list, such as Qnum0 or R, give nullptr.
template <typename Arrays, std::size_t N>
Col16* findColumn(Arrays& a, const QString& name, const ParamColumn<Arrays> (&list)[N]) {
    for (const ParamColumn<Arrays>& c : list)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &(a.*c.values);
    return nullptr;
}

template <typename Arrays, std::size_t N>
void sizeColumns(Arrays& a, const ParamColumn<Arrays> (&list)[N]) {
    for (const ParamColumn<Arrays>& c : list) a.*c.values = Col16(ParamSize);
}

template <typename Arrays, std::size_t N>
QStringList columnsOf(int numbers, const ParamColumn<Arrays> (&list)[N], const QStringList& after) {
    QStringList c{QStringLiteral("Idx")};
    // Runs to `numbers` inclusive because fig0 comes before the numbers: 5 gives fig0 to fig5.
    for (int k = 0; k <= numbers; ++k) c << QStringLiteral("fig%1").arg(k);
    for (const ParamColumn<Arrays>& p : list) c << QLatin1String(p.name);
    return c + after;
}
}  // namespace

void GameShape::computeIdealMean() {
    // Each position gets the middle of its equal share of the zone. With Bitnum 35 the five means
    // are 3.5, 10.5, 17.5, 24.5 and 31.5; with BitnumHou 12 the back ones are 3 and 9.
    for (int p = 1; p <= 5; ++p) IdealMean[p] = Bitnum / 10.0 + (p - 1) * Bitnum / 5.0;
    for (int p = 6; p <= 7; ++p) IdealMean[p] = BitnumHou / 4.0 + (p - 6) * BitnumHou / 2.0;
}

// These are defaulted here, not in the header, because unique_ptr needs the complete Database and
// Recordset types to destroy them and the header only declares them.
DatabaseSet::DatabaseSet() = default;
DatabaseSet::~DatabaseSet() = default;
DatabaseSet::DatabaseSet(DatabaseSet&&) noexcept = default;
DatabaseSet& DatabaseSet::operator=(DatabaseSet&&) noexcept = default;

// The recordsets were opened on HistoryDb and must go before it. The rotation and list entries and
// the other two databases stay open.
void DatabaseSet::closeHistory() {
    YlqsRecordset.reset();
    YlqsHouRecordset.reset();
    YlqsQuanRecordset.reset();
    HistoryDb.reset();
}

void DatabaseSet::closeAll() {
    YlqsRecordset.reset();
    YlqsHouRecordset.reset();
    YlqsQuanRecordset.reset();
    ListRecordset.reset();
    RotationRecordset.reset();
    common::checkpointAndClose({&HistoryDb, &CombinationDb, &ToolbarRotationDb});
}

// Qnum, R and A are not in the column list, so sizeColumns doesn't reach them and they get their
// rows here.
FigParamArrays::FigParamArrays() : Qnum(ParamSize), R(ParamSize), A(ParamSize) { sizeColumns(*this, kFigParamColumns); }

Col16* FigParamArrays::column(const QString& name) { return findColumn(*this, name, kFigParamColumns); }

FigHouParamArrays::FigHouParamArrays() { sizeColumns(*this, kFigHouParamColumns); }

Col16* FigHouParamArrays::column(const QString& name) { return findColumn(*this, name, kFigHouParamColumns); }

FigQuanParamArrays::FigQuanParamArrays() : Qnum(ParamSize) { sizeColumns(*this, kFigQuanParamColumns); }

Col16* FigQuanParamArrays::column(const QString& name) { return findColumn(*this, name, kFigQuanParamColumns); }

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid. isHistoryColumn accepts just these names, and an unknown table gets an empty list
// that matches nothing.
const QStringList& historyColumns(const QString& table) {
    static const QStringList fig = columnsOf(
        5, kFigParamColumns, {"Qnum0", "Qnum1", "Qnum2", "Qnum3", "R", "A", "Lcz1", "Lcz2", "Lcz3", "Lcz4", "Lcz5"});
    static const QStringList hou = columnsOf(2, kFigHouParamColumns, {"Lcz1", "Lcz2"});
    static const QStringList quan = columnsOf(7, kFigQuanParamColumns, {"Qnum0", "Qnum1", "Qnum2", "Qnum3"});
    static const QStringList none;
    if (table.compare(QLatin1String("fig"), Qt::CaseInsensitive) == 0) return fig;
    if (table.compare(QLatin1String("figHou"), Qt::CaseInsensitive) == 0) return hou;
    if (table.compare(QLatin1String("figQuan"), Qt::CaseInsensitive) == 0) return quan;
    return none;
}

Status DrawHistory::checkDrawCount(long long count) {
    if (count > cap::MaxDraws)
        return Status::refused(QStringLiteral("历史数据共%1期，超过了本程序能容纳的%2期，请删除较早的历史数据。")
                                   .arg(count)
                                   .arg(cap::MaxDraws));
    return Status::success();
}

Status DrawHistory::appendDraw(std::int32_t issue, const std::array<int, 7>& numbers) {
    // Widened before adding 1, so the sum is formed in 64 bits. At 32767 stored draws the check
    // sees 32768 and refuses.
    if (Status s = checkDrawCount(static_cast<long long>(DrawCount) + 1); !s) return s;
    auto& row = HistoryDraws.row(DrawCount + 1);
    row[0] = issue;
    for (int c = 0; c < 7; ++c) row[static_cast<std::size_t>(c + 1)] = numbers[static_cast<std::size_t>(c)];
    // Raised last, so that lastIssue() never points at a row still being filled.
    ++DrawCount;
    return Status::success();
}

Status PickSet::choose(int n) {
    if (!numberInRange(n)) return Status::refused(QStringLiteral("号码%1超出范围(1-%2)。").arg(n).arg(cap::MaxNumber));
    // Tested before the capacity, so choosing a number again succeeds even when the list is full.
    if (ChosenFlags[n]) return Status::success();
    if (ChosenCount >= cap::MaxPicks) return Status::refused(QStringLiteral("选号不能超过%1个。").arg(cap::MaxPicks));
    // Comes after the refusals, so a refused call keeps the banker mark; it comes before the flag
    // is set, so the number is never in both lists.
    if (BankerFlags[n]) unmarkBanker(n);
    ++ChosenCount;
    ChosenNumbers[ChosenCount] = n;
    ChosenOrder[n] = ChosenCount;
    ChosenFlags[n] = true;
    return Status::success();
}

namespace {
// Removes n from a list, closing the gap and renumbering the places behind it.
void removeFromList(Slots<int>& list, int& count, Slots<bool>& flags, Slots<int>& order, int n) {
    // The flag test makes a second removal harmless and ensures that order[n] is a real place.
    if (n < 1 || n > cap::MaxNumber || !flags[n]) return;
    const int place = order[n];
    // Removing 9 from 5, 9, 12 starts at place 2: 12 moves there and its order becomes 2. Place 3
    // is then zeroed and the count drops to 2.
    for (int k = place; k < count; ++k) {
        list[k] = list[k + 1];
        order[list[k]] = k;
    }
    list[count] = 0;
    --count;
    order[n] = 0;
    flags[n] = false;
}
}  // namespace

void PickSet::unchoose(int n) { removeFromList(ChosenNumbers, ChosenCount, ChosenFlags, ChosenOrder, n); }

Status PickSet::markBanker(int n) {
    if (!numberInRange(n)) return Status::refused(QStringLiteral("号码%1超出范围(1-%2)。").arg(n).arg(cap::MaxNumber));
    if (BankerFlags[n]) return Status::success();
    if (BankerCount >= cap::MaxPicks) return Status::refused(QStringLiteral("胆码不能超过%1个。").arg(cap::MaxPicks));
    // Mirror of choose(): marking a banker takes the number out of the chosen list, and the places
    // behind it move up.
    if (ChosenFlags[n]) unchoose(n);
    ++BankerCount;
    BankerNumbers[BankerCount] = n;
    BankerOrder[n] = BankerCount;
    BankerFlags[n] = true;
    HasBankers = true;
    return Status::success();
}

void PickSet::unmarkBanker(int n) {
    removeFromList(BankerNumbers, BankerCount, BankerFlags, BankerOrder, n);
    // Worked out from the count on every call, so it turns false only when the last banker goes.
    HasBankers = BankerCount != 0;
}

// Assigning a fresh set also resets LastClickedNumber and the banker list, not just the chosen
// numbers.
void PickSet::clear() { *this = PickSet{}; }

// Stops at the first broken rule and names it in *why, which may be null. Nothing is repaired.
bool PickSet::invariantHolds(QString* why) const {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    auto checkList = [&](const Slots<int>& list, int count, const Slots<bool>& flags, const Slots<int>& order,
                         const char* what) {
        if (count < 0 || count > cap::MaxPicks)
            return fail(QStringLiteral("%1: count %2").arg(QLatin1String(what)).arg(count));
        int flagged = 0;
        for (int n = 1; n <= cap::MaxNumber; ++n) {
            if (flags[n])
                ++flagged;
            else if (order[n] != 0)
                return fail(QStringLiteral("%1: order of %2 set").arg(QLatin1String(what)).arg(n));
        }
        if (flagged != count) return fail(QStringLiteral("%1: flags != count").arg(QLatin1String(what)));
        // Since order[n] must equal k, no number can fill two places. With as many flags as
        // places, the list then holds exactly the flagged numbers. Places behind the count are not
        // looked at.
        for (int k = 1; k <= count; ++k) {
            const int n = list[k];
            if (!numberInRange(n) || !flags[n] || order[n] != k)
                return fail(QStringLiteral("%1: place %2").arg(QLatin1String(what)).arg(k));
        }
        return true;
    };
    if (!checkList(ChosenNumbers, ChosenCount, ChosenFlags, ChosenOrder, "chosen")) return false;
    if (!checkList(BankerNumbers, BankerCount, BankerFlags, BankerOrder, "banker")) return false;
    for (int n = 1; n <= cap::MaxNumber; ++n)
        if (ChosenFlags[n] && BankerFlags[n]) return fail(QStringLiteral("%1 chosen and banker").arg(n));
    if (HasBankers != (BankerCount != 0)) return fail(QStringLiteral("HasBankers"));
    return true;
}

Status SimState::setSimBetCount(int runs) {
    // Zero is accepted and means no stored runs. The bets already in SimBets are left as they are.
    if (runs < 0 || runs > cap::MaxSimRuns)
        return Status::refused(QStringLiteral("模拟次数不能超过%1次。").arg(cap::MaxSimRuns));
    SimBetCount = runs;
    return Status::success();
}

Status SimState::setSimBet(int run, const std::array<int, 7>& numbers) {
    if (run < 1 || run > cap::MaxSimRuns)
        return Status::refused(QStringLiteral("模拟次数不能超过%1次。").arg(cap::MaxSimRuns));
    // Copies numbers[0..6] to columns 1..7, narrowed to 16 bits. SimBetCount doesn't change;
    // setSimBetCount sets it separately.
    for (int c = 0; c < 7; ++c) SimBets(run, c + 1) = static_cast<std::int16_t>(numbers[static_cast<std::size_t>(c)]);
    return Status::success();
}

Status RotationState::setRotationBet(int entry, const QString& text) {
    // Entries count from 1, so 0 is refused although the array has that slot.
    if (entry < 1 || entry > cap::MaxRotationEntries)
        return Status::refused(QStringLiteral("旋转矩阵注数不能超过%1注。").arg(cap::MaxRotationEntries));
    RotationBetText[entry] = text;
    return Status::success();
}

Status PrizeRules::setRule(int rule, int frontHits, int backHits, std::int32_t money, const QString& name) {
    if (rule < 1 || rule > cap::MaxPrizeRules)
        return Status::refused(QStringLiteral("中奖规则不能超过%1条。").arg(cap::MaxPrizeRules));
    // The hits, money and name of a rule share one index and are written together after the check,
    // so a refused rule leaves all of them unchanged. The values themselves are stored unchecked.
    PrizeHits(rule, 0) = frontHits;
    PrizeHits(rule, 1) = backHits;
    PrizeMoney[rule] = money;
    PrizeLevelNames[rule] = name;
    return Status::success();
}

namespace {
std::unique_ptr<State>& holder() {
    // Built at the first call, not at program start. The pointer itself is handed out so that
    // resetState() can replace the record.
    static std::unique_ptr<State> s = std::make_unique<State>();
    return s;
}
}  // namespace

State& state() { return *holder(); }

// References taken from state() earlier dangle after this call and must be fetched again. Between
// the two steps the holder is empty, so nothing run while the old record is destroyed or the new
// one is built may call state().
void resetState() {
    auto& h = holder();
    h.reset();  // the old record's recordsets and databases close before the new one exists
    h = std::make_unique<State>();
}

}  // namespace zonepick::state
