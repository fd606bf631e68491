// Whatever a two-zone list holds after a filter reads back whole after a
// restart: for each stored list (the generated list, which is also the last
// list; the bets read from a text; the rotation list; the group template;
// the six-number list) and after each filter family (parameter, integrated,
// history, number, group, template replay), the list is stored, then read by
// a child process that runs nothing before the read but what the program
// runs at its start. The child's list must be the parent's bet for bet:
// flags, reasons and the values beside the bets. And a group template whose
// stored copy cannot be read is replaced by an add only when the user agrees.
#include "common/betlist/betlist.h"
#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/filters/real_history_db.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/filters/grouptemplate.h"
#include "zonepick/filters/templatesteps.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/sixnumber.h"
#include "zonepick/lists/storedkinds.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <iostream>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

// This name makes openStored choose the six-number list's own opener. The child receives the same
// string through its environment, so both processes take the same branch.
const QString kSix = lists::six::ListName;

// Everything a user can see of a list, folded into one line.
std::string fingerprint(const betlist::BetList& l) {
    // The running hash enters each step, so the print depends on the order of the bets and not
    // only on which bets are there. It is compared only between processes of the same program and
    // is not stored.
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 1099511628211ULL;
    };
    long long valued = 0, reasoned = 0;
    for (long long i = 1; i <= l.size(); ++i) {
        mix(l.bet(i));
        std::uint64_t f = 0;
        // Flag k goes to bit k, so two bets with the same number of flags set but different ones
        // do not mix in the same word.
        for (int k = 0; k < betlist::FlagCount; ++k) f |= std::uint64_t(l.flag(betlist::Flag(k), i)) << k;
        mix(f);
        const QString reason = l.reason(i);
        reasoned += !reason.isEmpty();
        // Called without a seed, qHash uses seed 0 and not the random one that QHash picks per
        // process. That is what lets the parent and the child arrive at the same number.
        mix(qHash(reason));
        const auto v = l.value(i);
        valued += v.has_value();
        // A bet with the value 0 mixes in 1 and a bet without a value mixes in 0, so losing a
        // stored 0 changes the print.
        mix(v ? std::uint64_t(*v) + 1 : 0);
    }
    // The plain counts come first so that a failed comparison shows what was lost, and because one
    // test below matches only the start of this line.
    return "bets " + std::to_string(l.size()) + " remaining " + std::to_string(l.remaining()) + " valued " +
           std::to_string(valued) + " reasoned " + std::to_string(reasoned) + " print " + std::to_string(h);
}

std::shared_ptr<lists::StoredList> openStored(const QString& path, const QString& name) {
    return name == kSix ? lists::six::openList(path) : lists::openList(path, name);
}

// The child: reads one list of one working database, as the program would
// after its start, and prints what it read.
TEST(ZoneReadBack, Child) {
    // This test is the body of the child process. In an ordinary run the variable is not set and
    // the test skips itself; readInChild starts the same program with the variable set and this
    // test as the only one chosen.
    const QString path = qEnvironmentVariable("ZONE_READBACK_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the read-back tests only";
    // Stored value sources are found by their registered kind, so this has to happen before the
    // list is opened.
    lists::registerStoredKinds();
    const auto l = openStored(path, qEnvironmentVariable("ZONE_READBACK_LIST"));
    ASSERT_TRUE(l);
    const auto state = l->open();
    // The notice is taken after the open, which is the step that can find the stored copy
    // unreadable.
    const auto notice = l->takeNotice();
    // The parent looks for one line that begins with READ. A list that is not present prints
    // "none", and simplified() folds line breaks in the notice so that it stays on that line.
    std::cout << "READ " << (state == lists::StoredList::State::Present && l->get() ? fingerprint(*l->get()) : "none")
              << (notice ? " | " + notice->simplified().toStdString() : std::string()) << std::endl;
}

// Runs this same program again for a single list and returns what it printed. Every failure comes
// back as a text that no fingerprint equals, so the caller's comparison fails and shows the
// reason.
std::string readInChild(const QString& path, const QString& name) {
    QProcess p;
    // The child starts from a copy of the parent's environment, because setting a new one replaces
    // it and the variables the program needs to start would be lost. The offscreen platform lets
    // it run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZONE_READBACK_DB"), path);
    env.insert(QStringLiteral("ZONE_READBACK_LIST"), name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The child's error output passes straight through to the test log, while its standard output
    // is kept for the search below.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ZoneReadBack.Child")});
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) return "the child did not run";
    // The test framework prints lines of its own around the result, so only the line with the
    // marker is taken. The marker with its blank is five characters long, and trimming removes a
    // carriage return at the end.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("READ ")) return line.mid(5).trimmed().toStdString();
    return "the child printed nothing";
}

std::vector<int> seqTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

using M = lists::ParamMember;

// The filter commands of a list window, as its buttons and the replay run them.
struct WindowFamily {
    // The path is handed to every command, but only the template replay uses it, to write its
    // steps into the working database first.
    const char* name;
    std::function<void(GAgan&, const QString& path)> run;
};

const std::vector<WindowFamily>& windowFamilies() {
    static const std::vector<WindowFamily> f = {
        {"parameter",
         [](GAgan& w, const QString&) {
             w.TabStrip1_Click(1);
             // The first box is the low bound and the second the high one. Five different numbers
             // from 1 to 14 add up to between 15 and 60, so 30 to 45 leaves bets to remove on both
             // sides and bets to keep.
             w.paramBoxes(M::Sum)[0]->setText(QStringLiteral("30"));
             w.paramBoxes(M::Sum)[1]->setText(QStringLiteral("45"));
             w.FilterSum(1, 0);
         }},
        {"integrated",
         [](GAgan& w, const QString&) {
             w.TabStrip1_Click(1);
             w.paramBoxes(M::Sum)[0]->setText(QStringLiteral("30"));
             w.paramBoxes(M::Sum)[1]->setText(QStringLiteral("45"));
             w.paramBoxes(M::ConsecutiveCount)[0]->setText(QStringLiteral("0"));
             w.paramBoxes(M::ConsecutiveCount)[1]->setText(QStringLiteral("1"));
             // The integrated filter works on the members whose check box is set, so filling in
             // the bounds alone would not be enough.
             for (M m : {M::Sum, M::ConsecutiveCount}) w.Check1[size_t(m)]->setChecked(true);
             w.RunIntegratedFilter(1, 0);
         }},
        {"history",
         [](GAgan& w, const QString&) {
             w.TabStrip1_Click(3);
             w.StepAnswer = 400;
             w.Option26up();
         }},
        {"number",
         [](GAgan& w, const QString&) {
             w.TabStrip1_Click(1);
             w.StepAnswer = 2;
             // The field has ten places; the two numbers come first and zeros fill the rest.
             w.EnteredNumbers = {3, 11, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option25up(2);
         }},
        {"group",
         [](GAgan& w, const QString&) {
             w.TabStrip1_Click(1);
             w.StepAnswer = 3;
             w.GroupSize = 2;
             w.EnteredNumbers = {2, 5, 7, 0, 0, 0, 0, 0, 0, 0};
             w.Option31up();
         }},
        {"template replay",
         [](GAgan& w, const QString& path) {
             {
                 // The database is opened in a block of its own, so this connection is released
                 // before the replay runs.
                 auto db = plat::Database::open(path);
                 filters::ensureStepColumns(*db);
                 // The same database serves every list of the test. Without clearing, each later
                 // round would replay the steps of the earlier ones as well.
                 common::filters::clearStepRows(*db);
                 filters::FilterStep conflict;
                 conflict.kind = filters::KindConflictNumbers;
                 conflict.zone = 1;
                 conflict.answer = 2;
                 conflict.numbers[0] = 4;
                 conflict.numbers[1] = 9;
                 filters::appendStep(*db, conflict);
                 filters::FilterStep history;
                 // The second step is of another kind and zone than the first, so the replay has
                 // to run two different filters one after the other on the same list.
                 history.kind = filters::KindHistory2;
                 history.zone = 3;
                 history.answer = 300;
                 filters::appendStep(*db, history);
             }
             w.ReplayTemplate();
         }},
    };
    return f;
}

class ZoneReadBackTest : public list_window_test::WorkingDbFixture {
protected:
    void SetUp() override {
        WorkingDbFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is asked for
        // here before the history is loaded into a state that may not be set up.
        if (HasFatalFailure()) return;
        filters_test::loadRealHistory(state::state(), appPath(QStringLiteral("u1")));
    }
    // The bets of 14 front and 5 back numbers, in `name`; the template
    // gathers a filtered list's remaining bets, as the user builds it up.
    void makeList(const QString& name) {
        // The generated list is built first whatever the name, because the other lists take their
        // bets from it. Five of 14 front and two of 5 back numbers make 2002 x 10 = 20020 bets.
        auto generated = lists::openList(path, QStringLiteral("zuhe"));
        ASSERT_TRUE(generated->build(lists::generatedSource(seqTo(14), 14, seqTo(5), 5)).ok());
        if (name == QLatin1String("zuhe")) return;
        std::vector<Bet> some;
        // Bets are numbered from 1. Taking every third of the 20020 leaves 6674, still spread over
        // the whole range of numbers so that each filter finds bets to remove.
        for (long long i = 1; i <= generated->size(); i += 3) some.push_back(lists::unpack(generated->get()->bet(i)));
        if (name == QLatin1String("zuheMoban")) {
            {
                // A filter of its own, so that each family still finds bets to remove.
                GAgan w(QStringLiteral("zuhe"));
                w.TabStrip1_Click(1);
                w.paramBoxes(M::ConsecutiveCount)[0]->setText(QStringLiteral("0"));
                w.paramBoxes(M::ConsecutiveCount)[1]->setText(QStringLiteral("0"));
                w.FilterConsecutiveCount(1, 0);
            }
            ASSERT_TRUE(filters::addToGroupTemplate(*generated).ok());
            return;
        }
        ASSERT_TRUE(lists::openList(path, name)->build(lists::betsSource(some)).ok());
    }
};

TEST_F(ZoneReadBackTest, EveryListAfterEveryFilterReadsBackWholeInAFreshProcess) {
    for (const char* name : {"zuhe", "zuheRead", "zuheRote", "zuheMoban"}) {
        const QString table = QString::fromLatin1(name);
        for (const WindowFamily& family : windowFamilies()) {
            SCOPED_TRACE(std::string(name) + ", after the " + family.name + " filter");
            // The list is built anew for each family, so one filter's removals do not carry over
            // to the next. With four lists and six families this makes 24 rounds, each with a
            // child process of its own.
            makeList(table);
            // The ASSERTs in makeList leave only makeList, so the test has to stop itself here.
            if (HasFatalFailure()) return;
            std::string expected;
            {
                GAgan w(table);
                family.run(w, path);
                const auto& l = w.storedList();
                ASSERT_TRUE(l.lastResult().ok()) << l.lastResult().error.toStdString();
                // A list with everything or nothing removed would read back correctly without
                // showing much, so the bounds of each family have to leave some bets and remove
                // some.
                ASSERT_GT(l.remaining(), 0);
                ASSERT_LT(l.remaining(), l.size()) << "the filter removed nothing";
                // The print is taken from the window's list while the window is open. The window
                // is gone before the child opens the same database.
                expected = fingerprint(*l.get());
            }
            EXPECT_EQ(readInChild(path, table), expected);
        }
    }
}

// The six-number list's own filters, as its window runs them.
TEST_F(ZoneReadBackTest, TheSixNumberListAfterEveryFilterReadsBackWholeInAFreshProcess) {
    lists::six::SixContext ctx;
    ctx.Bitnum = 35;
    for (int n : {3, 8, 15, 22, 30}) ctx.lastDraw.push_back(n);
    const std::vector<std::array<int, 5>> draws = {{1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}, {3, 6, 9, 12, 13}};
    // The functions hold the context and the draws by reference, so both have to be declared
    // before this table and outlive it.
    const std::vector<std::pair<const char*, std::function<betlist::CommandResult(betlist::BetList&)>>> families = {
        {"parameter",
         [&](betlist::BetList& l) {
             lists::six::SixFilterSpec s;
             s.member = lists::six::SixParam::Sum;
             // Six different numbers from 1 to 12 add up to between 21 and 57, so 30 to 55 cuts a
             // little at both ends.
             s.low = 30;
             s.high = 55;
             s.ctx = ctx;
             return lists::six::runSixParamFilter(l, s);
         }},
        {"integrated",
         [&](betlist::BetList& l) {
             lists::six::SixIntegratedSpec s;
             s.ctx = ctx;
             // Every member gets a wide upper bound, but only the sum is ticked. Its lower bound
             // of 35 is what removes bets, those with sums from 21 to 34.
             for (int k = 0; k < lists::six::SixParamCount; ++k) s.high[size_t(k)] = 999;
             s.ticked[size_t(lists::six::SixParam::Sum)] = true;
             s.low[size_t(lists::six::SixParam::Sum)] = 35;
             return lists::six::runSixIntegrated(l, s);
         }},
        {"history", [&](betlist::BetList& l) { return lists::six::runSixHistoryFilter(l, 3, draws); }},
        {"number",
         [&](betlist::BetList& l) {
             return lists::six::runSixNumberFilter(l, lists::six::NumberMode::Companion, {2, 9});
         }},
        {"group",
         [&](betlist::BetList& l) {
             return lists::six::runSixGroupFilter(l, true, {1, 5, 11}, 1);
         }},
    };
    for (const auto& [name, run] : families) {
        SCOPED_TRACE(std::string("after the ") + name + " filter");
        auto l = lists::six::openList(path);
        ASSERT_TRUE(l->build(lists::six::bankerDragSource(seqTo(12), 12, {})).ok());
        const auto r = l->run(run);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ASSERT_GT(l->remaining(), 0);
        ASSERT_LT(l->remaining(), l->size()) << "the filter removed nothing";
        // The list object is still open here while the child reads, unlike the window in the test
        // above. What run changed therefore has to be in the file by the time it returns.
        EXPECT_EQ(readInChild(path, kSix), fingerprint(*l->get()));
    }
}

// The template's rows as the file holds them.
QList<QVariantList> storedTemplateRows(const QString& path) {
    auto db = plat::Database::open(path);
    QList<QVariantList> rows;
    for (const auto& r : db->rows(QStringLiteral("SELECT * FROM zuheMeta WHERE name = 'zuheMoban'"))) rows << r;
    // Ordered by chunk and part, so that two reads of unchanged rows compare equal whatever order
    // the database would return them in.
    for (const auto& r :
         db->rows(QStringLiteral("SELECT * FROM zuheChunk WHERE name = 'zuheMoban' ORDER BY chunk, part")))
        rows << r;
    return rows;
}

TEST_F(ZoneReadBackTest, AnUnreadableTemplateIsReplacedOnlyWhenTheUserAgrees) {
    {
        auto generated = lists::openList(path, QStringLiteral("zuhe"));
        // Five of 8 front and two of 3 back numbers make 56 x 3 = 168 bets, the count the question
        // below has to name. They go into the template, and the generated list is then replaced by
        // a single bet, so a replaced template can be told from the old one by its size.
        ASSERT_TRUE(generated->build(lists::generatedSource(seqTo(8), 8, seqTo(3), 3)).ok());
        ASSERT_TRUE(filters::addToGroupTemplate(*generated).ok());
        ASSERT_TRUE(generated->build(lists::betsSource({Bet{1, 2, 3, 4, 5, 6, 7}})).ok());
        // The first part of the stored data is overwritten with zeros of the same length. The rows
        // and their sizes stay as they were and only the content no longer reads.
        state::state().db.CombinationDb->execute(
            QStringLiteral("UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuheMoban' AND part = 0"));
    }
    const auto before = storedTemplateRows(path);
    // Without rows the later comparison would be empty against empty and would pass whatever
    // happened.
    ASSERT_FALSE(before.isEmpty());
    const std::string damaged = readInChild(path, QStringLiteral("zuheMoban"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with "none" followed by a notice.
    ASSERT_EQ(damaged.rfind("none | ", 0), 0u) << damaged;

    // The refusal has to come first: it must leave the damaged template in place for the second
    // round, while agreement replaces it.
    for (const int answer : {int(plat::mb::No), int(plat::mb::Yes)}) {
        GAgan w(QStringLiteral("zuhe"));
        // Two messages are expected in this order: one that can only be acknowledged, then the
        // question, which still names the 168 stored bets although their data cannot be read.
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板"));
        prompts.expectMessage(answer, QStringLiteral("组号模板中保存着168注组号"));
        w.cmdAdmb_Click();
        ASSERT_TRUE(prompts.allConsumed());
        const plat::PromptRecord& asked = testing_support::lastShown(prompts);
        EXPECT_TRUE(asked.buttons & plat::mb::DefaultButton2) << "keeping is the default";
        // The text must also name the one bet to be added. The stored count cannot satisfy this by
        // itself, as "168注" does not contain "1注".
        EXPECT_TRUE(asked.text.contains(QStringLiteral("1注"))) << asked.text.toStdString();
        if (answer == plat::mb::No) {
            // The rows are compared in full, so even a rewrite of the same damaged template with
            // other bytes would show. The child then has to give the same notice as before.
            EXPECT_EQ(storedTemplateRows(path), before);
            EXPECT_EQ(readInChild(path, QStringLiteral("zuheMoban")), damaged);
        } else {
            // After agreement the template reads again and holds just the one bet. Only the start
            // of the line is compared, as the print at its end is not known beforehand.
            EXPECT_EQ(readInChild(path, QStringLiteral("zuheMoban")).rfind("bets 1 remaining 1 ", 0), 0u);
        }
    }
}

}  // namespace
