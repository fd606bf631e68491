/*
 * Turns lists of bets into printed entries and follows a print to where it ends up. The entry
 * texts are checked on their own. The fixture's tests put a list into the shared state, call
 * PrintZuhe and compare its outcome with the paths offered to the desktop opener and the text
 * written. An opener that refuses the document sends the print to the text file; one that starts
 * and then fails leaves it in a preview window. The list must be in the state before PrintZuhe
 * runs.
 */
#include "common/base/frmPrint.h"
#include "common/base/printsheet.h"
#include "common/platform/textio.h"
#include "digitpick/state/printzuhe.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/fake_opener.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace digitpick::state;

namespace {

// A list of the bets "1239999", ... as the list window holds it, the bets
// `excluded` (by their place, from 1) removed.
std::shared_ptr<betlist::BetList> listOf(const std::vector<const char*>& bets,
                                         const std::vector<long long>& excluded = {}) {
    std::vector<betlist::Packed> packed;
    // The width comes from the last bet, so the bets of one call need equal lengths; with no bets
    // it stays 1.
    int places = 1;
    for (const char* b : bets) {
        std::vector<int> v;
        for (const char* c = b; *c; ++c) v.push_back(*c - '0');
        places = int(v.size());
        packed.push_back(betlist::pack(v));
    }
    auto l = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(places), packed, false);
    for (long long idx : excluded) EXPECT_TRUE(l->toggleManual(idx, {}).value());
    return l;
}

TEST(DigitPrint, EntriesOfTheShownBetsFollowTheViewAndTheGame) {
    // Single blanks part the digits and three blanks end the entry, which keeps neighbours apart
    // on a shared line.
    EXPECT_EQ(digitEntry({0, 4, 4, 9, 1}), QStringLiteral("0 4 4 9 1   "));
    const auto three = listOf({"095", "185", "275", "365", "455"}, {2});
    EXPECT_EQ(shownEntries({three, betlist::BetList::View::ofRemaining()}, 3),
              (QStringList{"0 9 5   ", "2 7 5   ", "3 6 5   ", "4 5 5   "}));
    // A page past the end gives no entries. Page 1 below gives 4 of the 5 bets, as the removed 185
    // is left out there too.
    EXPECT_EQ(shownEntries({three, betlist::BetList::View::ofPage(2)}, 3), QStringList{});
    EXPECT_EQ(shownEntries({three, betlist::BetList::View::ofPage(1)}, 3).size(), 4);
    // The game's positions, whatever more the list holds.
    const auto seven = listOf({"1234560", "0000000"});
    EXPECT_EQ(shownEntries({seven, betlist::BetList::View::ofRemaining()}, 7),
              (QStringList{"1 2 3 4 5 6 0   ", "0 0 0 0 0 0 0   "}));
    // With 3 positions only the leading digits print: 1234560 becomes 1 2 3.
    EXPECT_EQ(shownEntries({seven, betlist::BetList::View::ofRemaining()}, 3), (QStringList{"1 2 3   ", "0 0 0   "}));
    EXPECT_EQ(shownEntries({nullptr, betlist::BetList::View::ofRemaining()}, 3), QStringList{});
}

class DigitPrintRoads : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
        // The path is recorded before the answer is given, so a refused document counts in
        // `opened` as well.
        plat::setDesktopOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            // No word processor: the text file is the road.
            return !url.toLocalFile().endsWith(QLatin1String(".odt"));
        });
    }
    void TearDown() override {
        // The list hangs on the shared state, not on the fixture, so it has to be released here.
        state().db.ListRecordset.reset();
        DigitUserFixture::TearDown();
    }
    // A list window of a game of `positions` digits shows the remaining bets of its list.
    void openList(int positions, const std::vector<const char*>& bets, const std::vector<long long>& excluded = {}) {
        state().shape.PositionCount = positions;
        state().db.ListRecordset =
            std::make_shared<const ShownBets>(ShownBets{listOf(bets, excluded), betlist::BetList::View::ofRemaining()});
    }
    QByteArray printTxt() const {
        // A file that can't be opened reads as empty, which the caller's line count then catches.
        QFile f(common::printTextPath(folder));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList opened;
};

TEST_F(DigitPrintRoads, TheShownBetsGoToPrintTxtWithTheNextIssue) {
    openList(3, {"1239999", "4560000", "7890000"}, {2});
    state().history.DrawCount = 1;
    // Column 0 of the last draw's row holds its issue; the print names the one after it, 2026020 +
    // 1.
    state().history.HistoryDraws(1, 0) = 2026020;
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::TextFile);
    ASSERT_EQ(opened.size(), 2);  // the document was offered first
    const QString text = QString::fromUtf8(printTxt());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three lines, each ended by CR LF, split into four parts, the last one empty.
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("购买期数:2026021"));
    // The numbers count the printed entries, not the places in the list: 7890000 is third there
    // but prints as <2>.
    EXPECT_EQ(lines[1], QStringLiteral("<1>1 2 3   <2>7 8 9   "));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("打印时间:")));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(DigitPrintRoads, NoBetShownOrNoListIsToldAndNothingIsWritten) {
    openList(5, {"11111", "22222"}, {1, 2});
    // Both cases return NoList, so only the message tells a list with nothing left from no list at
    // all.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有可以打印"));
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::NoList);
    EXPECT_FALSE(QFileInfo::exists(common::printTextPath(folder)));
    EXPECT_TRUE(opened.isEmpty());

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
    openList(3, {"1239999", "7890000"});
    testing_support::FakeDesktopOpener opener(3);
    // The outcome is Document because the opener did start; its failure is noticed later, hence
    // the wait for the preview.
    EXPECT_EQ(PrintZuhe(6), PrintOutcome::Document);
    common::frmPrint* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // PrintZuhe hands back no window, so the visible preview is looked for among all
            // widgets.
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<common::frmPrint*>(w); p && p->isVisible()) preview = p;
            return preview != nullptr;
        },
        20000));
    EXPECT_TRUE(preview->RichTextBox1->toPlainText().contains(QStringLiteral("<1>1 2 3   <2>7 8 9   ")))
        << preview->RichTextBox1->toPlainText().toStdString();
    EXPECT_EQ(opener.opened(), QStringList{common::printDocumentPath(folder)});
    preview->close();
    // A deferred delete waits for an event loop, so any that closing posted is delivered here,
    // after the last use of `preview`.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
