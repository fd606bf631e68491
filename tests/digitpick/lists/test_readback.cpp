// Whatever a digit list holds after a filter reads back whole after a
// restart: for each stored list (the generated list, read again as the last
// list; the bets read from a text; the group template) and after each filter
// family (parameter, integrated, history, number, group, template replay),
// the list is stored, then read by a child process that runs nothing before
// the read but what the program runs at its start. The child's list must be
// the parent's bet for bet: flags, reasons and the values beside the bets.
// And a group template whose stored copy cannot be read is replaced by an
// add only when the user agrees, after being told what is stored.
#include "common/betlist/betlist.h"
#include "common/filters/filterrecords.h"
#include "common/lists/grouptemplate.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "digitpick/filters/filters_groups.h"
#include "digitpick/filters/filters_history.h"
#include "digitpick/filters/filters_numbers.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/filters/paramfilter.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/lists/listwindowstate.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/picking/betstext.h"
#include "digitpick/state/loaders.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <iostream>

using namespace digitpick;
using namespace digitpick::state;
using namespace common::lists;
using namespace digitpick::lists;
using namespace digitpick::listwindows;

namespace {

constexpr int kPlaces = 5;

// Everything a user can see of a list, folded into one line.
std::string fingerprint(const betlist::BetList& l) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 1099511628211ULL;
    };
    long long valued = 0;
    for (long long i = 1; i <= l.size(); ++i) {
        mix(l.bet(i));
        std::uint64_t f = 0;
        for (int k = 0; k < betlist::FlagCount; ++k) f |= std::uint64_t(l.flag(betlist::Flag(k), i)) << k;
        mix(f);
        mix(qHash(l.reason(i)));
        const auto v = l.value(i);
        valued += v.has_value();
        mix(v ? std::uint64_t(*v) + 1 : 0);
    }
    return "bets " + std::to_string(l.size()) + " remaining " + std::to_string(l.remaining()) + " valued " +
           std::to_string(valued) + " print " + std::to_string(h);
}

// The child: reads one list of one working database, as the program would
// after its start, and prints what it read.
TEST(DigitReadBack, Child) {
    const QString path = qEnvironmentVariable("DIGIT_READBACK_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the read-back tests only";
    const auto source = ListSource(qEnvironmentVariableIntValue("DIGIT_READBACK_SOURCE"));
    filters::registerStoredKinds();
    const auto list = openDigitList(path, source, kPlaces);
    ASSERT_TRUE(list);
    const auto state = list->open();
    const auto notice = list->takeNotice();
    std::cout << "READ " << (state == StoredList::State::Present && list->get() ? fingerprint(*list->get()) : "none")
              << (notice ? " | " + notice->simplified().toStdString() : std::string()) << std::endl;
}

std::string readInChild(const QString& path, ListSource source) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DIGIT_READBACK_DB"), path);
    env.insert(QStringLiteral("DIGIT_READBACK_SOURCE"), QString::number(int(source)));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DigitReadBack.Child")});
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) return "the child did not run";
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("READ ")) return line.mid(5).trimmed().toStdString();
    return "the child printed nothing";
}

// Where a list of a kind comes from, and the source whose window reads it
// back (the generated list is read again as the last list).
struct ListKindCase {
    const char* name;
    ListSource filtered;
    ListSource readBack;
};
const ListKindCase kKinds[] = {
    {"generated, read as the last list", ListSource::Generated, ListSource::Recalled},
    {"bets read from a text", ListSource::ReadFromText, ListSource::ReadFromText},
    {"group template", ListSource::GroupTemplate, ListSource::GroupTemplate},
};

filters::FilterSettings wideOpen() {
    filters::FilterSettings s;
    for (int k = 0; k < filters::DigitParamCount; ++k) {
        s.low[size_t(k)] = QStringLiteral("0");
        s.high[size_t(k)] = QStringLiteral("99");
        s.list[size_t(k)] = QStringLiteral(" 1 2 3 ");
    }
    return s;
}

// Two members with a value column ticked; the last one's values stay beside the bets.
filters::FilterSettings twoValuedTicks() {
    filters::FilterSettings s = wideOpen();
    s.high[0] = QStringLiteral("30");
    s.low[size_t(filters::DigitParam::Span)] = QStringLiteral("2");
    s.ticks[0] = s.ticks[size_t(filters::DigitParam::Span)] = 1;
    return s;
}

class DigitReadBackTest : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        makeUser();
        testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(300));
        auto db = plat::Database::open(history);
        ASSERT_TRUE(loadFigInto(state::state(), *db));
        state::state().shape.PositionCount = kPlaces;
    }
    void TearDown() override {
        forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }

    // The list of `kind` made anew: every bet of the digits 0..9 at each
    // position, or a third of them for the text and the template.
    std::shared_ptr<StoredList> makeList(const ListKindCase& kind) {
        const std::vector<std::vector<int>> all(kPlaces, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        auto generated = openDigitList(working, ListSource::Generated, kPlaces);
        EXPECT_TRUE(buildFromDigits(*generated, all).ok());
        if (kind.filtered == ListSource::Generated) return generated;
        std::vector<betlist::Packed> some;
        for (long long i = 1; i <= generated->size(); i += 3) some.push_back(generated->get()->bet(i));
        if (kind.filtered == ListSource::ReadFromText) {
            auto db = plat::Database::open(working);
            EXPECT_TRUE(picking::storeBets(*db, some, kPlaces).ok());
        } else {
            // The template gathers what a filtered list kept, as the user
            // builds it up: the list's values and reasons do not go with it.
            auto part = openDigitList(working, ListSource::ReadFromText, kPlaces);
            EXPECT_TRUE(part->build(betlist::given(some)).ok());
            filters::DigitParamRun run;
            run.member = filters::DigitParam::Sum;
            run.low = QStringLiteral("10");
            run.high = QStringLiteral("35");
            run.ctx = filters::contextOf(state::state(), kPlaces);
            EXPECT_TRUE(filters::runDigitParamFilter(*part, run).ok());
            const auto added = common::addBetsToTemplate(*part);
            EXPECT_TRUE(added.ok()) << added.error.toStdString();
        }
        auto l = openDigitList(working, kind.filtered, kPlaces);
        EXPECT_EQ(l->open(), StoredList::State::Present);
        return l;
    }
};

struct Family {
    const char* name;
    std::function<betlist::CommandResult(StoredList&, DigitReadBackTest&)> run;
};

betlist::CommandResult replayInWindow(ListSource source, const QString& working) {
    // The template: a keep-numbers step, then an integrated one whose values stay.
    {
        auto db = plat::Database::open(working);
        filters::FilterStep keep;
        keep.kind = int(filters::StepKeepNumbers);
        keep.answer = 1;
        keep.inOrder = false;
        keep.numbers[0] = 3;
        filters::appendStep(*db, keep);
        filters::FilterStep integrated;
        integrated.kind = int(filters::StepIntegrated);
        common::filters::RecordColumns panel;
        const QVariantMap columns = filters::integratedStepColumns(twoValuedTicks());
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) panel.emplace_back(it.key(), it.value());
        filters::appendStep(*db, integrated, panel);
    }
    GAgan w(source);
    w.ReplayTemplate();
    return w.storedList()->lastResult();
}

const std::vector<Family>& families() {
    static const std::vector<Family> f = {
        {"parameter",
         [](StoredList& l, DigitReadBackTest&) {
             filters::DigitParamRun run;
             run.member = filters::DigitParam::AcValue;
             run.low = QStringLiteral("3");
             run.high = QStringLiteral("6");
             run.ctx = filters::contextOf(state::state(), kPlaces);
             return filters::runDigitParamFilter(l, run);
         }},
        {"integrated",
         [](StoredList& l, DigitReadBackTest&) {
             return filters::runDigitIntegratedFilter(l, twoValuedTicks(), filters::contextOf(state::state(), kPlaces));
         }},
        {"history",
         [](StoredList& l, DigitReadBackTest&) {
             return filters::runHistoryFilter(l, filters::HistoryFilter::Same3, 100, state::state().history, kPlaces);
         }},
        {"number",
         [](StoredList& l, DigitReadBackTest&) {
             return filters::runNumberFilter(l, betlist::NumberKind::Companion, true, {2, 7});
         }},
        {"group",
         [](StoredList& l, DigitReadBackTest&) {
             return filters::runGroupFilter(l, true, false, {1, 4, 8}, 2);
         }},
        {"template replay", [](StoredList&, DigitReadBackTest&) { return betlist::CommandResult{}; }},
    };
    return f;
}

TEST_F(DigitReadBackTest, EveryListAfterEveryFilterReadsBackWholeInAFreshProcess) {
    for (const ListKindCase& kind : kKinds) {
        for (const Family& family : families()) {
            SCOPED_TRACE(std::string(kind.name) + ", after the " + family.name + " filter");
            auto list = makeList(kind);
            ASSERT_TRUE(list && list->get());
            betlist::CommandResult r;
            if (std::string(family.name) == "template replay") {
                r = replayInWindow(kind.filtered, working);
                auto db = plat::Database::open(working);
                common::filters::clearStepRows(*db);
            } else {
                r = family.run(*list, *this);
            }
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            ASSERT_GT(list->remaining(), 0);
            ASSERT_LT(list->remaining(), list->size()) << "the filter removed nothing";
            EXPECT_EQ(readInChild(working, kind.readBack), fingerprint(*list->get()));
        }
    }
}

// The template's rows as the file holds them.
QList<QVariantList> storedTemplateRows(const QString& path) {
    auto db = plat::Database::open(path);
    QList<QVariantList> rows;
    for (const auto& r : db->rows(QStringLiteral("SELECT * FROM zuheMeta WHERE name = 'zuheMoban'"))) rows << r;
    for (const auto& r :
         db->rows(QStringLiteral("SELECT * FROM zuheChunk WHERE name = 'zuheMoban' ORDER BY chunk, part")))
        rows << r;
    return rows;
}

// A template of 1024 bets whose first chunk is zeroed, and one bet read from a text.
void damageTemplate(const QString& working) {
    auto generated = openDigitList(working, ListSource::Generated, kPlaces);
    ASSERT_TRUE(buildFromDigits(*generated, std::vector<std::vector<int>>(kPlaces, {1, 2, 3, 4})).ok());
    ASSERT_TRUE(common::addBetsToTemplate(*generated).ok());
    auto db = plat::Database::open(working);
    db->execute(
        QStringLiteral("UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuheMoban' AND part = 0"));
    ASSERT_TRUE(picking::storeBets(*db, {betlist::pack(std::vector<int>{9, 9, 9, 9, 9})}, kPlaces).ok());
}

// Opened, a damaged template is told in the player's words under its own
// title: what is lost, what can be done and the file; a template cannot be
// generated again, and the store's own words are not the player's.
TEST_F(DigitReadBackTest, ADamagedTemplateIsToldWhatIsLostAndWhatCanBeDone) {
    ASSERT_NO_FATAL_FAILURE(damageTemplate(working));
    GAgan w(ListSource::GroupTemplate);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板保存的内容已经损坏"));
    w.OpenRecalledList();
    ASSERT_TRUE(prompts.allConsumed());
    const plat::PromptRecord& told = testing_support::lastShown(prompts);
    EXPECT_EQ(told.title, QStringLiteral("组号模板损坏"));
    EXPECT_EQ(
        told.text,
        QStringLiteral("组号模板保存的内容已经损坏，无法读出：模板中以前加入的1024注组号已经丢失，现在按空模板处理。"
                       "数据库%1里的其他内容不受影响。\n"
                       "可以在列表窗口中用“添加到组号模板”重新加入组号（加入前会先问是否丢弃损坏的模板）；"
                       "如果备份过这个文件，也可以关闭程序后用备份换回。")
            .arg(QDir::toNativeSeparators(working)));
}

TEST_F(DigitReadBackTest, AnUnreadableTemplateIsReplacedOnlyWhenTheUserAgrees) {
    ASSERT_NO_FATAL_FAILURE(damageTemplate(working));
    const auto before = storedTemplateRows(working);
    ASSERT_FALSE(before.isEmpty());
    const std::string damaged = readInChild(working, ListSource::GroupTemplate);
    ASSERT_EQ(damaged.rfind("none | ", 0), 0u) << damaged;

    // Kept: the default answer.
    {
        GAgan w(ListSource::ReadFromText);
        w.OpenRecalledList();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板"));
        prompts.expectMessage(plat::mb::No, QStringLiteral("组号模板中保存着1024注组号"));
        w.AddToGroupTemplate();
        ASSERT_TRUE(prompts.allConsumed());
        const plat::PromptRecord& asked = testing_support::lastShown(prompts);
        EXPECT_TRUE(asked.buttons & plat::mb::DefaultButton2) << "keeping is the default";
        EXPECT_EQ(asked.text,
                  QStringLiteral("组号模板中保存着1024注组号，但保存的内容已经损坏，现在无法读出。\n"
                                 "如果继续，这些组号将全部丢失，组号模板只含这次的1注组号；"
                                 "如果保留，组号模板保持原样，这次的组号不加入，可以先备份用户文件夹中的filnum.mdb。\n"
                                 "是否丢弃原来的组号模板，用这次的组号代替？"));
    }
    EXPECT_EQ(storedTemplateRows(working), before);
    EXPECT_EQ(readInChild(working, ListSource::GroupTemplate), damaged);

    // Replaced once the user lets it go.
    {
        GAgan w(ListSource::ReadFromText);
        w.OpenRecalledList();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板"));
        prompts.expectMessage(plat::mb::Yes, QStringLiteral("组号模板中保存着1024注组号"));
        w.AddToGroupTemplate();
        ASSERT_TRUE(prompts.allConsumed());
    }
    EXPECT_EQ(readInChild(working, ListSource::GroupTemplate).rfind("bets 1 remaining 1 ", 0), 0u);
}

}  // namespace
