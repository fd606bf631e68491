/*
 * Runs batches, edits, recounts and typed entries of draws on temporary SQLite databases and
 * checks the tables and the in-memory state they leave. Draws are first placed in the memory rows
 * after DrawCount, and ParaBatchAll is then given that row range. The full history is compared
 * column by column with figures recomputed here by direct loops over the draws. Further tests
 * compare the result with a fresh import of the same draws, or with snapshots taken before the
 * call. Memory and tables have to move together, so the snapshots cover both.
 */
#include "common/platform/db.h"
#include "tests/support/file_alone.h"
#include "tests/support/real_history.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/params.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace common::base;
using namespace zonepick::history;
using namespace zonepick::state;

namespace {

// One draw: five front numbers in n[0..4], then two back numbers in n[5..6]. The expected-row
// functions take each zone as ascending, so b[4] - b[0] is the span and no gap is negative. An
// issue of 0 means the draw carries none.
struct Draw {
    std::int32_t issue = 0;
    Whole7 n{};
};

// The shared real history, oldest first.
const std::vector<Draw>& realHistory() {
    // Built by the first caller and kept for the whole run. Callers get a const reference, so a
    // test that edits or extends the history copies it first.
    static const std::vector<Draw> draws = [] {
        std::vector<Draw> out;
        for (const auto& d : testing_support::realTwoZoneHistory()) out.push_back({d.issue, d.numbers});
        return out;
    }();
    return draws;
}

using Row = std::map<QString, double>;

// Gives each test a writable database copy, a state and the helpers to fill and flatten them.
// GoogleTest builds a new fixture object per test, so no rows or counters pass from one test to
// the next.
class HistoryDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here also keeps the test body from running, so the bodies can use db
        // and s without checking them.
        ASSERT_TRUE(dir.isValid());
        db = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("history.mdb"));
        ASSERT_TRUE(db);
        s = newState();
    }

    // Returns null when the copy fails. QFile::copy does not overwrite, so a second copy inside
    // one test needs a name of its own.
    std::unique_ptr<plat::Database> openCopy(const QString& templ, const QString& name) {
        const QString path = dir.filePath(name);
        if (!QFile::copy(QStringLiteral(ZONEPICK_BUILD_DIR "/") + templ, path)) return nullptr;
        // The copy takes over the template's permissions, so a read-only template would otherwise
        // give a database that can't be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return plat::Database::open(path);
    }

    static std::unique_ptr<State> newState() {
        auto st = std::make_unique<State>();
        // The constants in the expected rows rest on these sizes: 35 / 2 = 17.5 and 12 / 2 = 6
        // split low from high, and 35 / 5 / 2 = 3.5 and 12 / 2 / 2 = 3 give the centres behind the
        // lcz columns. A changed size here needs changed constants there.
        st->shape.Bitnum = 35;
        st->shape.BitnumHou = 12;
        st->shape.computeIdealMean();
        return st;
    }

    // Places draws[first..first+count) in rows DrawCount+1.. of memory, pending.
    static void place(State& st, const std::vector<Draw>& draws, std::size_t first, std::size_t count) {
        // Column 0 takes the issue and columns 1 to 7 the numbers. DrawCount is left alone, so the
        // rows stay outside the stored history until a batch accepts them, and a second call
        // before that overwrites the same rows.
        for (std::size_t i = 0; i < count; ++i) {
            auto& row = st.history.HistoryDraws.row(st.history.DrawCount + 1 + static_cast<int>(i));
            row[0] = draws[first + i].issue;
            for (std::size_t k = 0; k < 7; ++k) row[k + 1] = draws[first + i].n[k];
        }
    }

    static Status importAll(State& st, plat::Database& d, const std::vector<Draw>& draws) {
        place(st, draws, 0, draws.size());
        return ParaBatchAll(st, d, st.history.DrawCount + 1, st.history.DrawCount + static_cast<int>(draws.size()));
    }

    // Reads a table as one map per row in rowid order, so element r - 1 is the row of draw r.
    // Names are lower-cased so that lookups don't depend on the schema's spelling. NULL becomes
    // NaN, which equals nothing and so fails a comparison with any number.
    static std::vector<Row> tableRows(plat::Database& d, const QString& table) {
        plat::Statement st(d, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(plat::quoteId(table)));
        std::vector<Row> out;
        while (st.step()) {
            Row r;
            for (int i = 0; i < st.columnCount(); ++i)
                r[st.columnName(i).toLower()] = st.isNull(i) ? std::nan("") : st.doubleValue(i);
            out.push_back(r);
        }
        return out;
    }

    // Snapshots the nine tables as raw values in rowid order. Two dumps are equal only if rows,
    // order and values agree, so this serves for before-and-after checks as well as for comparing
    // two databases.
    static std::vector<std::vector<QVariantList>> dumpAll(plat::Database& d) {
        std::vector<std::vector<QVariantList>> out;
        for (const char* t :
             {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv", "GailvHou", "GailvQuan"})
            out.push_back(d.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t))));
        return out;
    }

    // Every in-memory figure of rows 0..rows and the omission and frequency arrays, flattened.
    static std::vector<double> memory(State& st, int rows) {
        // The front and back lookups are dereferenced unchecked, so each name must exist as a
        // column of its figures. A figure missing from these lists takes no part in the memory
        // comparisons.
        static const char* const frontNames[] = {"Znum",   "XZnum",  "DZnum",    "Sumgwnum", "Zjnum",   "Zonum",
                                                 "Zgnum",  "Zynum",  "intYljz",  "Cnum",     "Onum",    "Jnum",
                                                 "Bignum", "Smlnum", "Mornum",   "Ltlnum",   "Modenum", "Lnum",
                                                 "Lxnum",  "Fcodp",  "Mxzounum", "Apzounum"};
        static const char* const backNames[] = {"Znum",   "Sumgwnum", "Zgnum",   "Zynum",  "intYljz",
                                                "Cnum",   "Onum",     "Jnum",    "Bignum", "Smlnum",
                                                "Mornum", "Ltlnum",   "Modenum", "Lnum",   "Apzounum"};
        std::vector<double> v;
        DrawHistory& h = st.history;
        v.push_back(h.DrawCount);
        // Callers often pass one row more than they have draws, such as 301 for 300, so that a
        // write past the last draw shows too.
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c < 8; ++c) v.push_back(h.HistoryDraws(r, c));
            for (const char* n : frontNames) v.push_back((*h.FigParams.column(QLatin1String(n)))[r]);
            for (const char* n : backNames) v.push_back((*h.FigHouParams.column(QLatin1String(n)))[r]);
            // A name without a column in the whole-draw figures gives null and is skipped, which
            // lets the front list serve both.
            for (const char* n : frontNames)
                if (Col16* c = h.FigQuanParams.column(QLatin1String(n))) v.push_back((*c)[r]);
            for (int i = 0; i < 4; ++i) v.push_back(h.FigParams.Qnum(r, i)), v.push_back(h.FigQuanParams.Qnum(r, i));
            v.push_back(h.FigParams.R[r]), v.push_back(h.FigParams.A[r]);
            for (int k = 1; k <= 7; ++k) v.push_back(h.Lcz(r, k));
        }
        const FrequencyFigures& f = st.figures;
        for (const Slots<int>* a : {&f.Omission, &f.OmissionHou, &f.OmissionQuan, &f.NumberFrequency,
                                    &f.NumberFrequencyHou, &f.NumberFrequencyQuan})
            for (int x : *a) v.push_back(x);
        for (const Slots<double>* a : {&f.NumberProbability, &f.NumberProbabilityHou})
            for (double x : *a) v.push_back(x);
        return v;
    }

    // Declared before db so that it is destroyed after it: the database closes before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<plat::Database> db;
    std::unique_ptr<State> s;
};

// ---- an independent, straightforward recomputation ----

bool among(const Whole7& d, std::size_t from, std::size_t to, int v) {
    for (std::size_t k = from; k < to; ++k)
        if (d[k] == v) return true;
    return false;
}

// Draws since v last stood in columns [from, to) before row r (1-based); r - 1 when never.
int omissionBefore(const std::vector<Draw>& d, int r, int v, std::size_t from, std::size_t to) {
    // Searches backwards from the row before r, so a number in row r - 1 gives 0 and one last seen
    // in row r - 3 gives 2. Row r itself is not read, which lets a caller pass one row past the
    // end to get the omission after the last draw.
    for (int k = r - 1; k >= 1; --k)
        if (among(d[static_cast<std::size_t>(k - 1)].n, from, to, v)) return r - 1 - k;
    return r - 1;
}

// Counts steps, not numbers: 3, 4, 5, 9 gives 2, and a set without neighbours gives 0. The input
// must be ascending, and a repeated number ends the run.
int longestRun(const std::vector<int>& v) {
    int best = 0, run = 0;
    for (std::size_t k = 1; k < v.size(); ++k) {
        run = v[k] == v[k - 1] + 1 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Adds up separate runs where longestRun takes the longest: 1, 2, 8, 9, 10 gives 3 here and 2
// there.
int consecutivePairs(const std::vector<int>& v) {
    int c = 0;
    for (std::size_t k = 1; k < v.size(); ++k) c += v[k] == v[k - 1] + 1;
    return c;
}

// Distinct pairwise differences less n - 1. For 1, 2, 3, 4, 5 the differences are 1 to 4, so the
// result is 4 - 4 = 0. Ascending input keeps the differences from going negative. A number present
// in both zones adds the difference 0, which counts as a distinct one.
int acValue(const std::vector<int>& v) {
    std::set<int> diffs;
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) diffs.insert(v[i] - v[j]);
    return static_cast<int>(diffs.size()) - static_cast<int>(v.size() - 1);
}

// Numbers less distinct last digits: 1, 5, 6, 11, 21 has three distinct digits and gives 5 - 3 =
// 2.
int sameTails(const std::vector<int>& v) {
    std::set<int> tails;
    for (int x : v) tails.insert(x % 10);
    return static_cast<int>(v.size() - tails.size());
}

// The common sums and counts of a zone's numbers.
void commonColumns(Row& r, const std::vector<int>& v, double half) {
    // zj and zo sum the odd and even numbers while jn and on count them; a last digit of 5 or more
    // counts as big. The comparison with half is strict, so 6 is still low at the back and 18 is
    // the first high number in front.
    double z = 0, xz = 0, dz = 0, zj = 0, zo = 0, zg = 0, on = 0, jn = 0, big = 0, sml = 0, mor = 0, ltl = 0;
    for (int x : v) {
        z += x;
        zg += x % 10;
        (x % 2 ? zj : zo) += x;
        (x % 2 ? jn : on) += 1;
        (x % 10 >= 5 ? big : sml) += 1;
        (x > half ? dz : xz) += x;
        (x > half ? mor : ltl) += 1;
    }
    r["znum"] = z, r["sumgwnum"] = static_cast<int>(z) % 10, r["zgnum"] = zg, r["onum"] = on, r["jnum"] = jn;
    r["bignum"] = big, r["smlnum"] = sml, r["mornum"] = mor, r["ltlnum"] = ltl;
    // The back zone is recognised by its two numbers. Its rows then carry no expectation for these
    // four split sums.
    if (v.size() != 2) r["xznum"] = xz, r["dznum"] = dz, r["zjnum"] = zj, r["zonum"] = zo;
}

// Builds the front-zone row of draw r from the draw list alone, reading neither state nor tables.
// Keys are lower case to match tableRows. Each omission is a fresh search through the earlier
// draws, which is slow but keeps no running totals that could drift.
Row expectedFig(const std::vector<Draw>& d, int r) {
    const Whole7& n = d[static_cast<std::size_t>(r - 1)].n;
    const std::vector<int> b(n.begin(), n.begin() + 5);
    Row e;
    e["idx"] = r, e["fig0"] = d[static_cast<std::size_t>(r - 1)].issue;
    for (int k = 0; k < 5; ++k) e[QStringLiteral("fig%1").arg(k + 1)] = b[static_cast<std::size_t>(k)];
    commonColumns(e, b, 17.5);
    std::vector<int> o;
    for (int x : b) o.push_back(omissionBefore(d, r, x, 0, 5));
    e["zynum"] = std::accumulate(o.begin(), o.end(), 0);
    e["intyljz"] = *std::max_element(o.begin(), o.end()) - *std::min_element(o.begin(), o.end());
    int c = 0;
    // The first draw has no previous draw, so nothing can repeat and the index r - 2 would be out
    // of range.
    if (r > 1)
        for (int x : b) c += among(d[static_cast<std::size_t>(r - 2)].n, 0, 5, x);
    e["cnum"] = c;
    e["modenum"] = sameTails(b);
    e["lnum"] = consecutivePairs(b), e["lxnum"] = longestRun(b);
    int gap = 0;
    for (std::size_t k = 1; k < 5; ++k) gap = std::max(gap, b[k] - b[k - 1]);
    e["mxzounum"] = gap, e["apzounum"] = b[4] - b[0], e["fcodp"] = acValue(b);
    // (x - 1) / 10 puts 1 to 10 in slot 0, 11 to 20 in slot 1, 21 to 30 in slot 2 and higher
    // numbers in slot 3. The stored qnum2 includes slot 3: 8, 15, 22, 29, 33 counts 1, 1, 2, 1 and
    // is expected as 1, 1, 3, 1.
    int q[4] = {};
    for (int x : b) ++q[(x - 1) / 10];
    e["qnum0"] = q[0], e["qnum1"] = q[1], e["qnum2"] = q[2] + q[3], e["qnum3"] = q[3];
    // Distance from the centre of the k-th of five bands of width 7. The centres are 3.5, 10.5,
    // 17.5, 24.5 and 31.5, so a third number of 20 gives 2.5.
    for (int k = 1; k <= 5; ++k)
        e[QStringLiteral("lcz%1").arg(k)] = b[static_cast<std::size_t>(k - 1)] - 3.5 * (2 * k - 1);
    // Least squares through (0,0) and (k, b_k): intercept = mean y - slope * mean x.
    double xs[6] = {0, 1, 2, 3, 4, 5}, ys[6] = {0, 0, 0, 0, 0, 0};
    // ys[0] stays 0 for the added origin and counts in the mean, hence the division by 6. The
    // numbers 1 to 5 lie exactly on y = x, which gives slope 1, a = 0 and r = 1. syy can't be zero
    // because the drawn numbers lie above the origin's 0.
    for (int k = 0; k < 5; ++k) ys[k + 1] = b[static_cast<std::size_t>(k)];
    double mx = 2.5, my = 0;
    for (double y : ys) my += y / 6;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < 6; ++i)
        sxy += (xs[i] - mx) * (ys[i] - my), sxx += (xs[i] - mx) * (xs[i] - mx), syy += (ys[i] - my) * (ys[i] - my);
    e["a"] = my - sxy / sxx * mx;
    e["r"] = sxy / std::sqrt(sxx * syy);
    return e;
}

// Builds the back-zone row from n[5] and n[6]. With two numbers the figures shrink to direct
// comparisons: 2 and 12 share a last digit and give modenum 1, 5 and 6 give lnum 1. Omissions look
// at the two back columns only, so the same number in front does not count as seen.
Row expectedHou(const std::vector<Draw>& d, int r) {
    const Whole7& n = d[static_cast<std::size_t>(r - 1)].n;
    const std::vector<int> a{n[5], n[6]};
    Row e;
    e["idx"] = r, e["fig0"] = d[static_cast<std::size_t>(r - 1)].issue, e["fig1"] = a[0], e["fig2"] = a[1];
    commonColumns(e, a, 6);
    const int o1 = omissionBefore(d, r, a[0], 5, 7), o2 = omissionBefore(d, r, a[1], 5, 7);
    e["zynum"] = o1 + o2, e["intyljz"] = std::abs(o1 - o2);
    int c = 0;
    if (r > 1)
        for (int x : a) c += among(d[static_cast<std::size_t>(r - 2)].n, 5, 7, x);
    e["cnum"] = c;
    e["modenum"] = a[0] % 10 == a[1] % 10, e["lnum"] = a[1] == a[0] + 1, e["apzounum"] = a[1] - a[0];
    e["lcz1"] = a[0] - 3.0, e["lcz2"] = a[1] - 9.0;
    return e;
}

// Builds the row of the whole draw. fig1 to fig7 keep the draw's order, while runs, tails and
// differences use a sorted copy, since a back number can fall anywhere among the front ones. A
// number counts as seen whichever zone it stood in.
Row expectedQuan(const std::vector<Draw>& d, int r) {
    const Whole7& n = d[static_cast<std::size_t>(r - 1)].n;
    std::vector<int> s(n.begin(), n.end());
    std::sort(s.begin(), s.end());
    Row e;
    e["idx"] = r, e["fig0"] = d[static_cast<std::size_t>(r - 1)].issue;
    for (int k = 0; k < 7; ++k) e[QStringLiteral("fig%1").arg(k + 1)] = n[static_cast<std::size_t>(k)];
    commonColumns(e, s, 17.5);
    std::vector<int> o;
    for (int x : n) o.push_back(omissionBefore(d, r, x, 0, 7));
    e["zynum"] = std::accumulate(o.begin(), o.end(), 0);
    e["intyljz"] = *std::max_element(o.begin(), o.end()) - *std::min_element(o.begin(), o.end());
    int c = 0;
    // Counts matching pairs, not matching numbers: 1, 7, 8, 9, 10, 5, 7 after 1, 2, 3, 4, 5, 1, 2
    // gives 3, because the 1 meets two ones and the 5 meets one five.
    if (r > 1)
        for (int x : n)
            for (int p : d[static_cast<std::size_t>(r - 2)].n) c += x == p;
    e["cnum"] = c;
    e["modenum"] = sameTails(s), e["lnum"] = consecutivePairs(s), e["lxnum"] = longestRun(s);
    // Here apzounum is how many back numbers also stand in front, 0 to 2, and not a span as in the
    // other two rows.
    e["apzounum"] = among(n, 0, 5, n[5]) + among(n, 0, 5, n[6]);
    e["fcodp"] = acValue(s);
    int q[4] = {};
    for (int x : s) ++q[(x - 1) / 10];
    e["qnum0"] = q[0], e["qnum1"] = q[1], e["qnum2"] = q[2] + q[3], e["qnum3"] = q[3];
    return e;
}

// Checks only the columns named in expected, so a table may hold others. The fit results r and a
// get a tolerance of 1e-5, relative once the value exceeds 1; the rest must agree to within a few
// units in the last place.
void expectRow(const Row& actual, const Row& expected, const char* table, int r) {
    for (const auto& [col, value] : expected) {
        const auto it = actual.find(col);
        ASSERT_NE(it, actual.end()) << table << " has no " << col.toStdString();
        if (col == QLatin1String("r") || col == QLatin1String("a"))
            EXPECT_NEAR(it->second, value, 1e-5 * std::max(1.0, std::fabs(value)))
                << table << " row " << r << " " << col.toStdString();
        else
            EXPECT_DOUBLE_EQ(it->second, value) << table << " row " << r << " " << col.toStdString();
    }
}

}  // namespace

// ---- the whole real history ----

TEST_F(HistoryDbTest, RealHistoryMatchesAnIndependentRecomputation) {
    const auto& draws = realHistory();
    ASSERT_EQ(draws.size(), 2796u);
    // Two batches: the second takes the last stored draw as its previous draw.
    place(*s, draws, 0, 1000);
    ASSERT_TRUE(ParaBatchAll(*s, *db, 1, 1000));
    place(*s, draws, 1000, draws.size() - 1000);
    ASSERT_TRUE(ParaBatchAll(*s, *db, 1001, static_cast<int>(draws.size())));
    const int n = static_cast<int>(draws.size());
    EXPECT_EQ(s->history.DrawCount, n);

    const auto fig = tableRows(*db, "fig"), hou = tableRows(*db, "figHou"), quan = tableRows(*db, "figQuan");
    ASSERT_EQ(fig.size(), draws.size());
    ASSERT_EQ(hou.size(), draws.size());
    ASSERT_EQ(quan.size(), draws.size());
    const DrawHistory& h = s->history;
    for (int r = 1; r <= n; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        expectRow(fig[i], expectedFig(draws, r), "fig", r);
        expectRow(hou[i], expectedHou(draws, r), "figHou", r);
        expectRow(quan[i], expectedQuan(draws, r), "figQuan", r);
        // Stops at the first bad draw instead of reporting thousands. It also protects the at()
        // calls below: a fatal assertion in expectRow ends only that function, and a missing
        // column would throw here.
        if (HasFailure()) return;
        // Memory holds what the tables hold; intervals split back from the stored columns.
        EXPECT_EQ(h.FigParams.Znum[r], fig[i].at("znum"));
        EXPECT_EQ(h.FigParams.Zynum[r], fig[i].at("zynum"));
        EXPECT_EQ(h.FigParams.intYljz[r], fig[i].at("intyljz"));
        EXPECT_EQ(h.FigParams.Cnum[r], fig[i].at("cnum"));
        EXPECT_EQ(h.FigParams.R[r], static_cast<float>(fig[i].at("r")));
        EXPECT_EQ(h.Lcz(r, 3), fig[i].at("lcz3"));
        EXPECT_EQ(h.Lcz(r, 7), hou[i].at("lcz2"));
        EXPECT_EQ(h.FigHouParams.Zynum[r], hou[i].at("zynum"));
        EXPECT_EQ(h.FigQuanParams.Zynum[r], quan[i].at("zynum"));
        EXPECT_EQ(h.FigQuanParams.Fcodp[r], quan[i].at("fcodp"));
        for (const auto* t : {&fig[i], &quan[i]}) {
            // t points at one of the two rows, so comparing addresses tells which matrix belongs
            // to it.
            const auto& q = t == &fig[i] ? h.FigParams.Qnum.row(r) : h.FigQuanParams.Qnum.row(r);
            IntervalCounts memory{};
            for (std::size_t k = 0; k < 4; ++k) memory[k] = q[k];
            // The columns are cumulative at the top: what memory holds, stored.
            const auto stored = storedIntervals(memory);
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(double(stored[k]), t->at(QStringLiteral("qnum") + QString::number(k))) << "row " << r;
        }
    }

    // Omission rows: the omission after each draw; frequency rows: counts over all draws.
    struct Zone {
        // Each entry ties a zone's two tables to the draw columns [from, to) they count and to the
        // arrays that mirror them. numbers is the width of the tables, 36 or 24, which is more
        // than the 35 and 12 set in newState.
        const char* ylqs;
        const char* gailv;
        int numbers;
        std::size_t from, to;
        const Slots<int>* omission;
        const Slots<double>* pct;  // none for the whole draw
    };
    const FrequencyFigures& f = s->figures;
    const Zone zones[] = {{"Ylqs", "Gailv", 36, 0, 5, &f.Omission, &f.NumberProbability},
                          {"YlqsHou", "GailvHou", 24, 5, 7, &f.OmissionHou, &f.NumberProbabilityHou},
                          {"YlqsQuan", "GailvQuan", 36, 0, 7, &f.OmissionQuan, nullptr}};
    for (const Zone& z : zones) {
        const auto ylqs = tableRows(*db, z.ylqs);
        ASSERT_EQ(ylqs.size(), draws.size()) << z.ylqs;
        // A sample, because each row costs a backward search per number. Rows 1000 and 1001 lie on
        // either side of the batch boundary.
        for (int r : {1, 2, 3, 500, 1000, 1001, 2000, n}) {
            const Row& row = ylqs[static_cast<std::size_t>(r - 1)];
            EXPECT_EQ(row.at("qihao"), draws[static_cast<std::size_t>(r - 1)].issue);
            // Asking for row r + 1 gives the omission after draw r: 0 for a number in draw r, and
            // r for one not drawn so far.
            for (int k = 1; k <= z.numbers; ++k)
                EXPECT_EQ(row.at(QStringLiteral("ylqs%1").arg(k)), omissionBefore(draws, r + 1, k, z.from, z.to))
                    << z.ylqs << " row " << r << " number " << k;
        }
        const auto gailv = tableRows(*db, z.gailv);
        ASSERT_EQ(gailv.size(), static_cast<std::size_t>(z.numbers));
        double sum = 0;
        for (int k = 1; k <= z.numbers; ++k) {
            int count = 0;
            for (const Draw& d : draws)
                for (std::size_t c = z.from; c < z.to; ++c) count += d.n[c] == k;
            const Row& row = gailv[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(row.at("number"), k);
            EXPECT_EQ(row.at("glnum"), count) << z.gailv << " " << k;
            // A share of all numbers drawn in the zone. Each draw adds 5, 2 or 7 of them, so the
            // divisor is that count times n and the shares of a zone add up to 100.
            EXPECT_NEAR(row.at("gailv"), count * 100.0 / (double(z.to - z.from) * n), 1e-9) << z.gailv << " " << k;
            if (z.pct) {
                EXPECT_EQ((*z.pct)[k], row.at("gailv"));
            }
            // The omissions in memory stand after the final draw, which makes them equal to the
            // last stored row.
            EXPECT_EQ((*z.omission)[k], ylqs.back().at(QStringLiteral("ylqs%1").arg(k)));
            sum += row.at("gailv");
        }
        EXPECT_NEAR(sum, 100, 1e-9) << z.gailv;
    }
}

// The same 300 draws go in as one batch and in steps of 37, which makes eight full batches and a
// last one of 4. No figure may depend on where a batch begins.
TEST_F(HistoryDbTest, OneBatchEqualsBatchesOfAnySize) {
    std::vector<Draw> draws(realHistory().begin(), realHistory().begin() + 300);
    ASSERT_TRUE(importAll(*s, *db, draws));
    auto other = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("other.mdb"));
    auto t = newState();
    for (std::size_t from = 0; from < draws.size(); from += 37) {
        const std::size_t count = std::min<std::size_t>(37, draws.size() - from);
        place(*t, draws, from, count);
        // DrawCount is read again each round: the previous batch moved it on, and the next range
        // has to begin right after it.
        ASSERT_TRUE(ParaBatchAll(*t, *other, t->history.DrawCount + 1, t->history.DrawCount + int(count)));
    }
    EXPECT_EQ(dumpAll(*db), dumpAll(*other));
    EXPECT_EQ(memory(*s, 301), memory(*t, 301));
}

// Without an issue the three fig tables carry the row number instead, here 2 for the second draw,
// while qihao in the omission tables stays 0.
TEST_F(HistoryDbTest, DrawWithoutIssueAndEmptyBatch) {
    std::vector<Draw> draws = {{0, {1, 2, 3, 4, 5, 1, 2}}, {0, {1, 7, 8, 9, 10, 5, 7}}};
    ASSERT_TRUE(importAll(*s, *db, draws));
    EXPECT_EQ(db->scalar("SELECT fig0 FROM fig WHERE Idx = 2").toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT fig0 FROM figHou WHERE Idx = 2").toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT fig0 FROM figQuan WHERE Idx = 2").toInt(), 2);
    for (const char* t : {"Ylqs", "YlqsHou", "YlqsQuan"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE qihao = 0").arg(QLatin1String(t))).toInt(),
                  2);
    EXPECT_EQ(db->scalar("SELECT Glnum FROM Gailv WHERE Number = 1").toInt(), 2);
    // Number 1 came up in front twice among 2 * 5 = 10 front numbers, hence 20 percent. The back 1
    // of the first draw is not counted here.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT gailv FROM Gailv WHERE Number = 1").toDouble(), 20);
    EXPECT_EQ(db->scalar("SELECT ylqs6 FROM Ylqs ORDER BY rowid DESC LIMIT 1").toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT Glnum FROM GailvQuan WHERE Number = 7").toInt(), 2);  // front 7 + back 7

    // A range that ends before it starts is an empty batch: it succeeds and changes neither tables
    // nor memory.
    const auto tables = dumpAll(*db);
    const auto mem = memory(*s, 3);
    EXPECT_TRUE(ParaBatchAll(*s, *db, 3, 2));  // nothing after the stored draws
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 3), mem);
}

// The first draw of each batch is good and the second breaks a rule: a front number of 37, a
// repeated front number, a repeated back number, a zero, a back number of 25. The good draw must
// not be stored either.
TEST_F(HistoryDbTest, RefusesBadDrawsAndRowsWithoutTouchingAnything) {
    const auto tables = dumpAll(*db);
    const Whole7 bad[] = {{1, 2, 3, 4, 37, 1, 2},
                          {1, 2, 2, 4, 5, 1, 2},
                          {1, 2, 3, 4, 5, 3, 3},
                          {0, 2, 3, 4, 5, 1, 2},
                          {1, 2, 3, 4, 5, 25, 2}};
    for (const Whole7& n : bad) {
        const std::vector<Draw> draws = {{2026001, {1, 2, 3, 4, 5, 1, 2}}, {2026002, n}};
        place(*s, draws, 0, 2);
        // Taken after place, since the pending rows are part of the memory that must stay as it
        // is.
        const auto mem = memory(*s, 3);
        EXPECT_FALSE(ParaBatchAll(*s, *db, 1, 2));
        EXPECT_EQ(dumpAll(*db), tables);
        EXPECT_EQ(memory(*s, 3), mem);
    }
    EXPECT_FALSE(ParaBatchAll(*s, *db, 2, 2));  // row 1 is not stored yet
    EXPECT_FALSE(Paracount(*s, *db, 1));        // nothing stored to recompute
    EXPECT_EQ(dumpAll(*db), tables);
}

// ---- all or nothing ----

TEST_F(HistoryDbTest, FailureMidwayLeavesMemoryAndTablesAsTheyWere) {
    const auto& real = realHistory();
    std::vector<Draw> first(real.begin(), real.begin() + 20), more(real.begin() + 20, real.begin() + 120);
    ASSERT_TRUE(importAll(*s, *db, first));
    // Row 70 is the fiftieth of the batch 21 to 120, so the failure falls inside it. RAISE(ABORT)
    // undoes just the failing statement and leaves the transaction open, so whatever the batch
    // wrote before that has to be taken back by the batch itself.
    db->execute(
        "CREATE TRIGGER boom BEFORE INSERT ON figQuan WHEN NEW.Idx = 70 "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    const auto tables = dumpAll(*db);
    place(*s, more, 0, more.size());
    const auto mem = memory(*s, 121);

    db->begin();  // the caller's transaction
    // A change of the caller's own, in a table dumpAll does not read. Finding it after the commit
    // shows that the failed batch undid its own work and not the whole transaction.
    db->execute("UPDATE Gailvtmp SET gailv = 7 WHERE Number = 1");
    const Status st = ParaBatchAll(*s, *db, 21, 120);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message.contains(QStringLiteral("disk trouble"))) << st.message.toStdString();
    EXPECT_TRUE(db->inTransaction());  // the caller's transaction survives
    db->commit();
    EXPECT_EQ(db->scalar("SELECT gailv FROM Gailvtmp WHERE Number = 1").toInt(), 7);
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 121), mem);

    // On its own, without a caller's transaction, the same.
    EXPECT_FALSE(ParaBatchAll(*s, *db, 21, 120));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 121), mem);

    db->execute("DROP TRIGGER boom");
    // The pending rows are still in memory, so the same range can be tried again without placing
    // them anew.
    EXPECT_TRUE(ParaBatchAll(*s, *db, 21, 120));
    EXPECT_EQ(db->rowCount("figQuan"), 120);
}

// The import succeeds inside an open transaction and its rows are visible there, but it must not
// commit, or the rollback could no longer empty the tables. The rollback reaches only the
// database, and memory is not compared here.
TEST_F(HistoryDbTest, NestsInTheCallersTransaction) {
    std::vector<Draw> draws(realHistory().begin(), realHistory().begin() + 10);
    db->begin();
    ASSERT_TRUE(importAll(*s, *db, draws));
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(db->rowCount("fig"), 10);
    db->rollback();  // the caller decides: nothing lands
    EXPECT_EQ(db->rowCount("fig"), 0);
    EXPECT_EQ(db->rowCount("YlqsQuan"), 0);
}

// ---- an edited draw ----

TEST_F(HistoryDbTest, EditedMiddleDrawEqualsAFullRebuild) {
    std::vector<Draw> draws = realHistory();
    ASSERT_TRUE(importAll(*s, *db, draws));
    const int row = 1400;
    // New front and back numbers: changes the draw, the next draw's repeats
    // and the omission figures of every later draw.
    Draw& edited = draws[static_cast<std::size_t>(row - 1)];
    edited.n = {2, 9, 17, 31, 35, 1, 12};
    edited.issue = 2099001;
    // Paracount is given only the row number, so the new issue and numbers have to be in memory
    // before the call.
    auto& mem = s->history.HistoryDraws.row(row);
    mem[0] = edited.issue;
    for (std::size_t k = 0; k < 7; ++k) mem[k + 1] = edited.n[k];
    ASSERT_TRUE(Paracount(*s, *db, row));

    auto fresh = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("fresh.mdb"));
    auto rebuilt = newState();
    ASSERT_TRUE(importAll(*rebuilt, *fresh, draws));
    EXPECT_EQ(dumpAll(*db), dumpAll(*fresh));
    EXPECT_EQ(memory(*s, 2797), memory(*rebuilt, 2797));

    // Twice in a row changes nothing.
    const auto tables = dumpAll(*db);
    ASSERT_TRUE(Paracount(*s, *db, row));
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 2797), memory(*rebuilt, 2797));
}

// Rows 1 and 50 are the ends: the first has no previous draw to repeat from, the last no later
// draw to bring up to date. The issues keep their values and only the numbers change.
TEST_F(HistoryDbTest, EditedFirstAndLastDraws) {
    std::vector<Draw> draws(realHistory().begin(), realHistory().begin() + 50);
    ASSERT_TRUE(importAll(*s, *db, draws));
    for (int row : {1, 50}) {
        Draw& d = draws[static_cast<std::size_t>(row - 1)];
        d.n = {8, 15, 22, 29, 33, 3, 4};
        auto& m = s->history.HistoryDraws.row(row);
        for (std::size_t k = 0; k < 7; ++k) m[k + 1] = d.n[k];
        ASSERT_TRUE(Paracount(*s, *db, row));
        // 22, 29 and 33 all count in the cumulative Qnum2, and 33 alone in Qnum3.
        EXPECT_EQ(db->scalar("SELECT Qnum2 FROM fig WHERE Idx = ?", {row}).toInt(), 3);
        EXPECT_EQ(db->scalar("SELECT Qnum3 FROM fig WHERE Idx = ?", {row}).toInt(), 1);
        EXPECT_EQ(db->scalar("SELECT fig7 FROM figQuan WHERE Idx = ?", {row}).toInt(), 4);
    }
    EXPECT_EQ(db->scalar("SELECT Cnum FROM fig WHERE Idx = 1").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT Cnum FROM figQuan WHERE Idx = 1").toInt(), 0);
    auto fresh = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("fresh.mdb"));
    auto rebuilt = newState();
    ASSERT_TRUE(importAll(*rebuilt, *fresh, draws));
    EXPECT_EQ(dumpAll(*db), dumpAll(*fresh));
    EXPECT_EQ(memory(*s, 51), memory(*rebuilt, 51));
}

// The edit is at row 20, but a later row, 25, is gone from figHou. The call has to fail as a whole
// rather than update the rows it can still find.
TEST_F(HistoryDbTest, EditWithAMissingRowChangesNothing) {
    std::vector<Draw> draws(realHistory().begin(), realHistory().begin() + 30);
    ASSERT_TRUE(importAll(*s, *db, draws));
    db->execute("DELETE FROM figHou WHERE Idx = 25");
    const Whole7 edited{2, 9, 17, 31, 35, 1, 12};
    for (std::size_t k = 0; k < 7; ++k) s->history.HistoryDraws(20, int(k) + 1) = edited[k];
    // Taken after the deletion and the edit, so the snapshots already hold the gap and the new
    // numbers, and any further difference comes from the call.
    const auto tables = dumpAll(*db);
    const auto mem = memory(*s, 31);
    EXPECT_FALSE(Paracount(*s, *db, 20));
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 31), mem);
    s->history.HistoryDraws(20, 1) = 0;  // out of range: refused before any statement
    EXPECT_FALSE(Paracount(*s, *db, 20));
    EXPECT_EQ(dumpAll(*db), tables);
}

// ---- recount after a deletion ----

TEST_F(HistoryDbTest, RecountAfterDeletingTheLastDrawsEqualsARebuild) {
    std::vector<Draw> draws(realHistory().begin(), realHistory().begin() + 80);
    ASSERT_TRUE(importAll(*s, *db, draws));
    // Only the three fig tables and DrawCount are cut back by hand. The omission and frequency
    // tables still describe 80 draws until RecountAll brings them down to 70.
    for (const char* t : {"fig", "figHou", "figQuan"})
        db->execute(QStringLiteral("DELETE FROM %1 WHERE Idx > 70").arg(QLatin1String(t)));
    s->history.DrawCount = 70;
    ASSERT_TRUE(RecountAll(*s, *db));
    draws.resize(70);
    auto fresh = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("fresh.mdb"));
    auto rebuilt = newState();
    ASSERT_TRUE(importAll(*rebuilt, *fresh, draws));
    EXPECT_EQ(dumpAll(*db), dumpAll(*fresh));
    // Stops at row 70 because the test does not clear rows 71 to 80 of the first state, and the
    // rebuilt state never had them.
    EXPECT_EQ(memory(*s, 70), memory(*rebuilt, 70));

    // Cleared: every counter and table at zero.
    for (const char* t : {"fig", "figHou", "figQuan"})
        db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    s->history.DrawCount = 0;
    ASSERT_TRUE(RecountAll(*s, *db));
    // With no draws left Ylqs has no rows, while GailvHou keeps one for each of its 24 numbers.
    EXPECT_EQ(db->rowCount("Ylqs"), 0);
    EXPECT_EQ(db->scalar("SELECT SUM(Glnum) + SUM(gailv) FROM GailvQuan").toDouble(), 0);
    EXPECT_EQ(db->rowCount("GailvHou"), 24);
    EXPECT_EQ(s->figures.NumberFrequencyHou[3], 0);
    EXPECT_EQ(s->figures.OmissionQuan[7], 0);
}

// ---- typed draw ----

TEST_F(HistoryDbTest, TypedDrawLandsEverywhereWithTheNextIssue) {
    std::vector<Draw> draws(realHistory().end() - 5, realHistory().end());  // last issue 2025128
    ASSERT_TRUE(importAll(*s, *db, draws));
    auto work = openCopy(QStringLiteral("filnum.mdb"), QStringLiteral("filnum.mdb"));
    ASSERT_TRUE(work);

    // The entries are text and out of order within their zones. Each zone is stored ascending: 3,
    // 11, 12, 13, 30 and 5, 10.
    const TypedEntry e = storeTypedDraw(*s, *db, work.get(), {"30", "03", "11", "12", "13", "10", "05"}, 2026);
    ASSERT_EQ(e.result, TypedEntry::Result::Stored) << e.message.toStdString();
    testing_support::expectWholeWithoutLog(db->path());
    testing_support::expectWholeWithoutLog(work->path());
    EXPECT_TRUE(e.message.isEmpty());
    EXPECT_EQ(e.row, 6);
    EXPECT_EQ(e.issue, 2026001);  // a new year starts at draw 1
    EXPECT_EQ(s->history.DrawCount, 6);
    EXPECT_EQ(s->history.lastIssue(), 2026001);
    EXPECT_EQ(typedEntryPrompt(nextTypedIssueOf(s->history, 2026)), QStringLiteral("在右输入2026002 期历史号码:"));
    EXPECT_EQ(db->rows("SELECT fig0, fig1, fig2, fig3, fig4, fig5 FROM fig WHERE Idx = 6").at(0),
              (QVariantList{2026001, 3, 11, 12, 13, 30}));
    EXPECT_EQ(db->scalar("SELECT Apzounum FROM fig WHERE Idx = 6").toInt(), 27);
    EXPECT_EQ(db->rows("SELECT fig1, fig2 FROM figHou WHERE Idx = 6").at(0), (QVariantList{5, 10}));
    EXPECT_EQ(db->rows("SELECT fig6, fig7 FROM figQuan WHERE Idx = 6").at(0), (QVariantList{5, 10}));
    EXPECT_EQ(db->scalar("SELECT qihao FROM YlqsQuan ORDER BY rowid DESC LIMIT 1").toInt(), 2026001);
    // The copy table carries the history's row number, 6, even on the first row read from it, and
    // its fig6 stays NULL.
    EXPECT_EQ(work->rows("SELECT idx, fig0, fig1, fig5, fig6 FROM fig").at(0),
              (QVariantList{6, 2026001, 3, 30, QVariant()}));

    // The same as importing the sorted draw.
    draws.push_back({2026001, {3, 11, 12, 13, 30, 5, 10}});
    auto fresh = openCopy(QStringLiteral("Lishihaoma.mdb"), QStringLiteral("fresh.mdb"));
    auto rebuilt = newState();
    ASSERT_TRUE(importAll(*rebuilt, *fresh, draws));
    EXPECT_EQ(dumpAll(*db), dumpAll(*fresh));
    EXPECT_EQ(memory(*s, 7), memory(*rebuilt, 7));

    // Same year: the next draw.
    const TypedEntry next = storeTypedDraw(*s, *db, nullptr, {"01", "02", "03", "04", "05", "01", "02"}, 2026);
    ASSERT_EQ(next.result, TypedEntry::Result::Stored);
    EXPECT_EQ(next.issue, 2026002);
}

// The result tells the ways of storing nothing apart: an unfinished entry such as 1_ is Incomplete
// and silent, a number out of range is Refused, and a database error is Failed, the last two with
// a message.
TEST_F(HistoryDbTest, TypedDrawRefusedOrIncompleteChangesNothing) {
    const TypedEntry empty = storeTypedDraw(*s, *db, nullptr, {"01", "02", "03", "04", "05", "01", "1_"}, 2026);
    EXPECT_EQ(empty.result, TypedEntry::Result::Incomplete);
    EXPECT_TRUE(empty.message.isEmpty());
    const auto tables = dumpAll(*db);
    // Rows 0 to 2 take in row 1, where a typed draw would be placed while the history is empty.
    const auto mem = memory(*s, 2);
    const TypedEntry bad = storeTypedDraw(*s, *db, nullptr, {"01", "02", "03", "04", "36", "01", "02"}, 2026);
    EXPECT_EQ(bad.result, TypedEntry::Result::Refused);
    EXPECT_FALSE(bad.message.isEmpty());
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 2), mem);

    // A failing history database: failed (not the entry's fault), the pending row put back.
    db->execute("CREATE TRIGGER boom BEFORE INSERT ON Ylqs BEGIN SELECT RAISE(ABORT, 'full'); END");
    const TypedEntry failed = storeTypedDraw(*s, *db, nullptr, {"01", "02", "03", "04", "05", "01", "02"}, 2026);
    EXPECT_EQ(failed.result, TypedEntry::Result::Failed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(dumpAll(*db), tables);
    EXPECT_EQ(memory(*s, 2), mem);

    // The first typed draw of an empty history gets issue 1.
    db->execute("DROP TRIGGER boom");
    const TypedEntry first = storeTypedDraw(*s, *db, nullptr, {"01", "02", "03", "04", "05", "01", "02"}, 2026);
    ASSERT_EQ(first.result, TypedEntry::Result::Stored);
    // With no stored issue to follow, the year passed in plays no part: the result is 1 and not
    // 2026001.
    EXPECT_EQ(first.issue, 1);
    EXPECT_EQ(db->scalar("SELECT Cnum FROM fig WHERE Idx = 1").toInt(), 0);
}

// The history comes first: when the copy can't be written the draw is kept and the result is still
// Stored, so the message is the only sign of the failed copy.
TEST_F(HistoryDbTest, TypedDrawKeepsTheDrawWhenTheCopyTableFails) {
    auto work = plat::Database::memory();  // no copy table
    const TypedEntry e = storeTypedDraw(*s, *db, work.get(), {"01", "02", "03", "04", "05", "01", "02"}, 2026);
    EXPECT_EQ(e.result, TypedEntry::Result::Stored);
    EXPECT_FALSE(e.message.isEmpty());
    EXPECT_EQ(db->rowCount("fig"), 1);
}

// What a batch leaves in memory is what a later start reads back: interval
// counts included, though their stored columns are cumulative at the top.
TEST_F(HistoryDbTest, ReloadGivesTheFiguresTheBatchLeft) {
    const std::vector<Draw>& draws = realHistory();
    ASSERT_TRUE(importAll(*s, *db, draws));
    // Only the shape is set in t, so its draws and figures can come from nowhere but the tables.
    auto t = newState();
    ASSERT_TRUE(loadFigInto(*t, *db));
    ASSERT_TRUE(loadFigHouInto(*t, *db));
    ASSERT_TRUE(loadFigQuanInto(*t, *db));
    const int n = int(draws.size());
    ASSERT_EQ(t->history.DrawCount, n);
    // Loading has to take the top interval back out of the third: stored 1, 1, 3, 1 becomes 1, 1,
    // 2, 1. The checks are fatal, so a wrong split is reported once, with its row and interval.
    for (int r = 1; r <= n; ++r) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(t->history.FigParams.Qnum(r, i), s->history.FigParams.Qnum(r, i)) << r << " " << i;
            ASSERT_EQ(t->history.FigQuanParams.Qnum(r, i), s->history.FigQuanParams.Qnum(r, i)) << r << " " << i;
        }
        ASSERT_EQ(t->history.FigParams.Znum[r], s->history.FigParams.Znum[r]) << r;
        ASSERT_EQ(t->history.FigHouParams.Cnum[r], s->history.FigHouParams.Cnum[r]) << r;
    }
}
