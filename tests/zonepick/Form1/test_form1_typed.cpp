/*
 * Checks the entry of a draw by hand, from the keys pressed in seven masked boxes to the two
 * databases, the grid, the prompt label and the history text. Completing box 7 submits the draw:
 * one that passes the checks is stored and the boxes are emptied, a refused one is explained in a
 * message and stays in the boxes. The tests share a fixture that types, reads the grid and queries
 * both databases. An expected message has to be queued in `prompts` before the key that raises it.
 * The stored history matters, because the next issue number and the omission counters follow from
 * it.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "tests/support/fixtures.h"
#include "tests/support/history_text.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/history/historygrid.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/params.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::state;

namespace {

using HistoryLine = testing_support::RealDraw;

// The next issue depends on the current year, so histories are dated by the clock. After draws of
// this year the numbering goes on; after draws of an earlier year it starts again at draw 1.
int thisYear() { return QDate::currentDate().year(); }
// The year followed by a three-digit draw number: 2004 and 152 give 2004152.
std::int32_t issueOf(int year, int draw) { return year * 1000 + draw; }

// A stored draw adds one row to each of these tables, so their row counts equal the number of
// draws.
const char* const kHistoryTables[] = {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan"};

// Adds to the main window fixture the typing, the reading of boxes and grid, and short queries.
// `row` and `scalar` ask the history database, `copyScalar` the working database.
class TypedEntryTest : public testing_support::MainWindowFixture {
protected:
    // Boxes count from 1 and MaskEdBox1 is indexed by the same number, without a shift. Boxes 1 to
    // 5 take the front numbers, 6 and 7 the back ones.
    QLineEdit* box(int k) const { return form->MaskEdBox1[static_cast<std::size_t>(k)]; }

    // Types the seven boxes as a user would, box by box.
    void typeDraw(const QStringList& texts) {
        // The keys go straight to each box, whatever has the focus. `texts` needs seven entries,
        // as each is indexed; an empty one types nothing. The second digit in box 7 submits, so
        // the draw is stored or refused before this returns.
        for (int k = 1; k <= 7; ++k) QTest::keyClicks(box(k), texts[k - 1]);
    }

    // The main window shown and active, so that keys go where the focus is.
    void openActive() {
        open();
        QApplication::setActiveWindow(form.get());
        // A failed ASSERT leaves this helper but not the test that called it, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Every key to the widget with the focus, as from the keyboard.
    static void typeHere(const QString& keys) {
        // The focused widget is looked up again for each key, because a full box passes the focus
        // on: of "0102" typed into box 1, the third key already belongs to box 2.
        for (const QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    QStringList boxTexts() const {
        QStringList out;
        // displayText includes the blanks of the mask, so an empty box reads "__" and a half-typed
        // one "1_".
        for (int k = 1; k <= 7; ++k) out << box(k)->displayText();
        return out;
    }

    // View row 0 is the newest draw. Column 0 is its position in the history, column 1 the issue,
    // columns 2 to 6 the front numbers, 7 and 8 the back ones.
    QString gridText(int viewRow, int col) { return form->MSFlexGrid1->model()->index(viewRow, col).data().toString(); }
    QVariantList row(const QString& sql, const QVariantList& p = {}) {
        const auto rows = state().db.HistoryDb->rows(sql, p);
        // No matching row gives an empty list rather than an error, so a test checks the size
        // before it indexes the result.
        return rows.empty() ? QVariantList{} : rows.front();
    }
    long long scalar(const QString& sql, const QVariantList& p = {}) {
        return state().db.HistoryDb->scalar(sql, p).toLongLong();
    }
    long long copyScalar(const QString& sql, const QVariantList& p = {}) {
        return state().db.CombinationDb->scalar(sql, p).toLongLong();
    }
    // A snapshot to compare before and after a refused draw. It includes the working database's
    // fig, so a row that slipped into the copy alone is noticed too.
    std::map<std::string, long long> tableCounts() {
        std::map<std::string, long long> out;
        for (const char* t : kHistoryTables) out[t] = state().db.HistoryDb->rowCount(QLatin1String(t));
        out["copy fig"] = state().db.CombinationDb->rowCount(QStringLiteral("fig"));
        return out;
    }
    // The rows a draw left in the three number tables, as text for one comparison.
    QString numberRows(int idx) {
        QStringList parts;
        for (const char* t : {"fig", "figHou", "figQuan"}) {
            // The number columns of each table: five front, two back, or all seven.
            const int n = QLatin1String(t) == QLatin1String("fig")      ? 5
                          : QLatin1String(t) == QLatin1String("figHou") ? 2
                                                                        : 7;
            QStringList cols{QStringLiteral("fig0")};
            for (int k = 1; k <= n; ++k) cols << QStringLiteral("fig%1").arg(k);
            QStringList vals;
            for (const QVariant& v :
                 row(QStringLiteral("SELECT %1 FROM %2 WHERE Idx=?").arg(cols.join(QLatin1Char(',')), QLatin1String(t)),
                     {idx}))
                vals << v.toString();
            parts << QLatin1String(t) + QLatin1Char(':') + vals.join(QLatin1Char(' '));
        }
        // With issue 1 the text reads "fig:1 1 2 3 4 5 | figHou:1 1 2 | figQuan:1 1 2 3 4 5 1 2".
        // Tests that need one table cut it out at the bars, section 0 for fig and 1 for figHou. A
        // draw without a row leaves the bare table name.
        return parts.join(QStringLiteral(" | "));
    }
    // gailv is a share in percent, so the sum has to stay 100 after each recount; a change to one
    // number's count alters the shares of the others.
    double percentSum(const char* table) {
        return state()
            .db.HistoryDb->scalar(QStringLiteral("SELECT SUM(gailv) FROM %1").arg(QLatin1String(table)))
            .toDouble();
    }
};

// The third draw, 02 04 06 08 10 with 01 12, is the one a typed fourth draw is compared with.
// Front 30 occurs in draws 1 and 2, and front 1 in draw 1 alone, so after a fourth draw without it
// the omission of 1 is 3.
std::vector<HistoryLine> threeDrawsOf(int year) {
    return {{issueOf(year, 1), {1, 5, 9, 20, 30, 2, 8}},
            {issueOf(year, 2), {3, 9, 15, 22, 30, 4, 11}},
            {issueOf(year, 3), {2, 4, 6, 8, 10, 1, 12}}};
}

// A database that takes no write: the draw typed is right, so the box says
// it is the database's failure, not the entry's.
TEST_F(TypedEntryTest, AWriteTheDatabaseRefusesIsADatabaseError) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    state().db.HistoryDb->execute(QStringLiteral("PRAGMA query_only = ON"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有权限读写数据库文件"));
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    // The count in memory must not run ahead of the database when the write fails.
    EXPECT_EQ(state().history.DrawCount, 3);
}

// A folder where the history text goes: no write can put the text there.
// The draws reach the history all the same; the user is told the text was
// not written, and a later write, the folder gone, brings it up to date.
TEST_F(TypedEntryTest, AHistoryTextThatCannotBeWrittenIsTold) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    const QString text = historyTextPath(QStringLiteral("u"));
    ASSERT_TRUE(testing_support::folderInPlaceOf(text));
    const QString told = testing_support::historyTextNotWritten(text);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    // The mask 0xF0 keeps the icon part of the value and drops the low bits that choose the
    // buttons.
    EXPECT_EQ(testing_support::lastShown(prompts).buttons & 0xF0, plat::mb::Exclamation);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fig")), 4);
    EXPECT_EQ(state().history.DrawCount, 4);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    // Command44 takes back the newest draw, so the table falls from 4 rows to 3 although the text
    // again cannot be written.
    form->Command44_Click();
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fig")), 3);

    // A grid edit stores the cell and tells the same.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有写成"));
    form->MSFlexGrid1->setCurrentIndex(form->MSFlexGrid1->model()->index(0, 4));
    form->BeginCellEdit(Qt::Key_Return);
    // The cell is committed with its text untouched; even so the history text is attempted and its
    // failure told.
    ASSERT_TRUE(form->CommitCellEdit(Qt::Key_Return));
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(testing_support::lastMessage(prompts), told);

    ASSERT_TRUE(QDir(text).removeRecursively());
    // Counted before typing, so that the comparison below shows that the successful write raised
    // no message.
    const qsizetype shown = prompts.shown().size();
    typeDraw({"02", "04", "06", "08", "10", "03", "05"});
    EXPECT_EQ(prompts.shown().size(), shown);
    const QStringList lines = plat::readLines(text);
    // The folder stood in place of the old text, so all four lines come from this one write: the
    // three stored draws and the new one. The draw typed earlier and taken back is not among them,
    // and its issue number is used again.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.last(), QStringLiteral("%1 02 04 06 08 10 03 05 ").arg(issueOf(thisYear(), 4)));
}

TEST_F(TypedEntryTest, TypedDrawLandsInEveryTableTheGridAndTheText) {
    const int y = thisYear();
    storeHistory(threeDrawsOf(y));
    open();
    State& s = state();
    EXPECT_EQ(form->Label12[1]->text(), typedEntryPrompt(issueOf(y, 4)));
    // Copied before typing, because `s` refers to the live state and storing the draw raises this
    // figure.
    const int frequency3 = s.figures.NumberFrequency[3];

    // Out of box order on purpose: the draw is stored ascending within each zone.
    typeDraw({"30", "03", "11", "12", "13", "10", "05"});
    ASSERT_EQ(s.history.DrawCount, 4);
    const std::int32_t issue = issueOf(y, 4);
    EXPECT_EQ(s.history.HistoryDraws(4, 0), issue);
    EXPECT_EQ(numberRows(4),
              QStringLiteral("fig:%1 3 11 12 13 30 | figHou:%1 5 10 | figQuan:%1 3 11 12 13 30 5 10").arg(issue));

    // Parameters against the previous draw 02 04 06 08 10 / 01 12.
    const QVariantList f =
        row(QStringLiteral("SELECT Znum, Apzounum, Cnum, Lnum, Qnum0, Qnum1, Qnum2 FROM fig WHERE Idx=4"));
    ASSERT_EQ(f.size(), 7);
    // Znum is the sum of the front numbers: 3 + 11 + 12 + 13 + 30 = 69.
    EXPECT_EQ(f[0].toInt(), 69);
    // Apzounum in fig is the distance between the lowest and the highest number: 30 - 3 = 27.
    EXPECT_EQ(f[1].toInt(), 27);
    // Cnum counts numbers repeated from the previous draw; 02 04 06 08 10 shares none with this
    // one.
    EXPECT_EQ(f[2].toInt(), 0);
    // Lnum counts neighbouring pairs, here 11 with 12 and 12 with 13.
    EXPECT_EQ(f[3].toInt(), 2);
    EXPECT_EQ(f[4].toInt(), 1);
    EXPECT_EQ(f[5].toInt(), 3);
    EXPECT_EQ(f[6].toInt(), 1);
    // The back sum is 5 + 10 = 15, and figQuan adds both zones: 69 + 15 = 84.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Znum FROM figHou WHERE Idx=4")), 15);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Znum FROM figQuan WHERE Idx=4")), 84);

    // One omission row per zone, the drawn numbers at 0.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM Ylqs WHERE qihao=? AND ylqs3=0 AND ylqs30=0 AND ylqs1=3"), {issue}),
        1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM YlqsHou WHERE qihao=? AND ylqs5=0 AND ylqs10=0"), {issue}),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM YlqsQuan WHERE qihao=? AND ylqs5=0 AND ylqs30=0"), {issue}),
              1);
    for (const char* t : kHistoryTables) EXPECT_EQ(s.db.HistoryDb->rowCount(QLatin1String(t)), 4) << t;

    // Frequencies count the draw once in each zone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number=3")), frequency3 + 1);
    EXPECT_EQ(s.figures.NumberFrequency[3], frequency3 + 1);
    // Back 5 was in none of the three stored draws, so its count is 1. Number 30 in GailvQuan was
    // in draws 1 and 2 and now in draw 4, which makes 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM GailvHou WHERE Number=5")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM GailvQuan WHERE Number=30")), 3);
    for (const char* t : {"Gailv", "GailvHou", "GailvQuan"}) EXPECT_NEAR(percentSum(t), 100.0, 1e-9) << t;

    // The working database's copy.
    EXPECT_EQ(copyScalar(QStringLiteral("SELECT COUNT(*) FROM fig")), 1);
    // The copy holds just the typed draw, not the three stored before it, yet the row keeps the
    // draw's place in the whole history, idx 4.
    EXPECT_EQ(copyScalar(QStringLiteral("SELECT COUNT(*) FROM fig WHERE idx=4 AND fig0=? AND fig1=3 AND fig2=11 "
                                        "AND fig3=12 AND fig4=13 AND fig5=30"),
                         {issue}),
              1);

    // Grid, label, commands, history text, boxes.
    ASSERT_EQ(form->MSFlexGrid1->model()->rowCount(), 4);
    EXPECT_EQ(gridText(0, 0), QStringLiteral("4"));
    EXPECT_EQ(gridText(0, 1), QString::number(issue));
    EXPECT_EQ(gridText(0, 2), QStringLiteral("3"));
    EXPECT_EQ(gridText(0, 6), QStringLiteral("30"));
    EXPECT_EQ(gridText(0, 7), QStringLiteral("5"));
    EXPECT_EQ(gridText(0, 8), QStringLiteral("10"));
    EXPECT_EQ(form->Label12[1]->text(), typedEntryPrompt(issueOf(y, 5)));
    EXPECT_TRUE(form->Command44->isEnabled());
    QFile text(historyTextPath(QStringLiteral("u")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("%1 03 11 12 13 30 05 10").arg(issue)));
    EXPECT_TRUE(form->DrawStored);
    EXPECT_EQ(boxTexts(), QStringList(7, QStringLiteral("__")));

    // The next draw goes through the emptied boxes too.
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    ASSERT_EQ(s.history.DrawCount, 5);
    EXPECT_EQ(numberRows(5),
              QStringLiteral("fig:%1 1 2 3 4 5 | figHou:%1 1 2 | figQuan:%1 1 2 3 4 5 1 2").arg(issueOf(y, 5)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cnum FROM fig WHERE Idx=5")), 1);  // 03 repeats
    EXPECT_EQ(copyScalar(QStringLiteral("SELECT COUNT(*) FROM fig")), 2);
}

TEST_F(TypedEntryTest, IssueRollsOverAtANewYear) {
    // The last issue, 2004153, lies in a past year, so the next is draw 1 of this year and not
    // 2004154. The position in the history simply goes on, from 2 to 3.
    storeHistory({{2004152, {1, 5, 9, 20, 30, 2, 8}}, {2004153, {3, 9, 15, 22, 30, 4, 11}}});
    open();
    const std::int32_t first = issueOf(thisYear(), 1);
    EXPECT_EQ(form->Label12[1]->text(), typedEntryPrompt(first));
    typeDraw({"05", "10", "20", "30", "35", "05", "12"});
    State& s = state();
    ASSERT_EQ(s.history.DrawCount, 3);
    EXPECT_EQ(numberRows(3),
              QStringLiteral("fig:%1 5 10 20 30 35 | figHou:%1 5 12 | figQuan:%1 5 10 20 30 35 5 12").arg(first));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ylqs WHERE qihao=?"), {first}), 1);
    EXPECT_EQ(copyScalar(QStringLiteral("SELECT fig0 FROM fig WHERE idx=3")), first);
    EXPECT_EQ(gridText(0, 1), QString::number(first));
    EXPECT_EQ(form->Label12[1]->text(), typedEntryPrompt(first + 1));
    // A back number equal to a front number is a valid draw.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Apzounum FROM figQuan WHERE Idx=3")), 1);
}

TEST_F(TypedEntryTest, FirstDrawOfAnEmptyHistoryIsIssueOne) {
    open();
    // With no stored draw to continue from, the issue is the bare number 1, without a year.
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入1 期历史号码:"));
    EXPECT_FALSE(form->Command44->isEnabled());
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    State& s = state();
    ASSERT_EQ(s.history.DrawCount, 1);
    EXPECT_EQ(numberRows(1), QStringLiteral("fig:1 1 2 3 4 5 | figHou:1 1 2 | figQuan:1 1 2 3 4 5 1 2"));
    // There is no previous draw to repeat a number from, so the count is 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cnum FROM fig WHERE Idx=1")), 0);
    EXPECT_EQ(form->Label12[1]->text(), QStringLiteral("在右输入2 期历史号码:"));
    // The commands that work on stored draws come alive with the first one; Command44 was disabled
    // above while there was nothing to take back.
    EXPECT_TRUE(form->Command44->isEnabled());
    EXPECT_TRUE(form->mnuDelast->isEnabled());
    EXPECT_TRUE(form->Command48->isEnabled());
    EXPECT_TRUE(form->mnuSy->isEnabled());
}

TEST_F(TypedEntryTest, RefusedDrawShowsWhyAndStoresNothing) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    State& s = state();
    const auto before = tableCounts();
    const QString range = QStringLiteral("输入历史号的大小务必在当地的选号范围之内");
    const QString repeat = QStringLiteral("输入历史号务必不能重复");
    const QString leadingZero = QStringLiteral("请在前面加0");
    struct Case {
        const char* what;
        QStringList boxes;
        QString message;
    };
    // The highest numbers are 35 in front and 12 in back, so 36 and 13 lie one above and 00 one
    // below the range. The repeated 07 sits in boxes 1 and 4, so comparing just neighbouring boxes
    // would overlook it.
    const Case cases[] = {
        {"front above Bitnum", {"01", "02", "03", "04", "36", "01", "02"}, range},
        {"front 00", {"00", "02", "03", "04", "05", "01", "02"}, range},
        {"back above BitnumHou", {"01", "02", "03", "04", "05", "01", "13"}, range},
        {"back 00", {"01", "02", "03", "04", "05", "00", "02"}, range},
        {"front repeated", {"07", "02", "03", "07", "05", "01", "02"}, repeat},
        {"back repeated", {"01", "02", "03", "04", "06", "05", "05"}, repeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused draw of the previous case is still in the boxes and has to be cleared before
        // the next is typed.
        form->ClearTypedBoxes();
        prompts.expectMessage(plat::mb::OK, c.message);
        typeDraw(c.boxes);
        // Stops here if no message came, since the checks below read the last one shown.
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kTypedEntryTitle));
        EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Critical);
        EXPECT_EQ(s.history.DrawCount, 3);
        EXPECT_EQ(tableCounts(), before);
        EXPECT_EQ(form->MSFlexGrid1->model()->rowCount(), 3);
        EXPECT_EQ(boxTexts(), c.boxes);  // left for the user to correct
    }

    // A digit typed after box 7's blank fills the blank: "4_", not yet submitted, silent.
    form->ClearTypedBoxes();
    typeDraw({"01", "02", "03", "04", "05", "01", ""});
    box(7)->setCursorPosition(1);
    QTest::keyClicks(box(7), QStringLiteral("4"));
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("4_"));
    EXPECT_EQ(tableCounts(), before);

    // Box 5 half typed and box 7 completed: the leading-zero advice, nothing stored.
    form->ClearTypedBoxes();
    prompts.expectMessage(plat::mb::OK, leadingZero);
    // Box 5 keeps "0_" and box 7 gets its first digit. The keys are sent to the boxes directly,
    // with no Tab to leave box 5, so the advice waits for the second digit of box 7.
    typeDraw({"01", "02", "03", "04", "0", "01", "1"});
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("1_"));
    QTest::keyClicks(box(7), QStringLiteral("0"));
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("10"));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kTypedEntryTitle));
    EXPECT_EQ(s.history.DrawCount, 3);
    EXPECT_EQ(tableCounts(), before);

    // Correcting a refused draw and completing box 7 again stores it.
    form->ClearTypedBoxes();
    prompts.expectMessage(plat::mb::OK, repeat);
    typeDraw({"07", "02", "03", "04", "07", "05", "06"});
    EXPECT_EQ(s.history.DrawCount, 3);
    box(5)->selectAll();
    QTest::keyClicks(box(5), QStringLiteral("08"));
    // Completing box 5 submits nothing, even with all seven boxes full; that is left to box 7.
    EXPECT_EQ(s.history.DrawCount, 3);
    box(7)->selectAll();
    QTest::keyClicks(box(7), QStringLiteral("06"));
    ASSERT_EQ(s.history.DrawCount, 4);
    EXPECT_EQ(numberRows(4).section(QLatin1Char('|'), 1, 1).trimmed(),
              QStringLiteral("figHou:%1 5 6").arg(issueOf(thisYear(), 4)));
    // In ascending order the corrected front is 2 3 4 7 8, so the 08 typed in box 5 ends up in
    // fig5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT fig5 FROM fig WHERE Idx=4")), 8);
}

TEST_F(TypedEntryTest, LostCopyTableIsToldAndTheDrawStaysStored) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    // Only the working database loses its table. The history database is intact, so the draw
    // counts as stored, the boxes are emptied and the message carries the warning icon instead of
    // the error one.
    state().db.CombinationDb->execute(QStringLiteral("DROP TABLE fig"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("工作数据库"));
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKOnly | plat::mb::Exclamation);
    EXPECT_EQ(state().history.DrawCount, 4);
    for (const char* t : kHistoryTables) EXPECT_EQ(state().db.HistoryDb->rowCount(QLatin1String(t)), 4) << t;
    EXPECT_EQ(gridText(0, 0), QStringLiteral("4"));
    EXPECT_EQ(boxTexts(), QStringList(7, QStringLiteral("__")));
}

TEST_F(TypedEntryTest, StoredDrawHoldsBackChangesWithoutAKeyPress) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    State& s = state();
    EXPECT_FALSE(form->DrawStored);
    typeDraw({"01", "02", "03", "04", "05", "01", "02"});
    ASSERT_EQ(s.history.DrawCount, 4);
    // The flag is set once a draw has been stored and holds back later changes of box 7 until a
    // key is pressed.
    ASSERT_TRUE(form->DrawStored);

    // Boxes filled without typing: box 7's change starts nothing.
    for (int k = 1; k <= 7; ++k) box(k)->setText(QStringList{"06", "07", "08", "09", "10", "03", "04"}[k - 1]);
    // setText changes box 7 just as typing does. Without the flag this would store a draw that
    // nobody typed.
    EXPECT_EQ(s.history.DrawCount, 4);
    EXPECT_EQ(state().db.HistoryDb->rowCount(QStringLiteral("fig")), 4);

    // A key in any box makes box 7 live again.
    QTest::keyClick(box(1), Qt::Key_Left);
    // The Left key alters no text, so it is the key press itself that clears the flag.
    EXPECT_FALSE(form->DrawStored);
    // The new text has to differ from the "04" already in the box, since setting an equal text is
    // no change and would submit nothing.
    box(7)->setText(QStringLiteral("05"));
    ASSERT_EQ(s.history.DrawCount, 5);
    EXPECT_EQ(numberRows(5).section(QLatin1Char('|'), 0, 0).trimmed(),
              QStringLiteral("fig:%1 6 7 8 9 10").arg(issueOf(thisYear(), 4) + 1));
}

TEST_F(TypedEntryTest, FocusFollowsTheTyping) {
    ASSERT_NO_FATAL_FAILURE(openActive());
    box(1)->setFocus();
    typeHere(QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), box(1));  // second position still empty
    // The first digit completes box 1 to 01, and the other eight fill boxes 2 to 5 with 10, 20, 30
    // and 35.
    typeHere(QStringLiteral("110203035"));
    EXPECT_EQ(QApplication::focusWidget(), box(6));
    typeHere(QStringLiteral("0607"));
    EXPECT_EQ(state().history.DrawCount, 1);
    EXPECT_EQ(numberRows(1), QStringLiteral("fig:1 1 10 20 30 35 | figHou:1 6 7 | figQuan:1 1 10 20 30 35 6 7"));
    // After storing, the focus is back in box 1, so that the next draw can be typed without
    // touching the mouse.
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    EXPECT_EQ(boxTexts(), QStringList(7, QStringLiteral("__")));
}

// Typing as into any masked field: a digit fills the box's first blank
// wherever the click left the cursor, two digits fill a box and move on, and
// editing (Backspace included) shows nothing until the draw is submitted.
TEST_F(TypedEntryTest, TypingFillsEachBoxFromItsFirstBlankAndEditingIsSilent) {
    storeHistory(threeDrawsOf(thisYear()));
    ASSERT_NO_FATAL_FAILURE(openActive());
    auto backspace = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); };
    auto clickRightOf = [](QLineEdit* b) {
        // Clicks three pixels from the right edge, where a plain line edit would put the cursor
        // behind the blanks of the mask.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 3, b->height() / 2));
    };

    // "03" into the empty first box clicked on its right half.
    clickRightOf(box(1));
    ASSERT_EQ(QApplication::focusWidget(), box(1));
    typeHere(QStringLiteral("03"));
    EXPECT_EQ(box(1)->displayText(), QStringLiteral("03"));
    EXPECT_EQ(box(2)->displayText(), QStringLiteral("__"));
    EXPECT_EQ(QApplication::focusWidget(), box(2));
    // Fills boxes 2 to 5 with 11, 12, 13 and 30 and leaves the focus in box 6.
    typeHere(QStringLiteral("11121330"));
    // A click after the blank of a half-typed box: the next digit still completes it.
    typeHere(QStringLiteral("0"));
    EXPECT_EQ(box(6)->displayText(), QStringLiteral("0_"));
    clickRightOf(box(6));
    typeHere(QStringLiteral("5"));
    EXPECT_EQ(box(6)->displayText(), QStringLiteral("05"));
    EXPECT_EQ(QApplication::focusWidget(), box(7));

    // Box 7 typed, rubbed out and typed again: no message while it is edited.
    typeHere(QStringLiteral("1"));
    backspace();
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("__"));
    // Backspace in a box that is already empty changes nothing and must not raise a message.
    backspace();
    typeHere(QStringLiteral("0"));
    backspace();
    typeHere(QStringLiteral("1"));
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("1_"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state().history.DrawCount, 3);

    // Its second digit submits the draw.
    typeHere(QStringLiteral("0"));
    ASSERT_EQ(state().history.DrawCount, 4);
    EXPECT_EQ(numberRows(4).section(QLatin1Char('|'), 1, 1).trimmed(),
              QStringLiteral("figHou:%1 5 10").arg(issueOf(thisYear(), 4)));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(QApplication::focusWidget(), box(1));

    // The next draw: box 7 refused once, then edited with Backspace and stored, without a second message.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("输入历史号务必不能重复"));
    typeHere(QStringLiteral("0102030405"));
    typeHere(QStringLiteral("0707"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().front().title, QString::fromUtf8(kTypedEntryTitle));
    EXPECT_EQ(state().history.DrawCount, 4);
    // The focus is put in box 7 by hand, so the test does not rely on where the refusal left it.
    box(7)->setFocus();
    box(7)->end(false);
    // With the cursor at the end, Backspace rubs out the 7 of "07". The 8 typed next completes the
    // box to "08", and that submits the draw again with no other box touched.
    backspace();
    EXPECT_EQ(box(7)->displayText(), QStringLiteral("0_"));
    typeHere(QStringLiteral("8"));
    EXPECT_EQ(prompts.shown().size(), 1u);
    ASSERT_EQ(state().history.DrawCount, 5);
    EXPECT_EQ(numberRows(5).section(QLatin1Char('|'), 1, 1).trimmed(),
              QStringLiteral("figHou:%1 7 8").arg(issueOf(thisYear(), 5)));
}

// The leading-zero advice comes once for each slip: when a half-typed box is
// left with Tab, and when a draw is submitted with a half-typed box.
TEST_F(TypedEntryTest, TheLeadingZeroAdviceComesOnceWhenAHalfBoxIsLeftOrSubmitted) {
    storeHistory(threeDrawsOf(thisYear()));
    ASSERT_NO_FATAL_FAILURE(openActive());
    const QString advice = QStringLiteral("请在前面加0");
    box(1)->setFocus();
    typeHere(QStringLiteral("4"));
    // Queued before Tab, because leaving the half-typed box is what raises the advice.
    prompts.expectMessage(plat::mb::OK, advice);
    QTest::keyClick(box(1), Qt::Key_Tab);
    // Pending events are run before counting, so that a second advice arriving late would show up
    // in the count.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QString::fromUtf8(kTypedEntryTitle));
    EXPECT_EQ(QApplication::focusWidget(), box(2));
    // Tab out of an empty or a full box says nothing.
    QTest::keyClick(box(2), Qt::Key_Backtab);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.shown().size(), 1u) << "box 2 was empty";
    // Box 1 still reads "4_" when the focus is moved away in code. The count of 1 expected below
    // means that this, unlike Tab, raises no further advice.
    box(2)->setFocus();
    typeHere(QStringLiteral("1112"));
    QTest::keyClick(box(4), Qt::Key_Backtab);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.shown().size(), 1u) << "box 3 was full";

    // Submitted with box 1 still half typed: the advice once, nothing stored.
    box(4)->setFocus();
    prompts.expectMessage(plat::mb::OK, advice);
    // Boxes 4 to 7 become 13, 30, 05 and 10, and the last digit submits while box 1 is still "4_".
    typeHere(QStringLiteral("13300510"));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(state().history.DrawCount, 3);
    // Box 1 corrected, box 7 typed again: stored.
    box(1)->setFocus();
    box(1)->selectAll();
    typeHere(QStringLiteral("04"));
    // Correcting box 1 does not submit. Box 7 has to be completed again, here with the same 10.
    box(7)->setFocus();
    box(7)->selectAll();
    typeHere(QStringLiteral("10"));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.shown().size(), 2u);
    ASSERT_EQ(state().history.DrawCount, 4);
    EXPECT_EQ(numberRows(4).section(QLatin1Char('|'), 0, 0).trimmed(),
              QStringLiteral("fig:%1 4 11 12 13 30").arg(issueOf(thisYear(), 4)));
}

TEST_F(TypedEntryTest, GridEditOfATypedDrawLandsInAllTables) {
    storeHistory(threeDrawsOf(thisYear()));
    open();
    State& s = state();
    typeDraw({"03", "11", "12", "13", "30", "05", "10"});
    ASSERT_EQ(s.history.DrawCount, 4);
    const std::int32_t issue = issueOf(thisYear(), 4);
    // Both figures are copied before the edit, which moves one occurrence from 30 to 31.
    const int freq30 = s.figures.NumberFrequency[30];
    const int freq31 = s.figures.NumberFrequency[31];
    QTableView* g = form->MSFlexGrid1;

    // Front 30 -> 31 (last front column of the newest draw, the top row).
    g->setCurrentIndex(g->model()->index(0, 6));
    // The edit works on the current cell, so the index is set first. Return opens Text1 for it,
    // and the commit takes what Text1 holds.
    form->BeginCellEdit(Qt::Key_Return);
    ASSERT_TRUE(form->Text1->isVisible());
    form->Text1->setText(QStringLiteral("31"));
    ASSERT_TRUE(form->CommitCellEdit(Qt::Key_Return));
    // Back 10 -> 11.
    g->setCurrentIndex(g->model()->index(0, 8));
    form->BeginCellEdit(Qt::Key_Return);
    form->Text1->setText(QStringLiteral("11"));
    ASSERT_TRUE(form->CommitCellEdit(Qt::Key_Return));

    EXPECT_EQ(numberRows(4),
              QStringLiteral("fig:%1 3 11 12 13 31 | figHou:%1 5 11 | figQuan:%1 3 11 12 13 31 5 11").arg(issue));
    // One more than before the edit: 3 + 11 + 12 + 13 + 31 = 70.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Znum FROM fig WHERE Idx=4")), 70);
    // Two columns are checked in one number: Qnum2 = 1 and Qnum3 = 1 give 1 + 1 * 100 = 101.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qnum2 + Qnum3 * 100 FROM fig WHERE Idx=4")), 101);
    // The back sum is now 5 + 11 = 16, and the total in figQuan is 70 + 16 = 86.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Znum FROM figHou WHERE Idx=4")), 16);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Znum FROM figQuan WHERE Idx=4")), 86);
    // With 30 gone from draw 4, its last appearance is draw 2, so its omission is counted afresh
    // as 2 instead of staying 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ylqs WHERE qihao=? AND ylqs31=0 AND ylqs30=2"), {issue}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM YlqsHou WHERE qihao=? AND ylqs11=0 AND ylqs10>0"), {issue}),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM YlqsQuan WHERE qihao=? AND ylqs31=0 AND ylqs11=0"), {issue}),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number=30")), freq30 - 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM Gailv WHERE Number=31")), freq31 + 1);
    // Back 11 was in draw 2 and is now in draw 4 as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Glnum FROM GailvHou WHERE Number=11")), 2);
    for (const char* t : {"Gailv", "GailvHou", "GailvQuan"}) EXPECT_NEAR(percentSum(t), 100.0, 1e-9) << t;
    EXPECT_EQ(copyScalar(QStringLiteral("SELECT fig5 FROM fig WHERE idx=4")), 31);
    EXPECT_EQ(gridText(0, 6), QStringLiteral("31"));
    EXPECT_EQ(gridText(0, 8), QStringLiteral("11"));
}

TEST_F(TypedEntryTest, AfterARestartTheNextDrawContinuesEveryOmissionCounter) {
    const auto& real = testing_support::realTwoZoneHistory();
    auto texts = [](const HistoryLine& d) {
        QStringList t;
        // Numbers are padded to two digits, 5 to "05", because a single digit would leave its box
        // half typed and the draw would not be stored.
        for (int n : d.numbers) t << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return t;
    };
    storeHistory(std::vector<HistoryLine>(real.begin(), real.begin() + 40));
    open();
    // `real` counts from 0: the first 40 draws were stored, so real[40] is the 41st.
    typeDraw(texts(real[40]));
    ASSERT_EQ(state().history.DrawCount, 41);

    // Everything closed, as when the program ends; then started again for the same user.
    form.reset();
    const UserContext user = state().user;
    const GameShape shape = state().shape;
    // The user and the shape were copied out first, because the reset discards them. They are put
    // back before open() so that the same user's history is loaded.
    resetState();
    state().user = user;
    state().shape = shape;
    open();
    // All 41 draws, the typed one included, were read back from the database. The omission
    // counters must be recovered along with them, or the 42nd draw would go on from wrong values.
    ASSERT_EQ(state().history.DrawCount, 41);
    typeDraw(texts(real[41]));
    ASSERT_EQ(state().history.DrawCount, 42);

    // The same 42 draws computed in one go from the whole history.
    std::vector<TextDraw> all;
    for (int r = 1; r <= 42; ++r) {
        TextDraw d;
        // The issue is taken from the history under test, because typed draws are numbered by the
        // program; the drawn numbers come from the source data.
        d.issue = state().history.HistoryDraws(r, 0);
        d.numbers = real[static_cast<std::size_t>(r - 1)].numbers;
        all.push_back(d);
    }
    const QString refPath = appPath(QStringLiteral("ref.mdb"));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), refPath));
    auto ref = plat::Database::open(refPath);
    State recomputed;
    // A fresh State does not know the number limits in use, so the shape is set before the history
    // is computed into it.
    recomputed.shape = shape;
    ASSERT_TRUE(replaceHistory(recomputed, *ref, all));

    plat::Database& h = *state().db.HistoryDb;
    auto rowsOf = [](plat::Database& db, const QString& sql) { return db.rows(sql); };
    // The back-zone columns that hang on the omission counters, then every row of the draw.
    for (const char* t : {"figHou", "fig", "figQuan"}) {
        for (const char* c : {"Zynum", "intYljz"}) {
            const QString sql =
                QStringLiteral("SELECT %1 FROM %2 WHERE Idx = 42").arg(QLatin1String(c), QLatin1String(t));
            // These two columns are compared on their own first, so that a failure names the
            // column. The whole-row comparison below covers them again with the rest.
            EXPECT_EQ(rowsOf(h, sql), rowsOf(*ref, sql)) << t << "." << c;
        }
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE Idx = 42").arg(QLatin1String(t));
        EXPECT_EQ(rowsOf(h, sql), rowsOf(*ref, sql)) << t;
    }
    for (const char* t : {"YlqsHou", "Ylqs", "YlqsQuan", "GailvHou", "Gailv", "GailvQuan"}) {
        // Whole tables are compared here, not just draw 42: the omission rows of each draw and the
        // frequency of each number. Ordering by rowid lines the rows of both databases up.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t));
        EXPECT_EQ(rowsOf(h, sql), rowsOf(*ref, sql)) << t;
    }
    // The figures in memory are compared as well as the tables, because the next typed draw would
    // continue from them. The loops run to the capacity, not to the limits of the current shape.
    for (int k = 1; k <= cap::MaxNumberHou; ++k)
        EXPECT_EQ(state().figures.OmissionHou[k], recomputed.figures.OmissionHou[k]) << "back number " << k;
    for (int k = 1; k <= cap::MaxNumber; ++k) {
        EXPECT_EQ(state().figures.Omission[k], recomputed.figures.Omission[k]) << "front number " << k;
        EXPECT_EQ(state().figures.OmissionQuan[k], recomputed.figures.OmissionQuan[k]) << "number " << k;
    }
}

}  // namespace
