// A start of the program over a game of 6 or 7 positions whose history
// table holds more draws than the history shows: a full history read in and
// one more draw typed, kept newest. A fresh process reckons the omission of
// every position of the game, as the table's last omission row holds it, and
// the list window's 遗漏和 filter keeps what it kept before the restart.
#include "common/betlist/listmodel.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/history/historytext.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/digitpick/history/history_fixture.h"
#include "tests/support/child_run.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace digitpick;
using testing_support::realDraws;

namespace {

// The bound of the omission sum the list is filtered to.
const char* const kMostOmission = "20";

// "omission <p>: <o0> .. <o9>" for each position of the game.
QStringList omissionLines(const std::function<int(int p, int d)>& omission, int positions) {
    QStringList out;
    for (int p = 1; p <= positions; ++p) {
        QStringList figures;
        for (int d = 0; d <= 9; ++d) figures << QString::number(omission(p, d));
        out << QStringLiteral("omission %1: %2").arg(p).arg(figures.join(QLatin1Char(' ')));
    }
    return out;
}

QStringList stateOmission(int positions) {
    const state::State& s = state::state();
    return omissionLines([&s](int p, int d) { return s.figures.Omission(p, d); }, positions);
}

// The last row of Ylqs as the file holds it, read by a connection of its own.
QStringList storedOmission(const QString& path, int positions) {
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    const auto rows = db->rows(QStringLiteral("SELECT * FROM [Ylqs] ORDER BY rowid DESC LIMIT 1"));
    if (rows.size() != 1) return {QStringLiteral("no Ylqs row")};
    const QStringList names = db->columns(QStringLiteral("Ylqs"));
    return omissionLines(
        [&](int p, int d) {
            const qsizetype c = names.indexOf(QStringLiteral("ylqs%1").arg(10 * p + d));
            return c < 0 ? -1 : rows.front().value(c).toInt();
        },
        positions);
}

// On the board of the frame's main window: at each position the newest
// draw's digit and two more, then 组号缩水; the list window it opens.
listwindows::GAgan* listOfChosenDigits(shell::MDIForm1& frame, int positions) {
    const state::DrawHistory& h = state::state().history;
    for (int p = 1; p <= positions; ++p) {
        const int last = h.HistoryDraws(h.DrawCount, p);
        for (int step : {0, 1, 5})
            frame.frmmain()->digitBoxes(p)[static_cast<std::size_t>((last + step) % 10)]->click();
    }
    frame.buttons["btnZhss"]->click();
    return listwindows::listWindow(lists::ListSource::Generated);
}

// The 遗漏和 filter run from its option with bounds 0..kMostOmission; each
// bet kept with the value the grid shows beside it.
QStringList keptByOmissionSum(listwindows::GAgan& w, int positions) {
    const int row = static_cast<int>(state::DigitParam::OmissionSum);
    w.paramRow(row).lower->setText(QStringLiteral("0"));
    w.paramRow(row).upper->setText(QString::fromLatin1(kMostOmission));
    QRadioButton* option = w.paramRow(row).option;
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    QStringList out;
    const auto* grid = w.gridModel();
    if (grid->headerData(positions + 1, Qt::Horizontal, Qt::DisplayRole).toString() != QStringLiteral("遗漏数和"))
        out << QStringLiteral("no column 遗漏数和");
    for (int r = 0; r < grid->rowCount(); ++r) {
        QString bet;
        for (int c = 1; c <= positions; ++c) bet += grid->value(r, c).toString();
        out << QStringLiteral("kept %1 %2").arg(bet, grid->value(r, positions + 1).toString());
    }
    return out;
}

// The omission sum of each chosen bet from the stored omission row: how
// many the filter must keep.
long long reckonedKept(const QString& path, int positions) {
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    const auto rows = db->rows(QStringLiteral("SELECT * FROM [Ylqs] ORDER BY rowid DESC LIMIT 1"));
    const QStringList names = db->columns(QStringLiteral("Ylqs"));
    const state::DrawHistory& h = state::state().history;
    // Bets over three digits a position: the sums position by position.
    std::vector<int> sums{0};
    for (int p = 1; p <= positions; ++p) {
        std::vector<int> next;
        const int last = h.HistoryDraws(h.DrawCount, p);
        for (int s : sums)
            for (int step : {0, 1, 5})
                next.push_back(s + rows.front()
                                       .value(names.indexOf(QStringLiteral("ylqs%1").arg(10 * p + (last + step) % 10)))
                                       .toInt());
        sums = std::move(next);
    }
    return std::count_if(sums.begin(), sums.end(), [](int s) { return s <= QByteArray(kMostOmission).toInt(); });
}

class StartShapeTest : public testing_support::DigitUserFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        session::setProcessEnder([] {});
    }
    void TearDown() override {
        frame.reset();
        session::setProcessEnder({});
        lists::forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    QLineEdit* box(int p) const { return frame->frmmain()->MaskEdBox1[static_cast<std::size_t>(p)]; }

    std::unique_ptr<shell::MDIForm1> frame;
};

}  // namespace

// The child: the program's start on the parent's folders, nothing run
// before; the omission of every position, then the list of the same digits
// filtered as the parent filtered it.
TEST(StartShapeChild, Start) {
    if (!testing_support::useChildFolders("DIGIT_SHAPE_APP", "DIGIT_SHAPE_SETTINGS",
                                          QStringLiteral(DIGITPICK_BUILD_DIR)))
        GTEST_SKIP() << "run by the start tests only";
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString& why) { std::printf("CHILD told %s\n", qPrintable(why)); };
    const plat::ScopedPrompter scoped(prompts);
    filters::registerStoredKinds();
    session::setProcessEnder([] {});
    session::enterUser(QStringLiteral("u"));
    const int positions = state::readGameShape(QStringLiteral("u")).PositionCount;
    auto frame = std::make_unique<shell::MDIForm1>();
    frame->show();
    QStringList lines;
    if (frame->Form_Load()) {
        lines << stateOmission(positions);
        if (listwindows::GAgan* w = listOfChosenDigits(*frame, positions))
            lines << keptByOmissionSum(*w, positions);
        else
            lines << QStringLiteral("no list window");
    } else {
        lines << QStringLiteral("not opened");
    }
    for (const QString& l : lines) std::printf("CHILD %s\n", qPrintable(l));
    std::fflush(stdout);
    frame.reset();
    lists::forgetDigitListWindowStates();
}

TEST_P(StartShapeTest, AFreshStartReckonsTheOmissionOfEveryPositionOfALongTable) {
    const int positions = GetParam();
    makeUser();
    state::saveGameShape(QStringLiteral("u"), state::GameShape{positions, false, 9, 0, 9});
    frame = std::make_unique<shell::MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    Frmmain::Frmmain& form = *frame->frmmain();

    // A full history read in as a whole text.
    const auto draws = realDraws(positions, state::cap::MaxDraws + 1);
    QString text;
    for (std::size_t k = 0; k < state::cap::MaxDraws; ++k)
        text += history::formatHistoryLine(draws[k].issue, draws[k].digits, positions) + QStringLiteral("\r\n");
    QDir().mkpath(history::historyTextFolder());
    const QString path = QDir(history::historyTextFolder()).filePath(QStringLiteral("全部.txt"));
    ASSERT_TRUE(plat::writeText(path, text));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要读入历史号码吗"));
    prompts.expectOpenFile(path);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码"));
    form.cmdRead->click();
    ASSERT_TRUE(prompts.allConsumed());
    ASSERT_EQ(state::state().history.DrawCount, state::cap::MaxDraws);

    // One draw more typed, the oldest leaving the history at 确定: the table
    // holds one row more than the history shows.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("4097期"));
    box(1)->setFocus();
    for (int p = 1; p <= positions; ++p) {
        box(p)->setCursorPosition(0);
        QTest::keyClick(box(p), static_cast<char>('0' + draws.back().digits[static_cast<std::size_t>(p)]));
    }
    ASSERT_TRUE(prompts.allConsumed());
    ASSERT_EQ(state::state().history.OlderRows, 1);
    const QString db = state::state().user.UserDbPath;
    const QStringList stored = storedOmission(db, positions);
    EXPECT_EQ(stateOmission(positions), stored);

    listwindows::GAgan* w = listOfChosenDigits(*frame, positions);
    ASSERT_TRUE(w);
    const QStringList kept = keptByOmissionSum(*w, positions);
    // The filter means something here: it keeps some of the bets, not all.
    const long long want = reckonedKept(db, positions);
    EXPECT_GT(want, 1);
    EXPECT_LT(want, static_cast<long long>(std::pow(3, positions)));
    EXPECT_EQ(kept.size(), want) << kept.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(testing_support::childLines(QStringLiteral("StartShapeChild.Start"),
                                          {{QStringLiteral("DIGIT_SHAPE_APP"), appDir.path()},
                                           {QStringLiteral("DIGIT_SHAPE_SETTINGS"), settingsDir.path()}},
                                          "CHILD "),
              stored + kept);
}

INSTANTIATE_TEST_SUITE_P(Positions, StartShapeTest, ::testing::Values(6, 7),
                         [](const ::testing::TestParamInfo<int>& p) { return "Of" + std::to_string(p.param); });
