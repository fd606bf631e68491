#include "zonepick/analysis/analysismenus.h"

namespace zonepick::analysis {

namespace {

using W = AnalysisWindow;

MenuItem open(const char* menu, const char* name, const char* caption, W w, ShowHow how = ShowHow::Show) {
    MenuItem i;
    i.menu = QLatin1String(menu);
    i.name = QLatin1String(name);
    i.caption = QString::fromUtf8(caption);
    i.window = w;
    i.how = how;
    return i;
}

MenuItem column(const char* menu, const char* name, const char* caption, const char* col, W w) {
    MenuItem i = open(menu, name, caption, w);
    i.selector = Selector::Column;
    i.column = QLatin1String(col);
    return i;
}

MenuItem valued(const char* menu, const QString& name, const char* caption, Selector s, int v, W w, ShowHow how) {
    MenuItem i = open(menu, "", caption, w, how);
    i.name = name;
    i.selector = s;
    i.value = v;
    return i;
}

MenuItem pick(const char* name, const char* caption, PickCommand c) {
    MenuItem i;
    i.menu = QStringLiteral("mnuSelect");
    i.name = QLatin1String(name);
    i.caption = QString::fromUtf8(caption);
    i.pick = c;
    return i;
}

MenuItem separator(const char* menu, const char* name) {
    MenuItem i;
    i.menu = QLatin1String(menu);
    i.name = QLatin1String(name);
    return i;
}

void add(MenuTable& t, MenuItem i) { t.items.push_back(std::move(i)); }

void queryMenu(MenuTable& t, HistoryKind k) {
    add(t, open("mnuCxbt", "mnuCcha", "参数查询(&Q)", k == HistoryKind::Back ? W::FrmJcsarrHou : W::FrmJcsarr));
    // The whole-draw list is reached from the whole-draw window.
    if (k == HistoryKind::Combined) add(t, open("mnuCxbt", "mnuCchaQuan", "前后区参数查询(&A)", W::FrmJcsarrQuan));
    add(t, open("mnuCxbt", "mnuXg", "相关统计(&O)", W::FrmXg));
    // The follow window reads its step only while it loads: it is built anew.
    add(t, valued("mnuCxbt", QStringLiteral("mnuFljp0"), "跟随统计(&F)", Selector::FollowStep, 0, W::FrmGs,
                  ShowHow::Rebuild));
    add(t, valued("mnuCxbt", QStringLiteral("mnuFljp1"), "跳变统计(&J)", Selector::FollowStep, 1, W::FrmGs,
                  ShowHow::Rebuild));
    if (k == HistoryKind::Front) {
        add(t, open("mnuCxbt", "mnuGaiv", "概率统计(&G)", W::frmGl));
        add(t, valued("mnuCxbt", QStringLiteral("mnuBt"), "概率饼图(&C)", Selector::PieMode, -1, W::firCir,
                      ShowHow::Modal));
        add(t, open("mnuCxbt", "mnuNihe", "拟和直线(&N)", W::frmNh));
    }
}

void trendMenu(MenuTable& t, HistoryKind k) {
    const char* m = "mnuSyl";
    add(t, open(m, "mnuZshi", "各位走势分析(&T)", W::FrmBigb));
    add(t, open(m, "mnu3D", " 3D 走势分析(&D)", W::frm3D, ShowHow::Modal));
    add(t, open(m, "mnuBzhun", "位标准差走势(&B)", W::FrmBigg));
    add(t, open(m, "mnuLsheshu", "和数历史走势(&M)", W::frmBigt));
    add(t, open(m, "mnuCsheshu", "和数参数走势(&I)", W::frmTec5));
    add(t, open(m, "mnuFenbu", "历史分布走势(&F)", W::frmTec4));
    add(t, open(m, "mnuZou", "差值参数走势(&Z)", W::frmTec3));
    add(t, open(m, "mnuBcan", "标准参数走势(&S)", W::frmTec));
    add(t, open(m, "mnuGcan", "高级参数走势(&A)", W::frmTec2));
    add(t, column(m, "mnugwhs", "个位和值参数走势(&G)", "Zgnum", W::frm3Dtec));
    if (k != HistoryKind::Back) {
        add(t, column(m, "mnujshs", "奇数和值参数走势(&D)", "Zjnum", W::frm3Dtec));
        add(t, column(m, "mnuoshs", "偶数和值参数走势(&V)", "Zonum", W::frm3Dtec));
        add(t, column(m, "mnuxshs", "小数和值参数走势(&L)", "XZnum", W::frm3Dtec));
        add(t, column(m, "mnudshs", "大数和值参数走势(&B)", "DZnum", W::frm3Dtec));
    }
    add(t, column(m, "mnuylhs", "遗漏和值参数走势(&L)", "Zynum", W::frm3Dtec));
    add(t, column(m, "mnuYlZf", "遗漏极差走势(&Q)", "intYljz", W::frm3Dtec));
}

void statisticsMenu(MenuTable& t, HistoryKind k) {
    const char* m = "mnuTongji";
    t.submenus.push_back(
        {QStringLiteral("mnuTongji"), QStringLiteral("mnuTjhaoma"), QStringLiteral("各位号码统计(&T)")});
    static const char* const combined[] = {"前一位统计(&E)", "前二位统计(&W)", "前三位统计(&T)", "前四位统计(&F)",
                                           "前五位统计(&V)", "后一位统计(&N)", "后二位统计(&O)"};
    static const char* const single[] = {"第一位统计(&O)", "第二位统计(&W)", "第三位统计(&T)", "第四位统计(&F)",
                                         "第五位统计(&V)"};
    // The back table has two number columns, fig1 and fig2.
    const int positions = k == HistoryKind::Combined ? 7 : k == HistoryKind::Front ? 5 : 2;
    for (int p = 1; p <= positions; ++p) {
        const QByteArray col = QByteArray("fig") + QByteArray::number(p);
        MenuItem i =
            column(m, "", k == HistoryKind::Combined ? combined[p - 1] : single[p - 1], col.constData(), W::frm3Dtj);
        i.name = QStringLiteral("mnuTjwei%1").arg(p);
        i.submenu = QStringLiteral("mnuTjhaoma");
        add(t, i);
    }
    const bool back = k == HistoryKind::Back;
    add(t, column(m, "mnuTjheshu", "各位和数统计(&S)", "Znum", W::frm3Dtj));
    if (!back) add(t, column(m, "mnuTjqujian", "区间分布统计(&Q)", "Qnum", W::frm3Dtj));
    add(t, column(m, "mnuTjchonghao", "历史重上统计(&C)", "Cnum", W::frm3Dtj));
    add(t, column(m, "mnuTjoushu", "历史偶数统计(&O)", "Onum", W::frm3Dtj));
    add(t, column(m, "mnuTjdashu", "历史大数统计(&B)", "Bignum", W::frm3Dtj));
    add(t, column(m, "mnuTjshunhao", "历史连号统计(&S)", "Lnum", W::frm3Dtj));
    if (!back) add(t, column(m, "mnuTjgaolian", "历史连阶统计(&N)", "Lxnum", W::frm3Dtj));
    add(t, column(m, "mnuTjchuizhou", k == HistoryKind::Combined ? "前后同号统计(&U)" : "首尾差值统计(&U)", "Apzounum",
                  W::frm3Dtj));
    if (k == HistoryKind::Front) add(t, column(m, "mnuTjzuizhou", "最大差值统计(&Z)", "Mxzounum", W::frm3Dtj));
    if (!back) add(t, column(m, "mnuTjac", "历史AC值统计(&F)", "Fcodp", W::frm3Dtj));
    add(t, column(m, "mnuTjgetong", "个位同号统计(&G)", "Modenum", W::frm3Dtj));
    add(t, column(m, "mnuzsgwh", "个位和值参数统计(&W)", "Zgnum", W::frm3Dtj));
    if (!back) {
        add(t, column(m, "mnuzsjsh", "奇数和值参数统计(&V)", "Zjnum", W::frm3Dtj));
        add(t, column(m, "mnuzsosh", "偶数和值参数统计(&I)", "Zonum", W::frm3Dtj));
        add(t, column(m, "mnuzsxsh", "小数和值参数统计(&L)", "XZnum", W::frm3Dtj));
        add(t, column(m, "mnuzsdsh", "大数和值参数统计(&B)", "DZnum", W::frm3Dtj));
    }
    add(t, column(m, "mnuzsylh", "遗漏和值参数统计(&Y)", "Zynum", W::frm3Dtj));
    add(t, column(m, "mnuYlZfT", "遗漏极差统计(&Q)", "intYljz", W::frm3Dtj));
}

void selectMenu(MenuTable& t) {
    add(t, pick("mnuHihg", "选择多个高频号码(&H)", PickCommand::HighFrequency));
    add(t, pick("mnuLow", "选择多个低频号码(&L)", PickCommand::LowFrequency));
    add(t, separator("mnuSelect", "m01"));
    add(t, pick("mnuYHigh", "选择遗漏高次号码(&I)", PickCommand::HighOmission));
    add(t, pick("mnuYLow", "选择遗漏低次号码(&W)", PickCommand::LowOmission));
}

void tableMenu(MenuTable& t, HistoryKind k) {
    const char* m = "mnuTable";
    add(t, open(m, "mnu5qu", "5区间表格走势(&U)", W::frmPicQj5));
    add(t, open(m, "mnuBianBz", "边号表格走势(&B)", W::frmPicBianhao));
    add(t, open(m, "mnuChongBz", "重号表格走势(&C)", W::frmPicChonghao));
    if (k == HistoryKind::Front) {
        add(t, open(m, "mnuLianBz", "连号表格走势(&L)", W::frmPicLianhao));
        add(t, open(m, "mnuJoLianBz", "奇偶连号表格走势(&J)", W::frmPicJOLianhao));
    }
    add(t, open(m, "mnuWeiBz", "尾号表格走势(&W)", W::frmPicWei));
    static const char* const parity[] = {"奇数表格走势(&I)", "偶数表格走势(&O)", "大数表格走势(&D)",
                                         "小数表格走势(&X)"};
    // The parity table reads its kind only while it loads: it is built anew.
    for (int p = 0; p < 4; ++p)
        add(t, valued(m, QStringLiteral("mnuJodx%1").arg(p), parity[p], Selector::ParityKind, p, W::frmPicJODS,
                      ShowHow::Rebuild));
    if (k != HistoryKind::Front) {
        add(t, open(m, "mnuYlbg", "遗漏表格走势(&R)", W::frmPicYL));
        add(t, open(m, "mnu10Bg", "10期出现次数表格走势(&V)", W::frmPic10Apper));
    }
}

MenuTable build(HistoryKind k) {
    MenuTable t;
    t.menus = {{QStringLiteral("mnuCxbt"), QStringLiteral("参数查询和概率(&R)")},
               {QStringLiteral("mnuSyl"), QStringLiteral("历史走势分析(&S)")},
               {QStringLiteral("mnuTongji"), QStringLiteral("参数分布统计分析(&T)")}};
    if (k != HistoryKind::Combined) t.menus.push_back({QStringLiteral("mnuSelect"), QStringLiteral("选号管理(&M)")});
    t.menus.push_back({QStringLiteral("mnuTable"), QStringLiteral("表格走势分析(&T)")});
    queryMenu(t, k);
    trendMenu(t, k);
    statisticsMenu(t, k);
    if (k != HistoryKind::Combined) selectMenu(t);
    tableMenu(t, k);
    return t;
}

}  // namespace

const MenuItem* MenuTable::find(const QString& name) const {
    for (const MenuItem& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

const MenuTable& menuTable(HistoryKind kind) {
    static const MenuTable combined = build(HistoryKind::Combined);
    static const MenuTable back = build(HistoryKind::Back);
    static const MenuTable front = build(HistoryKind::Front);
    switch (kind) {
    case HistoryKind::Combined: return combined;
    case HistoryKind::Back: return back;
    case HistoryKind::Front: return front;
    }
    return combined;
}

void applySelector(state::AnalysisSelectors& s, const MenuItem& item) {
    switch (item.selector) {
    case Selector::None: break;
    case Selector::Column: s.AnalysisColumn = item.column; break;
    case Selector::FollowStep: s.FollowStep = item.value; break;
    case Selector::ParityKind: s.ParityKind = item.value; break;
    case Selector::PieMode: s.PieMode = item.value; break;
    }
}

}  // namespace zonepick::analysis
