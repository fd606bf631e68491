// The list object both programs share: what kind of list it builds and reads
// (the two-zone lists keep reasons, the digit lists do not), an earlier
// version's digit table read into it, the digit undo, the failure texts, and
// the count of runs under way that keeps windows from closing mid-run.
#include "common/lists/listtable.h"
#include "common/lists/runprogress.h"
#include "common/platform/db.h"
#include "tests/support/stored_list.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

using common::ListKind;
using common::StoredList;

struct WorkingDb {
    QTemporaryDir dir;
    QString path;
    WorkingDb() {
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        plat::Database::create(path);
    }
};

const ListKind kDigits3{betlist::Shape::digits(3), false};

std::vector<long long> flagged(const betlist::BetList& l, betlist::Flag f) {
    std::vector<long long> out;
    for (long long i = 1; i <= l.size(); ++i)
        if (l.flag(f, i)) out.push_back(i);
    return out;
}

TEST(SharedList, BuildsItsKindAndTheFirstOpenerKeepsIt) {
    WorkingDb w;
    auto a = common::openList(w.path, QStringLiteral("zuhe"), kDigits3);
    ASSERT_TRUE(a);
    // The same file by another spelling and another kind: the same object.
    auto b = common::openList(w.dir.path() + QStringLiteral("/./filnum.mdb"), QStringLiteral("ZUHE"),
                              {betlist::Shape::twoZone(35, 12), true});
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->kind().shape, betlist::Shape::digits(3));
    ASSERT_TRUE(a->build(betlist::given({betlist::pack(std::vector<int>{1, 2, 3})})).ok());
    EXPECT_EQ(a->get()->shape(), betlist::Shape::digits(3));
    EXPECT_FALSE(a->get()->keepsReasons());
    // A digit bet removed by hand keeps no reason.
    ASSERT_TRUE(a->toggleManual(1).value());
    EXPECT_EQ(a->get()->reasonCode(1), 0u);
    // A new kind applies to the next build.
    a->setKind({betlist::Shape::digits(5), false});
    ASSERT_TRUE(a->build(betlist::given({betlist::pack(std::vector<int>{1, 2, 3, 4, 5})})).ok());
    EXPECT_EQ(testing_support::readStoredList(w.path, QStringLiteral("zuhe"))->shape(), betlist::Shape::digits(5));
    // Names that are no list never reach the database.
    EXPECT_EQ(common::openList(w.path, QStringLiteral("zuhe; DROP TABLE moban"), kDigits3), nullptr);
    EXPECT_EQ(common::openList(w.path, QStringLiteral("fig"), kDigits3), nullptr);
}

TEST(SharedList, AnEarlierVersionsDigitTableIsReadWithItsFlags) {
    WorkingDb w;
    {
        auto db = plat::Database::open(w.path);
        db->executeScript(QStringLiteral(
            "CREATE TABLE zuheRead (idx INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, fig5 INTEGER,"
            " fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT, Numstringarr TEXT, unslt INTEGER,"
            " preunslt INTEGER, tmpunslt INTEGER, Gpslt INTEGER);"
            "INSERT INTO zuheRead VALUES (2, 4, 5, 6, NULL, NULL, NULL, NULL, 7, NULL, NULL, 0, -1, 0, 0);"
            "INSERT INTO zuheRead VALUES (1, 1, 2, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -1, 0, 0, 0);"
            "INSERT INTO zuheRead VALUES (3, 7, 8, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -1, -1, 0, 0);"));
    }
    auto l = common::openList(w.path, QStringLiteral("zuheRead"), kDigits3);
    ASSERT_EQ(l->open(), StoredList::State::Present);
    ASSERT_EQ(l->size(), 3);
    EXPECT_EQ(betlist::unpack(l->get()->bet(1), 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flagged(*l->get(), betlist::Flag::Excluded), (std::vector<long long>{1, 3}));
    EXPECT_EQ(flagged(*l->get(), betlist::Flag::UndoCopy), (std::vector<long long>{2, 3}));
    EXPECT_FALSE(l->get()->keepsReasons());
    // The digit undo: every flag as the undo copy holds it.
    ASSERT_TRUE(l->restoreUndoCopy().ok());
    EXPECT_EQ(flagged(*l->get(), betlist::Flag::Excluded), (std::vector<long long>{2, 3}));
    auto db = plat::Database::open(w.path);
    EXPECT_FALSE(db->tableExists(QStringLiteral("zuheRead")));
}

TEST(SharedList, FailureTextsTellWhatToDoWithoutTheStatement) {
    const QString plain = common::failureMessage(QStringLiteral("列表操作没有完成。"), QStringLiteral("out of memory"));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("列表操作没有完成。")));
    EXPECT_TRUE(plain.contains(QStringLiteral("请再试一次")));
    EXPECT_TRUE(plain.contains(QStringLiteral("out of memory")));
    const QString db = common::failureMessage(QStringLiteral("组号没有生成。"),
                                              QStringLiteral("database is locked [INSERT INTO zuheChunk VALUES (?)]"),
                                              plat::dberr::Locked, 5);
    EXPECT_FALSE(db.contains(QStringLiteral("INSERT")));
    EXPECT_TRUE(db.contains(QStringLiteral("database is locked")));
}

TEST(RunsUnderWay, CountWhileTheyLast) {
    EXPECT_FALSE(common::RunProgress::running());
    {
        common::RunProgress p(QStringLiteral("t"), QStringLiteral("l"), nullptr);
        EXPECT_TRUE(common::RunProgress::running());
        {
            common::RunProgress::Running also;
            EXPECT_TRUE(common::RunProgress::running());
        }
        EXPECT_TRUE(common::RunProgress::running());
        EXPECT_TRUE(p.hook()(1, 2));
    }
    EXPECT_FALSE(common::RunProgress::running());
}

}  // namespace
