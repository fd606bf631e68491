/*
 * Builds the column layouts of the sortable lists and ties a list window to the history database.
 * Each public function starts from setup(), which supplies the table, the load order and the
 * leading fig0 column, then appends groups of columns through the helpers, so the order of the
 * calls is the order of the columns. The window class takes such a layout and looks up its
 * database and export folder through callbacks.
 */
#include "zonepick/analysis/parameterlists.h"

#include "zonepick/state/state.h"

namespace zonepick::analysis {

namespace {

using common::ListColumn;
using common::ListValueKind;

const char* const kCaption = "列表排序(双击任意参数列可对该参数进行历史排序,鼠标右键调用Excel打印预览)";

struct Named {
    const char* name;
    const char* caption;
};

// Field names are plain ASCII and go through QLatin1String, while captions hold Chinese text and
// need fromUtf8; swapping the two would garble the captions. One kind covers the whole call, so
// columns of another kind need a call of their own, as R and A have.
void add(std::vector<ListColumn>& out, std::initializer_list<Named> columns,
         ListValueKind kind = ListValueKind::Whole) {
    for (const Named& c : columns) out.push_back({QLatin1String(c.name), QString::fromUtf8(c.caption), kind});
}

void numbers(std::vector<ListColumn>& out, int count) {
    for (int p = 1; p <= count; ++p)
        out.push_back({QStringLiteral("fig%1").arg(p), QStringLiteral("第%1位").arg(p), ListValueKind::Whole});
}

// arg() fills the literal before the prefix is joined on, so the prefix is not scanned for place
// markers. With the prefix 后 and p = 2 the column is Lcz2 and its caption 后2位标准差.
void deviations(std::vector<ListColumn>& out, int count, const QString& prefix) {
    for (int p = 1; p <= count; ++p)
        out.push_back(
            {QStringLiteral("Lcz%1").arg(p), prefix + QStringLiteral("%1位标准差").arg(p), ListValueKind::Double});
}

common::ParameterListSetup setup(const char* name, const char* table, QStringList order) {
    common::ParameterListSetup s;
    s.objectName = QLatin1String(name);
    s.caption = QString::fromUtf8(kCaption);
    s.table = QLatin1String(table);
    s.loadOrder = std::move(order);
    // Added here so that the draw number stays in front of whatever the caller appends.
    s.columns.push_back({QStringLiteral("fig0"), QStringLiteral("开奖期号"), ListValueKind::Whole});
    return s;
}

// Shared by the front and whole-draw lists; the back list has no interval columns.
const Named kIntervals[] = {{"Qnum0", "1~10区间"}, {"Qnum1", "11~20区间"}, {"Qnum2", "21以上区间"}};

}  // namespace

common::ParameterListSetup frontParameterList() {
    auto s = setup("FrmJcsarr", "fig", {"fig0", "fig1", "fig2", "fig3", "fig4", "fig5"});
    numbers(s.columns, 5);
    add(s.columns, {kIntervals[0], kIntervals[1], kIntervals[2]});
    add(s.columns,
        {{"Znum", "各位数字和"},   {"Jnum", "奇数个数"},     {"Onum", "偶数个数"},    {"Ltlnum", "小数个数"},
         {"Mornum", "大数个数"},   {"Smlnum", "个位小数"},   {"Bignum", "个位大数"},  {"Cnum", "重上期个数"},
         {"Lnum", "连号个数"},     {"Lxnum", "连号最大阶"},  {"Modenum", "同尾个数"}, {"Fcodp", "复杂度(AC)"},
         {"Mxzounum", "最大差值"}, {"Apzounum", "首尾差值"}, {"Zjnum", "奇数之和"},   {"Zonum", "偶数之和"},
         {"Xznum", "小数之和"},    {"Dznum", "大数之和"},    {"Zgnum", "个位数之和"}, {"Zynum", "遗漏次数之和"},
         {"intyljz", "遗漏极差"},  {"sumgwnum", "数和个位"}});
    add(s.columns, {{"R", "拟和直线度"}, {"A", "拟和轴截距"}}, ListValueKind::Single);
    deviations(s.columns, 5, {});
    return s;
}

common::ParameterListSetup backParameterList() {
    auto s = setup("FrmJcsarrHou", "figHou", {"fig0", "fig1", "fig2"});
    numbers(s.columns, 2);
    add(s.columns, {{"Znum", "各位数字和"},
                    {"Jnum", "奇数个数"},
                    {"Onum", "偶数个数"},
                    {"Ltlnum", "小数个数"},
                    {"Mornum", "大数个数"},
                    {"Smlnum", "个位小数"},
                    {"Bignum", "个位大数"},
                    {"Cnum", "重上期个数"},
                    {"Lnum", "连号个数"},
                    {"Modenum", "同尾个数"},
                    {"Apzounum", "首尾差值"},
                    {"Zgnum", "个位数之和"},
                    {"Zynum", "遗漏次数之和"},
                    {"intyljz", "遗漏极差"},
                    {"sumgwnum", "数和个位"}});
    deviations(s.columns, 2, QStringLiteral("后"));
    return s;
}

common::ParameterListSetup wholeParameterList() {
    auto s = setup("FrmJcsarrQuan", "figQuan", {"fig0", "fig1", "fig2", "fig3", "fig4", "fig5"});
    numbers(s.columns, 7);
    add(s.columns, {kIntervals[0], kIntervals[1], kIntervals[2]});
    add(s.columns,
        {{"Znum", "各位数字和"},   {"Jnum", "奇数个数"},    {"Onum", "偶数个数"},      {"Ltlnum", "小数个数"},
         {"Mornum", "大数个数"},   {"Smlnum", "个位小数"},  {"Bignum", "个位大数"},    {"Cnum", "重上期个数"},
         {"Lnum", "连号个数"},     {"Lxnum", "连号最大阶"}, {"Modenum", "同尾个数"},   {"Fcodp", "复杂度(AC)"},
         {"Apzounum", "首尾差值"}, {"Zjnum", "奇数之和"},   {"Zonum", "偶数之和"},     {"Xznum", "小数之和"},
         {"Dznum", "大数之和"},    {"Zgnum", "个位数之和"}, {"Zynum", "遗漏次数之和"}, {"intyljz", "遗漏极差"},
         {"sumgwnum", "数和个位"}});
    return s;
}

// Both callbacks read the shared state at each call, so a database or user that changes later is
// picked up the next time they run. The database pointer is only lent; the state keeps ownership.
ZoneParameterList::ZoneParameterList(common::ParameterListSetup setup, QWidget* parent)
    : common::ParameterListWindow(
          std::move(setup), [] { return state::state().db.HistoryDb.get(); }, parent) {
    exportFolder = [] { return state::state().user.userFolder(); };
}

}  // namespace zonepick::analysis
