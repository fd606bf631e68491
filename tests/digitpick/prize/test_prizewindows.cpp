// The digit prize check as a user meets it: a list built from picked digits
// checked against the last of the newest 4096 real draws, ordered, paged, a
// record written that the profit report lists, and a rule changed in each
// editor that the next check pays.
#include "common/platform/cellgrid.h"
#include "common/platform/gridmodel.h"
#include "common/platform/settings.h"
#include "common/prize/classgridmodel.h"
#include "common/prize/frmYk.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/prize/GAganDj.h"
#include "digitpick/prize/frmPrize.h"
#include "digitpick/prize/prizewindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/prize_editor.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

using namespace digitpick;
using namespace digitpick::state;
using namespace digitpick::prize;
using digitpick::shell::MDIForm1;

namespace {

// Hidden windows are passed over, so a closed one that still waits for deletion is not found. The
// search order is not fixed: with two visible windows of one type either may come back, and with
// none the result is null.
template <typename W>
W* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class PrizeWindows : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        // The process ender is replaced by one that does nothing, so a window that ends the
        // program cannot take the test program with it. TearDown clears it again.
        session::setProcessEnder([] {});
    }
    void TearDown() override {
        // The order matters: the editors and the report are closed while the frame still exists,
        // then the frame goes, and then the deletions that were only posted are carried out, since
        // no event loop runs here to do it. The ender and the remembered list window states are
        // reset after that, so they do not reach the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DigitPrizeEditor*>(w) || qobject_cast<common::frmYk*>(w)) w->close();
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session::setProcessEnder({});
        lists::forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    void openFrame(bool special) {
        makeUser();
        // The game shape and the draws are stored before the frame is made, so that Form_Load
        // finds them.
        saveGameShape(QStringLiteral("u"), GameShape{5, special, 9, 0, 9});
        testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(4096));
        frame = std::make_unique<MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
    }
    // Positions 1..2 take {2, 1}, {8, 3}; positions 3..5 every digit: 4000 bets.
    void buildList() {
        // 2 x 2 x 10 x 10 x 10 makes 4000 bets. The digits are clicked 2 before 1 and 8 before 3,
        // and the list follows the clicks, not the size of the digits; the indexes the tests
        // expect depend on it. digitBoxes is indexed by the digit itself.
        auto* m = frame->frmmain();
        for (int d : {2, 1}) m->digitBoxes(1)[size_t(d)]->click();
        for (int d : {8, 3}) m->digitBoxes(2)[size_t(d)]->click();
        for (int p = 3; p <= 5; ++p) m->bulkButtons(p)[12]->click();
        frame->buttons["btnZhss"]->click();
        ASSERT_TRUE(listwindows::listWindow(lists::ListSource::Generated));
    }
    GAganDj* checkAnew() {
        // The result is null when the check opened no window, which the test without draws relies
        // on.
        frame->buttons["btnChaxun"]->click();
        return prizeCheckWindow();
    }
    // The grids and labels as designed, for the game's rule set: the bets
    // grid's headers and widths (index 1000 twips, digits 700, the prize
    // columns 800), the level grid's heading, the cost and income in red.
    static void expectLayout(GAganDj* w, bool special) {
        // The special game has ten columns, the other nine, because the special digit gets a
        // column of its own. The tests call this again after ordering and paging, as either could
        // reset headers or widths.
        QStringList want{"号码索引", "第一位", "第二位", "第三位", "第四位", "第五位"};
        want << (special ? QStringList{"中基号", "中特号"} : QStringList{"中号"}) << "奖项级别"
             << "奖金金额";
        common::prize::ClassGridModel* m = w->betModel();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(headers, want);
        for (int c = 0; c < m->columnCount(); ++c)
            EXPECT_EQ(w->MSFlexGrid1->columnWidth(c), plat::twipsToPixels(c == 0 ? 1000 : c <= 5 ? 700 : 800)) << c;
        EXPECT_EQ(w->levelModel()->text(0, 1), QStringLiteral("中奖等级"));
        EXPECT_EQ(w->levelModel()->text(0, 2), QStringLiteral("中奖注数"));
        EXPECT_EQ(w->Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }
    static QStringList levelRows(GAganDj* w) {
        QStringList rows;
        // Row 0 holds the headings, so the levels start at row 1; a row reads like "3等奖=1".
        for (int r = 1; r < w->levelModel()->gridRows(); ++r)
            rows << w->levelModel()->text(r, 1) + QLatin1Char('=') + w->levelModel()->text(r, 2);
        return rows;
    }
    std::unique_ptr<MDIForm1> frame;
};

// Every bet of the list in order: 2/1, 8/3, then 000..999.
std::vector<std::vector<int>> listBets() {
    // The place in this list plus one is the index the grid shows: 28 comes first and c = 665
    // gives the digits 6, 6, 5, so 28665 is bet 666.
    std::vector<std::vector<int>> out;
    for (int a : {2, 1})
        for (int b : {8, 3})
            for (int c = 0; c < 1000; ++c) out.push_back({a, b, c / 100, c / 10 % 10, c % 10});
    return out;
}

// Counts per level name, income of a brute-force grading.
std::map<QString, long long> bruteForce(const RuleSet& rules, bool special, long long* income) {
    // This second, plain grading shares only the rules with the program, so the expected income
    // does not come from the code under test. The draw is fixed here and has to equal the newest
    // stored one; if those draws change, this line changes with them.
    const std::vector<int> draw = {2, 8, 6, 6, 5};
    std::map<QString, long long> perName;
    *income = 0;
    for (const auto& b : listBets()) {
        int best = 0, cur = 0;
        const int compared = special ? 4 : 5;
        for (int p = 0; p < compared; ++p) {
            // The count restarts at each miss and best keeps the longest stretch: 28065 against
            // 28665 matches 2 and 8, misses, then matches 6 and 5, so its run is 2, not 4.
            cur = b[size_t(p)] == draw[size_t(p)] ? cur + 1 : 0;
            best = std::max(best, cur);
        }
        // In the special game the run is taken over the first four places only and the fifth is
        // compared by itself, so 28665 has a run of 4 and a hit.
        const int hit = special && b[4] == draw[4] ? 1 : 0;
        for (size_t l = 0; l < rules.levels.size(); ++l) {
            const DigitRule& r = rules.levels[l];
            // Only the first level that fits pays, so the order of the levels decides between two
            // that fit. A level without a name still adds its money but gets no count.
            if (r.MatchRun == best && (!special || r.SpecialHit == hit)) {
                if (!r.LevelName.isEmpty()) perName[r.LevelName]++;
                *income += r.Money;
                break;
            }
        }
    }
    return perName;
}

}  // namespace

TEST_F(PrizeWindows, CheckOrderPageRecordAndTheRunEditor) {
    openFrame(false);
    buildList();
    GAganDj* w = checkAnew();
    ASSERT_TRUE(w);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(w->parentWidget())->isMaximized());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("排列组合中奖查询（最后一次复选/胆拖组合结果")));
    ASSERT_EQ(w->check()->draw().issue, 2026246);
    EXPECT_EQ(w->check()->draw().digits, (std::array<int, 7>{2, 8, 6, 6, 5, 0, 0}));

    long long income = 0;
    const auto perName = bruteForce(defaultRules(RuleKind::Run), false, &income);
    QStringList want;
    // A level no bet reached has no entry in the map, and at() would throw for it, so 0 is put in
    // its place.
    for (const DigitRule& r : defaultRules(RuleKind::Run).levels)
        want << r.LevelName + QLatin1Char('=') +
                    QString::number(perName.count(r.LevelName) ? perName.at(r.LevelName) : 0);
    EXPECT_EQ(levelRows(w), want);
    expectLayout(w, false);
    EXPECT_EQ(w->Label6->text(), QStringLiteral("8000元"));
    EXPECT_EQ(w->Label1->text(), QString::number(income) + QStringLiteral("元"));
    EXPECT_EQ(w->Label8->text(), QString::number(income - 8000) + QStringLiteral("元"));
    // Green is expected only above the 8000 yuan that 4000 bets cost at 2 yuan each; an income of
    // exactly the cost would be red.
    EXPECT_EQ(w->Label8->palette().color(QPalette::WindowText), income > 8000 ? QColor(0, 255, 0) : QColor(255, 0, 0));

    // The grid: idx, five digits, run, level, money.
    common::prize::ClassGridModel* m = w->betModel();
    EXPECT_EQ(m->columnCount(), 9);
    EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("中号"));
    ASSERT_EQ(m->rowCount(), 4000);
    EXPECT_EQ(m->value(0, 0).toLongLong(), 1);
    // Ordered: 28665 (idx 666) first with run 5 and the 3rd level.
    w->Command1->click();
    expectLayout(w, false);
    EXPECT_EQ(m->value(0, 0).toLongLong(), 666);
    EXPECT_EQ(m->value(0, 6).toInt(), 5);
    EXPECT_EQ(m->value(0, 7).toString(), QStringLiteral("3等奖"));
    EXPECT_EQ(m->value(0, 8).toInt(), 5000);
    // A page keeps the order; text that is no number changes nothing.
    w->Text1->setText(QStringLiteral("abc"));
    w->Command111->click();
    EXPECT_EQ(m->rowCount(), 4000);
    w->Text1->setText(QStringLiteral("1"));
    w->Command111->click();
    EXPECT_EQ(m->rowCount(), 4000);
    EXPECT_EQ(m->value(0, 0).toLongLong(), 666);
    // All 4000 bets fit on page 1, so page 2 comes up empty rather than being refused or pulled
    // back to the last page.
    w->Text1->setText(QStringLiteral("2"));
    w->Command111->click();
    EXPECT_EQ(m->rowCount(), 0);

    // The record holds every remaining bet in prize order, whatever page shows.
    w->cmdQut->click();
    // The window goes only when the posted deletions are run; until then prizeCheckWindow could
    // still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prizeCheckWindow());
    frame->meuYk->trigger();
    auto* report = topLevel<common::frmYk>();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->List1->count(), 1);
    const QString path = report->records().paths().at(0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("开奖结果2 8 6 6 5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("购买4000注")));
    // A missing line gives -1 + 1 = 0, which the next check catches before the index is used.
    const int bets = int(lines.indexOf(QStringLiteral("个人购买情况如下:"))) + 1;
    ASSERT_GT(bets, 0);
    EXPECT_TRUE(lines[bets].startsWith(QStringLiteral("    28665     ")));
    EXPECT_EQ(lines.size() - bets - 1, 1000);  // 4000 bets four a line, then the last line end
    report->close();

    // The run editor: level 4 (run 4) to 300 yuan and named "小奖".
    frame->meuReg->trigger();
    auto* ed = topLevel<frmPrize1>();
    // An ASSERT inside the helper leaves only the helper; the wrapper ends the test as well,
    // before the control lists below are indexed.
    ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(ed, RunLevels));
    EXPECT_EQ(ed->MaskEdBox1[3]->text(), QStringLiteral("500"));
    // Tabs and control lists count from 0, levels from 1: index 3 is level 4.
    ed->tbsOptions->setCurrentIndex(3);
    QTest::keyClick(ed->MaskEdBox1[3], Qt::Key_End);
    ed->MaskEdBox1[3]->selectAll();
    QTest::keyClicks(ed->MaskEdBox1[3], QStringLiteral("0000300"));
    const int name = ed->Combo1[3]->findText(QStringLiteral("4等奖"));
    ASSERT_GE(name, 0);
    ed->Combo1_Click(3, name);
    // A half-typed amount on a later tab: nothing saved, the window stays.
    QTest::keyClick(ed->MaskEdBox1[5], Qt::Key_End);
    ed->MaskEdBox1[5]->clear();
    QTest::keyClicks(ed->MaskEdBox1[5], QStringLiteral("12"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("7位"));
    // Saving is all or nothing: level 4 already holds a valid 0000300, yet OK stores nothing
    // because 12 is short of seven digits. The editor turns to the offending tab, index 5, and the
    // store still says 500.
    ed->cmdOK->click();
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->tbsOptions->currentIndex(), 5);
    EXPECT_EQ(readRules(rulesApp(), RuleKind::Run).levels[3].Money, 500);
    ed->MaskEdBox1[5]->selectAll();
    QTest::keyClicks(ed->MaskEdBox1[5], QStringLiteral("0000005"));
    ed->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(topLevel<frmPrize1>());

    RuleSet edited = defaultRules(RuleKind::Run);
    // Level 6 was retyped to its default of 5, so level 4 is the only difference, and comparing
    // whole sets shows that OK altered nothing else.
    edited.levels[3].Money = 300;
    EXPECT_EQ(readRules(rulesApp(), RuleKind::Run), edited);
    w = checkAnew();
    ASSERT_TRUE(w);
    const auto perName2 = bruteForce(edited, false, &income);
    EXPECT_EQ(w->Label1->text(), QString::number(income) + QStringLiteral("元"));
    EXPECT_EQ(w->levelModel()->text(4, 2), QString::number(perName2.at(QStringLiteral("4等奖"))));
}

TEST_F(PrizeWindows, TheSpecialEditorChangesWhatTheNextCheckPays) {
    openFrame(true);
    buildList();
    GAganDj* w = checkAnew();
    ASSERT_TRUE(w);
    expectLayout(w, true);
    w->Command1->click();
    expectLayout(w, true);
    w->Text1->setText(QStringLiteral("1"));
    w->Command111->click();
    expectLayout(w, true);
    long long income = 0;
    auto perName = bruteForce(defaultRules(RuleKind::Special), true, &income);
    EXPECT_EQ(w->Label1->text(), QString::number(income) + QStringLiteral("元"));

    frame->meuReg->trigger();
    auto* ed = topLevel<frmPrize>();
    ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(ed, SpecialLevels));
    EXPECT_EQ(ed->tbsOptions->tabText(9), QStringLiteral("2基0特"));
    // Level 10: a run of 1 without the special digit pays 2 yuan; "无奖" hides it.
    ed->tbsOptions->setCurrentIndex(9);
    // Option takes the run and the tab index and gives null for a run the tab does not offer.
    QRadioButton* runOfOne = ed->Option(1, 9);
    ASSERT_TRUE(runOfOne) << "level 10 offers no run of 1";
    runOfOne->click();
    ed->Combo1_Click(9, ed->Combo1[9]->findText(QStringLiteral("无奖")));
    ed->MaskEdBox1[9]->selectAll();
    QTest::keyClicks(ed->MaskEdBox1[9], QStringLiteral("0000002"));
    // Ctrl+Tab on the last tab wraps to the first.
    QTest::keyClick(ed, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ed->tbsOptions->currentIndex(), 0);
    ed->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    RuleSet edited = defaultRules(RuleKind::Special);
    // In order: run 1, no special digit, 2 yuan, no name; the choice "无奖" is stored as an empty
    // name.
    edited.levels[9] = {1, 0, 2, QString()};
    EXPECT_EQ(readRules(rulesApp(), RuleKind::Special), edited);
    w = checkAnew();
    ASSERT_TRUE(w);
    perName = bruteForce(edited, true, &income);
    EXPECT_EQ(w->Label1->text(), QString::number(income) + QStringLiteral("元"));
    // One heading row and nine named levels. The tenth pays its 2 yuan into the income but has no
    // row.
    EXPECT_EQ(w->levelModel()->gridRows(), 10);  // nine names listed
}

TEST_F(PrizeWindows, WithoutADrawTheCheckSaysSo) {
    makeUser();
    saveGameShape(QStringLiteral("u"), GameShape{5, false, 9, 0, 9});
    frame = std::make_unique<MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    // The prompt appears during the click, so it has to be announced first.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码是空的"));
    EXPECT_FALSE(checkAnew());
}

// 模板中奖查询 on a group template that holds no bet, never filled or
// cleared in its window, says what is empty and how to fill it and opens no
// window; on a template with bets it opens on them.
TEST_F(PrizeWindows, AnEmptyGroupTemplateIsToldAndOpensNothing) {
    openFrame(false);
    const QString empty = QStringLiteral(
        "组号模板是空的，没有组合可以对奖。\n"
        "请先在组合列表窗口中点“添加到组号模板”，把列表中的组合加入组号模板，再做模板中奖查询。");
    const auto expectEmptyTold = [&](const char* when) {
        SCOPED_TRACE(when);
        // Earlier prompts are dropped first, so the count of 1 below covers this round alone.
        prompts.clearShown();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板是空的"));
        frame->frmmain()->mnuMbInq->trigger();
        EXPECT_FALSE(prizeCheckWindow(true));
        ASSERT_TRUE(prompts.allConsumed());
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(testing_support::lastShown(prompts).text, empty);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("模板中奖查询"));
    };
    expectEmptyTold("never filled");

    buildList();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    listwindows::listWindow(lists::ListSource::Generated)->cmdAdmb->click();
    frame->frmmain()->mnuMbInq->trigger();
    // The argument true asks for the check of the group template, a window apart from the one for
    // the generated list.
    GAganDj* w = prizeCheckWindow(true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("GAganDjMb"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("组号模板中奖查询（组号模板中的组合")))
        << w->windowTitle().toStdString();
    EXPECT_EQ(w->betModel()->rowCount(), 4000);
    // Closed, so that the next check runs anew.
    w->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(prizeCheckWindow(true));

    frame->frmmain()->mnuCallZhmb->trigger();
    listwindows::GAgan* templ = listwindows::listWindow(lists::ListSource::GroupTemplate);
    ASSERT_TRUE(templ);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    // The same button that adds bets in the generated list's window empties the template in the
    // template's own window.
    templ->cmdAdmb->click();
    expectEmptyTold("cleared");
}

// OK at once stores every amount as shown; a stored run the tab offers no
// option for selects none; a name chosen from the list is stored as shown.
TEST_F(PrizeWindows, EditorsStoreWhatTheyShow) {
    makeUser();
    // No main window is opened in this test, so the current user is set by hand before rulesApp is
    // asked for the place of the settings.
    state::state().user.CurrentUser = QStringLiteral("u");
    const QString app = rulesApp();
    saveMatchRun(app, RuleKind::Special, 2, 7);
    saveMatchRun(app, RuleKind::Run, 3, 1);
    // Special has to come first: the run round finds the amounts the special round stored and must
    // store them again unchanged.
    for (RuleKind kind : {RuleKind::Special, RuleKind::Run}) {
        DigitPrizeEditor* ed = showPrizeRules(kind);
        ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(ed, levelCount(kind)));
        const int level = kind == RuleKind::Special ? 2 : 3;
        for (int run = 0; run <= 7; ++run)
            if (QRadioButton* b = ed->Option(run, level - 1)) {
                EXPECT_FALSE(b->isChecked()) << run;
            }
        // As a counterpart to the loop above, level 1 has a run its tab offers, so a stored run
        // that fits does select its option.
        const QRadioButton* firstRun = ed->Option(defaultRules(kind).levels[0].MatchRun, 0);
        ASSERT_TRUE(firstRun) << "level 1 offers no option of its default run";
        EXPECT_TRUE(firstRun->isChecked());
        EXPECT_EQ(ed->Combo1[0]->currentText(), defaultRules(kind).levels[0].LevelName);
        EXPECT_EQ(ed->Combo1[0]->itemText(ed->Combo1[0]->count() - 1), QStringLiteral("无奖"));
        ed->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int n = 1; n <= levelCount(kind); ++n)
            EXPECT_EQ(plat::GetSetting(app, QStringLiteral("prize%1").arg(n), QStringLiteral("Money"), {}),
                      // The run set reads the amounts the special set stored: one key each.
                      QString::number(defaultRules(RuleKind::Special).levels[size_t(n - 1)].Money));
    }
    DigitPrizeEditor* run = showPrizeRules(RuleKind::Run);
    ASSERT_TRUE(run && run->groupPick) << "no run editor with its group-pick box is open";
    EXPECT_FALSE(run->groupPick->isChecked());
    // The box is stored at the click: the value is read back before the editor closes, and OK is
    // not pressed.
    run->groupPick->click();
    EXPECT_TRUE(readGroupPick(app));
    run->close();
}

// What each editor shows of the store when it opens, and its note: the
// level names offered, every level's special-digit box and the group-pick
// box as stored, one panel in front and enabled.
TEST_F(PrizeWindows, EditorsOpenOnWhatIsStored) {
    makeUser();
    state::state().user.CurrentUser = QStringLiteral("u");
    const QString app = rulesApp();
    // Not the defaults' alternation, nor its inversion.
    const int hits[SpecialLevels] = {0, 0, 1, 1, 0, 1, 1, 0, 0, 1};
    // saveSpecialHit counts levels from 1, the array from 0. The hits are stored before the editor
    // opens, because it shows what it reads then.
    for (int n = 1; n <= SpecialLevels; ++n) saveSpecialHit(app, n, hits[n - 1]);
    DigitPrizeEditor* ed = showPrizeRules(RuleKind::Special);
    ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(ed, SpecialLevels));
    ASSERT_NO_FATAL_FAILURE(testing_support::expectLevelControls(ed->Check1, SpecialLevels, "special-digit boxes"));
    const QStringList names{"特等", "1等", "2等", "3等", "4等", "5等", "6等", "7等", "8等", "9等", "无奖"};
    for (int i = 0; i < SpecialLevels; ++i) {
        QStringList offered;
        for (int k = 0; k < ed->Combo1[size_t(i)]->count(); ++k) offered << ed->Combo1[size_t(i)]->itemText(k);
        EXPECT_EQ(offered, names) << i;
        EXPECT_EQ(ed->Check1[size_t(i)]->isChecked(), hits[i] == 1) << i;
    }
    EXPECT_TRUE(ed->Label2->text().contains(QStringLiteral("说明:(1)如果本地奖项少于9种,请将剩余的几种奖金设置为0.")));
    EXPECT_TRUE(ed->Label2->text().contains(QStringLiteral("“特别号选中”打勾表示“是”，不打勾表示“非”。")));
    EXPECT_TRUE(ed->Label2->text().contains(QStringLiteral("金额在按“确定”后一起保存")));
    // The first, the last and a middle tab are tried: each time one panel is enabled and the other
    // nine are not.
    for (int tab : {0, 9, 4}) {
        ed->tbsOptions->setCurrentIndex(tab);
        for (int i = 0; i < SpecialLevels; ++i) EXPECT_EQ(ed->Picture1[size_t(i)]->isEnabled(), i == tab) << tab << i;
    }
    ed->close();

    // Both values are tried, so a box that shows one state regardless of the store fails in one of
    // the rounds.
    for (const bool on : {true, false}) {
        saveGroupPick(app, on);
        DigitPrizeEditor* run = showPrizeRules(RuleKind::Run);
        ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(run, RunLevels));
        ASSERT_TRUE(run->groupPick);
        EXPECT_EQ(run->groupPick->isChecked(), on);
        EXPECT_TRUE(run->Check1.empty());
        EXPECT_TRUE(
            run->Label2->text().contains(QStringLiteral("说明:(1)如果本地奖项少于6种,请将剩余的几种奖金设置为0.")));
        EXPECT_FALSE(run->Label2->text().contains(QStringLiteral("特别号选中")));  // it has no such box
        run->tbsOptions->setCurrentIndex(5);
        for (int i = 0; i < RunLevels; ++i) EXPECT_EQ(run->Picture1[size_t(i)]->isEnabled(), i == 5) << i;
        run->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
