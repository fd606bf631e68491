/*
 * Supplies the analysis windows with their columns, captions, figures and settings. columnItems()
 * is the central list: the menus, the name check, the captions and the chart columns all derive
 * from it, so a column added there reaches them together. The chart sources are sets of callbacks
 * that read the shared state when called, not when built. The follow and co-occurrence figures are
 * instead computed from a copy of the draws, and the pulse strips go from parameter arrays to
 * levels and then to line segments.
 */
#include "digitpick/analysis/analysisdata.h"

#include "digitpick/state/loaders.h"

#include <QRegularExpression>

#include <algorithm>

namespace digitpick::analysis {

namespace {

// Position numerals for the captions, read at p - 1 like the keys below; both lists must be at
// least as long as MaxPositions.
const char* const kPositionWords[] = {"一", "二", "三", "四", "五", "六", "七"};
const char kPositionKeys[] = {'O', 'W', 'T', 'F', 'V', 'X', 'S'};
// Read by the remainder itself: division by 3 uses the first three keys, division by 5 all five.
const char kRemainderKeys[] = {'Z', 'O', 'T', 'R', 'F'};

// A row of literals for a column that needs no number worked into its names; columnItems() turns
// it into a ColumnItem.
struct Plain {
    const char* column;
    const char* trendItem;
    const char* trendCaption;
    const char* distributionItem;
    const char* distributionCaption;
};

// The order here is the order in both menus. Item names must differ from all others, because the
// menu handler stops at the first match, and captions carry their access key at the end, where
// columnCaption cuts it off.
const Plain kPlainColumns[] = {
    {"Sumnum", "mnuZsheshu", "各位和数走势(&S)", "mnuTjheshu", "各位和数统计(&S)"},
    {"Sumgwnum", "mnuZsShuhegw", "和数个位走势(&G)", "mnuShuhegw", "和数个位统计(&G)"},
    {"Bignum", "mnuZsdashu", "历史大数走势(&B)", "mnuTjdashu", "历史大数统计(&B)"},
    {"Onum", "mnuZsoushu", "历史偶数走势(&O)", "mnuTjoushu", "历史偶数统计(&O)"},
    {"Casenum", "mnuZsshugeshu", "数字个数走势(&M)", "mnuTjshugeshu", "数字个数统计(&M)"},
    {"Equlnum", "mnuZschongshang", "重上期个走势(&C)", "mnuTjchongshang", "重上期个统计(&C)"},
    {"HiEqulnum", "mnuZschongjie", "重上期阶走势(&J)", "mnuTjchongjie", "重上期阶统计(&J)"},
    {"Seqnum", "mnuZsliantong", "历史连同走势(&A)", "mnuTjliantong", "历史连同统计(&A)"},
    {"Hisequnum", "mnuZstongjie", "连同高阶走势(&E)", "mnuTjtongjie", "连同高阶统计(&E)"},
    {"Arrnum", "mnuZslianshun", "历史连顺走势(&U)", "mnuTjlianshun", "历史连顺统计(&U)"},
    {"Hiarrnum", "mnuZsshunjie", "连顺高阶走势(&H)", "mnuTjshunjie", "连顺高阶统计(&H)"},
    {"Farrnum", "mnuZsnishun", "历史逆顺走势(&N)", "mnuTjnishun", "历史逆顺统计(&N)"},
    {"Hifarrnum", "mnuZsnijie", "逆顺高阶走势(&G)", "mnuTjnijie", "逆顺高阶统计(&G)"},
    {"Cpxnum", "mnuZsac", "历史AC值走势(&F)", "mnuTjac", "历史AC值统计(&F)"},
    {"intZfnum", "mnuJZ", "振幅极值走势(&J)", "mnuJZT", "振幅极值统计(&J)"},
    {"ZnumJ", "mnuJh", "奇数和值走势(&O)", "mnuJhT", "奇数和值统计(&O)"},
    {"ZnumO", "mnuOh", "偶数和值走势(&U)", "mnuOhT", "偶数和值统计(&U)"},
    {"ZnumD", "mnuDh", "大数和值走势(&I)", "mnuDhT", "大数和值统计(&I)"},
    {"ZnumX", "mnuXh", "小数和值走势(&X)", "mnuXhT", "小数和值统计(&X)"},
    {"ZnumY", "mnuYh", "遗漏和值走势(&Y)", "mnuYhT", "遗漏和值统计(&Y)"},
    {"CnumJo", "mnuJoc", "奇偶同上期走势(&S)", "mnuJocT", "奇偶同上期统计(&S)"},
    {"CnumDx", "mnuDxc", "大小同上期走势(&M)", "mnuDxcT", "大小同上期统计(&M)"},
    {"CnumSj", "mnuSjc", "升降同上期走势(&G)", "mnuSjcT", "升降同上期统计(&G)"},
};

// withKey("第一位走势", 'O') gives "第一位走势(&O)". The text goes in first, so it must not contain a %2 of
// its own, which the second arg would fill as well.
QString withKey(const QString& text, char key) { return QStringLiteral("%1(&%2)").arg(text).arg(QLatin1Char(key)); }

}  // namespace

// Built at the first call and then shared, so the returned reference stays valid. Positions come
// first, then the plain columns, then the remainders; a column's place here fixes its place in the
// menus and the chart lists.
const std::vector<ColumnItem>& columnItems() {
    static const std::vector<ColumnItem> items = [] {
        std::vector<ColumnItem> v;
        // All positions up to the maximum are listed whatever the game has, as the list is built
        // once; the board hides the surplus menu items. For p = 1 the column is fig1, with the
        // items mnuZswei1 and mnuTjwei1.
        for (int p = 1; p <= state::cap::MaxPositions; ++p) {
            const QString word = QString::fromUtf8(kPositionWords[p - 1]);
            const char key = kPositionKeys[p - 1];
            v.push_back({QStringLiteral("fig%1").arg(p), QStringLiteral("mnuZswei%1").arg(p),
                         withKey(QStringLiteral("第%1位走势").arg(word), key), QStringLiteral("mnuTjwei%1").arg(p),
                         withKey(QStringLiteral("第%1位统计").arg(word), key), QStringLiteral("haoma"), p});
        }
        // An empty submenu key puts these items directly into the top menu, and the final 0 marks
        // them as belonging to no position.
        for (const Plain& c : kPlainColumns)
            v.push_back({QString::fromLatin1(c.column), QString::fromLatin1(c.trendItem),
                         QString::fromUtf8(c.trendCaption), QString::fromLatin1(c.distributionItem),
                         QString::fromUtf8(c.distributionCaption), QString(), 0});
        for (int r = 0; r <= 2; ++r)
            v.push_back({QStringLiteral("Div3%1").arg(r), QStringLiteral("mnuZschusan%1").arg(r),
                         withKey(QStringLiteral("除3余%1走势").arg(r), kRemainderKeys[r]),
                         QStringLiteral("mnuTjchusan%1").arg(r),
                         withKey(QStringLiteral("除3余%1统计").arg(r), kRemainderKeys[r]), QStringLiteral("chusan"),
                         0});
        // For r = 2 the column is Div52, with the caption "除5余2走势(&T)".
        for (int r = 0; r <= 4; ++r)
            v.push_back({QStringLiteral("Div5%1").arg(r), QStringLiteral("mnuZschuwu%1").arg(r),
                         withKey(QStringLiteral("除5余%1走势").arg(r), kRemainderKeys[r]),
                         QStringLiteral("mnuTjchuwu%1").arg(r),
                         withKey(QStringLiteral("除5余%1统计").arg(r), kRemainderKeys[r]), QStringLiteral("chuwu"), 0});
        return v;
    }();
    return items;
}

// Returns the list's own spelling, so "sumnum" becomes "Sumnum". An unknown name gives an empty
// string, which keeps names outside the list from passing on to the charts.
QString analysisColumn(const QString& name) {
    for (const ColumnItem& i : columnItems())
        if (i.column.compare(name, Qt::CaseInsensitive) == 0) return i.column;
    return {};
}

// Any letter case is accepted, as the name goes through analysisColumn first. An unknown column
// ends with an empty caption, since no entry has an empty name.
QString columnCaption(const QString& column, bool trend) {
    // Matches the access key at the very end only: "各位和数走势(&S)" becomes "各位和数走势".
    static const QRegularExpression key(QStringLiteral("\\(&.\\)$"));
    const QString c = analysisColumn(column);
    for (const ColumnItem& i : columnItems())
        if (i.column == c) return QString(trend ? i.trendCaption : i.distributionCaption).remove(key);
    return {};
}

// ---- the two charts ----

namespace {
QStringList chartColumns() {
    QStringList c;
    for (const ColumnItem& i : columnItems()) c << i.column;
    return c;
}
}  // namespace

common::DistributionTable distributionTable() {
    common::DistributionTable t;
    t.table = QStringLiteral("fig");
    t.columns = chartColumns();
    // Copied at the moment of the call, so distributionSource builds the table afresh each time it
    // is asked.
    t.olderRows = state::state().history.OlderRows;
    return t;
}

common::DistributionSource distributionSource() {
    common::DistributionSource s;
    // The connection stays owned by the shared state; the pointer is null when there is none and
    // must not be kept beyond it.
    s.database = [] { return state::state().db.HistoryDb.get(); };
    // Read at each call, so the column has to be stored in the state before the window asks for
    // it.
    s.column = [] { return analysisColumn(state::state().analysis.AnalysisColumn); };
    s.table = [] { return std::optional<common::DistributionTable>(distributionTable()); };
    s.caption = [](const QString& column) { return columnCaption(column, false); };
    return s;
}

common::DistributionGeometry distributionGeometry() { return {{11880, 7560}, {0, 0, 12000, 7575}}; }

common::TrendSource trendSource() {
    common::TrendSource s;
    s.database = [] { return state::state().db.HistoryDb.get(); };
    s.column = [] { return analysisColumn(state::state().analysis.AnalysisColumn); };
    s.drawCount = [] {
        state::State& st = state::state();
        // The chart may be opened before the draws are in memory, so the count loads them first. A
        // failed load is not reported here; the count is then whatever the state holds.
        if (!st.history.HistoryLoaded && st.db.HistoryDb) (void)state::LoadFig();
        return st.history.DrawCount;
    };
    s.olderRows = [] { return state::state().history.OlderRows; };
    s.table = [] {
        return std::optional<common::TrendTable>(common::TrendTable{QStringLiteral("fig"), chartColumns()});
    };
    s.caption = [](const QString& column) { return columnCaption(column, true); };
    return s;
}

// The label pitches shrink as their first number grows, so that the product stays about the same:
// 5 x 1448, 10 x 724, 16 x 452.5 and 20 x 362 all make 7240, and 30 x 242 makes 7260.
common::TrendGeometry trendGeometry() {
    common::TrendGeometry g;
    g.design = {11880, 7560};
    g.plot = {0, 0, 11655, 7305};
    g.valueLabel0 = {11680, 7200, 375, 255};
    g.valueLabelLeft = 11640;
    // Value labels stand K x i above the base 7200.
    g.valueLabelPitch = {{5, 1448}, {10, 724}, {16, 452.5}, {20, 362}, {30, 242}};
    g.issueLabel0 = {0, 8040, 900, 255};
    g.issueLabelTop = 7320;
    g.issueLabelWidth = 900;
    return g;
}

// ---- the parameter list ----

common::ParameterListSetup digitParameterList(int positions) {
    // Fewer than 3 positions still give 3, and more than the maximum are cut. The result sets the
    // number of both the fig columns at the front and the Lcz columns at the end.
    const int n = std::clamp(positions, 3, state::cap::MaxPositions);
    common::ParameterListSetup s;
    s.objectName = QStringLiteral("FrmJcsarr");
    s.caption = QStringLiteral("列表排序(双击参数列排序，鼠标右键弹出Excel打印预览)");
    s.table = QStringLiteral("fig");
    s.columns.push_back({QStringLiteral("fig0"), QStringLiteral("开奖期号")});
    for (int p = 1; p <= n; ++p) s.columns.push_back({QStringLiteral("fig%1").arg(p), QStringLiteral("第%1位").arg(p)});
    static const char* const kMiddle[][2] = {
        {"Div30", "除3余0数"},       {"Div31", "除3余1数"},     {"Div32", "除3余2数"},       {"ZnumJ", "奇数和"},
        {"ZnumO", "偶数和"},         {"ZnumD", "大数和"},       {"ZnumX", "小数和"},         {"ZnumY", "遗漏和"},
        {"Jnum", "奇数个数"},        {"Onum", "偶数个数"},      {"Smlnum", "小数个数"},      {"Bignum", "大数个数"},
        {"Sumnum", "各码之和"},      {"Sumgwnum", "码和个位"},  {"Sumjonum", "码和奇偶"},    {"Casenum", "数字个数"},
        {"Thsnum", "同号个数"},      {"Equlnum", "重上期个数"}, {"HiEqulnum", "重上期高阶"}, {"Seqnum", "连同数个数"},
        {"Hisequnum", "连同数高阶"}, {"Arrnum", "连顺数个数"},  {"Hiarrnum", "连顺数高阶"},  {"Farrnum", "反顺数个数"},
        {"Hifarrnum", "反顺数高阶"}, {"Cpxnum", "复杂度(AC)"},  {"Thsnum", "同号个数"},      {"intZfnum", "振幅极差"},
        {"CnumDx", "大小重上期"},    {"CnumJo", "奇偶重上期"},  {"CnumSj", "升降重上期"},
    };
    // Columns appear in the order they are pushed: the issue, the positions, these, then the
    // deviations. The first text is the database column, the second the heading.
    for (const auto& c : kMiddle) s.columns.push_back({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    // The kind is given here because these values have fractions; the columns above keep the
    // default kind.
    for (int p = 1; p <= n; ++p)
        s.columns.push_back(
            {QStringLiteral("Lcz%1").arg(p), QStringLiteral("%1位标准差").arg(p), common::ListValueKind::Double});
    s.loadOrder = {QStringLiteral("fig0")};
    s.olderRows = [] { return state::state().history.OlderRows; };
    s.scrollAfterLoad = true;
    s.scrollAfterResort = false;
    return s;
}

// ---- co-occurrence and follow ----

common::DrawValues digitDraws(const state::DrawHistory& h, int positions) {
    // Both bounds are clamped so that the loops stay inside HistoryDraws, whose rows and positions
    // count from 1. An empty history gives a table of no rows.
    const int n = std::clamp(positions, 1, state::cap::MaxPositions);
    const int draws = std::clamp(h.DrawCount, 0, state::cap::MaxDraws);
    common::DrawValues v(draws, n);
    for (int r = 1; r <= draws; ++r)
        for (int p = 1; p <= n; ++p) v.set(r, p, h.HistoryDraws(r, p));
    return v;
}

// The draws are copied in, so the source does not follow later changes to the history and has to
// be built again for them.
common::CooccurrenceSource cooccurrenceSource(const state::DrawHistory& h, int positions) {
    common::CooccurrenceSource s;
    s.draws = digitDraws(h, positions);
    s.shown = {0, 9};
    s.asked = {0, 9};
    s.zeroCancels = false;  // 0 is a digit to ask for
    s.diagonal = true;
    s.columnTwips = 900;
    return s;
}

// Row 0 is the heading, rows 1 to 10 the counts for digits 0 to 9, row 12 a caption, rows 13 to 19
// the digits of the key draw and row 20 the totals; row 11 stays blank. Row 4, column 6 thus holds
// the count for 5 following 3.
plat::GridCell FollowGrid::cell(int row, int col) const {
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return {};
    // The step counts from 0, but the captions count draws back from 1: step 0 reads 上1期 and step
    // 1 reads 上2期.
    const QString step = QString::number(table.step + 1);
    if (row == 0) return {col == 0 ? QStringLiteral("前期\\下期") : QString::number(col - 1), {}, {}};
    if (row <= 10)
        return {col == 0 ? QString::number(row - 1) : QString::number(table.counts.at(row - 1, col - 1)), {}, {}};
    if (row == 12) return {col == 0 ? QStringLiteral("上%1期跟随").arg(step) : QString(), {}, {}};
    if (row == 20)
        return {col == 0 ? QStringLiteral("上%1期总跟随").arg(step) : QString::number(table.total(col - 1)), {}, {}};
    // Row 13 is position 1. In a game of three positions rows 16 to 19 stay blank, which keeps the
    // totals at row 20 for every game.
    const int p = row - 12;
    // Without a key draw there is no digit to show.
    if (row < 13 || p > positions || p > static_cast<int>(table.keyValues.size())) return {};
    // Repeats the count row of the digit drawn at that position: with 7 at position 1, row 13
    // shows the same counts as row 8. A value outside 0 to 9 has no such row, so it is left blank.
    const int g = table.keyValues[static_cast<std::size_t>(p - 1)];
    if (g < 0 || g > 9) return {};
    return {col == 0 ? QString::number(g) : QString::number(table.counts.at(g, col - 1)), {}, {}};
}

// The clamped number of positions is stored too, because cell() uses it to decide which rows to
// fill. A negative step counts as 0.
FollowGrid buildFollowGrid(const state::DrawHistory& h, int positions, int step) {
    FollowGrid g;
    g.positions = std::clamp(positions, 1, state::cap::MaxPositions);
    g.table = common::followCounts(digitDraws(h, g.positions), {0, 9}, std::max(step, 0));
    return g;
}

// ---- pulse strips ----

std::vector<bool> pulseLevels(const state::DrawHistory& h, PulseKind kind, int position) {
    // Takes the newest draws, at most kPulseSpan of them, in order from older to newer. The
    // position matters for two of the kinds and is ignored for the parity of the sum.
    const int draws = std::clamp(h.DrawCount, 0, state::cap::MaxDraws);
    const int n = std::min(draws, kPulseSpan);
    std::vector<bool> out;
    out.reserve(static_cast<std::size_t>(n));
    const state::FigParamArrays& f = h.FigParams;
    const int p = std::clamp(position, 1, state::cap::MaxPositions);
    // If the history is shorter than the span, n equals draws and the loop starts at 1; with no
    // draws it does not run and the result is empty.
    for (int r = draws - n + 1; r <= draws; ++r) {
        switch (kind) {
        // The only kind that is inverted: a Sumjonum other than 0 gives false, while the two
        // others pass their flag on as stored.
        case PulseKind::SumParity: out.push_back(!f.Sumjonum[r]); break;
        case PulseKind::BigSmall: out.push_back(f.Bitsml(r, p)); break;
        case PulseKind::OddEven: out.push_back(f.Bitj(r, p)); break;
        }
    }
    return out;
}

// Each level is a horizontal line one unit wide, at 1.1 for true and 0.1 for false, with an
// upright line wherever neighbours differ. For {false, true} that is 0 to 1 at 0.1, 1 to 2 at 1.1,
// and an upright at x = 1.
plat::ChartPicture pulseSegments(const std::vector<bool>& lower) {
    static const QColor blue(0, 0, 255);
    plat::ChartPicture pic;
    auto level = [&](std::size_t i) { return lower[i] ? 1.1 : 0.1; };
    for (std::size_t j = 1; j <= lower.size(); ++j)
        pic.line({double(j), level(j - 1)}, {double(j - 1), level(j - 1)}, blue);
    // Starts at 1 to compare each level with the one before, so the unsigned index never drops
    // below 0 and a single level gets no upright.
    for (std::size_t j = 1; j < lower.size(); ++j)
        if (lower[j - 1] != lower[j]) pic.line({double(j), 0.1}, {double(j), 1.1}, blue);
    return pic;
}

// The sum has one parity per draw and so one strip; the other kinds get a strip for each position,
// and at least one.
int pulseStrips(PulseKind kind, int positions) {
    return kind == PulseKind::SumParity ? 1 : std::clamp(positions, 1, state::cap::MaxPositions);
}

}  // namespace digitpick::analysis
