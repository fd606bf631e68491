#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/history/download.h"
#include "digitpick/history/historygrid.h"
#include "digitpick/history/historytext.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/history_text.h"
#include "tests/support/http_server.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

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
    // Opens the main window over `draws`, stored as the program stores them.
    void open(const std::vector<TextDraw>& draws = {}, const GameShape& shape = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), shape);
        if (!draws.empty()) {
            // Stored through the program, so every column is as it keeps them.
            state::State scratch;
            scratch.shape = shape;
            auto db = plat::Database::open(history);
            ASSERT_TRUE(replaceHistory(scratch, *db, draws));
        }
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
    EXPECT_EQ(prompts.messages().last(), told);
    EXPECT_EQ(prompts.shown().back().buttons & 0xF0, plat::mb::Exclamation);
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), 4);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    form->CmdDellst->click();
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last(), told);
    EXPECT_EQ(state::state().db.HistoryDb->rowCount(QStringLiteral("fig")), 3);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    selectCell(2, 3);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_7);
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last(), told);
    EXPECT_EQ(gridText(2, 3), QStringLiteral("7"));
}

// A database that takes no write: the typed draw and the imported text are
// right, so the box says it is the database's failure, not the entry's.
TEST_F(FrmmainHistoryTest, AWriteTheDatabaseRefusesIsADatabaseError) {
    open();
    state::state().db.HistoryDb->execute(QStringLiteral("PRAGMA query_only = ON"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    for (int p = 1; p <= 5; ++p) typeInto(p, static_cast<char>('0' + p));
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("数据库错误"));
    EXPECT_EQ(state::state().history.DrawCount, 0);
    EXPECT_EQ(box(5)->text(), QStringLiteral("5"));  // the boxes keep the draw

    const QString path = QDir(historyTextFolder()).filePath(QStringLiteral("两期.txt"));
    QDir().mkpath(historyTextFolder());
    ASSERT_TRUE(plat::writeText(path, QStringLiteral("2026001 12345\r\n2026002 67890\r\n")));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    form->cmdRead->click();
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("数据库错误"));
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
    EXPECT_EQ(prompts.shown().back().title, QString::fromUtf8(kCellRangeTitle));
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
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("清空确认"));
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
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("编辑历史"));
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
    EXPECT_EQ(prompts.shown()[0].def, QStringLiteral("3"));
    EXPECT_EQ(form->SearchYears, 5);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("DRu"), QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay")),
              QStringLiteral("5"));
    prompts.expectInput(std::nullopt);
    form->mnuSetDay_Click();
    EXPECT_EQ(form->SearchYears, 5);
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

TEST_F(FrmmainHistoryTest, ADatabaseDownloadReplacesTheHistoryTheWindowShows) {
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    open(realDraws(5, 3));
    // The site's database, made by the program for another user.
    const auto draws = realDraws(5, 250);
    const QString site = appPath(QStringLiteral("site.mdb"));
    ASSERT_TRUE(buildHistoryDatabase(site, state::state().shape, draws));
    QFile f(site);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    server.setRoute(QStringLiteral("/download/lshm/上海时时乐.mdb"), f.readAll(), "application/octet-stream");
    plat::SaveSetting(QStringLiteral("KXDRPW"), QStringLiteral("Option"), QStringLiteral("Site"),
                      server.url(QString()).toString());
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("SelectHst"),
                      QStringLiteral("上海时时乐"));
    plat::SaveSetting(QStringLiteral("DRu"), QStringLiteral("Initial"), QStringLiteral("Selectint"),
                      QStringLiteral("24"));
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
    EXPECT_EQ(prompts.messages().last(), testing_support::historyTextNotWritten(text));
    EXPECT_EQ(form->gridModel()->gridRows(), 251);
}
