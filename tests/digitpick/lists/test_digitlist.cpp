// The digit lists as plain code: the order and count of the bets of the
// chosen digits, the progress bar, pages, the flag operations as sequences,
// a reopened list, the group template (with the real digit history read as
// bets) and the texts the window shows.
#include "common/betlist/store.h"
#include "common/lists/grouptemplate.h"
#include "common/platform/db.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/picking/betstext.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/real_history.h"
#include "tests/support/stored_list.h"

#include <gtest/gtest.h>

#include <set>

using namespace digitpick;
using namespace digitpick::state;
using namespace common::lists;
using namespace digitpick::lists;
using testing_support::BetMark;
using testing_support::markBets;

namespace {

using Digits = std::vector<std::vector<int>>;

// Both ends belong to the range, so range(0, 9) gives ten digits; hi below lo gives an empty
// vector.
std::vector<int> range(int lo, int hi) {
    std::vector<int> v;
    for (int d = lo; d <= hi; ++d) v.push_back(d);
    return v;
}

// The bets a build of `chosen` stores, in list order.
Digits betsOf(const Digits& chosen) {
    // The bets arrive in batches of n packed values, so the rows are gathered in out across the
    // calls. Each is unpacked with p, the number of chosen positions, to get back one digit per
    // position.
    Digits out;
    const int p = int(chosen.size());
    betOrder(chosen).run([&](const betlist::Packed* bets, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.push_back(betlist::unpack(bets[i], p));
        return true;
    });
    return out;
}

// The idx of the excluded bets, and of the bets whose undo copy is set.
std::vector<long long> flagged(const betlist::BetList& l, betlist::Flag f) {
    // Bets are numbered from 1 to size() inclusive, so the results can be compared directly with
    // the idx lists written in the tests.
    std::vector<long long> out;
    for (long long i = 1; i <= l.size(); ++i)
        if (l.flag(f, i)) out.push_back(i);
    return out;
}
std::vector<long long> excluded(const betlist::BetList& l) { return flagged(l, betlist::Flag::Excluded); }
std::vector<long long> undoCopy(const betlist::BetList& l) { return flagged(l, betlist::Flag::UndoCopy); }

// Pages count from 1 and the rows of a page from 0, while the result holds bet idx values. Only
// bets still in the list have a row, so an excluded bet leaves its page shorter.
std::vector<long long> pageRows(const betlist::BetList& l, long long page) {
    std::vector<long long> out;
    const auto v = betlist::BetList::View::ofPage(page);
    for (long long r = 0; r < l.rowCount(v); ++r) out.push_back(l.rowIdx(v, r));
    return out;
}

// ---------------------------------------------------------------- bet order

TEST(DigitBets, OrderOfChoosingNotOfTheDigits) {
    // Position 1: 3 then 1; position 2: 5; position 3: 0 then 9.
    const Digits chosen{{3, 1}, {5}, {0, 9}};
    // The count is the product of the digits per position: 2 * 1 * 2 = 4.
    EXPECT_EQ(betCount(chosen), 4);
    // The last position changes fastest, and 3 comes before 1 because it was chosen first; sorting
    // the digits anywhere on the way would break this order.
    EXPECT_EQ(betsOf(chosen), (Digits{{3, 5, 0}, {3, 5, 9}, {1, 5, 0}, {1, 5, 9}}));
}

TEST(DigitBets, MixedRadixNumbering) {
    // Five positions of two digits: 32 bets, each once, numbered as the
    // last position fastest.
    const Digits chosen{{7, 2}, {0, 1}, {4, 3}, {9, 8}, {6, 5}};
    const Digits bets = betsOf(chosen);
    ASSERT_EQ(bets.size(), 32u);
    EXPECT_EQ(betCount(chosen), 32);
    // The set drops repeats, so its size equals the number of bets only when no bet came out
    // twice.
    std::set<Digits::value_type> distinct(bets.begin(), bets.end());
    EXPECT_EQ(distinct.size(), 32u);
    for (std::size_t idx = 0; idx < bets.size(); ++idx) {
        // The zero-based idx is taken apart from the last position forward, one binary digit per
        // position. For idx 5 the remainders are 1, 0, 1, 0, 0 for positions 5 down to 1, which
        // gives the bet 7 0 3 9 5.
        std::size_t rest = idx;
        for (int q = 4; q >= 0; --q) {
            EXPECT_EQ(bets[idx][size_t(q)], chosen[size_t(q)][rest % 2]) << idx << " position " << q + 1;
            rest /= 2;
        }
    }
}

TEST(DigitBets, APositionWithoutADigitGivesNoBet) {
    // An empty position is a factor of 0 in the product, so the digits of the other positions
    // cannot make a bet.
    EXPECT_EQ(betCount({{1, 2}, {}, {3}}), 0);
    EXPECT_TRUE(betsOf({{1, 2}, {}, {3}}).empty());
    // Seven full positions give 10 to the 7th bets. Only the count is asked for here; the bets
    // themselves are not built.
    EXPECT_EQ(betCount({range(0, 9), range(0, 9), range(0, 9), range(0, 9), range(0, 9), range(0, 9), range(0, 9)}),
              10000000);
}

TEST(DigitBets, ChosenDigitsFromTheSelection) {
    // Positions and the places within a position both count from 1 in the selection, while the
    // vectors that chosenDigits returns count from 0. The result must keep the order of the
    // places, 3 before 1, since the numbering of the bets depends on it.
    DigitSelection s;
    s.ChosenDigitCounts[1] = 2;
    s.ChosenDigits(1, 1) = 3;
    s.ChosenDigits(1, 2) = 1;
    s.ChosenDigitCounts[2] = 1;
    s.ChosenDigits(2, 1) = 5;
    s.ChosenDigitCounts[3] = 2;
    s.ChosenDigits(3, 1) = 0;
    s.ChosenDigits(3, 2) = 9;
    s.ChosenDigitCounts[4] = 1;  // not a position of a three-position game
    EXPECT_EQ(chosenDigits(s, 3), (Digits{{3, 1}, {5}, {0, 9}}));
}

TEST(DigitBets, ProgressBar) {
    // The expected step is n / 64 in whole numbers but at least 1, and the ticks are n / step
    // rounded down. For 191 the step is 2 and the bar has 95 ticks; for 127 the step is still 1,
    // so the bar has 127.
    struct Case {
        long long n, step, ticks;
    } cases[] = {{0, 1, 0}, {4, 1, 4}, {64, 1, 64}, {127, 1, 127}, {128, 2, 64}, {191, 2, 95}, {10000000, 156250, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(progressStep(c.n), c.step) << c.n;
        // The bar grows with the work and ends at the ticks.
        EXPECT_EQ(progressBarLength(c.n, 0, 2 * c.n + 2), 0) << c.n;
        // A total of 2n + 2 stays above zero even for n = 0, where the bar is empty at both ends.
        EXPECT_EQ(progressBarLength(c.n, 2 * c.n + 2, 2 * c.n + 2), c.ticks) << c.n;
        long long last = 0;
        // The total of 20 has nothing to do with n, so the length must follow the share of work
        // done and not a count of bets. Equal neighbours are allowed, as a bar of 4 ticks cannot
        // grow at each of 20 steps.
        for (long long d = 0; d <= 20; ++d) {
            const long long b = progressBarLength(c.n, d, 20);
            EXPECT_GE(b, last) << c.n;
            last = b;
        }
    }
}

// -------------------------------------------------------------------- pages

TEST(DigitPages, PageBox) {
    // An empty optional means the text is no page number. Leading zeros and outer blanks are
    // accepted, while signs, points, letters and full-width digits are not. At 10000 bets a page,
    // page 214748 ends at bet 2147480000, which still fits a signed 32-bit number; page 214749
    // would end beyond it. Page 0 is read as a number and simply has no rows.
    struct Case {
        const char* text;
        std::optional<long long> page;
    } cases[] = {{"1", 1},       {"0", 0},
                 {"007", 7},     {" 12 ", 12},
                 {"", {}},       {"  ", {}},
                 {"a", {}},      {"1a", {}},
                 {"-1", {}},     {"1.5", {}},
                 {"１", {}},     {"214748", 214748},
                 {"214749", {}}, {"99999999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(pageFromText(QString::fromUtf8(c.text)), c.page) << c.text;
}

TEST(DigitPages, CountBox) {
    // This box is more lenient than the page box: blanks between digits are skipped, halves go to
    // the even neighbour (2.5 to 2, 3.5 to 4), text that is no number and negative values give 0,
    // and large values stop at 32767.
    struct Case {
        const char* text;
        int n;
    } cases[] = {{"3", 3}, {" 1 5", 15}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"x3", 0}, {"-4", 0}, {"99999", 32767}};
    for (const Case& c : cases) EXPECT_EQ(countBoxValue(QString::fromLatin1(c.text)), c.n) << c.text;
}

// ------------------------------------------------------------ flag operations

// One step of a sequence: a filter (undo copy, then the bets removed), a
// flag operation, or a bet removed or restored by hand.
struct Step {
    enum Kind { Filter, Op, Manual } kind;
    // A filter lists here the bets it removes and a manual step holds exactly one idx; a flag
    // operation leaves it empty and uses op instead.
    std::vector<long long> bets;
    FlagOp op = FlagOp::Reset;
};
Step filterOut(std::vector<long long> bets) { return {Step::Filter, std::move(bets)}; }
Step op(FlagOp o) { return {Step::Op, {}, o}; }
Step byHand(long long idx) { return {Step::Manual, {idx}}; }

// The function is void because the ASSERT macros return from it on failure. Such a return ends
// only this step, so the calling test carries on with its next line.
void apply(betlist::BetList& l, const Step& s) {
    switch (s.kind) {
    case Step::Filter: {
        betlist::Edit e(l);
        e.pass([&](betlist::ChunkCursor& cur) {
            // The copy has to come before the loop below: the undo copy must hold the exclusions
            // as they were before this filter, or an undo would bring nothing back.
            std::memcpy(cur.put(betlist::Flag::UndoCopy), cur.get(betlist::Flag::Excluded),
                        sizeof(std::uint64_t) * size_t(cur.words));
            for (long long idx : s.bets) {
                // Each bet is one bit, counted from the first bet of the chunk: with firstIdx 1,
                // bet 4 is bit 3 of word 0. The idx must lie in the cursor's chunk. Setting the
                // bit with OR keeps earlier removals.
                const auto i = std::uint32_t(idx - cur.firstIdx);
                cur.put(betlist::Flag::Excluded)[i / 64] |= std::uint64_t{1} << (i % 64);
            }
        });
        ASSERT_TRUE(l.commit(e).ok());
        return;
    }
    case Step::Op: ASSERT_TRUE(applyFlagOp(l, s.op).ok()); return;
    // The same call removes a bet that is in and restores one that is out, so the outcome depends
    // on the steps before it.
    case Step::Manual: ASSERT_TRUE(l.toggleManual(s.bets[0], {}).has_value()); return;
    }
}

TEST(DigitFlags, SequencesOfOperations) {
    // Eight bets; each case starts from a list with bets 1 and 2 removed by
    // an earlier filter (so the undo copy is clear) unless `fresh`.
    struct Case {
        const char* name;
        bool fresh;
        std::vector<Step> steps;
        // The flags expected after the last step, as idx in ascending order, which is how
        // flagged() collects them.
        std::vector<long long> excluded;
        std::vector<long long> undo;
    };
    // Undo writes the undo copy over the exclusions and keeps the copy, so a second undo changes
    // nothing. Invert all, invert last and a change by hand first save the current exclusions as
    // the undo copy. Invert last then excludes what the copy already held plus what the filter had
    // kept: with 1 to 4 excluded and 1, 2 in the copy, the result is 1, 2 and 5 to 8.
    const std::vector<Case> cases = {
        {"undo twice is undo once", false, {filterOut({3, 4}), op(FlagOp::Undo), op(FlagOp::Undo)}, {1, 2}, {1, 2}},
        {"reset, then undo brings back the flags before the last change",
         false,
         {filterOut({3}), op(FlagOp::Reset), op(FlagOp::Undo)},
         {1, 2},
         {1, 2}},
        {"invert all twice", false, {op(FlagOp::InvertAll), op(FlagOp::InvertAll)}, {1, 2}, {3, 4, 5, 6, 7, 8}},
        {"invert all, then undo", false, {op(FlagOp::InvertAll), op(FlagOp::Undo)}, {1, 2}, {1, 2}},
        {"invert the last filter: its bets back, the kept ones go, earlier removals stay",
         false,
         {filterOut({3, 4}), op(FlagOp::InvertLast)},
         {1, 2, 5, 6, 7, 8},
         {1, 2, 3, 4}},
        {"invert the last filter on a fresh list inverts every bet",
         true,
         {op(FlagOp::InvertLast)},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {}},
        {"a bet removed by hand comes back with undo", false, {byHand(5), op(FlagOp::Undo)}, {1, 2}, {1, 2}},
        {"a bet restored by hand goes again with undo", false, {byHand(1), op(FlagOp::Undo)}, {1, 2}, {1, 2}},
        {"reset and undo leave the undo copy alone", false, {filterOut({6}), op(FlagOp::Reset)}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<betlist::Packed> bets;
        // The first digit differs in each bet and is its idx less one, so all eight are distinct.
        for (int i = 0; i < 8; ++i) bets.push_back(betlist::pack(std::vector<int>{i, 0, 1}));
        auto l = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), bets, false);
        if (!c.fresh) {
            apply(*l, filterOut({1, 2}));
            // The reset empties the exclusions, so the filter that follows saves an empty set as
            // its undo copy while removing 1 and 2 again.
            apply(*l, op(FlagOp::Reset));
            apply(*l, filterOut({1, 2}));
            // The starting point: 1 and 2 removed, the undo copy clear.
            ASSERT_EQ(undoCopy(*l), std::vector<long long>{});
        }
        for (const Step& s : c.steps) apply(*l, s);
        EXPECT_EQ(excluded(*l), c.excluded) << c.name;
        EXPECT_EQ(undoCopy(*l), c.undo) << c.name;
        // The remaining count is checked apart from the flags, because it must follow every kind
        // of step as well.
        EXPECT_EQ(l->remaining(), 8 - (long long)c.excluded.size()) << c.name;
    }
}

// ------------------------------------------------------- stored digit lists

class DigitLists : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
    }
    // The returned holder may not have read its list yet; tests that depend on what is stored call
    // open() on it first.
    std::shared_ptr<StoredList> open(ListSource s, int positions = 3) { return openDigitList(working, s, positions); }
    static std::vector<betlist::Packed> packed(const Digits& bets) {
        std::vector<betlist::Packed> out;
        for (const auto& b : bets) out.push_back(betlist::pack(b));
        return out;
    }
    static Digits digitsOf(const betlist::BetList& l) {
        Digits out;
        for (long long i = 1; i <= l.size(); ++i) out.push_back(betlist::unpack(l.bet(i), l.shape().places));
        return out;
    }
};

TEST_F(DigitLists, TheWholeFivePositionListPagesByBetNumber) {
    auto list = open(ListSource::Generated, 5);
    const Digits all(5, range(0, 9));
    ASSERT_TRUE(buildFromDigits(*list, all).ok());
    const auto l = list->get();
    ASSERT_EQ(l->size(), 100000);
    EXPECT_EQ(l->shape(), betlist::Shape::digits(5));
    EXPECT_FALSE(l->keepsReasons());
    const auto first = pageRows(*l, 1);
    ASSERT_EQ(first.size(), 10000u);
    EXPECT_EQ(first.front(), 1);
    EXPECT_EQ(first.back(), 10000);
    // Bet 10000 has the zero-based number 9999, which written with five digits is 0 9 9 9 9.
    EXPECT_EQ(betlist::unpack(l->bet(10000), 5), (std::vector<int>{0, 9, 9, 9, 9}));
    // The 100000 bets fill pages 1 to 10, and a page number on either side of that range gives no
    // rows instead of an error.
    EXPECT_TRUE(pageRows(*l, 0).empty());
    EXPECT_TRUE(pageRows(*l, 11).empty());
    EXPECT_EQ(pageRows(*l, 10).back(), 100000);

    // A filter that removes bets 1..10000: page 1 is empty, page 2 is not,
    // and bets of later pages do not move up.
    std::vector<BetMark> marks;
    for (long long i = 1; i <= 10000; ++i) marks.emplace_back(i, true);
    markBets(*list, marks);
    EXPECT_TRUE(pageRows(*list->get(), 1).empty());
    EXPECT_EQ(pageRows(*list->get(), 2).front(), 10001);
    EXPECT_EQ(list->remaining(), 90000);
}

TEST_F(DigitLists, ACancelledOrFailedBuildKeepsTheListAsItWas) {
    auto list = open(ListSource::Generated);
    // The state that must survive: bet 1 is 1 3 4 and bet 2 is 2 3 4, with bet 2 then removed. The
    // later builds would give 1000 bets, so any trace of them would show.
    ASSERT_TRUE(buildFromDigits(*list, {{1, 2}, {3}, {4}}).ok());
    markBets(*list, {{2, true}});

    auto r =
        buildFromDigits(*list, {range(0, 9), range(0, 9), range(0, 9)}, [](long long, long long) { return false; });
    EXPECT_EQ(r.outcome, betlist::BuildResult::Cancelled);
    // Cancelled while storing, too.
    r = buildFromDigits(*list, {range(0, 9), range(0, 9), range(0, 9)},
                        [](long long done, long long total) { return done * 2 < total || total == 0; });
    // The callback above lets the build go on until half of the total is done. It also accepts a
    // total of 0, where 0 < 0 would otherwise stop the build at once.
    EXPECT_EQ(r.outcome, betlist::BuildResult::Cancelled);
    {
        // The block drops this handle before the next build, which then runs into the failing
        // writes.
        auto db = plat::Database::open(working);
        testing_support::failListWrites(*db);
    }
    r = buildFromDigits(*list, {range(0, 9), range(0, 9), range(0, 9)});
    EXPECT_EQ(r.outcome, betlist::BuildResult::Failed);
    EXPECT_FALSE(r.error.isEmpty());

    // In memory and in the file: two bets, the second removed; no gap, no count of what failed.
    for (const auto* l : {list->get().get()}) {
        EXPECT_EQ(digitsOf(*l), (Digits{{1, 3, 4}, {2, 3, 4}}));
        EXPECT_EQ(excluded(*l), std::vector<long long>{2});
    }
    const auto back = testing_support::readStoredList(working, QStringLiteral("zuhe"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 2);
    EXPECT_EQ(back.excluded(), std::vector<long long>{2});
}

TEST_F(DigitLists, AReopenedListKeepsItsFlagsAndUndoState) {
    {
        auto list = open(ListSource::Generated);
        ASSERT_TRUE(buildFromDigits(*list, {range(0, 9), range(0, 9), range(0, 9)}).ok());
        markBets(*list, {{5, true}, {6, true, {}, true}});
        // The toggle saves the exclusions 5 and 6 as the undo copy before it removes 7. That copy
        // must reach the file, since the undo after reopening relies on it.
        ASSERT_TRUE(list->toggleManual(7).value());
    }
    // Every holder gone: the next window reads the file.
    auto again = open(ListSource::Recalled);
    // A new holder that still had the list in memory would prove nothing about the file, so the
    // test first makes sure that nothing has been read.
    EXPECT_EQ(again->state(), StoredList::State::NotRead);
    ASSERT_EQ(again->open(), StoredList::State::Present);
    EXPECT_EQ(excluded(*again->get()), (std::vector<long long>{5, 6, 7}));
    EXPECT_EQ(undoCopy(*again->get()), (std::vector<long long>{5, 6}));
    ASSERT_TRUE(applyFlagOp(*again, FlagOp::Undo).ok());
    EXPECT_EQ(excluded(*again->get()), (std::vector<long long>{5, 6}));
    EXPECT_EQ(again->remaining(), 998);
}

TEST_F(DigitLists, EveryRemainingBetBeyondThePageLeavesPageOneEmpty) {
    auto list = open(ListSource::Recalled, 5);
    // Two digits at the first position and ten at the other four give 20000 bets. Those starting
    // with 1 are exactly the first 10000, so removing them empties page 1 and leaves page 2 full.
    ASSERT_TRUE(buildFromDigits(*list, {{1, 2}, range(0, 9), range(0, 9), range(0, 9), range(0, 9)}).ok());
    std::vector<BetMark> marks;
    for (long long i = 1; i <= 10000; ++i) marks.emplace_back(i, true);
    markBets(*list, marks);
    EXPECT_TRUE(pageRows(*list->get(), 1).empty());
    // The caption counts what remains, not the rows of the first page.
    EXPECT_EQ(recalledCaption(list->remaining()), QStringLiteral("复选组合情况排列总表   合计：10000注"));
}

TEST_F(DigitLists, TheTemplateOfTheShippedDatabaseStartsEmpty) {
    auto templ = open(ListSource::GroupTemplate);
    // An empty template counts as present: size 0 is a valid stored list and not a missing one.
    EXPECT_EQ(templ->open(), StoredList::State::Present);
    EXPECT_EQ(templ->size(), 0);
    // The table of the template database became the stored list.
    auto db = plat::Database::open(working);
    EXPECT_FALSE(db->tableExists(QStringLiteral("zuheMoban")));
    EXPECT_EQ(betlist::Store::load(*db, QStringLiteral("zuheMoban")).status, betlist::Store::LoadResult::Loaded);
}

TEST_F(DigitLists, TheGroupTemplateHoldsEachBetOnce) {
    auto generated = open(ListSource::Generated);
    auto read = open(ListSource::ReadFromText);
    // The template is held for the whole test, and the adds below must show through this holder
    // without opening it again.
    auto templ = open(ListSource::GroupTemplate);
    ASSERT_TRUE(generated->build(betlist::given(packed({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}}))).ok());
    // Bet 7 8 9 is removed here, so the first add takes three of the four bets. It can still enter
    // the template later from the other list.
    markBets(*generated, {{3, true}});
    ASSERT_TRUE(read->build(betlist::given(packed({{7, 8, 9}, {4, 5, 6}, {3, 2, 1}}))).ok());

    auto add = [](StoredList& l) {
        const auto r = common::addBetsToTemplate(l);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r;
    };
    auto first = add(*generated);
    EXPECT_EQ(first.added, 3);
    // The same list again adds nothing.
    EXPECT_EQ(add(*generated).added, 0);
    EXPECT_EQ(digitsOf(*templ->get()), (Digits{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}));
    // A bet in both lists stands in the template once; the new ones follow in list order.
    auto second = add(*read);
    // Of the three bets only 4 5 6 is in the template already. 3 2 1 is new although 1 2 3 is
    // there, because the order of the digits makes a different bet.
    EXPECT_EQ(second.added, 2);
    EXPECT_EQ(second.templateSize, 5);
    EXPECT_EQ(digitsOf(*templ->get()), (Digits{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {7, 8, 9}, {3, 2, 1}}));

    // A filtered template: an add from a list with every bet removed still
    // brings every template bet back and numbers them afresh.
    markBets(*templ, {{1, true, {}, true}, {4, true}});
    // With all three bets of the source removed, the add has nothing to contribute, so any change
    // to the template's flags comes from the add itself.
    std::vector<BetMark> all;
    for (long long i = 1; i <= 3; ++i) all.emplace_back(i, true);
    markBets(*read, all);
    EXPECT_EQ(add(*read).added, 0);
    EXPECT_EQ(templ->size(), 5);
    EXPECT_EQ(templ->remaining(), 5);
    // The undo copy is cleared as well; otherwise an undo could remove template bets by flags set
    // before the add.
    EXPECT_EQ(undoCopy(*templ->get()), std::vector<long long>{});
    const auto back = testing_support::readStoredList(working, QStringLiteral("zuheMoban"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 5);
    EXPECT_EQ(back->remaining(), 5);
}

TEST_F(DigitLists, AFailedAddLeavesTheTemplateWhole) {
    auto generated = open(ListSource::Generated);
    auto templ = open(ListSource::GroupTemplate);
    ASSERT_TRUE(generated->build(betlist::given(packed({{1, 2, 3}}))).ok());
    ASSERT_TRUE(common::addBetsToTemplate(*generated).ok());
    // The new bet is built before the writes are made to fail, because a build stores its list too
    // and would fail itself.
    ASSERT_TRUE(generated->build(betlist::given(packed({{4, 5, 6}}))).ok());
    {
        auto db = plat::Database::open(working);
        testing_support::failListWrites(*db);
    }
    const auto r = common::addBetsToTemplate(*generated);
    EXPECT_EQ(r.outcome, common::TemplateAddResult::Failed);
    // The list in memory must not run ahead of the file: 4 5 6 may not appear in it when its write
    // failed.
    EXPECT_EQ(digitsOf(*templ->get()), (Digits{{1, 2, 3}}));
    {
        auto db = plat::Database::open(working);
        // Writes are allowed again before the stored copy is read and compared.
        testing_support::allowListWrites(*db);
    }
    const auto back = testing_support::readStoredList(working, QStringLiteral("zuheMoban"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1);
}

TEST_F(DigitLists, TheRealHistoryReadAsBetsTwiceLeavesItsDistinctBets) {
    // The 7721 draws as a text of bets, one a line after the issue ("2004001 92882").
    const auto& draws = testing_support::realDigitHistory();
    ASSERT_EQ(draws.size(), 7721u);
    QString text;
    for (const auto& d : draws) {
        // Seven issue digits and a blank put the first digit of the bet at the ninth character of
        // the line.
        text += QString::number(d.issue) + QLatin1Char(' ');
        for (int digit : d.digits) text += QString::number(digit);
        text += QStringLiteral("\r\n");
    }
    const picking::BetsRead read = picking::readBets(text, 9, GameShape{5});
    ASSERT_EQ(read.bets.size(), 7721u);
    EXPECT_EQ(read.skipped, 0);
    {
        auto db = plat::Database::open(working);
        // The bets are stored before the list is opened below, so that open() finds them in the
        // file.
        ASSERT_TRUE(picking::storeBets(*db, read.bets, 5).ok());
    }
    auto list = open(ListSource::ReadFromText, 5);
    ASSERT_EQ(list->open(), StoredList::State::Present);
    // The list itself keeps repeated draws; they are dropped only on the way into the template.
    ASSERT_EQ(list->size(), 7721);
    // The first pass must drop repeats within the list, 7721 - 7444 = 277 of them, and the second
    // must find every bet already there.
    for (int twice = 0; twice < 2; ++twice) {
        const auto r = common::addBetsToTemplate(*list);
        ASSERT_TRUE(r.ok()) << r.error.toStdString() << " " << r.outcome;
    }
    auto templ = open(ListSource::GroupTemplate, 5);
    ASSERT_EQ(templ->open(), StoredList::State::Present);
    EXPECT_EQ(templ->size(), 7444);
    EXPECT_EQ(templ->remaining(), 7444);
    // The size alone would not show a repeat that took the place of a lost bet, so the packed bets
    // are counted as a set too.
    std::set<betlist::Packed> distinct;
    for (long long i = 1; i <= templ->size(); ++i) distinct.insert(templ->get()->bet(i));
    EXPECT_EQ(distinct.size(), 7444u);
    const auto back = testing_support::readStoredList(working, QStringLiteral("zuheMoban"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 7444);
}

// -------------------------------------------------------------------- texts

TEST(DigitTexts, CaptionsAndHeaders) {
    EXPECT_EQ(generatedCaption(4), QStringLiteral("复选组合情况排列总表合计：4注"));
    EXPECT_EQ(recalledCaption(12000), QStringLiteral("复选组合情况排列总表   合计：12000注"));
    EXPECT_EQ(refreshCaption(0), QStringLiteral("合计：0注："));
    EXPECT_EQ(manualCaption(31),
              QStringLiteral("复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：31注"));
    EXPECT_EQ(initialCaption(), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）："));
    EXPECT_EQ(positionHeaders(3), (QStringList{"号码索引", "1位", "2位", "3位"}));
    // There is one header per position plus the index column in front, hence 8 for seven
    // positions.
    EXPECT_EQ(positionHeaders(7).size(), 8);
    EXPECT_EQ(positionHeaders(7).back(), QStringLiteral("7位"));
    // The number has to appear as plain digits, without separators between the thousands.
    EXPECT_TRUE(bigListQuestion(10000000).contains(QStringLiteral("10000000")));
    // Each source must name a table that the common list code recognises; the form name in the
    // message tells which source failed.
    for (ListSource s : kListSources) EXPECT_TRUE(common::isListTable(listTable(s))) << formName(s).toStdString();
    EXPECT_EQ(listTable(ListSource::Recalled), QStringLiteral("zuhe"));
    EXPECT_EQ(formName(ListSource::GroupTemplate), QStringLiteral("GAganZhMb"));
}

}  // namespace
