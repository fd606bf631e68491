// The filter records both programs keep: named settings rows (which of
// several rows of one name a recall takes, the free default name) and the
// template's steps (numbered in order, trimmed from the end, cleared); the
// template browser's bar (its maximum, the one-step template, a template
// shrunk under the bar, many steps) and the replay's order and cancel.
#include "common/filters/filterrecords.h"
#include "common/filters/templatebrowser.h"
#include "common/lists/runprogress.h"
#include "common/platform/db.h"
#include "common/shell/namedsettings.h"

#include <QDir>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace common::filters;

namespace {

struct Tables {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<plat::Database> db;
    Tables() {
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        db = plat::Database::create(path);
        db->execute(
            QStringLiteral("CREATE TABLE Canshu (Name TEXT, opt36 INTEGER DEFAULT 0, sh_1 TEXT, \"5c0\" TEXT)"));
        db->execute(QStringLiteral("CREATE TABLE moban (idx INTEGER, intCmdnb INTEGER, sknum INTEGER, \"1z_1\" TEXT)"));
    }
};

TEST(FilterRecords, SettingsRowsOfOneNameGiveTheOldestOrTheNewest) {
    Tables t;
    const QString odd = QStringLiteral("名\"字'[x]; DROP TABLE Canshu;--");
    saveSettingsRow(*t.db, odd, {{QStringLiteral("sh_1"), textValue(QStringLiteral("3"))}, {QStringLiteral("5c0"), 1}});
    saveSettingsRow(*t.db, odd, {{QStringLiteral("sh_1"), textValue(QString())}});
    saveSettingsRow(*t.db, QStringLiteral("other"), {{QStringLiteral("sh_1"), QStringLiteral("9")}});
    const auto oldest = loadSettingsRow(*t.db, odd, SameName::Oldest);
    const auto newest = loadSettingsRow(*t.db, odd, SameName::Newest);
    ASSERT_TRUE(oldest && newest);
    EXPECT_EQ(rowValue(*oldest, QStringLiteral("SH_1")).toString(), QStringLiteral("3"));
    EXPECT_EQ(rowValue(*oldest, QStringLiteral("5c0")).toInt(), 1);
    // The empty box is stored as an empty text, never NULL.
    EXPECT_EQ(textOf(rowValue(*newest, QStringLiteral("sh_1"))), QStringLiteral(""));
    EXPECT_EQ(rowValue(*newest, QStringLiteral("name")).toString(), odd);
    EXPECT_EQ(loadSettingsRow(*t.db, QStringLiteral("名"), SameName::Newest), std::nullopt);
    EXPECT_TRUE(settingsNameTaken(*t.db, odd));
    EXPECT_FALSE(settingsNameTaken(*t.db, QStringLiteral("OTHER")));
    EXPECT_EQ(t.db->rowCount(QStringLiteral("Canshu")), 3);
}

TEST(FilterRecords, TheOfferedNameIsFreeEvenWithinOneSecond) {
    const QString base = common::defaultSettingsName(QDateTime(QDate(2016, 8, 10), QTime(14, 5, 9)));
    EXPECT_EQ(base, QStringLiteral("过滤设置保存于16-8-10日14.5.9秒"));
    QStringList stored;
    auto taken = [&stored](const QString& n) { return stored.contains(n); };
    EXPECT_EQ(common::freeSettingsName(base, taken), base);
    stored << base;
    EXPECT_EQ(common::freeSettingsName(base, taken), base + QStringLiteral("(2)"));
    stored << base + QStringLiteral("(2)");
    EXPECT_EQ(common::freeSettingsName(base, taken), base + QStringLiteral("(3)"));
    EXPECT_EQ(common::freeSettingsName(base, {}), base);
}

TEST(FilterRecords, StepsAreNumberedInOrderAndTrimmedFromTheEnd) {
    Tables t;
    EXPECT_EQ(stepCount(*t.db), 0);
    EXPECT_FALSE(deleteLastStepRow(*t.db));
    EXPECT_EQ(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 3}, {QStringLiteral("sknum"), 30}}), 1);
    EXPECT_EQ(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 1}, {QStringLiteral("1z_1"), QStringLiteral("")}}), 2);
    EXPECT_EQ(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 2}}), 3);
    EXPECT_TRUE(deleteLastStepRow(*t.db));
    EXPECT_EQ(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 14}}), 3);  // the next step is n again
    const auto rows = readStepRows(*t.db);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rowValue(rows[0], QStringLiteral("sknum")).toInt(), 30);
    EXPECT_EQ(rowValue(rows[2], QStringLiteral("intCmdnb")).toInt(), 14);
    EXPECT_EQ(textOf(rowValue(*readStepRow(*t.db, 2), QStringLiteral("1z_1"))), QStringLiteral(""));
    EXPECT_EQ(readStepRow(*t.db, 4), std::nullopt);
    EXPECT_EQ(clearStepRows(*t.db), 3);
    EXPECT_EQ(appendStepRow(*t.db, {}), 1);  // and after a clear, 1
}

// A template whose steps a table made elsewhere numbered 11, 12 and 20: a
// new step comes after them, and a step is found by its place.
TEST(FilterRecords, StepsNumberedElsewhereKeepTheirOrderAndTheNewOneComesLast) {
    Tables t;
    for (const int idx : {20, 11, 12})
        t.db->execute(QStringLiteral("INSERT INTO moban (idx, intCmdnb, sknum) VALUES (?, 3, ?)"), {idx, idx});
    EXPECT_EQ(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 14}, {QStringLiteral("sknum"), 99}}), 4);
    std::vector<int> order;
    for (const QVariantMap& r : readStepRows(*t.db)) order.push_back(rowValue(r, QStringLiteral("sknum")).toInt());
    EXPECT_EQ(order, (std::vector<int>{11, 12, 20, 99}));
    for (int place = 1; place <= 4; ++place)
        EXPECT_EQ(rowValue(*readStepRow(*t.db, place), QStringLiteral("sknum")).toInt(),
                  order[static_cast<std::size_t>(place - 1)])
            << place;
    EXPECT_EQ(readStepRow(*t.db, 5), std::nullopt);
    EXPECT_EQ(readStepRow(*t.db, 0), std::nullopt);
    EXPECT_TRUE(deleteLastStepRow(*t.db));
    EXPECT_EQ(rowValue(*readStepRow(*t.db, 3), QStringLiteral("sknum")).toInt(), 20);
}

TEST(FilterRecords, TheReplayRunsInOrderAndStopsAtACancelledRun) {
    std::vector<int> ran;
    EXPECT_EQ(replayInOrder(std::vector<int>{1, 2, 3}, [&](int s) { ran.push_back(s); }), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(replayInOrder(std::vector<int>{}, [&](int s) { ran.push_back(s); }), 0);
    ran.clear();
    // The second step's run is cancelled: the third does not run.
    EXPECT_EQ(replayInOrder(std::vector<int>{1, 2, 3},
                            [&](int s) {
                                ran.push_back(s);
                                if (s != 2) return;
                                QWidget host;
                                common::RunProgress run(QStringLiteral("过滤"), QStringLiteral("正在过滤…"), &host);
                                host.findChild<QProgressDialog*>()->cancel();
                            }),
              2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// A bar over `t`'s template that logs what it shows.
struct Bar {
    QScrollBar bar{Qt::Horizontal};
    std::vector<std::pair<long long, bool>> shown;
    TemplateBrowser* browser = nullptr;
    Bar(Tables& t) {
        bar.setMinimum(1);
        bar.resize(200, 20);
        TemplateBrowserHooks h;
        h.count = [&t]() -> std::optional<long long> { return stepCount(*t.db); };
        h.show = [this](long long idx, bool take) { shown.emplace_back(idx, take); };
        browser = new TemplateBrowser(&bar, t.path, std::move(h), &bar);
        browser->sync();
    }
};

TEST(TemplateBrowser, TheBarFollowsTheTemplateInEveryWindowOnIt) {
    Tables t;
    Bar a(t), b(t);
    EXPECT_EQ(a.bar.maximum(), 1);
    a.browser->start();
    ASSERT_EQ(a.shown.size(), 1u);  // the step the bar stands on is named, nothing taken
    EXPECT_EQ(a.shown[0], std::make_pair(1LL, false));
    b.browser->start();

    // The first step is named at once where the bar stands on it.
    a.browser->appended(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 1}}));
    EXPECT_EQ(a.shown.back(), std::make_pair(1LL, false));
    // A bar that cannot move takes its step in on a press.
    QTest::mouseClick(&a.bar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(a.shown.back(), std::make_pair(1LL, true));

    a.browser->appended(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 2}}));
    a.browser->appended(appendStepRow(*t.db, {{QStringLiteral("intCmdnb"), 2}}));
    EXPECT_EQ(b.bar.maximum(), 3);  // the other window's bar follows
    EXPECT_EQ(a.bar.value(), 1);    // recording does not move the bar
    const size_t before = a.shown.size();
    QTest::mouseClick(&a.bar, Qt::LeftButton, {}, QPoint(100, 10));  // a bar that moves: the move shows
    a.bar.setValue(3);
    EXPECT_EQ(a.shown.back(), std::make_pair(3LL, true));
    EXPECT_GT(a.shown.size(), before);

    // The template shrinks under the bar: the step it comes to is only named.
    deleteLastStepRow(*t.db);
    TemplateBrowser::syncAll(t.path);
    EXPECT_EQ(a.bar.maximum(), 2);
    EXPECT_EQ(a.shown.back(), std::make_pair(2LL, false));
    // After a clear the bar stands at 1 of 1.
    clearStepRows(*t.db);
    TemplateBrowser::syncAll(t.path);
    EXPECT_EQ(a.bar.maximum(), 1);
    EXPECT_EQ(b.bar.maximum(), 1);
    EXPECT_EQ(a.bar.value(), 1);
}

TEST(TemplateBrowser, StepsPastTheSixteenBitRangeCanBeReached) {
    EXPECT_EQ(TemplateBrowser::maximumFor(0), 1);
    EXPECT_EQ(TemplateBrowser::maximumFor(40000), 40000);
    EXPECT_EQ(TemplateBrowser::maximumFor(1LL << 40), INT_MAX);
    Tables t;
    {
        plat::Transaction tx(*t.db);
        for (int i = 1; i <= 40000; ++i)
            t.db->execute(QStringLiteral("INSERT INTO moban (idx, intCmdnb) VALUES (?1, 2)"), {i});
        tx.commit();
    }
    Bar a(t);
    a.browser->start();
    a.bar.setValue(40000);
    EXPECT_EQ(a.bar.value(), 40000);
    EXPECT_EQ(a.shown.back(), std::make_pair(40000LL, true));
}

}  // namespace
