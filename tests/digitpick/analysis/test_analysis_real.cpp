// The analysis windows over the newest 4096 draws of the real digit history,
// stored by the program's import: the board's appearance and omission rows,
// the co-occurrence and follow tables equal counts made straight from the
// file, and the trend chart shows draws 3857 to 4096.
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/platform/db.h"
#include "digitpick/analysis/Frmpic.h"
#include "digitpick/analysis/tablewindows.h"
#include "tests/digitpick/analysis/analysis_fixture.h"
#include "tests/digitpick/history/history_fixture.h"

#include <QAction>

#include <array>
#include <ostream>

using namespace digitpick::analysis;

namespace {

// The counts are made twice, by the program from the imported draws and by the tests from `file`.
// SetUp must fill both from the same newest 4096 draws, or the comparisons would be between
// different histories.
class RealAnalysis : public testing_support::AnalysisFixture {
protected:
    void SetUp() override {
        AnalysisFixture::SetUp();
        const auto& all = testing_support::realDigitHistory();
        // With fewer than 4096 draws, `all.end() - 4096` below would point before the start of the
        // vector.
        ASSERT_GE(all.size(), 4096u);
        file.assign(all.end() - 4096, all.end());
        open(testing_support::realDraws(5, 4096));
    }
    // `draw` counts from 0 at the oldest draw, `p` from 1 at the first position, so digit(0, 1) is
    // the first digit of the oldest draw kept.
    int digit(std::size_t draw, int p) const { return file[draw].digits[static_cast<std::size_t>(p - 1)]; }
    std::vector<testing_support::RealDigitDraw> file;
};

TEST_F(RealAnalysis, BoardRowsEqualCountsFromTheFile) {
    form->CmdHtyals->click();
    auto* b = window<Frmpic>(AnalysisWindow::Frmpic);
    ASSERT_NE(b, nullptr);
    const BoardFigures& f = b->board();
    ASSERT_EQ(f.draws, 4096);
    // One header row, 4096 draw rows and three summary rows make 4100. Draw n stands in row n, so
    // row 4096 is the newest draw and the summaries begin at 4097.
    EXPECT_EQ(b->model->gridRows(), 4100);
    EXPECT_EQ(b->model->text(4096, 0), QString::number(file.back().issue));
    // Six rows let positions 1 to 5 serve as indexes directly; row 0 stays unused. An omission of
    // -1 marks a digit not yet seen at that position.
    std::array<std::array<int, 10>, 6> count{}, omission{};
    for (auto& row : omission) row.fill(-1);
    for (std::size_t i = 0; i < file.size(); ++i)
        for (int p = 1; p <= 5; ++p) {
            ++count[static_cast<std::size_t>(p)][static_cast<std::size_t>(digit(i, p))];
            // Later draws overwrite earlier ones, so what remains is the distance from the digit's
            // last appearance to the newest draw: 0 for index 4095, 5 for index 4090.
            omission[static_cast<std::size_t>(p)][static_cast<std::size_t>(digit(i, p))] =
                static_cast<int>(file.size() - 1 - i);
        }
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) {
            // A digit that never came at a position has been missing for the whole history, which
            // the board shows as 4096.
            const int expectedOmission = omission[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] < 0
                                             ? 4096
                                             : omission[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            EXPECT_EQ(b->model->text(4097, digitColumn(p, d)), QString::number(expectedOmission)) << p << "," << d;
            EXPECT_EQ(b->model->text(4098, digitColumn(p, d)),
                      QString::number(count[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)]))
                << p << "," << d;
        }
    // The last 30 draws.
    prompts.expectInput(QStringLiteral("30"));
    // The answer 30 has to be queued and the current cell put on the appearance row before the
    // double click, which recounts that row over the number of draws given.
    plat::setCellGridCurrent(b->MSFlexGrid1, 4098, 1);
    b->MSFlexGrid1_DblClick();
    for (int p = 1; p <= 5; ++p)
        for (int d = 0; d <= 9; ++d) {
            // The window is indexes 4066 to 4095. Each comparison adds 1 for a hit and 0
            // otherwise.
            int n = 0;
            for (std::size_t i = file.size() - 30; i < file.size(); ++i) n += digit(i, p) == d;
            EXPECT_EQ(b->model->text(4098, digitColumn(p, d)), QString::number(n)) << p << "," << d;
        }
}

TEST_F(RealAnalysis, CooccurrenceAndFollowEqualBruteForce) {
    form->CmdHtyals->click();
    auto* b = window<Frmpic>(AnalysisWindow::Frmpic);
    ASSERT_NE(b, nullptr);
    b->items.at(QStringLiteral("mnuXg"))->trigger();
    auto* xg = window<FrmXg>(AnalysisWindow::FrmXg);
    ASSERT_NE(xg, nullptr);
    // A pair has no order, so the larger digit picks the row and the smaller the column: 1 beside
    // 3 and 3 beside 1 both go to [3][1]. Five positions give ten pairs a draw, and two equal
    // digits fall on the diagonal.
    long long pairs[10][10] = {};
    for (std::size_t i = 0; i < file.size(); ++i)
        for (int p = 1; p <= 5; ++p)
            for (int q = p + 1; q <= 5; ++q) {
                const int a = digit(i, p), c = digit(i, q);
                ++pairs[std::max(a, c)][std::min(a, c)];
            }
    // Just the diagonal and the cells below it are filled in `pairs`, so the rest is not compared.
    // The +1 steps over the header row and column.
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_EQ(xg->model->text(r + 1, c + 1), QString::number(pairs[r][c])) << r << "," << c;

    // The triple table beside the digit 0.
    prompts.expectInput(QStringLiteral("0"));
    xg->XG3();
    long long triples[10][10] = {};
    for (std::size_t i = 0; i < file.size(); ++i) {
        // `at` is the first position holding a 0, or 0 if the draw has none. Only that one
        // position is set aside; a second 0 still counts as a partner. The draw 0 5 0 1 2 leaves 5
        // 0 1 2, which give six pairs, (5,0) among them.
        int at = 0;
        for (int p = 1; p <= 5 && !at; ++p)
            if (digit(i, p) == 0) at = p;
        if (!at) continue;
        for (int p = 1; p <= 5; ++p)
            for (int q = p + 1; q <= 5; ++q) {
                if (p == at || q == at) continue;
                const int a = digit(i, p), c = digit(i, q);
                ++triples[std::max(a, c)][std::min(a, c)];
            }
    }
    // XG3 refills the model of the window already open, so the same cells are read again, now
    // against the triple counts.
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_EQ(xg->model->text(r + 1, c + 1), QString::number(triples[r][c])) << r << "," << c;

    // Step 0 compares each draw with the one right before it, step 1 with the one before that.
    for (int step : {0, 1}) {
        b->items.at(QStringLiteral("mnuFljp%1").arg(step))->trigger();
        auto* gs = window<FrmGs>(AnalysisWindow::FrmGs);
        ASSERT_NE(gs, nullptr);
        // Here order matters, earlier digit by row and later digit by column, so all 100 cells are
        // compared. Each pair of draws adds 25. Starting at step + 1 keeps the earlier index from
        // falling below 0.
        long long follow[10][10] = {};
        for (std::size_t i = static_cast<std::size_t>(step) + 1; i < file.size(); ++i)
            for (int p = 1; p <= 5; ++p)
                for (int q = 1; q <= 5; ++q) ++follow[digit(i - 1 - static_cast<std::size_t>(step), p)][digit(i, q)];
        for (int r = 0; r <= 9; ++r)
            for (int c = 0; c <= 9; ++c)
                EXPECT_EQ(gs->model->text(r + 1, c + 1), QString::number(follow[r][c])) << step << ":" << r << "," << c;
        // The key draw is the one a coming draw would be paired with: index 4095 for step 0, 4094
        // for step 1.
        const std::size_t key = file.size() - 1 - static_cast<std::size_t>(step);
        for (int c = 0; c <= 9; ++c) {
            long long total = 0;
            for (int p = 1; p <= 5; ++p) {
                EXPECT_EQ(gs->model->text(12 + p, 0), QString::number(digit(key, p)));
                // The sum runs over positions, not distinct digits, so a digit standing twice in
                // the key draw adds its row twice.
                total += follow[digit(key, p)][c];
            }
            EXPECT_EQ(gs->model->text(20, c + 1), QString::number(total)) << step << ":" << c;
        }
    }
}

TEST_F(RealAnalysis, TrendShowsTheLast240Draws) {
    form->CmdHtyals->click();
    auto* b = window<Frmpic>(AnalysisWindow::Frmpic);
    ASSERT_NE(b, nullptr);
    b->items.at(QStringLiteral("mnuZswei2"))->trigger();
    auto* trend = window<common::frm3Dtec>(AnalysisWindow::frm3Dtec);
    ASSERT_NE(trend, nullptr);
    const common::TrendData& t = trend->shown();
    EXPECT_EQ(t.base, 3856);
    // 240 draws plus the point at x = 0, which is the draw just before them. Draw numbers count
    // from 1 and `file` from 0, so x stands for draw 3856 + x at index 3855 + x, and x = 240
    // reaches the newest, index 4095.
    ASSERT_EQ(t.values.size(), 241u);
    EXPECT_EQ(t.values[0], digit(3855, 2)) << "starts from draw 3856";
    for (int x = 1; x <= 240; ++x)
        EXPECT_EQ(t.values[static_cast<std::size_t>(x)], digit(static_cast<std::size_t>(3855 + x), 2)) << x;
    // The second label belongs to x = 20, draw 3876, hence index 3875.
    EXPECT_EQ(t.issues[1], QString::number(file[3856 + 20 - 1].issue));
}

}  // namespace

namespace {

// How the long table holds its rows: numbered 1..n in the order they were
// written, or written in an order of their own (rowid), the newest first or
// shuffled, with numbers from 11 on. Only the numbers' order says which draw
// is which.
struct RowLayout {
    // Also the suffix of the test's name, so it may hold only characters GoogleTest allows there.
    const char* name;
    const char* sql;  // run on fig before the program opens it
};
// GoogleTest finds this by argument lookup and prints the layout's name in messages instead of the
// struct's bytes.
void PrintTo(const RowLayout& l, std::ostream* os) { *os << l.name; }
const RowLayout kRowLayouts[] = {
    {"AsWritten", ""},
    {"RowidsReversed", "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = 100000 + rowid;"},
    // A multiple of each rowid modulo a prime: every row keeps a rowid of its own.
    {"RowidsShuffledFromEleven",
     "UPDATE fig SET rowid = -rowid; UPDATE fig SET rowid = ((-rowid) * 7919) % 10007;"
     "UPDATE fig SET idx = -(idx + 10); UPDATE fig SET idx = -idx;"},
};

// Has no SetUp of its own: the rows must be stored and rearranged before the main window reads
// them, so the test does each step itself instead of calling open().
class LongAnalysis : public testing_support::AnalysisFixture, public ::testing::WithParamInterface<RowLayout> {};

// A table of every real draw, longer than the history holds: the trend shows
// the newest 240 draws of the history, the parameter list and the
// distribution its 4096 draws, none of the older rows it leaves unread.
TEST_P(LongAnalysis, TheChartsOfALongTableShowTheDrawsOfTheHistory) {
    makeUser();
    digitpick::state::saveGameShape(QStringLiteral("u"), {});
    const auto& all = testing_support::realDigitHistory();
    ASSERT_GT(all.size(), 5000u);
    // The shuffle multiplies rowids modulo the prime 10007. Rowids 1 to 10006 then stay distinct
    // and above 0 (1 becomes 7919, 2 becomes 5831); a longer table could make two rows collide.
    ASSERT_LT(all.size(), 10007u);
    testing_support::storeDigitDraws(history, all);
    // The scripts pass through negative numbers first, so that no row is given a number another
    // row still holds halfway through an update.
    if (const QString sql = QString::fromLatin1(GetParam().sql); !sql.isEmpty())
        plat::Database::open(history)->executeScript(sql);
    form = std::make_unique<digitpick::Frmmain::Frmmain>();
    ASSERT_TRUE(form->initialise());
    digitpick::session::setMainWindow(form.get());
    form->show();
    form->CmdHtyals->click();
    auto* b = window<Frmpic>(AnalysisWindow::Frmpic);
    ASSERT_NE(b, nullptr);
    b->items.at(QStringLiteral("mnuZswei2"))->trigger();
    auto* trend = window<common::frm3Dtec>(AnalysisWindow::frm3Dtec);
    ASSERT_NE(trend, nullptr);
    const common::TrendData& t = trend->shown();
    // The base counts within the 4096 draws of the history, not within the longer table, so it
    // equals that of a table of exactly 4096 rows.
    EXPECT_EQ(t.base, 3856);
    ASSERT_EQ(t.values.size(), 241u);
    const std::size_t first = all.size() - 240;  // the draw at x = 1
    for (int x = 0; x <= 240; ++x)
        EXPECT_EQ(t.values[static_cast<std::size_t>(x)], all[first - 1 + static_cast<std::size_t>(x)].digits[1]) << x;
    EXPECT_EQ(t.issues[1], QString::number(all[first + 19].issue));

    b->items.at(QStringLiteral("mnuLit"))->trigger();
    auto* list = window<FrmJcsarr>(AnalysisWindow::FrmJcsarr);
    ASSERT_NE(list, nullptr);
    // This model has no header row: row 0 is already a draw, the oldest one the history holds.
    EXPECT_EQ(list->model->rowCount(), 4096);
    EXPECT_EQ(list->model->text(0, 0), QString::number(all[all.size() - 4096].issue));
    b->items.at(QStringLiteral("mnuTjwei3"))->trigger();
    auto* dist = window<common::frm3Dtj>(AnalysisWindow::frm3Dtj);
    ASSERT_NE(dist, nullptr);
    // Ten counters of the same type as the chart's column, so the two vectors compare whole. Only
    // the newest 4096 draws are counted; one older row read by mistake would raise a count.
    std::vector<long long> counts(10, 0);
    for (std::size_t k = all.size() - 4096; k < all.size(); ++k) ++counts[static_cast<std::size_t>(all[k].digits[2])];
    EXPECT_EQ(dist->distribution().columns[0], counts);
}

INSTANTIATE_TEST_SUITE_P(RowLayouts, LongAnalysis, ::testing::ValuesIn(kRowLayouts),
                         [](const ::testing::TestParamInfo<RowLayout>& i) { return std::string(i.param.name); });

}  // namespace
