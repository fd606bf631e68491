// The menu tables of the history analysis windows: what each item sets and
// opens, per window.
#include "zonepick/analysis/analysismenus.h"

#include "tests/zonepick/analysis/window_names.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zonepick::state;
using namespace zonepick::analysis;
using zonepick_test::analysisWindowName;

namespace {

// One expected menu item: the selector it writes, the value it writes there, and the window it
// opens and how. check() looks at column and value only where the selector uses them, so the other
// rows carry "" and 0 as fillers.
struct Expect {
    const char* name;
    Selector selector;
    // Compared only when selector is Selector::Column; for the other selectors the test expects
    // the column to stay as it was.
    const char* column;
    // Compared only for FollowStep, ParityKind and PieMode. The 0 in the mnuFljp0 row is therefore
    // a real expectation, while the 0 in a Column row is not looked at.
    int value;
    AnalysisWindow window;
    ShowHow how;
};

// Finds each case by name in the window's table, compares the item's own fields, then applies its
// selector to a marked AnalysisSelectors to see that it writes its one field and leaves the others
// alone. Table items without a case go unnoticed here. A failed ASSERT leaves only this function:
// the remaining cases are skipped, but the calling test goes on.
void check(HistoryKind k, const std::vector<Expect>& cases) {
    const MenuTable& t = menuTable(k);
    for (const Expect& e : cases) {
        const MenuItem* i = t.find(QLatin1String(e.name));
        ASSERT_NE(i, nullptr) << e.name;
        EXPECT_EQ(i->selector, e.selector) << e.name;
        // The window is optional and is dereferenced on the next line, so an item that opens
        // nothing has to end the check here.
        ASSERT_TRUE(i->window) << e.name;
        EXPECT_EQ(*i->window, e.window) << e.name;
        EXPECT_EQ(i->how, e.how) << e.name;
        // Made anew for each case, so a value written by an earlier item cannot pass for one
        // written by this item.
        AnalysisSelectors s;
        s.AnalysisColumn = QStringLiteral("before");
        // 77 is a marker that no case expects, their values running from -1 to 3. It tells a field
        // set to 0 from a field left untouched.
        s.FollowStep = s.ParityKind = s.PieMode = 77;
        applySelector(s, *i);
        // For mnuTjwei1 the column must turn from "before" to "fig1" and the three numbers stay
        // 77; for mnuFljp0 the column stays "before" and FollowStep turns from 77 to 0.
        EXPECT_EQ(s.AnalysisColumn, e.selector == Selector::Column ? QLatin1String(e.column) : QStringLiteral("before"))
            << e.name;
        EXPECT_EQ(s.FollowStep, e.selector == Selector::FollowStep ? e.value : 77) << e.name;
        EXPECT_EQ(s.ParityKind, e.selector == Selector::ParityKind ? e.value : 77) << e.name;
        EXPECT_EQ(s.PieMode, e.selector == Selector::PieMode ? e.value : 77) << e.name;
        // The zone gets no marker above, so this rests on a new AnalysisSelectors starting with 0
        // there.
        EXPECT_EQ(s.AnalysisZone, 0) << "no item sets the zone";
    }
}

using W = AnalysisWindow;
constexpr auto N = Selector::None;
constexpr auto C = Selector::Column;
constexpr auto Sh = ShowHow::Show;

TEST(AnalysisMenus, CombinedWindowItems) {
    check(HistoryKind::Combined, {{"mnuCcha", N, "", 0, W::FrmJcsarr, Sh},
                                  {"mnuCchaQuan", N, "", 0, W::FrmJcsarrQuan, Sh},
                                  {"mnuXg", N, "", 0, W::FrmXg, Sh},
                                  {"mnuFljp0", Selector::FollowStep, "", 0, W::FrmGs, ShowHow::Rebuild},
                                  {"mnuFljp1", Selector::FollowStep, "", 1, W::FrmGs, ShowHow::Rebuild},
                                  {"mnuZshi", N, "", 0, W::FrmBigb, Sh},
                                  {"mnu3D", N, "", 0, W::frm3D, ShowHow::Modal},
                                  {"mnuBzhun", N, "", 0, W::FrmBigg, Sh},
                                  {"mnuLsheshu", N, "", 0, W::frmBigt, Sh},
                                  {"mnuCsheshu", N, "", 0, W::frmTec5, Sh},
                                  {"mnuFenbu", N, "", 0, W::frmTec4, Sh},
                                  {"mnuZou", N, "", 0, W::frmTec3, Sh},
                                  {"mnuBcan", N, "", 0, W::frmTec, Sh},
                                  {"mnuGcan", N, "", 0, W::frmTec2, Sh},
                                  {"mnugwhs", C, "Zgnum", 0, W::frm3Dtec, Sh},
                                  {"mnujshs", C, "Zjnum", 0, W::frm3Dtec, Sh},
                                  {"mnuoshs", C, "Zonum", 0, W::frm3Dtec, Sh},
                                  {"mnuxshs", C, "XZnum", 0, W::frm3Dtec, Sh},
                                  {"mnudshs", C, "DZnum", 0, W::frm3Dtec, Sh},
                                  {"mnuylhs", C, "Zynum", 0, W::frm3Dtec, Sh},
                                  {"mnuYlZf", C, "intYljz", 0, W::frm3Dtec, Sh},
                                  {"mnuTjwei1", C, "fig1", 0, W::frm3Dtj, Sh},
                                  {"mnuTjwei5", C, "fig5", 0, W::frm3Dtj, Sh},
                                  {"mnuTjwei6", C, "fig6", 0, W::frm3Dtj, Sh},
                                  {"mnuTjwei7", C, "fig7", 0, W::frm3Dtj, Sh},
                                  {"mnuTjheshu", C, "Znum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjqujian", C, "Qnum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjchonghao", C, "Cnum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjoushu", C, "Onum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjdashu", C, "Bignum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjshunhao", C, "Lnum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjgaolian", C, "Lxnum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjchuizhou", C, "Apzounum", 0, W::frm3Dtj, Sh},
                                  {"mnuTjac", C, "Fcodp", 0, W::frm3Dtj, Sh},
                                  {"mnuTjgetong", C, "Modenum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsgwh", C, "Zgnum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsjsh", C, "Zjnum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsosh", C, "Zonum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsxsh", C, "XZnum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsdsh", C, "DZnum", 0, W::frm3Dtj, Sh},
                                  {"mnuzsylh", C, "Zynum", 0, W::frm3Dtj, Sh},
                                  {"mnuYlZfT", C, "intYljz", 0, W::frm3Dtj, Sh},
                                  {"mnu5qu", N, "", 0, W::frmPicQj5, Sh},
                                  {"mnuBianBz", N, "", 0, W::frmPicBianhao, Sh},
                                  {"mnuChongBz", N, "", 0, W::frmPicChonghao, Sh},
                                  {"mnuWeiBz", N, "", 0, W::frmPicWei, Sh},
                                  {"mnuJodx0", Selector::ParityKind, "", 0, W::frmPicJODS, ShowHow::Rebuild},
                                  {"mnuJodx1", Selector::ParityKind, "", 1, W::frmPicJODS, ShowHow::Rebuild},
                                  {"mnuJodx2", Selector::ParityKind, "", 2, W::frmPicJODS, ShowHow::Rebuild},
                                  {"mnuJodx3", Selector::ParityKind, "", 3, W::frmPicJODS, ShowHow::Rebuild},
                                  {"mnuYlbg", N, "", 0, W::frmPicYL, Sh},
                                  {"mnu10Bg", N, "", 0, W::frmPic10Apper, Sh}});
    const MenuTable& t = menuTable(HistoryKind::Combined);
    // The list above has 52 rows, so three of the 55 items are covered by this count alone. Adding
    // or removing an item changes the count, and the number here has to follow.
    EXPECT_EQ(t.items.size(), 55u);
    EXPECT_EQ(t.find(QStringLiteral("mnuTjwei7"))->caption, QStringLiteral("后二位统计(&O)"));
    EXPECT_EQ(t.find(QStringLiteral("mnuTjwei7"))->submenu, QStringLiteral("mnuTjhaoma"));
    EXPECT_EQ(t.find(QStringLiteral("mnuTjchuizhou"))->caption, QStringLiteral("前后同号统计(&U)"));
    EXPECT_EQ(t.find(QStringLiteral("mnuHihg")), nullptr) << "no pick menu in the combined window";
    QStringList bar;
    for (const TopMenu& m : t.menus) bar << m.name;
    // The whole bar is compared, in order, so an extra, missing or moved top menu fails.
    // mnuSelect, which the other bar comparison expects, is absent here.
    EXPECT_EQ(bar, (QStringList{"mnuCxbt", "mnuSyl", "mnuTongji", "mnuTable"}));
}

TEST(AnalysisMenus, BackWindowChartsTheBackTableAndPicksBackNumbers) {
    // A sample rather than the full list. The same item name can lead elsewhere in another window:
    // mnuCcha opens FrmJcsarrHou here but FrmJcsarr from the combined window.
    check(HistoryKind::Back, {{"mnuCcha", N, "", 0, W::FrmJcsarrHou, Sh},
                              {"mnuTjwei1", C, "fig1", 0, W::frm3Dtj, Sh},
                              {"mnuTjwei2", C, "fig2", 0, W::frm3Dtj, Sh},
                              {"mnuTjchuizhou", C, "Apzounum", 0, W::frm3Dtj, Sh},
                              {"mnuFljp1", Selector::FollowStep, "", 1, W::FrmGs, ShowHow::Rebuild},
                              {"mnuJodx3", Selector::ParityKind, "", 3, W::frmPicJODS, ShowHow::Rebuild}});
    const MenuTable& t = menuTable(HistoryKind::Back);
    // Names that must not be found in this table. Several of them, such as mnuTjwei5 and mnujshs,
    // do belong to the combined window, so the tables cannot simply be shared.
    for (const char* gone :
         {"mnuTjwei3", "mnuTjwei4", "mnuTjwei5",   "mnuTjwei6",    "mnuTjwei7", "mnujshs",    "mnuoshs",
          "mnuxshs",   "mnudshs",   "mnuTjqujian", "mnuTjgaolian", "mnuTjac",   "mnuzsjsh",   "mnuzsosh",
          "mnuzsxsh",  "mnuzsdsh",  "mnuGaiv",     "mnuBt",        "mnuLianBz", "mnuCchaQuan"})
        EXPECT_EQ(t.find(QLatin1String(gone)), nullptr) << gone;
    EXPECT_EQ(t.find(QStringLiteral("mnuTjwei1"))->caption, QStringLiteral("第一位统计(&O)"));
    // The item writes Apzounum just as in the combined window, but its caption differs there, so
    // the caption has to be kept per window.
    EXPECT_EQ(t.find(QStringLiteral("mnuTjchuizhou"))->caption, QStringLiteral("首尾差值统计(&U)"));
    // Pick items carry a command in place of a window. They cannot go through check(), which
    // insists on a window, and are compared in a loop of their own.
    const struct {
        const char* name;
        PickCommand pick;
    } picks[] = {{"mnuHihg", PickCommand::HighFrequency},
                 {"mnuLow", PickCommand::LowFrequency},
                 {"mnuYHigh", PickCommand::HighOmission},
                 {"mnuYLow", PickCommand::LowOmission}};
    for (const auto& p : picks) {
        const MenuItem* i = t.find(QLatin1String(p.name));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->pick, p.pick);
        EXPECT_EQ(i->menu, QStringLiteral("mnuSelect"));
        EXPECT_FALSE(i->window);
    }
    ASSERT_NE(t.find(QStringLiteral("m01")), nullptr);
    // A separator is an item with a name of its own, so find() returns it like any other.
    EXPECT_TRUE(t.find(QStringLiteral("m01"))->separator());
    QStringList bar;
    for (const TopMenu& m : t.menus) bar << m.name;
    EXPECT_EQ(bar, (QStringList{"mnuCxbt", "mnuSyl", "mnuTongji", "mnuSelect", "mnuTable"}));
}

TEST(AnalysisMenus, FrontWindowItems) {
    // The mnuBt row is the one case that exercises PieMode: applying it must turn 77 into -1 and
    // leave FollowStep and ParityKind at 77.
    check(HistoryKind::Front, {{"mnuGaiv", N, "", 0, W::frmGl, Sh},
                               {"mnuBt", Selector::PieMode, "", -1, W::firCir, ShowHow::Modal},
                               {"mnuNihe", N, "", 0, W::frmNh, Sh},
                               {"mnuTjwei5", C, "fig5", 0, W::frm3Dtj, Sh},
                               {"mnuTjzuizhou", C, "Mxzounum", 0, W::frm3Dtj, Sh},
                               {"mnuLianBz", N, "", 0, W::frmPicLianhao, Sh},
                               {"mnuJoLianBz", N, "", 0, W::frmPicJOLianhao, Sh},
                               {"mnuJodx1", Selector::ParityKind, "", 1, W::frmPicJODS, ShowHow::Rebuild}});
    const MenuTable& t = menuTable(HistoryKind::Front);
    // These five are all in the combined window's list, while mnuTjwei5 is in both windows.
    for (const char* gone : {"mnuTjwei6", "mnuTjwei7", "mnuYlbg", "mnu10Bg", "mnuCchaQuan"})
        EXPECT_EQ(t.find(QLatin1String(gone)), nullptr) << gone;
    EXPECT_EQ(t.find(QStringLiteral("mnuHihg"))->pick, PickCommand::HighFrequency);
}

TEST(AnalysisMenus, ItemNamesAreUniqueAndEveryOpenerNamesItsWindow) {
    for (HistoryKind k : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front}) {
        // Started afresh for each window, because different windows may use the same name, as they
        // do with mnuTjwei1.
        QSet<QString> names;
        for (const MenuItem& i : menuTable(k).items) {
            // find() is given nothing but a name, so two items sharing one could not be told
            // apart. Separators are held to this too.
            EXPECT_FALSE(names.contains(i.name)) << i.name.toStdString();
            names.insert(i.name);
            // Separators and pick items are excused from having a window; whatever remains must
            // open one.
            if (!i.separator() && i.pick == PickCommand::None) {
                EXPECT_TRUE(i.window) << i.name.toStdString();
            }
            if (i.window) {
                EXPECT_FALSE(analysisWindowName(*i.window).isEmpty());
            }
        }
    }
}

}  // namespace

// Every window the history windows register an opener for is named by an
// entry of one of their menus: none is left that no command opens.
TEST(AnalysisMenus, EveryAnalysisWindowHasAnEntry) {
    // Gathers the windows named in all three menus into one set, so an entry in any one of them is
    // enough. They are kept as int to be compared with the counter below.
    QSet<int> named;
    for (HistoryKind k : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front})
        for (const MenuItem& i : menuTable(k).items)
            if (i.window) named << int(*i.window);
    // Collects the names instead of stopping at the first gap, so one failure lists every window
    // without an entry.
    QStringList missing;
    // Counts on the enumerators running from 0 without gaps, with kAnalysisWindowCount one past
    // the last. A gap in the numbering would be reported as a window that nothing opens.
    for (int w = 0; w < kAnalysisWindowCount; ++w)
        if (!named.contains(w)) missing << analysisWindowName(AnalysisWindow(w));
    EXPECT_TRUE(missing.isEmpty()) << "no menu entry opens " << missing.join(u' ').toStdString();
    // A window added after the last one counted would be walked by nothing.
    EXPECT_TRUE(analysisWindowName(AnalysisWindow(kAnalysisWindowCount)).isEmpty())
        << "kAnalysisWindowCount stops before "
        << analysisWindowName(AnalysisWindow(kAnalysisWindowCount)).toStdString();
}
