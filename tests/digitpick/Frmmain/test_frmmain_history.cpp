#include "common/history/storedissues.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/history/download.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/historytext.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/mainload.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/box_keys.h"
#include "tests/support/child_run.h"
#include "tests/support/file_alone.h"
#include "tests/support/history_text.h"
#include "tests/support/http_server.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_issues.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::differenceFromReckoning;
using testing_support::realDraws;
using testing_support::tableRows;

namespace {

class FrmmainHistoryTest : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        session::setProcessEnder([this] { ++ended; });
    }
    void TearDown() override {
        form.reset();
        session::setProcessEnder({});
        DigitUserFixture::TearDown();
    }
    // Opens the main window over `draws`, stored as the program stores them;
    // `before` runs on the stored file first.
    void open(const std::vector<TextDraw>& draws = {}, const GameShape& shape = {},
              const std::function<void(plat::Database&)>& before = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), shape);
        if (!draws.empty()) {
            // Stored through the program, so every column is as it keeps them.
            state::State scratch;
            scratch.shape = shape;
            auto db = plat::Database::open(history);
            ASSERT_TRUE(replaceHistory(scratch, *db, draws));
            if (before) before(*db);
        }
        showForm();
    }
    // Opens the main window over a history table of `draws` (issue and
    // digits only) that no history of 4096 draws could have left.
    // `before` runs on the stored file first.
    void openStored(const std::vector<testing_support::RealDigitDraw>& draws,
                    const std::function<void(plat::Database&)>& before = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), GameShape{});
        testing_support::storeDigitDraws(history, draws);
        if (before) before(*plat::Database::open(history));
        showForm();
    }
    void showForm() {
        form = std::make_unique<Frmmain::Frmmain>();
        ASSERT_TRUE(form->initialise());
        form->resize(1000, 650);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit* box(int p) const { return form->MaskEdBox1[static_cast<std::size_t>(p)]; }
    void typeInto(int p, char c) {
        box(p)->setCursorPosition(0);
        QTest::keyClick(box(p), c);
    }
    QString gridText(int r, int c) const { return form->gridModel()->text(r, c); }
    QString historyText() const {
        bool ok = false;
        return plat::readText(historyTextPath(QStringLiteral("u")), &ok);
    }
    // The service site at `server` offers `draws` as the database of the game
    // the user chose last time (上海时时乐).
    void serveGameDatabase(TestHttpServer& server, const std::vector<TextDraw>& draws) {
        const QString site = appPath(QStringLiteral("site.mdb"));
        ASSERT_TRUE(buildHistoryDatabase(site, state::state().shape, draws));
        serveGameFile(server, site);
    }
    // The same with the database file at `site`.
    void serveGameFile(TestHttpServer& server, const QString& site) {
        QFile f(site);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        server.setRoute(QStringLiteral("/download/lshm/上海时时乐.mdb"), f.readAll(), "application/octet-stream");
        plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("Site"),
                          server.url(QString()).toString());
        plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"),
                          QStringLiteral("上海时时乐"));
        plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("Selectint"),
                          QStringLiteral("24"));
    }
    void selectCell(int row, int col) {
        plat::setCellGridCurrent(form->MSFlexGrid1, row, col);
        form->MSFlexGrid1->setFocus();
    }

    std::unique_ptr<Frmmain::Frmmain> form;
    int ended = 0;
};

}  // namespace

TEST_F(FrmmainHistoryTest, TypedDigitsMoveTheFocusAndTheLastOneStoresTheDraw) {
    open();
    box(1)->setFocus();
    // A sign does nothing; a digit typed while box 1 is empty sends the user to it.
    typeInto(2, '+');
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    typeInto(3, '7');
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    EXPECT_EQ(box(3)->text(), QStringLiteral("7"));
    typeInto(1, '1');
    EXPECT_EQ(QApplication::focusWidget(), box(2));
    typeInto(2, '2');
    typeInto(4, '4');
    // The last digit while position 3 is empty: nothing is stored, position 3 is asked for.
    box(3)->clear();
    typeInto(5, '5');
    EXPECT_EQ(QApplication::focusWidget(), box(3));  // the draw waits for position 3
    EXPECT_EQ(state::state().history.DrawCount, 0);
    typeInto(3, '3');
    EXPECT_EQ(QApplication::focusWidget(), box(4));
    typeInto(5, '6');
    EXPECT_EQ(state::state().history.DrawCount, 1);
    EXPECT_EQ(gridText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(gridText(1, 6), QStringLiteral("6"));
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入2 期历史号码:"));
    for (int p = 1; p <= 5; ++p) EXPECT_TRUE(box(p)->text().trimmed().isEmpty()) << p;
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    EXPECT_EQ(historyText(), QStringLiteral("0000001 12346\r\n"));
    EXPECT_TRUE(form->CmdDellst->isEnabled());
    EXPECT_TRUE(form->mnuDelast->isEnabled());
    EXPECT_FALSE(form->mnuShape->isEnabled());
    EXPECT_TRUE(plat::GetAllSections(QStringLiteral("DRu")).contains(QStringLiteral("Base")));
    EXPECT_FALSE(plat::GetAllSections(QStringLiteral("DRu")).contains(QStringLiteral("1")));
}

// A folder where the history text goes: no write can put the text there.
// The typed draw and the deletion reach the history all the same, and the
// user is told the text was not written.
TEST_F(FrmmainHistoryTest, AHistoryTextThatCannotBeWrittenIsTold) {
    open(realDraws(5, 3));
    const QString text = historyTextPath(QStringLiteral("u"));
    ASSERT_TRUE(testing_support::folderInPlaceOf(text));
    const QString told = testing_support::historyTextNotWritten(text);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    for (int p = 1; p <= 5; ++p) typeInto(p, char('0' + p));
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, plat::mb::Exclamation);
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), 4);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    form->CmdDellst->click();
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), 3);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    selectCell(2, 3);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_7);
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(gridText(2, 3), QStringLiteral("7"));
}

// A database that takes no write: the typed draw and the imported text are
// right, so the box says it is the database's failure, not the entry's.
TEST_F(FrmmainHistoryTest, AWriteTheDatabaseRefusesIsADatabaseError) {
    open();
    state::state().db.HistoryDb->execute(QStringLiteral("PRAGMA query_only = ON"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + p));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    EXPECT_EQ(state::state().history.DrawCount, 0);
    EXPECT_EQ(box(5)->text(), QStringLiteral("5"));  // the boxes keep the draw

    const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("两期.txt"));
    QDir().mkpath(historyTextFolder());
    ASSERT_TRUE(plat::writeText(path, QStringLiteral("2026001 12345\r\n2026002 67890\r\n")));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    form->cmdRead->click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    EXPECT_EQ(state::state().history.DrawCount, 0);
}

TEST_F(FrmmainHistoryTest, EveryPositionOfTheGameIsOffered) {
    GameShape seven;
    seven.PositionCount = 7;
    open(testing_support::drawsOf({"2026001 1234567"}), seven);
    for (int p = 1; p <= 7; ++p) EXPECT_FALSE(box(p)->isHidden()) << p;
    for (int p = 1; p <= 7; ++p) typeInto(p, static_cast<char>('0' + p % 10));
    EXPECT_EQ(state::state().history.DrawCount, 2);
    EXPECT_EQ(gridText(2, 8), QStringLiteral("7"));
    EXPECT_EQ(gridText(2, 1), QString::number(2026002));
}

TEST_F(FrmmainHistoryTest, AGridCellIsEditedInPlace) {
    open(realDraws(5, 5));
    // A digit typed on a cell opens the box with it; Enter stores it everywhere.
    selectCell(2, 3);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_A);
    EXPECT_FALSE(form->Text1->isVisible());
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_7);
    ASSERT_TRUE(form->Text1->isVisible());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("7"));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(2, 3), QStringLiteral("7"));
    auto draws = realDraws(5, 5);
    draws[1].digits[2] = 7;
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, draws, state::state().shape), QString());
    EXPECT_TRUE(historyText().contains(QStringLiteral("%1 %2%3").arg(draws[1].issue).arg(draws[1].digits[1]).arg(7)));

    // A refused entry keeps the box open for correction; Esc drops it.
    selectCell(3, 4);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_1);
    QTest::keyClick(form->Text1, Qt::Key_0);
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kCellRangeText));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kCellRangeTitle));
    EXPECT_TRUE(form->Text1->isVisible());
    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(gridText(3, 4), QString::number(draws[2].digits[3]));

    // Enter opens the box with the cell's text. An issue numbers the draws
    // after it: the cursor ends on the last of them, and Up moves on from there.
    selectCell(3, 1);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(form->Text1->text(), QString::number(draws[2].issue));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_EQ(plat::cellGridCurrentRow(form->MSFlexGrid1), 5);
    EXPECT_EQ(plat::cellGridCurrentCol(form->MSFlexGrid1), 1);
    selectCell(2, 1);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Return);
    QTest::keyClick(form->Text1, Qt::Key_Up);
    EXPECT_EQ(plat::cellGridCurrentRow(form->MSFlexGrid1), 4);
    // A digit: Down stores it and moves a row down from the edited one.
    selectCell(2, 4);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Return);
    QTest::keyClick(form->Text1, Qt::Key_Down);
    EXPECT_EQ(plat::cellGridCurrentRow(form->MSFlexGrid1), 3);
    // Tab moves along the row without opening anything; not past the last column.
    selectCell(4, 6);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Tab);
    EXPECT_EQ(plat::cellGridCurrentCol(form->MSFlexGrid1), 6);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(plat::cellGridCurrentCol(form->MSFlexGrid1), 5);
    EXPECT_FALSE(form->Text1->isVisible());
}

// The child: the program's start on the parent's folders, nothing run
// before; then every row of the history grid, one line a draw.
TEST(FrmmainGridReadBack, Child) {
    if (!testing_support::useChildFolders("DIGIT_GRID_APP", "DIGIT_GRID_SETTINGS", QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the grid box tests only";
    plat::ScriptedPrompter prompts;
    const plat::ScopedPrompter scoped(prompts);
    session::enterUser(QStringLiteral("u"));
    Frmmain::Frmmain form;
    if (!form.initialise()) std::printf("CHILD not opened\n");
    for (int r = 1; r < form.gridModel()->gridRows(); ++r) {
        QStringList row;
        for (int c = 1; c < form.gridModel()->gridCols(); ++c) row << form.gridModel()->text(r, c);
        std::printf("CHILD %s\n", qPrintable(row.join(QLatin1Char(' '))));
    }
    std::fflush(stdout);
}

namespace {
using testing_support::BoxKey;
// Keys typed into the box the Enter on the cell opened on its digit "3", and
// the digit the entry then is.
struct EditingKeys {
    const char* name;
    std::vector<BoxKey> keys;
    int entry;
};
void PrintTo(const EditingKeys& c, std::ostream* os) { *os << c.name; }
const EditingKeys kEditingKeys[] = {
    {"SelectAll", {{Qt::Key_1}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_7}}, 7},
    {"HomeEnd", {{Qt::Key_Home}, {Qt::Key_2}, {Qt::Key_End}, {Qt::Key_Backspace}}, 2},
    {"ShiftArrows",
     {{Qt::Key_1}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_8}},
     8},
    {"ShiftHome", {{Qt::Key_1}, {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_6}}, 6},
    {"CutPaste",
     {{Qt::Key_5},
      {Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_X, Qt::ControlModifier},
      {Qt::Key_V, Qt::ControlModifier},
      {Qt::Key_Home},
      {Qt::Key_Delete}},
     5},
    {"CopyPaste",
     {{Qt::Key_4},
      {Qt::Key_Left, Qt::ShiftModifier},
      {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_V, Qt::ControlModifier}},
     4},
    {"Undo", {{Qt::Key_1}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Backspace}, {Qt::Key_0}}, 0},
};

class FrmmainEditingKeysTest : public FrmmainHistoryTest, public ::testing::WithParamInterface<EditingKeys> {};
}  // namespace

// The editing keys of a line edit work in the grid's edit box: the box stays
// open with what was typed, and Enter stores the entry they made, as a fresh
// start shows it.
TEST_P(FrmmainEditingKeysTest, InTheGridBoxKeepTheEntry) {
    const EditingKeys& c = GetParam();
    open(testing_support::drawsOf({"2004001 12345", "2004002 67890"}));
    // Position 3 of the first draw.
    selectCell(1, 4);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_Return);
    ASSERT_TRUE(form->Text1->isVisible());
    ASSERT_EQ(form->Text1->text(), QStringLiteral("3"));
    for (const BoxKey& key : c.keys) {
        testing_support::press(form->Text1, key);
        ASSERT_TRUE(form->Text1->isVisible()) << "closed by the key " << testing_support::keyName(key);
    }
    EXPECT_EQ(form->Text1->text(), QString::number(c.entry));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(testing_support::childLines(QStringLiteral("FrmmainGridReadBack.Child"),
                                          {{QStringLiteral("DIGIT_GRID_APP"), appDir.path()},
                                           {QStringLiteral("DIGIT_GRID_SETTINGS"), settingsDir.path()}},
                                          "CHILD "),
              (QStringList{QStringLiteral("2004001 1 2 %1 4 5").arg(c.entry), QStringLiteral("2004002 6 7 8 9 0")}));
}

INSTANTIATE_TEST_SUITE_P(Keys, FrmmainEditingKeysTest, ::testing::ValuesIn(kEditingKeys),
                         [](const ::testing::TestParamInfo<EditingKeys>& i) { return std::string(i.param.name); });

TEST_F(FrmmainHistoryTest, DeletingAndClearingShowAtOnce) {
    const auto draws = realDraws(5, 3);
    open(draws);
    form->CmdDellst->click();
    EXPECT_EQ(form->gridModel()->gridRows(), 3);
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入%1 期历史号码:").arg(draws[1].issue + 1));
    EXPECT_EQ(plat::splitLines(historyText()).size(), 2);
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), 2);

    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要清空"));
    form->meuCln->trigger();
    EXPECT_EQ(state::state().history.DrawCount, 2);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要清空"));
    form->meuCln->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("清空确认"));
    EXPECT_EQ(state::state().history.DrawCount, 0);
    EXPECT_EQ(form->gridModel()->gridRows(), 1);
    EXPECT_FALSE(form->CmdDellst->isEnabled());
    EXPECT_FALSE(form->mnuSy->isEnabled());
    EXPECT_TRUE(form->mnuShape->isEnabled());
    EXPECT_EQ(state::state().figures.Omission(2, draws[1].digits[2]), 0);
    form->CmdDellst_Click();  // nothing to delete: nothing happens
}

TEST_F(FrmmainHistoryTest, EditingTheTextWritesAMissingOneFirst) {
    open(realDraws(5, 4));
    const QString path = historyTextPath(QStringLiteral("u"));
    ASSERT_FALSE(QFile::exists(path));
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本"));
    form->mnuEdit->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("编辑历史"));
    EXPECT_EQ(plat::splitLines(historyText()).size(), 4);
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_EQ(desktopOpened[0].toLocalFile(), path);

    // With no history there is nothing to write: the user is asked to read one in.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要清空"));
    form->meuCln->trigger();
    ASSERT_TRUE(QFile::remove(path));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("默认历史号码文本"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("是否读取当地历史号码"));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    form->mnuEdit->trigger();
    EXPECT_EQ(desktopOpened.size(), 1);
}

TEST_F(FrmmainHistoryTest, TheYearsOfTheUpdateAreAskedUntilValid) {
    open();
    prompts.expectInput(QStringLiteral("11"), QStringLiteral("请输入需要统计的历史号码的年数"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("为了保证时效性"));
    prompts.expectInput(QStringLiteral("5"));
    form->mnuSetDay->trigger();
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("3"));
    EXPECT_EQ(form->SearchYears, 5);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("DRu"), QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay")),
              QStringLiteral("5"));
    prompts.expectInput(std::nullopt);
    form->mnuSetDay_Click();
    EXPECT_EQ(form->SearchYears, 5);
}

// A published database whose issues no history could hold is refused before
// anything is stored, the first record at fault named.
TEST_F(FrmmainHistoryTest, ADownloadOfImpossibleIssuesIsRefusedNamingTheRecord) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto held = realDraws(5, 3);
    open(held);
    const auto draws = realDraws(5, 250);
    const QString site = appPath(QStringLiteral("site.mdb"));
    ASSERT_TRUE(buildHistoryDatabase(site, state::state().shape, draws));
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("Site"),
                      server.url(QString()).toString());
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"),
                      QStringLiteral("上海时时乐"));
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("Selectint"),
                      QStringLiteral("24"));
    struct Case {
        const char* sql;
        QString named;
    };
    const Case cases[] = {
        {"UPDATE fig SET fig0 = 0 WHERE idx = 3", QStringLiteral("第3条记录的期号“0”不是有效的期号")},
        {"UPDATE fig SET fig0 = -5 WHERE idx = 1", QStringLiteral("第1条记录的期号“-5”不是有效的期号")},
        {"UPDATE fig SET fig0 = fig0 - 1000 WHERE idx = 100",
         QStringLiteral("第100条记录的期号%1不大于前一条记录的期号%2")
             .arg(draws[99].issue - 1000)
             .arg(draws[98].issue)},
        {"UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE idx = 249) WHERE idx = 250",
         QStringLiteral("第250条记录的期号%1不大于前一条记录的期号%1").arg(draws[248].issue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString edited = appPath(QStringLiteral("edited.mdb"));
        QFile::remove(edited);
        ASSERT_TRUE(QFile::copy(site, edited));
        {
            auto db = plat::Database::open(edited);
            db->execute(QString::fromLatin1(c.sql));
        }
        QFile f(edited);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        server.setRoute(QStringLiteral("/download/lshm/上海时时乐.mdb"), f.readAll(), "application/octet-stream");
        prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("原有历史号码保持不变"));
        form->mnuNewol->trigger();
        EXPECT_TRUE(testing_support::lastMessage(prompts).contains(c.named))
            << testing_support::lastMessage(prompts).toStdString();
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(form->gridModel()->gridRows(), 4);
        EXPECT_FALSE(QFile::exists(history + QStringLiteral(".predownload.bak")));
        auto stored = plat::Database::open(history, plat::Database::Mode::ReadOnly);
        EXPECT_EQ(differenceFromReckoning(*stored, held, state::state().shape), QString());
    }
}

// A stored draw typed wrongly once makes the page's check refuse every
// update: the message says that either may be wrong and how a stored draw
// is corrected, and the correction made so lets the next update through.
TEST_F(FrmmainHistoryTest, AStoredDrawTypedWronglyIsToldWithHowToCorrectIt) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto all = realDraws(5, 100);
    std::vector<TextDraw> held(all.begin(), all.end() - 12);
    ASSERT_EQ(held.back().issue / 1000, 2026);
    const int right = held.back().digits[3];
    held.back().digits[3] = (right + 1) % 10;
    open(held);
    QByteArray page = "<table id=\"draw_list\"><tr><th>a</th><th>b</th><th>c</th></tr>";
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->issue / 1000 != 2026) continue;
        QString digits;
        for (int p = 1; p <= 5; ++p)
            digits += QString::number(it->digits[static_cast<std::size_t>(p)]) + QLatin1Char(' ');
        page +=
            QStringLiteral("<tr><td></td><td>%1</td><td>%2</td></tr>").arg(it->issue - 2000000).arg(digits).toUtf8();
    }
    server.setRoute(QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(QDate::currentDate().year()),
                    page + "</table>");
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      server.url(QString()).toString());
    auto digitsOf = [](const TextDraw& d) {
        QString t;
        for (int p = 1; p <= 5; ++p) t += QString::number(d.digits[static_cast<std::size_t>(p)]);
        return t;
    };
    const TextDraw& truth = all[held.size() - 1];
    const QString told =
        QStringLiteral(
            "开奖页面上第%1期的开奖号码是%2，而已保存的第%1期是%3，两者不同：可能是开奖页面不完整或者有误，"
            "也可能是已保存的第%1期当初输错了。历史更新已停止，历史号码没有改变。\n"
            "如果已保存的第%1期有误，请在历史号码表格中双击这一期输错的号码，改正后按回车键保存，然后重新更新。\n"
            "如果开奖页面有误，请稍后再试。请检查设置文件KXDRPW.ini中[Option]一节的ResultsSite(开奖网站地址)。")
            .arg(truth.issue)
            .arg(digitsOf(truth), digitsOf(held.back()));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("两者不同"));
    form->Command53->click();
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(form->gridModel()->gridRows(), int(held.size()) + 1);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, held, state::state().shape), QString());

    // As the message says: a double click on the digit, the right one typed, Enter.
    const int row = int(held.size());
    ASSERT_EQ(gridText(row, 1), QString::number(truth.issue));
    selectCell(row, 4);
    QTableView* g = form->MSFlexGrid1;
    g->scrollTo(g->currentIndex());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->currentIndex()).center());
    ASSERT_TRUE(form->Text1->isVisible());
    form->Text1->selectAll();
    QTest::keyClicks(form->Text1, QString::number(right));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_EQ(gridText(row, 4), QString::number(right));

    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新12期历史号码"));
    form->Command53->click();
    EXPECT_EQ(form->gridModel()->gridRows(), 101);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, all, state::state().shape), QString());
}

// The user's earlier text is put aside under a name of today's that nothing
// holds: a text put aside earlier today and a folder of that name stay as
// they are. With every name of today's taken the rename is told, both names
// given, and nothing is read.
TEST_F(FrmmainHistoryTest, PuttingAsideKeepsWhatTodaysNamesHoldAndTellsARenameThatFails) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    open(realDraws(5, 3));
    const QDir folder(historyTextFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return folder.filePath(name);
    };
    auto bytesOf = [&](const QString& name) {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-M-d"));
    auto dated = [&](int k) {
        return QStringLiteral("u %1日前 数字号码 %2.TXT").arg(day, k == 1 ? QString() : QStringLiteral("(%1)").arg(k));
    };
    const QString working = put(QStringLiteral("u 数字号码.TXT"), "earlier");
    put(dated(1), "put aside this morning");
    ASSERT_TRUE(folder.mkpath(dated(2)));
    QString text;
    for (const TextDraw& d : realDraws(5, 6)) text += formatHistoryLine(d.issue, d.digits, 5) + QStringLiteral("\r\n");
    const QString chosen = put(QStringLiteral("next.txt"), text.toUtf8());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(chosen);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("读取的历史号码将保存为名为: u 数字号码.TXT"));
    form->cmdRead->click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(bytesOf(dated(1)), QByteArray("put aside this morning"));
    EXPECT_EQ(bytesOf(dated(3)), QByteArray("earlier"));
    EXPECT_TRUE(QFileInfo(folder.filePath(dated(2))).isDir());
    EXPECT_FALSE(QFile::exists(working));

    // Every name of today's taken: no name to offer, told at once.
    put(QStringLiteral("u 数字号码.TXT"), "later");
    for (int k = 4; k <= 100; ++k) ASSERT_TRUE(folder.mkpath(dated(k)));
    const QString told =
        QStringLiteral(
            "无法把文本 %1 改名为 %2，没有读入。原有历史号码保持不变。\n"
            "今天改名保留的文本已经占用了从 %3 起的100个名字。请把其中不再需要的移到别处后再读入。")
            .arg(QDir::toNativeSeparators(working), QDir::toNativeSeparators(folder.filePath(dated(1))), dated(1));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(chosen);
    prompts.expectMessage(plat::mb::OK, told);
    form->cmdRead->click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(testing_support::lastShown(prompts).text, told);
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Critical);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));
    EXPECT_EQ(bytesOf(QStringLiteral("u 数字号码.TXT")), QByteArray("later"));
    EXPECT_EQ(bytesOf(dated(3)), QByteArray("earlier"));
    EXPECT_EQ(form->gridModel()->gridRows(), 4);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, realDraws(5, 3), state::state().shape), QString());
    QLocale::setDefault(QLocale::system());
}

// A whole import says it replaced the history only when there was one.
TEST_F(FrmmainHistoryTest, AWholeImportSaysItReplacedOnlyAHistoryThatWasThere) {
    open();
    const QDir folder(historyTextFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    auto importDraws = [&](const std::vector<TextDraw>& draws) {
        QString text;
        for (const TextDraw& d : draws) text += formatHistoryLine(d.issue, d.digits, 5) + QStringLiteral("\r\n");
        const QString path = folder.filePath(QStringLiteral("some.txt"));
        EXPECT_TRUE(plat::writeText(path, text));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
        prompts.expectOpenFile(path);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入"));
        form->cmdRead->click();
        EXPECT_TRUE(prompts.allConsumed());
        // The next text is taken over afresh, not put aside.
        QFile::remove(historyTextPath(QStringLiteral("u")));
        return testing_support::lastMessage(prompts);
    };
    const auto six = realDraws(5, 6);
    EXPECT_EQ(importDraws(six),
              QStringLiteral("已读入6期历史号码(第%1期至第%2期)。").arg(six.front().issue).arg(six.back().issue));
    const auto nine = realDraws(5, 9);
    EXPECT_EQ(importDraws(nine), QStringLiteral("已读入9期历史号码(第%1期至第%2期)，原有的历史号码已被替换。")
                                     .arg(nine.front().issue)
                                     .arg(nine.back().issue));
    EXPECT_EQ(form->gridModel()->gridRows(), 10);
}

TEST_F(FrmmainHistoryTest, TheRealHistoryImportsThroughTheWindowAsItsNewest4096Draws) {
    open();
    QString text;
    for (const TextDraw& d : realDraws(5)) text += formatHistoryLine(d.issue, d.digits, 5) + QStringLiteral("\r\n");
    const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("全部.txt"));
    QDir().mkpath(historyTextFolder());
    ASSERT_TRUE(plat::writeText(path, text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("文本中有7721期历史号码"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码(第2015003期至第2026246期)"));
    form->cmdRead->click();
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, realDraws(5, cap::MaxDraws), state::state().shape),
              QString());
    EXPECT_EQ(form->gridModel()->gridRows(), 4097);
    EXPECT_EQ(gridText(4096, 1), QStringLiteral("2026246"));
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在下面输入2026247 期历史号码:"));
    EXPECT_GT(form->MSFlexGrid1->rowAt(0), 4000);  // the newest draws in view
    EXPECT_TRUE(form->CmdHtyals->isEnabled());
}

TEST_F(FrmmainHistoryTest, TheUpdateButtonFetchesTheMissingDraws) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto all = realDraws(5, 100);
    open({all.begin(), all.end() - 12});
    QByteArray page = "<table id=\"draw_list\"><tr><th>a</th><th>b</th><th>c</th></tr>";
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->issue / 1000 != 2026) continue;
        QString digits;
        for (int p = 1; p <= 5; ++p)
            digits += QString::number(it->digits[static_cast<std::size_t>(p)]) + QLatin1Char(' ');
        page +=
            QStringLiteral("<tr><td></td><td>%1</td><td>%2</td></tr>").arg(it->issue - 2000000).arg(digits).toUtf8();
    }
    server.setRoute(QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(QDate::currentDate().year()),
                    page + "</table>");
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      server.url(QString()).toString());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已更新12期历史号码"));
    form->Command53->click();
    EXPECT_EQ(form->gridModel()->gridRows(), 101);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, all, state::state().shape), QString());
    EXPECT_EQ(plat::splitLines(historyText()).size(), 100);
}

// The database download with the service site never set: the default site
// fails, and the message says the site was never set, naming the settings
// file and the key, under a title of its own. The history stays.
TEST_F(FrmmainHistoryTest, ADatabaseDownloadFromASiteNeverSetSaysSo) {
    open(realDraws(5, 3));
    plat::DeleteSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("Site"));
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"),
                      QStringLiteral("上海时时乐"));
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("Selectint"),
                      QStringLiteral("24"));
    const QString told =
        QStringLiteral(
            "历史号码数据库没有下载：服务网站的地址还没有设置。请在设置文件“%1”的[Option]一节写上“Site=服务网站的地址"
            "”，然后再试一次。原有历史号码保持不变。\n")
            .arg(QDir::toNativeSeparators(plat::settingsFile(QStringLiteral("KXDRPW"))));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
    prompts.expectMessage(plat::mb::OK, told);
    form->mnuNewol->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(testing_support::lastMessage(prompts).startsWith(told))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("服务网站未设置"));
    ASSERT_TRUE(state::state().db.HistoryDb);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, realDraws(5, 3), state::state().shape), QString());
    EXPECT_EQ(form->gridModel()->gridRows(), 4);
}

TEST_F(FrmmainHistoryTest, ADatabaseDownloadReplacesTheHistoryTheWindowShows) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    open(realDraws(5, 3));
    // The site's database, made by the program for another user.
    const auto draws = realDraws(5, 250);
    serveGameDatabase(server, draws);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您下载的是：上海时时乐"));
    form->mnuNewol->trigger();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(form->gridModel()->gridRows(), 251);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, draws, state::state().shape), QString());
    // The working database's copy holds exactly the downloaded draws; the text matches.
    const auto copy = tableRows(*state::state().db.CombinationDb, QStringLiteral("fig"));
    ASSERT_EQ(copy.size(), draws.size());
    EXPECT_EQ(copy.front().at("fig0"), draws.front().issue);
    EXPECT_EQ(copy.back().at("fig0"), draws.back().issue);
    EXPECT_EQ(plat::splitLines(historyText()).size(), 250);
    EXPECT_TRUE(QFile::exists(history + QStringLiteral(".predownload.bak")));

    // Downloaded again where no history text can be written: told, the history replaced all the same.
    const QString text = historyTextPath(QStringLiteral("u"));
    ASSERT_TRUE(QFile::remove(text));
    ASSERT_TRUE(QDir().mkpath(text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您下载的是：上海时时乐"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    form->mnuNewol->trigger();
    EXPECT_EQ(testing_support::lastMessage(prompts), testing_support::historyTextNotWritten(text));
    EXPECT_EQ(form->gridModel()->gridRows(), 251);
}

namespace {

TextDraw textDrawOf(const testing_support::RealDigitDraw& r) {
    TextDraw d;
    d.issue = r.issue;
    for (int p = 1; p <= 5; ++p) d.digits[static_cast<std::size_t>(p)] = r.digits[static_cast<std::size_t>(p - 1)];
    return d;
}

// fig's issues and digits 1..5 in the loader's order, as the file holds them.
std::vector<TextDraw> tableDraws(plat::Database& db) {
    std::vector<TextDraw> out;
    for (const auto& row : tableRows(db, QStringLiteral("fig"))) {
        TextDraw d;
        d.issue = static_cast<std::int32_t>(row.at(QStringLiteral("fig0")));
        for (int p = 1; p <= 5; ++p)
            d.digits[static_cast<std::size_t>(p)] = static_cast<int>(row.at(QStringLiteral("fig%1").arg(p)));
        out.push_back(d);
    }
    return out;
}

// The first row where fig differs from `want`; "" when it holds exactly that.
QString tableDifference(plat::Database& db, const std::vector<TextDraw>& want) {
    const auto got = tableDraws(db);
    if (got.size() != want.size()) return QStringLiteral("fig holds %1 rows, not %2").arg(got.size()).arg(want.size());
    for (std::size_t k = 0; k < want.size(); ++k)
        if (!(got[k] == want[k]))
            return QStringLiteral("row %1 holds issue %2, not %3").arg(k + 1).arg(got[k].issue).arg(want[k].issue);
    return {};
}

// What the history in memory holds: its size, the stored rows before it,
// its first and last issue, its omission, frequency and probability figures.
QString historySummary(const state::State& s) {
    const state::DrawHistory& h = s.history;
    QStringList out{QStringLiteral("draws %1 older %2 first %3 last %4")
                        .arg(h.DrawCount)
                        .arg(h.OlderRows)
                        .arg(h.HistoryDraws(1, 0))
                        .arg(h.lastIssue())};
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d)
            out << QStringLiteral("%1/%2/%3")
                       .arg(s.figures.Omission(p, d))
                       .arg(s.figures.DigitFrequency(p, d))
                       .arg(s.figures.DigitProbability(p, d));
    return out.join(QLatin1Char(' '));
}

QByteArray resultsPage(const std::vector<TextDraw>& draws) {
    QByteArray page = "<table id=\"draw_list\"><tr><th>a</th><th>b</th><th>c</th></tr>";
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        QString digits;
        for (int p = 1; p <= 5; ++p)
            digits += QString::number(it->digits[static_cast<std::size_t>(p)]) + QLatin1Char(' ');
        page +=
            QStringLiteral("<tr><td></td><td>%1</td><td>%2</td></tr>").arg(it->issue - 2000000).arg(digits).toUtf8();
    }
    return page + "</table>";
}

}  // namespace

// The child: the program's start on the parent's folders, nothing run before.
TEST(FrmmainHistoryFreshStart, Child) {
    if (!testing_support::useChildFolders("DIGIT_HISTORY_APP", "DIGIT_HISTORY_SETTINGS",
                                          QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the fresh-start tests only";
    plat::ScriptedPrompter prompts;
    const plat::ScopedPrompter scoped(prompts);
    session::enterUser(QStringLiteral("u"));
    Frmmain::Frmmain form;
    const bool opened = form.initialise();
    std::printf("CHILD %s\n", opened ? qPrintable(historySummary(state::state())) : "not opened");
    std::printf("CHILD grid %s..%s\n", qPrintable(form.gridModel()->text(1, 1)),
                qPrintable(form.gridModel()->text(state::state().history.DrawCount, 1)));
    std::fflush(stdout);
}

namespace {

// The update's words when the stored last issue lies past every draw of the
// page: both issues, and then where the stored one is.
QString storedAheadHead(std::int32_t newest, std::int32_t stored) {
    return QStringLiteral(
               "开奖页面上最新的一期是第%1期，不在已保存的最后一期(第%2期)之后，历史更新没有加入开奖号码，"
               "历史号码没有改变。\n")
        .arg(newest)
        .arg(stored);
}

// The tables of the history database as a fresh process reads them.
QStringList storedTables(const QString& path) {
    return testing_support::childLines(QStringLiteral("FileAlone.Child"), {{QStringLiteral("FILE_ALONE_DB"), path}},
                                       "table ");
}

// This year's draws of the real history, served as the results page.
void serveThisYear(TestHttpServer& server) {
    const int year = QDate::currentDate().year();
    std::vector<TextDraw> page;
    for (const TextDraw& d : realDraws(5))
        if (d.issue / 1000 == year) page.push_back(d);
    ASSERT_FALSE(page.empty());
    server.setRoute(QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(year), resultsPage(page));
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      server.url(QString()).toString());
}

}  // namespace

// A whole but wrong issue in the newest of the rows the history keeps unread
// before the 4096 it shows, of the year after this one: this year's page is
// read, its draws are all before that issue, and the update, pressed by its
// button, says so and names the row, which the table does not show. Nothing
// is stored; a fresh start shows the history as before.
TEST_F(FrmmainHistoryTest, AnOlderRowsIssueAheadOfThePageIsToldWithItsRow) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto& real = testing_support::realDigitHistory();
    const std::vector<testing_support::RealDigitDraw> stored(real.begin(), real.begin() + 5000);
    const std::int32_t wrong = (QDate::currentDate().year() + 1) * 1000 + 5;
    openStored(stored, [&](plat::Database& db) {
        db.execute(QStringLiteral("UPDATE [fig] SET [fig0] = ? WHERE [idx] = 904"), {wrong});
    });
    ASSERT_EQ(state::state().history.OlderRows, 904);
    serveThisYear(server);
    const QString path = state::state().user.UserDbPath;
    const QStringList before = storedTables(path);
    const QStringList startBefore =
        testing_support::childLines(QStringLiteral("FrmmainHistoryFreshStart.Child"),
                                    {{QStringLiteral("DIGIT_HISTORY_APP"), appDir.path()},
                                     {QStringLiteral("DIGIT_HISTORY_SETTINGS"), settingsDir.path()}},
                                    "CHILD ");
    const QString told =
        storedAheadHead(real.back().issue, wrong) +
        QStringLiteral(
            "第%1期保存在历史号码数据库的第904行：这一行在显示的历史号码之前，不显示(历史号码表格显示其后的"
            "4096期，最后一期是第2018302期)，无法在表格中改正。如果这一期的期号有误，整体读取历史号码文本"
            "会替换全部已保存的历史号码，连同这一行。")
            .arg(wrong);
    prompts.expectMessage(plat::mb::No, QStringLiteral("早于最近3年"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不在已保存的最后一期"));
    form->Command53->click();
    EXPECT_EQ(prompts.messages().last(), told);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("历史更新"));
    EXPECT_EQ(gridText(cap::MaxDraws, 1), QStringLiteral("2018302"));
    EXPECT_EQ(storedTables(path), before);
    EXPECT_EQ(testing_support::childLines(QStringLiteral("FrmmainHistoryFreshStart.Child"),
                                          {{QStringLiteral("DIGIT_HISTORY_APP"), appDir.path()},
                                           {QStringLiteral("DIGIT_HISTORY_SETTINGS"), settingsDir.path()}},
                                          "CHILD "),
              startBefore);
}

// The last draw shown, stored under a whole issue past this year's page: the
// update names the page's newest issue and the grid row that holds the
// stored one, and changes nothing.
TEST_F(FrmmainHistoryTest, TheLastRowsIssueAheadOfThePageIsToldWithItsRow) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    auto held = realDraws(5, 100);
    const std::int32_t newest = held.back().issue;
    const std::int32_t wrong = newest + 54;
    ASSERT_EQ(wrong / 1000, QDate::currentDate().year());
    held.back().issue = wrong;
    open(held);
    serveThisYear(server);
    const QString path = state::state().user.UserDbPath;
    const QStringList before = storedTables(path);
    const QString told = storedAheadHead(newest, wrong) +
                         QStringLiteral(
                             "第%1期是历史号码表格第100行的期号。如果它有误，请在历史号码表格中双击这一期的期号，"
                             "改正后按回车键保存，然后重新更新；如果开奖页面还没有列出第%1期，请稍后再试。")
                             .arg(wrong);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不在已保存的最后一期"));
    form->Command53->click();
    EXPECT_EQ(prompts.messages().last(), told);
    EXPECT_EQ(gridText(100, 1), QString::number(wrong));
    EXPECT_EQ(storedTables(path), before);
}

// How the rows of a stored table are numbered (fig.idx): as the program
// numbers them, with the gap at 4096 that an older release's deletion of the
// last draw left in a long table, or from 11 on, as a table made elsewhere may
// number them; and stored in an order of their own (rowid), the newest first
// or shuffled, as a table written by another program may hold them. Only
// their numbers' order says which draw is which.
struct Numbering {
    const char* name;
    const char* sql;  // run on the stored table before the program opens it
};
const Numbering kNumberings[] = {
    {"OneToN", ""},
    {"GapAt4096", "UPDATE fig SET idx = -(idx + 1) WHERE idx >= 4096; UPDATE fig SET idx = -idx WHERE idx < 0;"},
    {"FromEleven", "UPDATE fig SET idx = -(idx + 10); UPDATE fig SET idx = -idx;"},
    {"RowidsReversed", "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = 100000 + rowid;"},
    // A multiple of each rowid modulo a prime: every row keeps a rowid of its own.
    {"RowidsShuffledGapAt4096",
     "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = ((-rowid) * 7919) % 10007;"
     "UPDATE fig SET idx = -(idx + 1) WHERE idx >= 4096; UPDATE fig SET idx = -idx WHERE idx < 0;"},
};

void PrintTo(const Numbering& n, std::ostream* os) { *os << n.name; }

class LongHistoryTest : public FrmmainHistoryTest, public ::testing::WithParamInterface<Numbering> {};

// A history table of 5000 draws, 2004001 to 2018302, as no history of 4096
// draws leaves one: the newest 4096 show, and no write loses a stored draw,
// however the table numbers its rows. The append, a typed draw and the online
// update add theirs after all 5000 and move the history on, each after its
// question; deleting the last draw takes the newest, and the draw before the
// history comes back into it. A fresh start shows the history as the window
// does.
TEST_P(LongHistoryTest, KeepsEveryStoredDrawThroughEveryWrite) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto& real = testing_support::realDigitHistory();
    ASSERT_GT(real.size(), 5010u);
    const std::vector<testing_support::RealDigitDraw> stored(real.begin(), real.begin() + 5000);
    ASSERT_EQ(stored.front().issue, 2004001);
    ASSERT_EQ(stored.back().issue, 2018302);
    const QString numbering = QString::fromLatin1(GetParam().sql);
    const bool plain = numbering.isEmpty();
    openStored(stored, [&](plat::Database& db) {
        if (!plain) db.executeScript(numbering);
    });
    plat::Database& db = *state::state().db.HistoryDb;
    std::vector<TextDraw> want;
    for (const auto& d : stored) want.push_back(textDrawOf(d));
    const auto shown = [&] { return std::vector<TextDraw>(want.end() - cap::MaxDraws, want.end()); };
    const auto older = [&] { return want.size() - cap::MaxDraws; };
    // The table on disk, the history in memory and the grid against `want`;
    // a fresh start holds the history the window holds.
    const auto expectHeld = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(tableDifference(db, want), QString());
        EXPECT_EQ(state::state().history.DrawCount, cap::MaxDraws);
        EXPECT_EQ(state::state().history.OlderRows, static_cast<int>(older()));
        EXPECT_EQ(form->gridModel()->gridRows(), cap::MaxDraws + 1);
        EXPECT_EQ(gridText(1, 1), QString::number(shown().front().issue));
        EXPECT_EQ(gridText(cap::MaxDraws, 1), QString::number(want.back().issue));
        EXPECT_EQ(testing_support::childLines(QStringLiteral("FrmmainHistoryFreshStart.Child"),
                                              {{QStringLiteral("DIGIT_HISTORY_APP"), appDir.path()},
                                               {QStringLiteral("DIGIT_HISTORY_SETTINGS"), settingsDir.path()}},
                                              "CHILD "),
                  (QStringList{historySummary(state::state()),
                               QStringLiteral("grid %1..%2").arg(shown().front().issue).arg(want.back().issue)}));
    };
    expectHeld("opened");
    EXPECT_EQ(form->Label12[1]->text(), state::nextIssueCaption(2018302, QDate::currentDate()));

    // Appended: a text of a draw stored but not shown, draws shown and three new ones.
    QString text = formatHistoryLine(real[200].issue, textDrawOf(real[200]).digits, 5) + QStringLiteral("\r\n");
    for (std::size_t k = 4990; k < 5003; ++k)
        text += formatHistoryLine(real[k].issue, textDrawOf(real[k]).digits, 5) + QStringLiteral("\r\n");
    QDir().mkpath(historyTextFolder());
    const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("追加.txt"));
    ASSERT_TRUE(plat::writeText(path, text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral(
            "历史号码最多4096期，已有4096期，再加入3期将有4099期。\n点击“确定”加入，最早的3期(第%1期至第%2期)"
            "不再显示和统计，仍保存在历史号码数据库中，显示最新的4096期(第%3期至第2018305期)；点击“取消”"
            "不加入，原有历史号码保持不变。")
            .arg(real[904].issue)
            .arg(real[906].issue)
            .arg(real[907].issue));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加3期历史号码(第2018303期至第2018305期)"));
    form->mnuRead->trigger();
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(
        QStringLiteral("\n历史号码最多4096期，最早的3期(第%1期至第%2期)不再显示和统计，仍保存在历史号码数据库中。")
            .arg(real[904].issue)
            .arg(real[906].issue)))
        << testing_support::lastMessage(prompts).toStdString();
    EXPECT_TRUE(
        testing_support::lastMessage(prompts).contains(QStringLiteral("有11行的期号不晚于已有的最后一期(第2018302期)")))
        << testing_support::lastMessage(prompts).toStdString();
    for (std::size_t k = 5000; k < 5003; ++k) want.push_back(textDrawOf(real[k]));
    expectHeld("appended");
    EXPECT_EQ(differenceFromReckoning(db, shown(), state::state().shape, older(), plain), QString());

    // Typed: the draw after the newest stored one.
    TextDraw typed = textDrawOf(real[5003]);
    typed.issue = state::nextEntryIssue(2018305, QDate::currentDate());
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("再加入1期将有4097期。\n点击“确定”加入，最早的1期(第%1期)不再显示和统计，"
                                         "仍保存在历史号码数据库中，显示最新的4096期(第%2期至第%3期)；")
                              .arg(real[907].issue)
                              .arg(real[908].issue)
                              .arg(typed.issue));
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + typed.digits[static_cast<std::size_t>(p)]));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("录入历史号码"));
    want.push_back(typed);
    expectHeld("typed");
    EXPECT_EQ(differenceFromReckoning(db, shown(), state::state().shape, older(), plain), QString());

    // Fetched: the results page of the typed draw's year lists four more. The
    // question on the long history counts every stored draw.
    std::vector<TextDraw> fetched;
    for (int k = 0; k < 4; ++k) {
        fetched.push_back(textDrawOf(real[5004 + static_cast<std::size_t>(k)]));
        fetched.back().issue = typed.issue + 1 + k;
    }
    for (int year = typed.issue / 1000; year <= QDate::currentDate().year(); ++year)
        server.setRoute(QStringLiteral("/lottery/draw/list/4?d=%1-01-01").arg(year),
                        resultsPage(year == typed.issue / 1000 ? fetched : std::vector<TextDraw>{}));
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("ResultsSite"),
                      server.url(QString()).toString());
    prompts.expectMessage(plat::mb::No,
                          QStringLiteral("您的历史号码(第2004001期至第%1期，共5004期)早于最近3年").arg(typed.issue));
    const QString leavingFetched = QStringLiteral("最早的4期(第%1期至第%2期)不再显示和统计，仍保存在历史号码数据库中")
                                       .arg(real[908].issue)
                                       .arg(real[911].issue);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("再加入4期将有4100期。\n点击“确定”加入，") + leavingFetched);
    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral("已更新4期历史号码(第%1期至第%2期)。").arg(fetched.front().issue).arg(fetched.back().issue));
    form->Command53->click();
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("\n历史号码最多4096期，") +
                                                               leavingFetched + QStringLiteral("。")))
        << testing_support::lastMessage(prompts).toStdString();
    want.insert(want.end(), fetched.begin(), fetched.end());
    expectHeld("fetched");
    EXPECT_EQ(differenceFromReckoning(db, shown(), state::state().shape, older(), plain), QString());

    // Deleted: the newest stored draw goes, the one before the history comes back.
    form->CmdDellst->click();
    want.pop_back();
    expectHeld("deleted");
    EXPECT_EQ(differenceFromReckoning(db, shown(), state::state().shape, older(), plain), QString());
    EXPECT_EQ(plat::splitLines(historyText()).size(), static_cast<qsizetype>(cap::MaxDraws));
}

INSTANTIATE_TEST_SUITE_P(RowNumbers, LongHistoryTest, ::testing::ValuesIn(kNumberings),
                         [](const ::testing::TestParamInfo<Numbering>& i) { return std::string(i.param.name); });

// The same for a table of fewer draws than the history holds, where every
// stored draw is in the history: a gap at 100 in place of the one at 4096.
const Numbering kShortNumberings[] = {
    {"OneToN", ""},
    {"GapAt100", "UPDATE fig SET idx = -(idx + 1) WHERE idx >= 100; UPDATE fig SET idx = -idx WHERE idx < 0;"},
    {"FromEleven", "UPDATE fig SET idx = -(idx + 10); UPDATE fig SET idx = -idx;"},
    {"RowidsReversed", "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = 100000 + rowid;"},
    {"RowidsShuffledGapAt100",
     "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = ((-rowid) * 7919) % 10007;"
     "UPDATE fig SET idx = -(idx + 1) WHERE idx >= 100; UPDATE fig SET idx = -idx WHERE idx < 0;"},
};

class ShortHistoryTest : public FrmmainHistoryTest, public ::testing::WithParamInterface<Numbering> {};

// A history of 300 draws, stored as the program stores them and then
// numbered or ordered as the parameter says, takes each write as the first
// to meet its rows: the append and a typed draw add theirs after every
// stored one, a digit corrected in the grid changes that draw alone,
// deleting the last draw takes the newest. After it the table holds the
// draws in their order, every column as reckoned, and a fresh start shows
// the history the window shows.
TEST_P(ShortHistoryTest, EachWriteKeepsTheDrawsInTheirOrder) {
    const auto real = realDraws(5);
    ASSERT_GT(real.size(), 310u);
    const std::vector<TextDraw> stored(real.begin(), real.begin() + 300);
    const QString numbering = QString::fromLatin1(GetParam().sql);
    std::vector<TextDraw> want;
    const auto openStoredAnew = [&] {
        // As at a start of the program, nothing held from the write before.
        form.reset();
        state::resetState();
        session::enterUser(QStringLiteral("u"));
        // No history text of the user's yet: the append takes its text over without a question.
        QFile::remove(historyTextPath(QStringLiteral("u")));
        open(stored, {}, [&](plat::Database& db) {
            if (!numbering.isEmpty()) db.executeScript(numbering);
        });
        want = stored;
    };
    const auto expectHeld = [&] {
        plat::Database& db = *state::state().db.HistoryDb;
        EXPECT_EQ(tableDifference(db, want), QString());
        EXPECT_EQ(differenceFromReckoning(db, want, state::state().shape, 0, numbering.isEmpty()), QString());
        EXPECT_EQ(state::state().history.DrawCount, static_cast<int>(want.size()));
        EXPECT_EQ(state::state().history.OlderRows, 0);
        EXPECT_EQ(gridText(1, 1), QString::number(want.front().issue));
        EXPECT_EQ(gridText(static_cast<int>(want.size()), 1), QString::number(want.back().issue));
        EXPECT_EQ(testing_support::childLines(QStringLiteral("FrmmainHistoryFreshStart.Child"),
                                              {{QStringLiteral("DIGIT_HISTORY_APP"), appDir.path()},
                                               {QStringLiteral("DIGIT_HISTORY_SETTINGS"), settingsDir.path()}},
                                              "CHILD "),
                  (QStringList{historySummary(state::state()),
                               QStringLiteral("grid %1..%2").arg(want.front().issue).arg(want.back().issue)}));
    };
    {
        SCOPED_TRACE("opened");
        ASSERT_NO_FATAL_FAILURE(openStoredAnew());
        expectHeld();
    }
    {
        SCOPED_TRACE("appended: a text of three new draws");
        ASSERT_NO_FATAL_FAILURE(openStoredAnew());
        QString text;
        for (std::size_t k = 300; k < 303; ++k)
            text += formatHistoryLine(real[k].issue, real[k].digits, 5) + QStringLiteral("\r\n");
        QDir().mkpath(historyTextFolder());
        const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("追加.txt"));
        ASSERT_TRUE(plat::writeText(path, text));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入追加历史号码吗"));
        prompts.expectOpenFile(path);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已追加3期历史号码"));
        form->mnuRead->trigger();
        want.insert(want.end(), real.begin() + 300, real.begin() + 303);
        expectHeld();
    }
    {
        SCOPED_TRACE("corrected: the second digit of draw 150, past the gap, typed on its cell");
        ASSERT_NO_FATAL_FAILURE(openStoredAnew());
        const int digit = (want[149].digits[2] + 1) % 10;
        want[149].digits[2] = digit;
        selectCell(150, 3);
        QTest::keyClick(form->MSFlexGrid1, static_cast<char>('0' + digit));
        ASSERT_TRUE(form->Text1->isVisible());
        QTest::keyClick(form->Text1, Qt::Key_Return);
        expectHeld();
    }
    {
        SCOPED_TRACE("typed: the draw after the newest");
        ASSERT_NO_FATAL_FAILURE(openStoredAnew());
        TextDraw typed = real[300];
        typed.issue = state::nextEntryIssue(want.back().issue, QDate::currentDate());
        box(1)->setFocus();
        for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + typed.digits[static_cast<std::size_t>(p)]));
        want.push_back(typed);
        expectHeld();
    }
    {
        SCOPED_TRACE("deleted: the newest draw goes");
        ASSERT_NO_FATAL_FAILURE(openStoredAnew());
        form->CmdDellst->click();
        want.pop_back();
        expectHeld();
    }
}

INSTANTIATE_TEST_SUITE_P(RowNumbers, ShortHistoryTest, ::testing::ValuesIn(kShortNumberings),
                         [](const ::testing::TestParamInfo<Numbering>& i) { return std::string(i.param.name); });

// The child: the history tables as a fresh process finds them in the file,
// each table's rows and its newest issue.
TEST(FrmmainHistoryTables, Child) {
    const QString path = qEnvironmentVariable("DIGIT_HISTORY_TABLES");
    if (path.isEmpty()) GTEST_SKIP() << "run by the table read-backs only";
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    for (const auto& [table, newest] :
         {std::pair{"fig", "SELECT [fig0] FROM [fig] ORDER BY [idx] DESC, rowid DESC LIMIT 1"},
          std::pair{"Ylqs", "SELECT [qihao] FROM [Ylqs] ORDER BY rowid DESC LIMIT 1"}})
        std::printf("CHILD %s %lld newest %lld\n", table, db->rowCount(QLatin1String(table)),
                    db->scalar(QLatin1String(newest)).toLongLong());
    std::fflush(stdout);
}

// A table of more than 8192 rows, the older ones twice as many as the
// history shows: 删除最后一期 takes the newest row out of fig and Ylqs
// alike. A fresh process finds both tables one row shorter, the draw before
// the newest of each, and a fresh start shows the history the window shows.
TEST_F(FrmmainHistoryTest, DeletingTheLastDrawOfAVeryLongTableShortensBothTables) {
    const auto& real = testing_support::realDigitHistory();
    const std::size_t total = 2 * cap::MaxDraws + 10;
    ASSERT_LT(real.size(), total);
    ASSERT_GT(real.front().issue, 1990000 + static_cast<int>(total));
    // Draws made up before the real ones, for a table longer than they are.
    std::vector<testing_support::RealDigitDraw> stored;
    for (std::size_t k = 0; k < total - real.size(); ++k)
        stored.push_back({1990001 + static_cast<int>(k), real[k].digits});
    stored.insert(stored.end(), real.begin(), real.end());
    openStored(stored);
    ASSERT_EQ(state::state().history.OlderRows, static_cast<int>(total) - cap::MaxDraws);

    form->mnuDelast->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    const auto read = [&](const QString& filter, const QString& name, const QString& value) {
        return testing_support::childLines(
            filter, {{name, value}, {QStringLiteral("DIGIT_HISTORY_SETTINGS"), settingsDir.path()}}, "CHILD ");
    };
    const qint64 left = static_cast<qint64>(total) - 1;
    const int newest = stored[total - 2].issue;
    EXPECT_EQ(read(QStringLiteral("FrmmainHistoryTables.Child"), QStringLiteral("DIGIT_HISTORY_TABLES"),
                   state::state().user.UserDbPath),
              (QStringList{QStringLiteral("fig %1 newest %2").arg(left).arg(newest),
                           QStringLiteral("Ylqs %1 newest %2").arg(left).arg(newest)}));
    EXPECT_EQ(state::state().history.OlderRows, static_cast<int>(left) - cap::MaxDraws);
    EXPECT_EQ(state::state().history.lastIssue(), newest);
    EXPECT_EQ(
        read(QStringLiteral("FrmmainHistoryFreshStart.Child"), QStringLiteral("DIGIT_HISTORY_APP"), appDir.path()),
        (QStringList{historySummary(state::state()),
                     QStringLiteral("grid %1..%2").arg(stored[total - 1 - cap::MaxDraws].issue).arg(newest)}));
}

// A table of 5000 draws, 904 of them older than the history shows: every
// write that replaces the table asks first and counts all 5000 it takes
// away, and a question answered "取消" leaves the table whole. The whole read
// then replaces all 5000, as it said.
TEST_F(FrmmainHistoryTest, EveryWriteThatReplacesALongTableCountsAllItsDraws) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto& real = testing_support::realDigitHistory();
    const std::vector<testing_support::RealDigitDraw> stored(real.begin(), real.begin() + 5000);
    openStored(stored);
    const QString all = QStringLiteral("现有的全部5000期历史号码(显示的4096期和更早的904期)。");
    const auto rowsLeft = [&] {
        return testing_support::childLines(QStringLiteral("FrmmainHistoryTables.Child"),
                                           {{QStringLiteral("DIGIT_HISTORY_TABLES"), state::state().user.UserDbPath}},
                                           "CHILD ");
    };
    const QStringList whole{QStringLiteral("fig 5000 newest %1").arg(stored.back().issue),
                            QStringLiteral("Ylqs 5000 newest %1").arg(stored.back().issue)};

    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要读入历史号码吗"));
    form->cmdRead->click();
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("\n读入将删除") + all))
        << testing_support::lastMessage(prompts).toStdString();

    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要清空本用户的全部历史号码吗？"));
    form->meuCln->trigger();
    EXPECT_EQ(testing_support::lastMessage(prompts),
              QStringLiteral("确实要清空本用户的全部历史号码吗？\n清空将删除") + all);

    serveGameDatabase(server, realDraws(5, 250));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("您下载的是：上海时时乐"));
    form->mnuNewol->trigger();
    EXPECT_TRUE(testing_support::lastMessage(prompts).endsWith(QStringLiteral("\n确认后将替换") + all))
        << testing_support::lastMessage(prompts).toStdString();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(rowsLeft(), whole);

    // Read in: the ten draws of the text are all the table holds.
    const auto ten = realDraws(5, 10);
    QString text;
    for (const TextDraw& d : ten) text += formatHistoryLine(d.issue, d.digits, 5) + QStringLiteral("\r\n");
    ASSERT_TRUE(QDir().mkpath(historyTextFolder()));
    const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("ten.txt"));
    ASSERT_TRUE(plat::writeText(path, text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("读入将删除") + all);
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入10期历史号码"));
    form->cmdRead->click();
    EXPECT_EQ(rowsLeft(), (QStringList{QStringLiteral("fig 10 newest %1").arg(ten.back().issue),
                                       QStringLiteral("Ylqs 10 newest %1").arg(ten.back().issue)}));
    EXPECT_EQ(state::state().history.OlderRows, 0);
}

// The child: the program's start on the parent's folders after a download
// of the whole real history: the history as the fresh start holds it, the
// grid's first and last issue, the rows of fig, and the first column of the
// shown draws that differs from an independent reckoning of them ("" none).
TEST(FrmmainDownloadedStart, Child) {
    if (!testing_support::useChildFolders("DIGIT_DOWNLOADED_APP", "DIGIT_DOWNLOADED_SETTINGS",
                                          QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the download of the whole history only";
    plat::ScriptedPrompter prompts;
    const plat::ScopedPrompter scoped(prompts);
    session::enterUser(QStringLiteral("u"));
    Frmmain::Frmmain form;
    if (!form.initialise()) {
        std::printf("CHILD not opened\n");
        return;
    }
    const state::State& s = state::state();
    plat::Database& db = *s.db.HistoryDb;
    std::printf("CHILD %s\n", qPrintable(historySummary(s)));
    std::printf("CHILD grid %d rows %s..%s\n", form.gridModel()->gridRows() - 1,
                qPrintable(form.gridModel()->text(1, 1)), qPrintable(form.gridModel()->text(s.history.DrawCount, 1)));
    std::printf("CHILD fig %lld\n", db.rowCount(QStringLiteral("fig")));
    const auto older = static_cast<std::size_t>(s.history.OlderRows);
    std::printf("CHILD reckoned %s\n",
                qPrintable(differenceFromReckoning(db, realDraws(5, cap::MaxDraws), s.shape, older)));
    std::fflush(stdout);
}

// The service site's database of the whole real history, 7721 draws (issues
// and digits only), downloaded over a long table of the user's own: the
// question counts the 5000 draws it replaces and says that all 7721 are
// stored, the newest 4096 shown; a fresh start finds every row and shows the
// newest 4096 with the figures an independent reckoning of them gives.
TEST_F(FrmmainHistoryTest, ADatabaseDownloadOfTheWholeRealHistoryStoresEveryDraw) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto& real = testing_support::realDigitHistory();
    ASSERT_EQ(real.size(), 7721u);
    openStored({real.begin(), real.begin() + 5000});
    const QString site = appPath(QStringLiteral("whole.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), site));
    testing_support::storeDigitDraws(site, real);
    serveGameFile(server, site);

    const std::size_t older = real.size() - cap::MaxDraws;
    const QString question = QStringLiteral(
                                 "您下载的是：上海时时乐 %1 至 %2期，是否确认为当前历史号码？\n"
                                 "下载的7721期历史号码全部保存：最新的4096期(第%3期至第%2期)作为历史号码显示和统计，"
                                 "更早的3625期(第%1期至第%4期)保存在历史号码数据库中，不显示，也不统计。\n"
                                 "确认后将替换现有的全部5000期历史号码(显示的4096期和更早的904期)。")
                                 .arg(real.front().issue)
                                 .arg(real.back().issue)
                                 .arg(real[older].issue)
                                 .arg(real[older - 1].issue);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您将更新的历史号码文件：上海时时乐"));
    prompts.expectMessage(plat::mb::OK, question);
    form->mnuNewol->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(prompts.messages().last(), question);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(form->gridModel()->gridRows(), cap::MaxDraws + 1);
    EXPECT_EQ(gridText(1, 1), QString::number(real[older].issue));
    EXPECT_EQ(gridText(cap::MaxDraws, 1), QString::number(real.back().issue));

    EXPECT_EQ(testing_support::childLines(QStringLiteral("FrmmainDownloadedStart.Child"),
                                          {{QStringLiteral("DIGIT_DOWNLOADED_APP"), appDir.path()},
                                           {QStringLiteral("DIGIT_DOWNLOADED_SETTINGS"), settingsDir.path()}},
                                          "CHILD "),
              (QStringList{historySummary(state::state()),
                           QStringLiteral("grid 4096 rows %1..%2").arg(real[older].issue).arg(real.back().issue),
                           QStringLiteral("fig 7721"), QStringLiteral("reckoned ")}));
    EXPECT_TRUE(historySummary(state::state()).startsWith(QStringLiteral("draws 4096 older 3625 ")));
}

// The child: the program's start on the parent's folders with a prompter
// that answers every box, each box told with its title; then the caption
// beside the entry boxes and the issues the table holds.
TEST(FrmmainIssueStart, Child) {
    if (!testing_support::useChildFolders("DIGIT_ISSUE_APP", "DIGIT_ISSUE_SETTINGS",
                                          QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the stored-issue tests only";
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString&) {};
    const plat::ScopedPrompter scoped(prompts);
    session::enterUser(QStringLiteral("u"));
    Frmmain::Frmmain form;
    if (!form.initialise()) std::printf("CHILD not opened\n");
    testing_support::printStart(prompts, form.Label12[1]->text(), state::state().user.UserDbPath);
}

namespace {

using testing_support::StoredIssueCase;

// What a fresh start on the folders prints (FrmmainIssueStart.Child).
QStringList issueStart(const QString& app, const QString& settings) {
    return testing_support::childLines(
        QStringLiteral("FrmmainIssueStart.Child"),
        {{QStringLiteral("DIGIT_ISSUE_APP"), app}, {QStringLiteral("DIGIT_ISSUE_SETTINGS"), settings}}, "CHILD ");
}

class StoredIssueTest : public FrmmainHistoryTest, public ::testing::WithParamInterface<StoredIssueCase> {
protected:
    QStringList freshStart() const { return issueStart(appDir.path(), settingsDir.path()); }
};

}  // namespace

// A history whose table holds an issue no history holds: a fresh start tells
// it once, naming the row and how the grid's issue edit corrects it, offers
// no next issue and changes nothing. The typed draw, the append and the
// update take nothing meanwhile; the correction the message names lets the
// next start through and the next draw in.
TEST_P(StoredIssueTest, IsToldAtStartAndCorrectedInTheGrid) {
    const StoredIssueCase& c = GetParam();
    const auto draws = realDraws(5, 6);
    makeUser();
    saveGameShape(QStringLiteral("u"), GameShape{});
    {
        state::State scratch;
        auto db = plat::Database::open(history);
        ASSERT_TRUE(replaceHistory(scratch, *db, draws));
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {history, QString::fromLatin1(c.sql)}), 0);
    std::vector<std::int32_t> stored;
    for (const TextDraw& d : draws) stored.push_back(d.issue);
    const testing_support::StoredIssueOutcome outcome = testing_support::storedIssueOutcome(c, stored);
    const std::vector<QString>& issues = outcome.issues;
    const common::IssueFault& fault = outcome.fault;
    const QString told = common::issueFaultText(fault);
    const QString caption = QStringLiteral("第%1行期号有误，请先改正:").arg(c.row);
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("told 期号有误: ") + QString(told).replace('\n', '|'),
                                         QStringLiteral("caption ") + caption, testing_support::issuesLine(issues)}));

    // The same start in this process, then what the player does next.
    prompts.expectMessage(plat::mb::OK, told);
    showForm();
    EXPECT_EQ(form->Label12[1]->text(), caption);
    prompts.expectMessage(plat::mb::OK, told);
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, '1');
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("期号有误"));
    prompts.expectMessage(plat::mb::OK, told);
    form->mnuRead->trigger();
    ASSERT_TRUE(prompts.allConsumed());
    prompts.expectMessage(plat::mb::OK, told);
    form->Command53->click();
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("历史更新"));
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(issues));

    // Corrected as told: the bad row's issue (a fall: the row after the one
    // it is not above) double-clicked, the right one typed, Enter.
    const std::int32_t right = draws[static_cast<std::size_t>(c.row - 1)].issue;
    QTableView* g = form->MSFlexGrid1;
    selectCell(c.row, 1);
    const QModelIndex cell = g->currentIndex();
    g->scrollTo(cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    ASSERT_TRUE(form->Text1->isVisible());
    form->Text1->selectAll();
    QTest::keyClicks(form->Text1, QString::number(right));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_TRUE(prompts.allConsumed());
    std::vector<QString> fixed;
    for (const TextDraw& d : draws) fixed.push_back(QString::number(d.issue));
    const std::int32_t next = state::nextEntryIssue(draws.back().issue, QDate::currentDate());
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("caption ") +
                                             state::nextIssueCaption(draws.back().issue, QDate::currentDate()),
                                         testing_support::issuesLine(fixed)}));
    EXPECT_EQ(form->Label12[1]->text(), state::nextIssueCaption(draws.back().issue, QDate::currentDate()));
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, '1');
    fixed.push_back(QString::number(next));
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(fixed));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredIssueTest, ::testing::ValuesIn(testing_support::kStoredIssueCases),
                         [](const ::testing::TestParamInfo<StoredIssueCase>& i) { return std::string(i.param.name); });

// A game whose position 1 runs to 6, with a full history. A 9 typed into
// position 1 of a stored draw is refused, naming the range; the next draw is
// stored, and the history text the program wrote reads back whole.
TEST_F(FrmmainHistoryTest, WhatTheGridStoresTheHistoryTextReadsBack) {
    GameShape shape;
    shape.FirstPositionMax = 6;
    auto draws = realDraws(5, cap::MaxDraws);
    for (TextDraw& d : draws) d.digits[1] %= 7;
    open(draws, shape);
    selectCell(3999, 2);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_9);
    prompts.expectMessage(
        plat::mb::OK,
        QString::fromUtf8(kCellRangeText) +
            QStringLiteral("\n第3999行(第%1期)第1位的号码9不在本彩票这一位的号码范围(0~6)之内").arg(draws[3998].issue));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kCellRangeTitle));
    EXPECT_TRUE(form->Text1->isVisible());
    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_EQ(gridText(3999, 2), QString::number(draws[3998].digits[1]));
    // Within the range it is stored.
    const int mended = draws[3998].digits[1] == 6 ? 5 : 6;
    selectCell(3999, 2);
    QTest::keyClick(form->MSFlexGrid1, static_cast<char>('0' + mended));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    draws[3998].digits[1] = mended;
    EXPECT_EQ(gridText(3999, 2), QString::number(mended));

    // The next draw, on the full history.
    TextDraw typed;
    typed.issue = state::nextEntryIssue(draws.back().issue, QDate::currentDate());
    for (int p = 1; p <= 5; ++p) typed.digits[static_cast<std::size_t>(p)] = p;
    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral("最早的1期(第%1期)不再显示和统计，仍保存在历史号码数据库中").arg(draws.front().issue));
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + p));
    ASSERT_EQ(state::state().history.lastIssue(), typed.issue);

    // The history text, read back whole, is the history.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(historyTextPath(QStringLiteral("u")));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码"));
    form->cmdRead->click();
    std::vector<TextDraw> kept(draws.begin() + 1, draws.end());
    kept.push_back(typed);
    EXPECT_EQ(differenceFromReckoning(*state::state().db.HistoryDb, kept, shape), QString());
}

// A draw stored outside the game's shape by an earlier version of the
// program blocks no later draw on a full history. Reading the history text
// back names it, and once the grid mends it the text reads back whole.
TEST_F(FrmmainHistoryTest, ADrawStoredOutsideTheShapeBlocksNoLaterOne) {
    GameShape shape;
    shape.FirstPositionMax = 6;
    auto draws = realDraws(5, cap::MaxDraws);
    for (TextDraw& d : draws) d.digits[1] %= 7;
    open(draws, shape,
         [](plat::Database& db) { db.execute(QStringLiteral("UPDATE [fig] SET [fig1]=9 WHERE [idx]=3999")); });
    prompts.expectMessage(
        plat::mb::OK,
        QStringLiteral("最早的1期(第%1期)不再显示和统计，仍保存在历史号码数据库中").arg(draws.front().issue));
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + p));
    EXPECT_EQ(state::state().history.lastIssue(), state::nextEntryIssue(draws.back().issue, QDate::currentDate()));
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), cap::MaxDraws + 1);
    EXPECT_EQ(gridText(3998, 2), QStringLiteral("9"));

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(historyTextPath(QStringLiteral("u")));
    prompts.expectMessage(
        plat::mb::OK, QStringLiteral("文本第3998行(第%1期)第1位的号码9不在本彩票这一位的号码范围(0~6)之内，没有读入")
                          .arg(draws[3998].issue));
    form->cmdRead->click();
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), cap::MaxDraws + 1);

    selectCell(3998, 2);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_3);
    QTest::keyClick(form->Text1, Qt::Key_Return);
    EXPECT_EQ(gridText(3998, 2), QStringLiteral("3"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(historyTextPath(QStringLiteral("u")));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码"));
    form->cmdRead->click();
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), cap::MaxDraws);
}

namespace {

using testing_support::RealIssueFix;

class RealIssueFixTest : public FrmmainHistoryTest, public ::testing::WithParamInterface<RealIssueFix> {
protected:
    QStringList freshStart() const { return issueStart(appDir.path(), settingsDir.path()); }
};

}  // namespace

// The correction the start message gives, followed word for word on a long
// real history: the question names the later issues the renumbering would
// change; 否 changes the bad row alone and keeps every other stored issue, 是
// renumbers every later row as the edit always did, 取消 leaves the file as
// it was. After 否 the next start is silent and the next typed draw follows
// the newest stored issue.
TEST_P(RealIssueFixTest, TheCorrectionChangesOnlyWhatThePlayerAnswers) {
    const RealIssueFix& fix = GetParam();
    const auto& real = testing_support::realDigitHistory();
    ASSERT_GT(real.size(), 5000u);
    const std::vector<testing_support::RealDigitDraw> stored(real.begin(), real.begin() + 5000);
    ASSERT_EQ(stored.back().issue, 2018302);
    const int older = 5000 - cap::MaxDraws, row = 3096, at = older + row;  // `at`: the stored row, from 1
    makeUser();
    saveGameShape(QStringLiteral("u"), GameShape{});
    testing_support::storeDigitDraws(history, stored);
    const QString sql = fix.repeat ? QStringLiteral(
                                         "UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE idx = %1) "
                                         "WHERE idx = %2;")
                                         .arg(at - 1)
                                         .arg(at)
                                   : QStringLiteral("UPDATE fig SET fig0 = 0 WHERE idx = %1;").arg(at);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {history, sql}), 0);

    QStringList original;
    for (const auto& d : stored) original << QString::number(d.issue);
    const QStringList told = freshStart();
    ASSERT_FALSE(told.isEmpty());
    ASSERT_TRUE(told.front().startsWith(QStringLiteral("told 期号有误: "))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("程序会先询问：点击“否”只改这一行，其余各期的期号都保持不变。")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("第%1行").arg(row))) << told.front().toStdString();

    prompts.expectMessage(plat::mb::OK, QStringLiteral("期号"));
    showForm();
    ASSERT_TRUE(prompts.allConsumed());
    const QByteArray before = testing_support::fileBytes(history);

    // Double-clicked, the right issue typed, Enter, as the message says.
    const std::int32_t right = stored[std::size_t(at - 1)].issue;
    std::vector<std::int32_t> shownIssues;
    for (std::size_t k = std::size_t(older); k < stored.size(); ++k) shownIssues.push_back(stored[k].issue);
    const QString lead = testing_support::renumberQuestionLead(
        shownIssues, row, fix.repeat ? stored[std::size_t(at - 2)].issue : 0, right);
    ASSERT_TRUE(lead.contains(QStringLiteral("其后将有660期的期号改变"))) << lead.toStdString();
    prompts.expectMessage(fix.answer, lead);
    QTableView* g = form->MSFlexGrid1;
    selectCell(row, 1);
    const QModelIndex cell = g->currentIndex();
    g->scrollTo(cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    ASSERT_TRUE(form->Text1->isVisible());
    form->Text1->selectAll();
    QTest::keyClicks(form->Text1, QString::number(right));
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_TRUE(prompts.allConsumed()) << prompts.remainingDescription().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(plat::mb::buttonSet(testing_support::lastShown(prompts).buttons), plat::mb::YesNoCancel);

    if (fix.answer == plat::mb::Cancel) {
        EXPECT_TRUE(form->Text1->isVisible()) << "the box stays open with the entry";
        QTest::keyClick(form->Text1, Qt::Key_Escape);
        EXPECT_EQ(testing_support::fileBytes(history), before) << "the table is as it was";
        return;
    }
    QStringList want = original;
    if (fix.answer == plat::mb::Yes)
        for (int r = row; r <= cap::MaxDraws; ++r) want[older + r - 1] = QString::number(right + (r - row));
    EXPECT_EQ(testing_support::sqliteColumn(history, QStringLiteral("SELECT fig0 FROM fig ORDER BY idx, rowid")), want);
    EXPECT_EQ(testing_support::sqliteColumn(history, QStringLiteral("SELECT qihao FROM Ylqs ORDER BY rowid")), want);
    if (fix.answer == plat::mb::Yes) {
        EXPECT_EQ(want.last(), QStringLiteral("2017019"));
        return;
    }

    // The next start is silent, and the next typed draw follows 2018302.
    const QString caption = state::nextIssueCaption(2018302, QDate::currentDate());
    std::vector<QString> fixed(original.begin(), original.end());
    EXPECT_EQ(freshStart(), (QStringList{QStringLiteral("caption ") + caption, testing_support::issuesLine(fixed)}));
    EXPECT_EQ(form->Label12[1]->text(), caption);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("4097期"));
    box(1)->setFocus();
    for (int p = 1; p <= 5; ++p) typeInto(p, '1');
    ASSERT_TRUE(prompts.allConsumed());
    fixed.push_back(QString::number(state::nextEntryIssue(2018302, QDate::currentDate())));
    EXPECT_EQ(freshStart().last(), testing_support::issuesLine(fixed));
}

INSTANTIATE_TEST_SUITE_P(Real, RealIssueFixTest, ::testing::ValuesIn(testing_support::kRealIssueFixes),
                         [](const ::testing::TestParamInfo<RealIssueFix>& i) { return std::string(i.param.name); });
