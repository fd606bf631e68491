// The group template: adding the remaining bets, and the filter that
// excludes the bets found in it. Runs on a copy of the shipped filnum.mdb.
#include "tests/zonepick/filters/test_filters_support.h"

#include "zonepick/filters/grouptemplate.h"

using namespace zonepick::filters;
using testing_support::markBets;

namespace {

struct TemplateDb : filters_test::ListDb {
    TemplateDb() : ListDb(QStringLiteral("zuhe"), true) { templ = groupTemplateOf(*list); }

    std::vector<Numbers7> templateBets() {
        std::vector<Numbers7> out;
        if (auto l = templ->get())
            for (long long i = 1; i <= l->size(); ++i) out.push_back(zonepick::lists::unpack(l->bet(i)));
        return out;
    }
    // The template as the file holds it.
    std::vector<Numbers7> storedTemplateBets() {
        const auto back = testing_support::readStoredList(path, GroupTemplateTable);
        EXPECT_TRUE(back) << back.result.error.toStdString();
        return back.bets();
    }
    void fillTemplate(const std::vector<Numbers7>& bets) {
        ASSERT_TRUE(templ->build(zonepick::lists::betsSource(bets)).ok());
    }

    std::shared_ptr<zonepick::lists::StoredList> templ;
};

const std::vector<Numbers7> kList = {
    {1, 2, 3, 4, 5, 1, 2},
    {1, 2, 3, 4, 6, 1, 2},
    {1, 2, 3, 4, 7, 1, 2},
    {5, 4, 3, 2, 1, 1, 2},  // bet 1 in another order (a list read from text)
};

TEST(GroupTemplate, Texts) {
    EXPECT_EQ(templateFilterCaption(12), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：12注"));
    EXPECT_EQ(templateFilterColumnHeader(), QStringLiteral("选择"));
    EXPECT_EQ(addToTemplateTitle(), QStringLiteral("添加组号模板"));
}

TEST(GroupTemplate, AddsRemainingBetsOnceNumberedAfresh) {
    TemplateDb t;
    t.fill(kList);
    t.exclude(3, QStringLiteral("earlier"));
    const auto first = addToGroupTemplate(*t.list);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.templateSize, 3);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3]}));
    EXPECT_EQ(t.storedTemplateBets(), t.templateBets());

    // Adding the same list again changes nothing; excluded template bets come
    // back, without reason or parameter.
    markBets(*t.templ, {{2, true, QStringLiteral("x")}});
    filters_test::giveEveryBet(*t.templ, 4);
    const auto second = addToGroupTemplate(*t.list);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3]}));
    const auto templ = t.templ->get();
    EXPECT_EQ(templ->size(), 3);
    EXPECT_EQ(templ->remaining(), 3);
    for (long long i = 1; i <= templ->size(); ++i) {
        EXPECT_EQ(templ->reasonCode(i), 0u) << i;
        EXPECT_FALSE(templ->value(i).has_value()) << i;
    }

    // A new bet is appended after the old ones.
    markBets(*t.list, {{3, false, QString()}});
    const auto third = addToGroupTemplate(*t.list);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.added, 1);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3], kList[2]}));
    EXPECT_EQ(t.storedTemplateBets(), t.templateBets());
}

TEST(GroupTemplate, FailedAddLosesNothing) {
    TemplateDb t;
    t.fill(kList);
    ASSERT_TRUE(addToGroupTemplate(*t.list).ok());
    const auto before = t.templateBets();
    // Another list of the file, whose add would bring a new bet.
    auto read = zonepick::lists::openList(t.path, QStringLiteral("zuheRead"));
    ASSERT_TRUE(read->build(zonepick::lists::betsSource({{9, 9, 9, 9, 9, 9, 9}})).ok());
    testing_support::failListWrites(*t.db);
    const auto r = addToGroupTemplate(*read);
    EXPECT_EQ(r.outcome, RunResult::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("injected failure"))) << r.error.toStdString();
    EXPECT_EQ(t.templateBets(), before);
    testing_support::allowListWrites(*t.db);
    EXPECT_EQ(t.storedTemplateBets(), before);
}

TEST(GroupTemplate, MissingTemplateIsCreated) {
    filters_test::ListDb l;  // a database without a template
    l.fill(kList);
    const auto r = addToGroupTemplate(*l.list);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.templateSize, 4);
}

TEST(TemplateSameNumbers, ExcludesBetsInTheTemplatePlaceByPlace) {
    TemplateDb t;
    t.fillTemplate({{1, 2, 3, 4, 5, 1, 2}, {1, 2, 3, 4, 7, 1, 2}, {9, 9, 9, 9, 9, 9, 9}});
    markBets(*t.templ, {{2, true, QString()}});
    t.fill(kList);
    t.exclude(2, QStringLiteral("earlier"));
    // the undo copy of an earlier filter: the template filter keeps it
    markBets(*t.list, {{4, false, QString(), true}});
    const auto preBefore = t.preunslt();
    const RunResult r = runTemplateSameNumbers(*t.list);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // bet 1 and bet 3 (excluded in the template) go; bet 4 in another order stays
    EXPECT_EQ(t.unslt(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(r.remaining, 1);
    EXPECT_EQ(t.preunslt(), preBefore);
    EXPECT_TRUE(t.noReason(1));
    EXPECT_EQ(t.reason(2), QStringLiteral("earlier"));
    EXPECT_EQ(t.stored(), t.snapshot());
}

// The odd bets a text list can hold (00, 99, a number repeated) compare
// exactly, place by place.
TEST(TemplateSameNumbers, OddNumbersCompareExactly) {
    TemplateDb t;
    t.fillTemplate({{99, 2, 3, 4, 5, 1, 2}, {0, 2, 3, 4, 5, 1, 2}});
    t.fill({{99, 2, 3, 4, 5, 1, 2},
            {44, 2, 3, 4, 5, 1, 2},
            {0, 2, 3, 4, 5, 1, 2},
            {98, 2, 3, 4, 5, 1, 2},
            {5, 5, 5, 5, 5, 5, 5}});
    ASSERT_TRUE(runTemplateSameNumbers(*t.list).ok());
    EXPECT_EQ(t.unslt(), (std::vector<int>{1, 0, 1, 0, 0}));
    const auto add = addToGroupTemplate(*t.list);
    ASSERT_TRUE(add.ok());
    EXPECT_EQ(add.added, 3);
    EXPECT_EQ(add.templateSize, 5);
}

TEST(TemplateSameNumbers, EmptyOrMissingTemplateExcludesNothing) {
    TemplateDb t;
    t.fillTemplate({});
    t.fill(kList);
    const RunResult r = runTemplateSameNumbers(*t.list);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(r.remaining, 4);

    filters_test::ListDb l;
    l.fill(kList);
    const RunResult m = runTemplateSameNumbers(*l.list);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TemplateSameNumbers, FailedRunLeavesEveryFlagAsItWas) {
    TemplateDb t;
    t.fill(kList);
    ASSERT_TRUE(addToGroupTemplate(*t.list).ok());
    testing_support::failListWrites(*t.db);
    const auto snap = t.snapshot();
    EXPECT_EQ(runTemplateSameNumbers(*t.list).outcome, RunResult::Failed);
    EXPECT_EQ(t.snapshot(), snap);
    EXPECT_EQ(t.stored(), snap);
}

// A damaged template is told and counts as empty; it is never read in part.
TEST(TemplateSameNumbers, DamagedTemplateCountsAsEmpty) {
    TemplateDb t;
    t.fill(kList);
    ASSERT_TRUE(addToGroupTemplate(*t.list).ok());
    t.templ.reset();  // nothing holds the template in memory now
    t.db->execute(
        QStringLiteral("UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuheMoban' AND part = 0"));
    auto templ = groupTemplateOf(*t.list);
    const RunResult r = runTemplateSameNumbers(*t.list);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(templ->state(), zonepick::lists::StoredList::State::Damaged);
    const auto notice = templ->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("损坏"))) << notice->toStdString();
    EXPECT_FALSE(templ->takeNotice().has_value());  // told once
}

}  // namespace
