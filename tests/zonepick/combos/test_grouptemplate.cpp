// The group template: adding the remaining bets, and the filter that
// excludes the bets found in it. Runs on a copy of the shipped filnum.mdb.
#include "test_filters_support.h"

#include "zonepick/combos/grouptemplate.h"

#include <QFile>

using namespace zonepick::filters;

namespace {

struct TemplateDb : filters_test::ListDb {
    TemplateDb() {
        // Replace the plain database by the shipped template plus a list.
        db.reset();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = plat::Database::open(path);
        db->executeScript(QString::fromLatin1(filters_test::kZuheDdl));
    }

    std::vector<Numbers7> templateBets() {
        std::vector<Numbers7> out;
        for (const auto& r : db->rows(QStringLiteral(
                 "SELECT fig1, fig2, fig3, fig4, fig5, fig6, fig7 FROM zuheMoban ORDER BY idx"))) {
            Numbers7 b{};
            for (int c = 0; c < 7; ++c) b[size_t(c)] = r[c].toInt();
            out.push_back(b);
        }
        return out;
    }
    std::vector<long long> templateIdx() {
        std::vector<long long> out;
        for (const auto& r : db->rows(QStringLiteral("SELECT idx FROM zuheMoban ORDER BY rowid")))
            out.push_back(r[0].toLongLong());
        return out;
    }
};

const std::vector<Numbers7> kList = {
    {1, 2, 3, 4, 5, 1, 2},
    {1, 2, 3, 4, 6, 1, 2},
    {1, 2, 3, 4, 7, 1, 2},
    {5, 4, 3, 2, 1, 1, 2},  // bet 1 in another order (a list read from text)
};

TEST(GroupTemplate, MarkedStringAndTexts) {
    EXPECT_EQ(markedNumberString({3, 15, 22, 28, 33, 4, 11}), QStringLiteral("(3!15@22#28$33%4^11)"));
    EXPECT_EQ(templateFilterCaption(12), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：12注"));
    EXPECT_EQ(templateFilterColumnHeader(), QStringLiteral("选择"));
    EXPECT_EQ(addToTemplateTitle(), QStringLiteral("添加组号模板"));
}

TEST(GroupTemplate, AddsRemainingBetsOnceNumberedAfresh) {
    TemplateDb t;
    t.fill(kList);
    t.exclude(3, QStringLiteral("earlier"));
    const auto first = addToGroupTemplate(*t.db, t.table);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.templateSize, 3);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3]}));

    // Adding the same list again changes nothing; excluded template rows come back.
    t.db->execute(QStringLiteral("UPDATE zuheMoban SET unslt = 1, Fliter = 'x', canshu = 4 WHERE idx = 2"));
    const auto second = addToGroupTemplate(*t.db, t.table);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3]}));
    EXPECT_EQ(t.templateIdx(), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(t.db->scalar(QStringLiteral("SELECT count(*) FROM zuheMoban WHERE unslt <> 0 OR "
                                          "Fliter IS NOT NULL OR canshu IS NOT NULL")).toInt(), 0);

    // A new bet is appended after the old ones.
    t.db->execute(QStringLiteral("UPDATE zuhe SET unslt = 0 WHERE idx = 3"));
    const auto third = addToGroupTemplate(*t.db, t.table);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.added, 1);
    EXPECT_EQ(t.templateBets(), (std::vector<Numbers7>{kList[0], kList[1], kList[3], kList[2]}));
}

TEST(GroupTemplate, FailedAddLosesNothing) {
    TemplateDb t;
    t.fill(kList);
    ASSERT_TRUE(addToGroupTemplate(*t.db, t.table).ok());
    const auto before = t.db->rows(QStringLiteral("SELECT * FROM zuheMoban ORDER BY idx"));
    t.db->executeScript(QStringLiteral(
        "CREATE TRIGGER boom BEFORE INSERT ON zuheMoban WHEN NEW.fig5 = 9 BEGIN "
        "SELECT RAISE(ABORT, 'injected failure'); END"));
    t.db->execute(QStringLiteral("UPDATE zuhe SET fig5 = 9 WHERE idx = 2"));
    const auto r = addToGroupTemplate(*t.db, t.table);
    EXPECT_EQ(r.outcome, RunResult::Failed);
    EXPECT_EQ(t.db->rows(QStringLiteral("SELECT * FROM zuheMoban ORDER BY idx")), before);
}

TEST(GroupTemplate, MissingTemplateTableIsCreated) {
    filters_test::ListDb l;  // a database without zuheMoban
    l.fill(kList);
    const auto r = addToGroupTemplate(*l.db, l.table);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.templateSize, 4);
}

TEST(TemplateSameNumbers, ExcludesBetsInTheTemplatePlaceByPlace) {
    TemplateDb t;
    t.db->execute(QStringLiteral("INSERT INTO zuheMoban (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7, unslt)"
                                 " VALUES (1, 1,2,3,4,5, 1,2, 0), (2, 1,2,3,4,7, 1,2, 1), (3, 9,9,9,9,9, 9,9, 0)"));
    t.fill(kList);
    t.exclude(2, QStringLiteral("earlier"));
    // the undo copy of an earlier filter: the template filter keeps it
    t.db->execute(QStringLiteral("UPDATE zuhe SET preunslt = 1 WHERE idx = 4"));
    const auto preBefore = t.preunslt();
    const RunResult r = runTemplateSameNumbers(*t.db, t.table);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // bet 1 and bet 3 (excluded in the template) go; bet 4 in another order stays
    EXPECT_EQ(t.unslt(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(r.remaining, 1);
    EXPECT_EQ(t.preunslt(), preBefore);
    EXPECT_TRUE(t.value(1, "Fliter").isNull());
    EXPECT_EQ(t.reason(2), QStringLiteral("earlier"));
}

// Numbers outside the usual range (a hand-edited text list) still compare
// place by place and never collide with packed ones.
TEST(TemplateSameNumbers, OddNumbersCompareExactly) {
    TemplateDb t;
    t.db->execute(QStringLiteral("INSERT INTO zuheMoban (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7)"
                                 " VALUES (1, 300,2,3,4,5, 1,2), (2, -1,2,3,4,5, 1,2)"));
    t.fill({{300, 2, 3, 4, 5, 1, 2}, {44, 2, 3, 4, 5, 1, 2}, {-1, 2, 3, 4, 5, 1, 2}, {255, 2, 3, 4, 5, 1, 2},
            {0, 2, 3, 4, 5, 1, 2}});
    ASSERT_TRUE(runTemplateSameNumbers(*t.db, t.table).ok());
    EXPECT_EQ(t.unslt(), (std::vector<int>{1, 0, 1, 0, 0}));
    const auto add = addToGroupTemplate(*t.db, t.table);
    ASSERT_TRUE(add.ok());
    EXPECT_EQ(add.added, 3);
    EXPECT_EQ(add.templateSize, 5);
}

TEST(TemplateSameNumbers, EmptyOrMissingTemplateExcludesNothing) {
    TemplateDb t;
    t.fill(kList);
    const RunResult r = runTemplateSameNumbers(*t.db, t.table);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(r.remaining, 4);

    filters_test::ListDb l;
    l.fill(kList);
    const RunResult m = runTemplateSameNumbers(*l.db, l.table);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TemplateSameNumbers, FailedRunLeavesEveryFlagAsItWas) {
    TemplateDb t;
    t.fill(kList);
    ASSERT_TRUE(addToGroupTemplate(*t.db, t.table).ok());
    filters_test::failOnUpdateOf(*t.db, 4);
    const auto snap = t.snapshot();
    EXPECT_EQ(runTemplateSameNumbers(*t.db, t.table).outcome, RunResult::Failed);
    EXPECT_EQ(t.snapshot(), snap);
}

}  // namespace
