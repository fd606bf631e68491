#include "common/base/frmPrint.h"
#include "common/base/printsheet.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "digitpick/state/printzuhe.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/fake_opener.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace digitpick::state;

namespace {

std::vector<std::vector<int>> bets(int count, int positions) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < count; ++i) {
        std::vector<int> b;
        for (int p = 0; p < positions; ++p) b.push_back((i + p) % 10);
        out.push_back(b);
    }
    return out;
}

TEST(DigitPrint, EntriesAndSerialWidths) {
    EXPECT_EQ(digitEntry({0, 4, 4, 9, 1}), QStringLiteral("0 4 4 9 1   "));
    // The third of 20 five-digit bets.
    auto twenty = bets(20, 5);
    twenty[2] = {0, 4, 4, 9, 1};
    EXPECT_TRUE(formatBetGroups(twenty, 5, 20).at(0).contains(QStringLiteral("<03>0 4 4 9 1   <04>")));

    struct Case {
        int count;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{1, "<1>", "<1>"}, Case{10, "<01>", "<10>"}, Case{100, "<001>", "<100>"},
                          Case{1000, "<0001>", "<1000>"}}) {
        const QStringList lines = formatBetGroups(bets(c.count, 3), 3, 1);
        ASSERT_EQ(lines.size(), c.count);
        EXPECT_TRUE(lines.front().startsWith(QLatin1String(c.first))) << c.count;
        EXPECT_TRUE(lines.back().startsWith(QLatin1String(c.last))) << c.count;
    }
}

TEST(DigitPrint, GroupsCloseAtMultiplesOfTheWidthAndAtTheLastBet) {
    struct Case {
        int count, perLine;
        std::vector<int> groups;
    };
    for (const Case& c :
         {Case{13, 6, {6, 6, 1}}, Case{12, 6, {6, 6}}, Case{5, 9, {5}}, Case{3, 0, {1, 1, 1}}, Case{0, 6, {}}}) {
        const QStringList lines = formatBetGroups(bets(c.count, 5), 5, c.perLine);
        std::vector<int> sizes;
        for (const QString& l : lines) sizes.push_back(static_cast<int>(l.count(QLatin1Char('<'))));
        EXPECT_EQ(sizes, c.groups) << c.count << " by " << c.perLine;
    }
}

TEST(DigitPrint, ThreeAndSevenPositions) {
    EXPECT_EQ(formatBetGroups({{1, 0, 9}}, 3, 6), QStringList{QStringLiteral("<1>1 0 9   ")});
    EXPECT_EQ(formatBetGroups({{1, 2, 3, 4, 5, 6, 0}, {0, 0, 0, 0, 0, 0, 0}}, 7, 6),
              QStringList{QStringLiteral("<1>1 2 3 4 5 6 0   <2>0 0 0 0 0 0 0   ")});
}

class DigitPrintRoads : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
        plat::setDesktopOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            // No word processor: the text file is the road.
            return !url.toLocalFile().endsWith(QLatin1String(".odt"));
        });
    }
    void TearDown() override {
        state().db.ListRecordset.reset();
        list.reset();
        DigitUserFixture::TearDown();
    }
    void openList(int positions, const QString& rows) {
        list = plat::Database::memory();
        list->executeScript(
            QStringLiteral(
                "CREATE TABLE zuhe (idx INTEGER PRIMARY KEY, fig1, fig2, fig3, fig4, fig5, fig6, fig7, unslt);") +
            rows);
        state().shape.PositionCount = positions;
        state().db.ListRecordset =
            plat::Recordset::openDynaset(*list, QStringLiteral("zuhe"), QStringLiteral("WHERE unslt = 0 ORDER BY idx"));
    }
    QByteArray printTxt() const {
        QFile f(common::printTextPath(folder));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<plat::Database> list;
    QStringList opened;
};

TEST_F(DigitPrintRoads, TheShownBetsGoToPrintTxtWithTheNextIssue) {
    openList(3, QStringLiteral("INSERT INTO zuhe VALUES (1, 1, 2, 3, 9, 9, 9, 9, 0), (2, 4, 5, 6, 0, 0, 0, 0, 1),"
                               "(3, 7, 8, 9, NULL, NULL, NULL, NULL, 0);"));
    state().history.DrawCount = 1;
    state().history.HistoryDraws(1, 0) = 2026020;
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::TextFile);
    ASSERT_EQ(opened.size(), 2);  // the document was offered first
    const QString text = QString::fromUtf8(printTxt());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("购买期数:2026021"));
    EXPECT_EQ(lines[1], QStringLiteral("<1>1 2 3   <2>7 8 9   "));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("打印时间:")));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(DigitPrintRoads, AnEmptyListPrintsTheHeadersAndNoListIsTold) {
    openList(5, {});
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::TextFile);
    EXPECT_EQ(QString::fromUtf8(printTxt()).count(QStringLiteral("\r\n")), 2);

    CloseCombinationSets();
    EXPECT_FALSE(state().db.ListRecordset);
    CloseCombinationSets();  // closing twice is harmless
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有打开的组号列表"));
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::NoList);
}

}  // namespace

namespace {

// The desktop's opener starts but finds no application for the document
// (xdg-open exits 3): the sheet shows in the program's own preview.
TEST_F(DigitPrintRoads, AnOpenerThatStartsButFailsLeavesTheSheetInThePreview) {
    openList(3, QStringLiteral(
                    "INSERT INTO zuhe VALUES (1, 1, 2, 3, 9, 9, 9, 9, 0), (2, 7, 8, 9, NULL, NULL, NULL, NULL, 0);"));
    testing_support::FakeDesktopOpener opener(3);
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::Document);
    common::frmPrint* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<common::frmPrint*>(w); p && p->isVisible()) preview = p;
            return preview != nullptr;
        },
        20000));
    EXPECT_TRUE(preview->RichTextBox1->toPlainText().contains(QStringLiteral("<1>1 2 3   <2>7 8 9   ")))
        << preview->RichTextBox1->toPlainText().toStdString();
    EXPECT_EQ(opener.opened(), QStringList{common::printDocumentPath(folder)});
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
