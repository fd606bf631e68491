// Lists kept in the working database: a stored list reads back exactly as
// it was left; a cancelled build or a failed write leaves the previous list;
// a damaged, missing or foreign chunk makes the list absent, never half
// read; other tables of the file stay as they were; the write-ahead log is
// emptied by every write, failed ones too, and by closing; and a process
// killed in the middle of a write or of the copy of its log into the file
// leaves the list of the command before or after.
#include "betlist_support.h"

#include "common/betlist/filters.h"
#include "common/betlist/store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>

using namespace betlist;
using namespace betlist_test;

namespace {

const QString kT = QStringLiteral("zuhe");

// Everything a user can see of a list, folded into one number.
std::uint64_t fingerprint(const BetList& l) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 1099511628211ULL;
    };
    mix(std::uint64_t(l.size()));
    mix(std::uint64_t(l.remaining()));
    for (long long i = 1; i <= l.size(); ++i) {
        mix(l.bet(i));
        std::uint64_t f = 0;
        for (int k = 0; k < FlagCount; ++k) f |= std::uint64_t(l.flag(Flag(k), i)) << k;
        mix(f);
        mix(qHash(l.reason(i)));
        const auto v = l.value(i);
        mix(v ? std::uint64_t(*v) + 1 : 0);
    }
    return h;
}

// A history run's reason: "历史<count>-<issue>".
ReasonPattern historyWhy() {
    return ReasonPattern().text(QStringLiteral("历史")).slot(HistoryCount).text(QStringLiteral("-")).slot(HistoryIssue);
}

// Step k of a fixed sequence of commands (the killed child and the parent
// run the same sequence).
void step(BetList& l, int k) {
    switch (k % 7) {
    case 0: runNumberFilter(l, NumberKind(k % 3), {1 + k % 17, 2 + k % 11}, QStringLiteral("号码%1").arg(k)); break;
    case 1: l.invertAll(QStringLiteral("全部反选-")); break;
    case 2: l.toggleManual(1 + (k * 7919) % l.size(), QStringLiteral("手工删除")); break;
    case 3: l.invertLast(QStringLiteral("上次反选-")); break;
    case 4: runHistoryFilter(l, Zone(1 + k % 3), 3 + k % 2, realDraws(std::size_t(40 + k)), historyWhy()); break;
    case 5: l.undoLastFilter(); break;
    default: l.resetAll();
    }
}

std::vector<int> front18() { return seq(1, 18); }

// The list `db` reads back, or 0 when it refuses it: a check against a list
// then fails instead of the test program stopping on a missing list.
std::uint64_t fingerprintLoaded(plat::Database& db) {
    auto back = Store::load(db, kT);
    return back.status == Store::LoadResult::Loaded ? fingerprint(*back.list) : 0;
}

// The list a copy of the file alone (without its log) holds: what a fresh
// start reads when the log is lost.
std::uint64_t fingerprintOfFileAlone(const QString& path) {
    const QString copy = path + QStringLiteral(".alone");
    for (const char* side : {"", "-wal", "-shm"}) QFile::remove(copy + QLatin1String(side));
    if (!QFile::copy(path, copy)) return 0;
    auto db = plat::Database::open(copy);
    return fingerprintLoaded(*db);
}

std::shared_ptr<BetList> buildStored(plat::Database& db, const std::vector<int>& front = front18(), int backPicks = 8) {
    auto r = build(kT, Shape::twoZone(35, 12),
                   combinations(front, int(front.size()), 5, seq(1, backPicks), backPicks, 2), &db);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.list;
}

std::vector<QVariantList> dump(plat::Database& db, const QString& table) {
    return db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
}

// Other tables of the file: a filter-template table and today's list table.
void addOtherTables(plat::Database& db) {
    db.executeScript(
        QStringLiteral("CREATE TABLE moban (Idx INTEGER, intCmdnb INTEGER, intQianHou INTEGER, sknum INTEGER);"
                       "INSERT INTO moban VALUES (1, 10, 1, 2), (2, 4, 3, 100);"));
    sqlref::list::buildFromBets(db, QStringLiteral("zuheRead"), {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 1, 2}});
}

TEST(BetListStore, ListReadsBackAsLeft) {
    TempDb t;
    auto l = buildStored(*t.db);
    ASSERT_EQ(l->chunkCount(), 4u);
    for (int k = 0; k < 12; ++k) step(*l, k);
    ASSERT_TRUE(l->values());
    auto other = build(QStringLiteral("zuheRote"), Shape::twoZone(35, 12),
                       given({pack(std::vector<int>{1, 2, 3, 4, 5, 6, 7})}), t.db.get());
    ASSERT_TRUE(other.ok());

    auto db2 = plat::Database::open(t.path);
    auto back = Store::load(*db2, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
    EXPECT_EQ(fingerprint(*back.list), fingerprint(*l));
    EXPECT_EQ(back.list->name(), kT);
    EXPECT_TRUE(back.list->shape() == l->shape());
    EXPECT_EQ(back.list->stamp(), l->stamp());
    // The other list of the file reads back beside it.
    const auto rote = Store::load(*db2, QStringLiteral("zuheRote"));
    ASSERT_EQ(rote.status, Store::LoadResult::Loaded) << rote.error.toStdString();
    EXPECT_EQ(rote.list->size(), 1);

    // The reopened list goes on: a command on it reads back too.
    step(*back.list, 12);
    step(*back.list, 13);
    auto again = Store::load(*t.db, kT);
    ASSERT_EQ(again.status, Store::LoadResult::Loaded);
    EXPECT_EQ(fingerprint(*again.list), fingerprint(*back.list));

    EXPECT_EQ(Store::load(*t.db, QStringLiteral("zuheMoban")).status, Store::LoadResult::Absent);
}

// A file made before its pages grew (4 KiB, SQLite's default) keeps them:
// lists are built, changed and read back from the file alone there as in a
// file made now, which takes the larger pages.
TEST(BetListStore, FileOfSmallerPagesGoesOn) {
    QTemporaryDir dir;
    const QString older = QDir(dir.path()).filePath(QStringLiteral("older.mdb"));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(older).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(raw, "PRAGMA page_size=4096; CREATE TABLE moban (Idx INTEGER);", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    auto pageSize = [](plat::Database& db) { return db.scalar(QStringLiteral("PRAGMA page_size")).toInt(); };
    TempDb made;
    EXPECT_EQ(pageSize(*made.db), plat::Database::PageSize);
    auto db = plat::Database::open(older);
    for (plat::Database* d : {db.get(), made.db.get()}) {
        auto l = buildStored(*d);
        for (int k = 0; k < 14; ++k) step(*l, k);
        const QString path = d == db.get() ? older : made.path;
        EXPECT_EQ(fingerprintOfFileAlone(path), fingerprint(*l)) << path.toStdString();
    }
    EXPECT_EQ(pageSize(*db), 4096);
}

// Marks scattered over the list store as large rows; once they are gone
// again (a reset), the rows shrink and the file's pages in use go back to
// what the list needs, so later commands write few pages, not every page
// the large rows once spread over.
TEST(BetListStore, RowsThatShrankGiveTheirPagesBack) {
    TempDb t;
    auto l = buildStored(*t.db, seq(1, 22), 12);
    ASSERT_GT(l->chunkCount(), 20u);
    auto inUse = [&] {
        return t.db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong() -
               t.db->scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    };
    runNumberFilter(*l, NumberKind(0), {3, 9}, QStringLiteral("号码"));
    l->resetAll();
    const long long small = inUse();
    // A text of its own for each match: many codes, scattered.
    ASSERT_TRUE(fixedTextHistory(*l, Zone(3), 4, realDraws(400), [](int c, std::int32_t issue) {
                    return QStringLiteral("历史%1-%2").arg(c).arg(issue);
                }).ok());
    const long long large = inUse();
    ASSERT_GT(large, small + 20) << "the scattered marks were to take pages";
    l->resetAll();
    runNumberFilter(*l, NumberKind(0), {3, 9}, QStringLiteral("号码"));
    l->resetAll();
    EXPECT_LE(inUse(), small + 4);
    EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l));
}

// Stored layouts: a generated list's numbers are kept as the places that
// change from bet to bet, bets that change every place as plain words (the
// layout of files written before); after a filter from a reset list the
// reason indexes are the exclusions and are not stored twice, and every
// later state keeps its own. Each reads back exactly.
TEST(BetListStore, LayoutsReadBackExactly) {
    TempDb t;
    auto sizes = [&](const QString& name, int part) {
        return t.db
            ->scalar(QStringLiteral("SELECT total(length(data)) FROM zuheChunk WHERE name = ?1 AND part = ?2"),
                     {name, part})
            .toLongLong();
    };
    // The tag bytes of a part's rows stored in a form of their own (not plain).
    auto tagsOf = [&](const QString& name, int part) {
        std::set<int> tags;
        const auto rows =
            t.db->rows(QStringLiteral("SELECT data, chunk FROM zuheChunk WHERE name = ?1 AND part = ?2"), {name, part});
        const auto loaded = Store::load(*t.db, name).list;
        if (!loaded) {
            ADD_FAILURE() << "list " << name.toStdString() << " does not read back";
            return tags;
        }
        const long long size = loaded->size();
        for (const auto& r : rows) {
            const QByteArray d = r.at(0).toByteArray();
            const long long bets = std::min<long long>(ChunkBets, size - r.at(1).toLongLong() * ChunkBets);
            if (!d.isEmpty() && d.size() < (bets + 63) / 64 * 8) tags.insert(int(quint8(d.at(0))));
        }
        return tags;
    };
    auto l = buildStored(*t.db);
    EXPECT_LT(sizes(kT, 0), l->size() * 3);

    // Every place of a bet differs from the bet before: nothing to gain, plain words.
    std::vector<Packed> jumping;
    for (int i = 0; i < 70000; ++i)
        jumping.push_back(i % 2 ? pack(std::vector<int>{1, 2, 3, 4, 5, 1, 2})
                                : pack(std::vector<int>{6, 7, 8, 9, 10, 3, 4}));
    const QString jumpName = QStringLiteral("zuheRote");
    auto j = build(jumpName, Shape::twoZone(35, 12), given(jumping), t.db.get());
    ASSERT_TRUE(j.ok());
    EXPECT_EQ(sizes(jumpName, 0), (long long)jumping.size() * 8);
    runNumberFilter(*j.list, NumberKind::Conflict, {1, 2}, QStringLiteral("相克"));

    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {3, 4}, QStringLiteral("相克号过滤*03**04*")).ok());
    EXPECT_EQ(sizes(kT, 7), 0);  // the indexes are the exclusions
    // The exclusions of a generated list follow its order: stored deflated.
    EXPECT_LT(sizes(kT, 1) * 4, l->size() / 8);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        auto back = Store::load(*t.db, kT);
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
        EXPECT_EQ(fingerprint(*back.list), fingerprint(*l));
        step(*l, k);
    }
    // Flags and indexes in each form of their own, each read back exactly
    // across later commands, on a list of 21 bets a front (7 back picks, so
    // that runs end at odd bets too): marks by the back numbers, which come
    // round every 21 bets, as their period (tag 5); the same turned over
    // with the front sum's parity, as the patterns of the runs of one front
    // (tag 7); marks by the front sum, the same for dozens of bets, as the
    // runs of their bits (tag 4); the indexes of two reasons by the first
    // number, the same for thousands, as runs of bytes (tag 3).
    l = buildStored(*t.db, front18(), 7);
    auto rule = [](auto test, const char* text) {
        Rule r;
        r.decide = perBet(test);
        r.outcome = [](std::uint32_t) { return Outcome{}; };
        r.text = [text](std::uint32_t) { return QString::fromUtf8(text); };
        return r;
    };
    auto frontSum = [](Packed b) { return place(b, 0) + place(b, 1) + place(b, 2) + place(b, 3) + place(b, 4); };
    struct Form {
        const char* what;
        std::vector<Rule> rules;
        int part;
        int tag;
    };
    const Form forms[] = {
        {"by the back numbers", {rule([](Packed b) { return (place(b, 5) + place(b, 6)) % 3 == 0; }, "后区")}, 1, 5},
        {"by the back numbers and the front sum",
         {rule([=](Packed b) { return ((place(b, 5) + place(b, 6)) % 3 == 0) != (frontSum(b) % 2 == 0); }, "后区")},
         1,
         7},
        {"by the front sum", {rule([=](Packed b) { return frontSum(b) % 7 < 3; }, "和值")}, 1, 4},
        {"two reasons by the first number",
         {rule([](Packed b) { return place(b, 0) % 3 == 0; }, "甲"),
          rule([](Packed b) { return place(b, 0) % 3 == 1; }, "乙")},
         7,
         3},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(l->resetAll().ok());
        for (const Rule& r : f.rules) ASSERT_TRUE(l->run(r, RunOptions{}).ok());
        EXPECT_EQ(tagsOf(kT, f.part), (std::set<int>{f.tag}));
        EXPECT_LT(sizes(kT, f.part) * 4, l->size() / 8);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(k);
            auto back = Store::load(*t.db, kT);
            ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
            EXPECT_EQ(fingerprint(*back.list), fingerprint(*l));
            step(*l, k);
        }
    }
    // Fronts of 21 and of 15 bets by turns (7 and 6 back picks), marked as
    // above: no run length holds, and the marks are deflated (tag 2, the
    // form of the files written before the patterns).
    {
        std::vector<Packed> turns;
        int f = 0;
        for (int n1 = 1; n1 <= 14; ++n1)
            for (int n2 = n1 + 1; n2 <= 15; ++n2)
                for (int n3 = n2 + 1; n3 <= 16; ++n3)
                    for (int n4 = n3 + 1; n4 <= 17; ++n4)
                        for (int n5 = n4 + 1; n5 <= 18 && f < 4000; ++n5, ++f)
                            for (int a = 1; a <= 7; ++a)
                                for (int b = a + 1; b <= 7 - f % 2; ++b)
                                    turns.push_back(pack(std::vector<int>{n1, n2, n3, n4, n5, a, b}));
        const QString turnsName = QStringLiteral("zuheLun");
        auto tl = build(turnsName, Shape::twoZone(35, 12), given(turns), t.db.get());
        ASSERT_TRUE(tl.ok());
        ASSERT_TRUE(tl.list->run(forms[1].rules[0], RunOptions{}).ok());
        EXPECT_EQ(tagsOf(turnsName, 1), (std::set<int>{2}));
        EXPECT_LT(sizes(turnsName, 1) * 4, tl.list->size() / 8);
        auto back = Store::load(*t.db, turnsName);
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
        EXPECT_EQ(fingerprint(*back.list), fingerprint(*tl.list));
    }
    auto jb = Store::load(*t.db, jumpName);
    ASSERT_EQ(jb.status, Store::LoadResult::Loaded) << jb.error.toStdString();
    EXPECT_EQ(fingerprint(*jb.list), fingerprint(*j.list));
    EXPECT_EQ(jb.list->remaining(), 35000);

    // Bets in no order, three in four removed: exclusions that do not
    // repeat are stored plain, and read back as well.
    std::mt19937 rng(5);
    std::vector<Packed> shuffled;
    for (int i = 0; i < 70000; ++i) {
        std::vector<int> v{1 + int(rng() % 7),  8 + int(rng() % 7), 15 + int(rng() % 7), 22 + int(rng() % 7),
                           29 + int(rng() % 7), 1 + int(rng() % 6), 7 + int(rng() % 6)};
        shuffled.push_back(pack(v));
    }
    const QString shuffledName = QStringLiteral("zuheLuan");
    auto r = build(shuffledName, Shape::twoZone(35, 12), given(shuffled), t.db.get());
    ASSERT_TRUE(r.ok());
    const std::vector<Draw> draws = {{2001, pack(std::vector<int>{1, 2, 3, 4, 5, 1, 7})},
                                     {2002, pack(std::vector<int>{1, 2, 3, 4, 5, 2, 8})},
                                     {2003, pack(std::vector<int>{1, 2, 3, 4, 5, 3, 9})}};
    ASSERT_TRUE(runHistoryFilter(*r.list, Zone::Back, 1, draws, ReasonPattern().text(QStringLiteral("后区"))).ok());
    EXPECT_GT(r.list->size() - r.list->remaining(), 70000 * 2 / 3);
    EXPECT_EQ(sizes(shuffledName, 1), (70000 + 63) / 64 * 8);
    auto rb = Store::load(*t.db, shuffledName);
    ASSERT_EQ(rb.status, Store::LoadResult::Loaded) << rb.error.toStdString();
    EXPECT_EQ(fingerprint(*rb.list), fingerprint(*r.list));

    // Two reasons after a reset: the exclusions are the bets with a code, so
    // only the indexes are stored, and the exclusions come back from them,
    // also once a command leaves an excluded bet without a code or the
    // reverse.
    ASSERT_TRUE(l->resetAll().ok());
    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {3, 4}, QStringLiteral("甲")).ok());
    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {5, 9}, QStringLiteral("乙")).ok());
    EXPECT_EQ(sizes(kT, 1), 0);
    EXPECT_GT(sizes(kT, 7), 0);
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        auto back = Store::load(*t.db, kT);
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
        EXPECT_EQ(fingerprint(*back.list), fingerprint(*l));
        step(*l, k);
    }
}

// The numbers of a chunk read back from each form they are stored in: the
// coded form of files written before, the deflated form a generated list now
// takes, and the plain words; a deflated form cut short or with a wrong
// length is refused, never read as other bets.
TEST(BetListStore, NumbersReadBackFromEveryForm) {
    std::vector<Packed> generated;
    const auto front = seq(1, 35), back = seq(1, 12);
    combinations(front, 35, 5, back, 12, 2).run([&](const Packed* b, std::size_t n) {
        generated.insert(generated.end(), b, b + n);
        return generated.size() < ChunkBets;
    });
    generated.resize(ChunkBets);
    std::vector<Packed> scattered;
    std::uint64_t x = 88172645463325252ULL;
    for (int i = 0; i < 5000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        scattered.push_back(x & 0x00FFFFFFFFFFFFFFULL);
    }
    const std::vector<std::pair<const char*, std::vector<Packed>>> cases = {
        {"generated", generated},
        {"one bet", {pack(std::vector<int>{1, 2, 3, 4, 5, 6, 7})}},
        {"scattered", scattered},
        {"one bet repeated", std::vector<Packed>(3000, pack(std::vector<int>{3, 9, 9, 0, 1}))},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.first);
        const std::vector<Packed>& bets = one.second;  // a lambda below reads it: no structured binding
        const auto n = std::uint32_t(bets.size());
        auto reads = [&](const QByteArray& stored) {
            std::vector<Packed> out(n, 0);
            return decodeNumbers(reinterpret_cast<const std::uint8_t*>(stored.constData()), size_t(stored.size()), n,
                                 out.data()) &&
                   out == bets;
        };
        const QByteArray coded = codeNumbers(bets.data(), n);
        const QByteArray stored = encodeNumbers(bets.data(), n);
        const QByteArray words(reinterpret_cast<const char*>(bets.data()), qsizetype(n * 8));
        EXPECT_TRUE(reads(words));
        if (coded.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty()) << "no coding is smaller than the words";
            continue;
        }
        EXPECT_TRUE(reads(coded)) << "files written before stay readable";
        EXPECT_TRUE(reads(stored));
        EXPECT_LE(stored.size(), coded.size());
        if (stored == coded) continue;
        QByteArray cut = stored.left(stored.size() - 1), longer = stored;
        longer[4] = char(longer[4] + 1);
        std::vector<Packed> out(n);
        for (const QByteArray& bad : {cut, longer, QByteArray("\x02\x00\x00\x00\x09garbage!")})
            EXPECT_FALSE(decodeNumbers(reinterpret_cast<const std::uint8_t*>(bad.constData()), size_t(bad.size()), n,
                                       out.data()));
    }
    // A generated chunk shrinks to a small part of its coded form.
    EXPECT_LT(encodeNumbers(generated.data(), ChunkBets).size() * 10, codeNumbers(generated.data(), ChunkBets).size());
}

TEST(BetListStore, NoTablesMeansNoList) {
    TempDb t;
    EXPECT_EQ(Store::load(*t.db, kT).status, Store::LoadResult::Absent);
}

TEST(BetListStore, CancelledBuildKeepsTheOldList) {
    TempDb t;
    auto old = buildStored(*t.db, seq(1, 9));
    step(*old, 0);
    const auto before = fingerprint(*old);
    // Cancel while the new list is being stored (the second half of the progress).
    auto r = build(kT, Shape::twoZone(35, 12), combinations(front18(), 18, 5, seq(1, 8), 8, 2), t.db.get(),
                   [](long long done, long long total) { return done <= total / 2 + 1; });
    EXPECT_EQ(r.outcome, BuildResult::Cancelled);
    auto back = Store::load(*t.db, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded);
    EXPECT_EQ(fingerprint(*back.list), before);
    // The old list in memory still writes.
    ASSERT_TRUE(old->invertAll(QStringLiteral("x")).ok());
    EXPECT_EQ(fingerprintLoaded(*t.db), fingerprint(*old));
}

TEST(BetListStore, FailedWriteLeavesTheListAsItWas) {
    TempDb t;
    auto l = buildStored(*t.db);
    step(*l, 0);
    const auto before = fingerprint(*l);
    t.db->executeScript(
        QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON zuheChunk WHEN NEW.chunk = 2"
                       " BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const auto r = l->invertAll(QStringLiteral("全部反选-"));
    EXPECT_EQ(r.outcome, CommandResult::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("disk is full"))) << r.error.toStdString();
    EXPECT_NE(r.dbError, 0);
    EXPECT_EQ(fingerprint(*l), before);
    EXPECT_EQ(fingerprintLoaded(*t.db), before);
    EXPECT_FALSE(l->toggleManual(5, QStringLiteral("手工删除")).has_value());
    EXPECT_EQ(l->lastResult().outcome, CommandResult::Failed);

    t.db->executeScript(QStringLiteral("DROP TRIGGER stop"));
    ASSERT_TRUE(l->invertAll(QStringLiteral("全部反选-")).ok());
    EXPECT_NE(fingerprint(*l), before);
    EXPECT_EQ(fingerprintLoaded(*t.db), fingerprint(*l));
}

TEST(BetListStore, ListChangedElsewhereIsNotOverwritten) {
    TempDb t;
    buildStored(*t.db);
    auto db2 = plat::Database::open(t.path);
    auto a = Store::load(*t.db, kT).list;
    auto b = Store::load(*db2, kT).list;
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->invertAll(QStringLiteral("A")).ok());
    const auto bBefore = fingerprint(*b);
    const auto r = b->invertAll(QStringLiteral("B"));
    EXPECT_EQ(r.outcome, CommandResult::Failed);
    EXPECT_EQ(fingerprint(*b), bBefore);
    EXPECT_EQ(fingerprintLoaded(*db2), fingerprint(*a));
}

// Each way a stored list can be damaged makes it absent, with a reason; the
// other tables and the other lists of the file stay as they were.
TEST(BetListStore, DamagedListIsAbsentAndNothingElseChanges) {
    const std::vector<std::pair<const char*, const char*>> damages = {
        {"a byte of the numbers",
         "UPDATE zuheChunk SET data = CAST(substr(data, 1, 100) || x'07' || substr(data, 102) AS BLOB)"
         " WHERE name = 'zuhe' AND chunk = 1 AND part = 0"},
        {"a flag block",
         "UPDATE zuheChunk SET data = zeroblob(length(data)) WHERE name = 'zuhe' AND chunk = 2 AND part = 1"},
        {"a chunk row missing", "DELETE FROM zuheChunk WHERE name = 'zuhe' AND chunk = 3 AND part = 6"},
        {"the dictionary cut short",
         "UPDATE zuheChunk SET data = substr(data, 1, 8) WHERE name = 'zuhe' AND chunk = 0 AND part = 6"},
        {"the reason texts", "UPDATE zuheMeta SET texts = substr(texts, 1, length(texts) - 3) WHERE name = 'zuhe'"},
        {"the list header", "UPDATE zuheMeta SET bets = bets - 1 WHERE name = 'zuhe'"},
        {"a row with a checksum that fits",
         "UPDATE zuheChunk SET (data, sum) = (SELECT data, sum FROM zuheChunk"
         " WHERE name = 'zuhe' AND chunk = 1 AND part = 0) WHERE name = 'zuhe' AND chunk = 2 AND part = 0"},
        {"a chunk of another list",
         "DELETE FROM zuheChunk WHERE name = 'zuhe' AND chunk = 0 AND part = 6;"
         "UPDATE zuheChunk SET name = 'zuhe' WHERE name = 'zuheRote' AND chunk = 0 AND part = 6"},
    };
    for (const auto& [what, sql] : damages) {
        SCOPED_TRACE(what);
        TempDb t;
        addOtherTables(*t.db);
        auto l = buildStored(*t.db);
        for (int k = 0; k < 5; ++k) step(*l, k);
        auto other = build(QStringLiteral("zuheRote"), Shape::twoZone(35, 12),
                           combinations(seq(1, 9), 9, 5, seq(1, 4), 4, 2), t.db.get());
        ASSERT_TRUE(other.ok());
        const auto moban = dump(*t.db, QStringLiteral("moban"));
        const auto read = dump(*t.db, QStringLiteral("zuheRead"));
        t.db->executeScript(QString::fromUtf8(sql));

        auto back = Store::load(*t.db, kT);
        EXPECT_EQ(back.status, Store::LoadResult::Damaged);
        EXPECT_FALSE(back.list);
        EXPECT_FALSE(back.error.isEmpty());
        EXPECT_EQ(dump(*t.db, QStringLiteral("moban")), moban);
        EXPECT_EQ(dump(*t.db, QStringLiteral("zuheRead")), read);
        auto rote = Store::load(*t.db, QStringLiteral("zuheRote"));
        if (QByteArray(what) != "a chunk of another list") {
            ASSERT_EQ(rote.status, Store::LoadResult::Loaded);
            EXPECT_EQ(fingerprint(*rote.list), fingerprint(*other.list));
        }
        // A new build of the name replaces the damaged list.
        auto fresh = buildStored(*t.db, seq(1, 7));
        EXPECT_EQ(Store::load(*t.db, kT).status, Store::LoadResult::Loaded);
    }
}

// The checksum of a header row as the store seals it, so that a crafted
// count passes the header's own check and only the count's check is left.
std::uint64_t headerSum(const QVariantList& row) {
    QByteArray all = row[0].toByteArray();  // shape
    auto put = [&](std::uint64_t v) { all.append(reinterpret_cast<const char*>(&v), 8); };
    put(std::uint64_t(row[1].toLongLong()));  // bets
    put(std::uint64_t(row[2].toLongLong()));  // chunkBets
    put(std::uint64_t(row[3].toLongLong()));  // reasons
    const QByteArray texts = row[4].toByteArray(), kind = row[5].toString().toUtf8(), vals = row[6].toByteArray();
    put(std::uint64_t(texts.size()));
    all += texts;
    put(std::uint64_t(kind.size()));
    all += kind;
    put(std::uint64_t(vals.size()));
    all += vals;
    put(std::uint64_t(row[7].toLongLong()));  // stamp
    put(std::uint64_t(row[8].toLongLong()));  // digest
    return checksum(all.constData(), size_t(all.size()), 0x6D657461);
}

const char* const kHeaderColumns = "shape, bets, chunkBets, reasons, texts, valKind, vals, stamp, digest, sum";

// The child: loads the list of the file the environment names and prints
// what came of it and how far its resident memory grew meanwhile.
TEST(BetListHeader, Child) {
    const QString path = qEnvironmentVariable("BETLIST_HEADER_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the header test only";
    auto db = plat::Database::open(path);
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const auto r = Store::load(*db, kT);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    std::printf("status %d grew %ld\n", int(r.status), long(after.ru_maxrss - before.ru_maxrss));
    std::fflush(stdout);
}

// A header naming more bets than its chunk rows carry (2^48, the type's top,
// a chunk more or fewer than stored), its checksum sealed to fit, is refused
// as damaged by a fresh process, which allocates nothing by the count.
TEST(BetListHeader, CountItsChunksDoNotCarryIsRefused) {
    TempDb t;
    auto l = buildStored(*t.db);
    const long long size = l->size();
    ASSERT_GT(size, 2LL * ChunkBets) << "the list spans a few chunks";
    l.reset();
    const std::vector<std::pair<const char*, long long>> counts = {
        {"2^48", 1LL << 48},
        {"the type's top", std::numeric_limits<long long>::max()},
        {"a chunk more", size + ChunkBets},
        {"a chunk fewer", size - ChunkBets},
    };
    const QVariantList original =
        t.db->rows(QStringLiteral("SELECT %1 FROM zuheMeta WHERE name = ?1").arg(kHeaderColumns), {kT}).at(0);
    ASSERT_EQ(headerSum(original), std::uint64_t(original[9].toLongLong()))
        << "the header is sealed as the store seals it";
    for (const auto& [what, bets] : counts) {
        SCOPED_TRACE(what);
        QVariantList row = original;
        row[1] = bets;
        t.db->execute(QStringLiteral("UPDATE zuheMeta SET bets = ?1, sum = ?2 WHERE name = ?3"),
                      {bets, qint64(headerSum(row)), kT});
        t.reopen();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BETLIST_HEADER_DB"), t.path);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BetListHeader.Child")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("status (\\d+) grew (\\d+)")).match(out);
        EXPECT_TRUE(m.hasMatch()) << out.toStdString();
        if (!m.hasMatch()) continue;
        EXPECT_EQ(m.captured(1).toInt(), int(Store::LoadResult::Damaged));
        EXPECT_LT(m.captured(2).toLongLong(), 64 * 1024) << "kilobytes grown by the load";
    }
    // The true header reads back.
    t.db->execute(QStringLiteral("UPDATE zuheMeta SET bets = ?1, sum = ?2 WHERE name = ?3"),
                  {original[1], original[9], kT});
    const auto back = Store::load(*t.db, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded);
    EXPECT_EQ(back.list->size(), size);
}

// A header that says its list keeps no reasons, sealed to fit, over chunks
// that carry reason codes is refused as damaged: a list without reasons
// holds code 0 for every bet, and one read with codes would show texts no
// command of it keeps. The same chunks under their true header read back.
TEST(BetListHeader, NoReasonsOverChunksWithCodesIsRefused) {
    TempDb t;
    auto l = buildStored(*t.db, seq(1, 9), 4);
    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {3, 7}, QStringLiteral("相克号3 7")).ok());
    l.reset();
    const QVariantList original =
        t.db->rows(QStringLiteral("SELECT %1 FROM zuheMeta WHERE name = ?1").arg(kHeaderColumns), {kT}).at(0);
    ASSERT_EQ(original[3].toLongLong(), 1);
    QVariantList row = original;
    row[3] = 0;
    t.db->execute(QStringLiteral("UPDATE zuheMeta SET reasons = 0, sum = ?1 WHERE name = ?2"),
                  {qint64(headerSum(row)), kT});
    t.reopen();
    const auto r = Store::load(*t.db, kT);
    EXPECT_EQ(r.status, Store::LoadResult::Damaged);
    EXPECT_FALSE(r.list);
    t.db->execute(QStringLiteral("UPDATE zuheMeta SET reasons = 1, sum = ?1 WHERE name = ?2"), {original[9], kT});
    const auto back = Store::load(*t.db, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded);
    long long coded = 0;
    for (long long i = 1; i <= back.list->size(); ++i) coded += back.list->reasonCode(i) != 0;
    EXPECT_GT(coded, 0) << "the chunks carry codes";
}

// The other tables of the file stay exactly as they were through builds,
// commands and loads.
TEST(BetListStore, OtherTablesUntouched) {
    TempDb t;
    addOtherTables(*t.db);
    const auto moban = dump(*t.db, QStringLiteral("moban"));
    const auto read = dump(*t.db, QStringLiteral("zuheRead"));
    auto l = buildStored(*t.db);
    for (int k = 0; k < 8; ++k) step(*l, k);
    Store::load(*t.db, kT);
    buildStored(*t.db, seq(1, 10));
    EXPECT_EQ(dump(*t.db, QStringLiteral("moban")), moban);
    EXPECT_EQ(dump(*t.db, QStringLiteral("zuheRead")), read);
    EXPECT_TRUE(t.db->tableExists(QStringLiteral("zuheRead")));
}

// Today's SQL list table, with what the commands left in it, becomes a
// stored list with the same flags and reasons.
TEST(BetListStore, SqlListTableImported) {
    TempDb t;
    const auto front = seq(1, 10), back = seq(1, 5);
    ASSERT_EQ(sqlref::list::buildGenerated(*t.db, kT, front, 10, back, 5).outcome, sqlref::list::BuildResult::Built);
    sqlref::list::toggleManual(*t.db, kT, 7);
    t.db->execute(QStringLiteral("UPDATE zuhe SET unslt = 1, Fliter = 'f' WHERE fig1 = 2"));
    sqlref::list::invertLastFilter(*t.db, kT);
    sqlref::list::invertAll(*t.db, kT);
    t.db->execute(QStringLiteral("UPDATE zuhe SET Gpslt = 1 WHERE idx % 3 = 0"));
    auto r = importTable(*t.db, kT, Shape::twoZone(35, 12));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(sameAsSqlTable(*r.list, *t.db, kT));
    EXPECT_TRUE(r.list->flag(Flag::Group, 3));
    EXPECT_FALSE(r.list->flag(Flag::Group, 4));
    auto back2 = Store::load(*t.db, kT);
    ASSERT_EQ(back2.status, Store::LoadResult::Loaded);
    EXPECT_EQ(fingerprint(*back2.list), fingerprint(*r.list));
    EXPECT_TRUE(t.db->tableExists(kT));  // the old table stays
}

// Invert all after a filter writes no block anew: the undo copy takes the
// bytes the exclusions had, the exclusions become the tag of the undo
// copy's complement and the indexes (the old exclusions) are not stored.
// What is stored so reads back in a fresh start, and so after each command
// that then changes the undo copy alone, the exclusions alone, or both, on
// a list whose last chunk ends inside a word.
TEST(BetListStore, InvertAllKeepsWhatIsStored) {
    TempDb t;
    auto l = buildStored(*t.db, front18(), 7);
    ASSERT_GT(l->size(), 2LL * ChunkBets);
    ASSERT_NE(l->size() % 64, 0);
    auto rowsOf = [&](int part) {
        return t.db->rows(
            QStringLiteral("SELECT chunk, data, sum FROM zuheChunk WHERE name = ?1 AND part = ?2 ORDER BY chunk"),
            {kT, part});
    };
    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {3, 4}, QStringLiteral("相克")).ok());
    const auto excluded = rowsOf(1);
    ASSERT_EQ(excluded.size(), 3u);
    ASSERT_TRUE(l->invertAll(QStringLiteral("全部反选-")).ok());
    EXPECT_EQ(rowsOf(2), excluded) << "the undo copy is the bytes the exclusions had";
    for (const auto& r : rowsOf(1))
        EXPECT_EQ(r.at(1).toByteArray(), QByteArray(1, char(6))) << "chunk " << r.at(0).toInt();
    for (const auto& r : rowsOf(7)) EXPECT_TRUE(r.at(1).toByteArray().isEmpty()) << "chunk " << r.at(0).toInt();
    EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l));

    struct Command {
        const char* what;
        std::function<CommandResult()> run;
    };
    const std::vector<Command> commands = {
        {"take the undo copy", [&] { return l->takeUndoCopy(); }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"invert all again", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"restore the undo copy", [&] { return l->restoreUndoCopy(); }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"undo last filter", [&] { return l->undoLastFilter(); }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"invert last", [&] { return l->invertLast(QStringLiteral("上次反选-")); }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"a filter",
         [&] {
             return runNumberFilter(*l, NumberKind::Keep, {5, 9}, QStringLiteral("保留"));
         }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"a manual exclusion",
         [&] {
             l->toggleManual(7, QStringLiteral("手工删除"));
             return l->lastResult();
         }},
        {"reset", [&] { return l->resetAll(); }},
        {"invert all of a reset list", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
        {"invert all", [&] { return l->invertAll(QStringLiteral("全部反选-")); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run().ok());
        EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l));
    }
}

// The undo copy taken row to row comes only from the bytes the list has in
// memory: a stored Excluded block other than those (its sum changed
// underneath) fails the command and leaves the stored rows as they were.
TEST(BetListStore, InvertAllCopiesOnlyTheBytesItKnows) {
    TempDb t;
    auto l = buildStored(*t.db, front18(), 7);
    ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {3, 4}, QStringLiteral("相克")).ok());
    t.db->execute(QStringLiteral("UPDATE zuheChunk SET sum = sum + 1 WHERE name = ?1 AND part = 1 AND chunk = 1"),
                  {kT});
    const auto before = dump(*t.db, QStringLiteral("zuheChunk"));
    const CommandResult r = l->invertAll(QStringLiteral("全部反选-"));
    EXPECT_EQ(r.outcome, CommandResult::Failed);
    EXPECT_EQ(dump(*t.db, QStringLiteral("zuheChunk")), before);
}

// ------------------------------------------------------- the log

long long logSize(const QString& path) { return QFileInfo(path + QStringLiteral("-wal")).size(); }

// Every command leaves its list in the file itself when it returns, and
// many filter and reset pairs keep the log bounded (each pair writes about
// 1 MB here, so a log that is not started again passes the bound within
// the first twenty); another window's idle connection to the file does not
// hold it back, one in the middle of a read holds it only until the read
// is done. Closing the last connection leaves no log.
TEST(BetListStore, LogStaysBounded) {
    TempDb t;
    auto l = buildStored(*t.db, seq(1, 20));
    ASSERT_EQ(l->size(), 434112);
    EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l)) << "after the build";
    auto other = plat::Database::open(t.path);
    constexpr long long bound = 4 << 20;
    long long worst = 0;
    for (int k = 0; k < 80; ++k) {
        ASSERT_TRUE(
            runNumberFilter(*l, NumberKind(k % 3), {1 + k % 20, 1 + (k * 7) % 20}, QStringLiteral("号码")).ok());
        worst = std::max(worst, logSize(t.path));
        if (k % 10 == 0) {
            EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l)) << "filter " << k;
        }
        ASSERT_TRUE(l->resetAll().ok());
        worst = std::max(worst, logSize(t.path));
        if (k % 10 == 9) {
            EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l)) << "reset " << k;
        }
    }
    EXPECT_LE(worst, bound);

    {
        const long long before = logSize(t.path);
        plat::Statement reading(*other, QStringLiteral("SELECT chunk FROM zuheChunk"));
        ASSERT_TRUE(reading.step());
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(runNumberFilter(*l, NumberKind::Conflict, {2 + k, 9}, QStringLiteral("号码")).ok());
            ASSERT_TRUE(l->resetAll().ok());
        }
        EXPECT_GT(logSize(t.path), before) << "a reader of the file keeps the log it reads from";
    }
    ASSERT_TRUE(l->invertAll(QStringLiteral("全部反选-")).ok());
    EXPECT_EQ(fingerprintOfFileAlone(t.path), fingerprint(*l));
    EXPECT_LE(logSize(t.path), bound);
    auto back = Store::load(*other, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded);
    EXPECT_EQ(fingerprint(*back.list), fingerprint(*l));
    back.list.reset();
    l.reset();
    t.db.reset();
    other.reset();
    EXPECT_FALSE(QFileInfo::exists(t.path + QStringLiteral("-wal")));
}

// A write that fails on a full disk leaves no log behind; and closing the
// connection empties a log that another connection's read kept, though that
// connection stays open.
TEST(BetListStore, FullDiskLeavesNoLog) {
    TempDb t;
    auto l = buildStored(*t.db, seq(1, 9));
    step(*l, 0);
    const long long pages = t.db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const long long pageSize = t.db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // Room for 4 MB more, about half the big build below.
    t.db->scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + (4 << 20) / pageSize));
    // Bets with no order to compress: 8 bytes a bet stored.
    std::vector<Packed> scattered;
    std::uint64_t x = 88172645463325252ULL;
    for (int i = 0; i < 1000000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::vector<int> v(7);
        for (int k = 0; k < 7; ++k) v[size_t(k)] = 1 + int((x >> (8 * k)) % (k < 5 ? 35 : 12));
        scattered.push_back(pack(v));
    }
    auto bigBuild = [&] {
        // Fails when about half stored, after some of it went to the log.
        auto r = build(kT, Shape::twoZone(35, 12), given(scattered), t.db.get());
        EXPECT_EQ(r.outcome, BuildResult::Failed);
        EXPECT_EQ(r.sqliteCode & 0xff, SQLITE_FULL) << r.error.toStdString();
    };
    long long most = 0;
    // A small cache that spills early, so the build's pages go to the log
    // before the disk fills (as a build larger than the spill limit does).
    t.db->scalar(QStringLiteral("PRAGMA cache_size = -256"));
    t.db->scalar(QStringLiteral("PRAGMA cache_spill = 8"));
    Store::setWriteHook([&](int) { most = std::max(most, logSize(t.path)); });
    bigBuild();
    Store::setWriteHook({});
    EXPECT_GT(most, 1 << 20) << "the failed build was to write to the log";
    EXPECT_EQ(logSize(t.path), 0);
    EXPECT_EQ(fingerprintLoaded(*t.db), fingerprint(*l));

    auto other = plat::Database::open(t.path);
    {
        plat::Statement reading(*other, QStringLiteral("SELECT chunk FROM zuheChunk"));
        ASSERT_TRUE(reading.step());
        step(*l, 1);
        bigBuild();
        EXPECT_GT(logSize(t.path), 0) << "the log read from stays while the read goes on";
    }
    const auto committed = fingerprint(*l);
    l.reset();
    t.db.reset();
    EXPECT_EQ(logSize(t.path), 0) << "closing empties the log";
    auto back = Store::load(*other, kT);
    ASSERT_EQ(back.status, Store::LoadResult::Loaded);
    EXPECT_EQ(fingerprint(*back.list), committed);
    EXPECT_EQ(other->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// ------------------------------------------------------- killed processes

// The child: opens the database named by the environment and runs one
// operation, killing itself with SIGKILL at the write named (row number, or
// -1 just before the commit, or 0 after the whole operation).
TEST(BetListKill, Child) {
    const QString path = qEnvironmentVariable("BETLIST_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the kill tests only";
    const QString op = qEnvironmentVariable("BETLIST_CHILD_OP");
    const int at = qEnvironmentVariableIntValue("BETLIST_CHILD_AT");
    // Killed that many microseconds into the copy of the log into the file.
    const QString copyKill = qEnvironmentVariable("BETLIST_CHILD_COPY_US");
    auto db = plat::Database::open(path);
    // The copy's length is printed with "copied", so the parent can aim its
    // later kills at the copy this machine really does.
    auto copyStart = std::make_shared<std::chrono::steady_clock::time_point>();
    Store::setWriteHook([at, copyKill, copyStart](int row) {
        if (at != 0 && row == at) std::raise(SIGKILL);
        if (row == -2) {
            *copyStart = std::chrono::steady_clock::now();
            if (!copyKill.isEmpty())
                std::thread([us = copyKill.toLongLong()] {
                    std::this_thread::sleep_for(std::chrono::microseconds(us));
                    std::raise(SIGKILL);
                }).detach();
        }
        if (row == -3) {
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - *copyStart);
            std::printf("copied %lld\n", (long long)us.count());
            std::fflush(stdout);
        }
    });
    if (op == QLatin1String("sequence")) {
        // Runs the sequence until the parent kills it.
        auto l = Store::load(*db, kT).list;
        ASSERT_TRUE(l);
        for (int k = 0;; ++k) {
            // Steps 0..k-1 have committed.
            std::printf("%d\n", k);
            std::fflush(stdout);
            step(*l, k);
        }
    }
    if (op == QLatin1String("build")) {
        buildStored(*db, seq(1, 17));
    } else {
        auto l = Store::load(*db, kT).list;
        ASSERT_TRUE(l);
        if (op == QLatin1String("filter")) runNumberFilter(*l, NumberKind::Keep, {3, 4}, QStringLiteral("保留"));
        if (op == QLatin1String("invert")) l->invertAll(QStringLiteral("全部反选-"));
        if (op == QLatin1String("history")) runHistoryFilter(*l, Zone::Whole, 4, realDraws(300), historyWhy());
    }
    std::printf("done\n");
    std::fflush(stdout);
    std::raise(SIGKILL);  // after the operation: nothing may be lost either
}

QProcess* startChild(const QString& db, const QString& op, int at, bool readOutput = false, long long copyUs = -1) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BETLIST_CHILD_DB"), db);
    env.insert(QStringLiteral("BETLIST_CHILD_OP"), op);
    env.insert(QStringLiteral("BETLIST_CHILD_AT"), QString::number(at));
    if (copyUs >= 0) env.insert(QStringLiteral("BETLIST_CHILD_COPY_US"), QString::number(copyUs));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!readOutput) p->setStandardOutputFile(QProcess::nullDevice());
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BetListKill.Child")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

struct KillOp {
    const char* name;
    std::function<void(BetList&)> run;  // null: a build of other picks
};

const std::vector<KillOp>& killOps() {
    static const std::vector<KillOp> ops = {
        {"filter",
         [](BetList& l) {
             runNumberFilter(l, NumberKind::Keep, {3, 4}, QStringLiteral("保留"));
         }},
        {"invert", [](BetList& l) { l.invertAll(QStringLiteral("全部反选-")); }},
        {"history", [](BetList& l) { runHistoryFilter(l, Zone::Whole, 4, realDraws(300), historyWhy()); }},
        {"build", nullptr},
    };
    return ops;
}

// The stored list the kill tests start from: built, then two commands.
std::shared_ptr<BetList> killBase(plat::Database& db) {
    auto l = buildStored(db);
    step(*l, 0);
    step(*l, 2);
    return l;
}

// Waits for the killed child; its output.
QByteArray waitCrashed(QProcess* p) {
    EXPECT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << "the child was to be killed";
    const QByteArray out = p->readAllStandardOutput();
    delete p;
    return out;
}

// Killed at each kind of point of a filter's, an inversion's, a history
// filter's and a build's write: the stored list is whole, and it is the list
// before the command unless the command had committed.
TEST(BetListKill, KilledDuringAWriteLeavesBeforeOrAfter) {
    for (const KillOp& op : killOps()) {
        SCOPED_TRACE(op.name);
        std::uint64_t before = 0, after = 0;
        int rows = 0;
        {
            TempDb t;
            auto base = killBase(*t.db);
            before = fingerprint(*base);
            if (op.run) {
                auto c = base->copy();
                op.run(*c);
                after = fingerprint(*c);
            } else {
                auto r = build(kT, Shape::twoZone(35, 12), combinations(seq(1, 17), 17, 5, seq(1, 8), 8, 2), nullptr);
                after = fingerprint(*r.list);
            }
            ASSERT_NE(before, after);
            // How many rows the write puts down.
            Store::setWriteHook([&](int row) { rows = std::max(rows, row); });
            if (op.run)
                op.run(*base);
            else
                buildStored(*t.db, seq(1, 17));
            Store::setWriteHook({});
            ASSERT_GT(rows, 4);
        }
        for (int at : {1, 2, rows / 2, rows, -1, 0}) {
            SCOPED_TRACE(::testing::Message() << "killed at " << at << " of " << rows << " rows");
            TempDb t;
            killBase(*t.db);
            waitCrashed(startChild(t.path, QString::fromLatin1(op.name), at));
            auto back = Store::load(*t.db, kT);
            ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
            EXPECT_EQ(fingerprint(*back.list), at == 0 ? after : before);
        }
    }
}

// Killed from outside at any moment of a run of commands: the stored list
// is always the list after some whole number of them.
TEST(BetListKill, KilledAtAnyMomentLeavesAWholeCommand) {
    std::mt19937 rng(21);
    for (int round = 0; round < 4; ++round) {
        TempDb t;
        auto base = buildStored(*t.db, seq(1, 16));
        auto replay = base->copy();
        QProcess* p = startChild(t.path, QStringLiteral("sequence"), 0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + rng() % 500));
        p->kill();
        // The last step the child began; a write's "copied" may come after it.
        const QList<QByteArray> lines = waitCrashed(p).trimmed().split('\n');
        int k = 0;
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            bool number = false;
            const int n = it->toInt(&number);
            if (number) {
                k = n;
                break;
            }
        }
        auto back = Store::load(*t.db, kT);
        ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
        // Killed while running step k: the list after k steps, or after k + 1
        // when step k had committed.
        for (int i = 0; i < k; ++i) step(*replay, i);
        const auto stored = fingerprint(*back.list);
        const bool atK = fingerprint(*replay) == stored;
        step(*replay, k);
        EXPECT_TRUE(atK || fingerprint(*replay) == stored)
            << "round " << round << ": the stored list is neither the list after " << k << " nor after " << k + 1
            << " commands";
        std::printf("  round %d: the child was killed in command %d\n", round, k);
    }
}

// Killed at random moments of the copy of a committed build's or filter's
// log into the file: the committed list is stored whole, and the file is
// sound.
TEST(BetListKill, KilledDuringTheCopyLosesNothing) {
    for (const char* op : {"build", "filter"}) {
        SCOPED_TRACE(op);
        // The list the command commits, and how long the copy takes here.
        std::uint64_t after = 0;
        double copy = 0;
        {
            TempDb t;
            auto base = killBase(*t.db);
            std::chrono::steady_clock::time_point start;
            std::chrono::steady_clock::time_point end;
            Store::setWriteHook([&](int row) {
                if (row == -2) start = std::chrono::steady_clock::now();
                if (row == -3) end = std::chrono::steady_clock::now();
            });
            if (QByteArray(op) == "build") {
                after = fingerprint(*buildStored(*t.db, seq(1, 17)));
            } else {
                runNumberFilter(*base, NumberKind::Keep, {3, 4}, QStringLiteral("保留"));
                after = fingerprint(*base);
            }
            copy = std::chrono::duration<double>(end - start).count();
            Store::setWriteHook({});
        }
        // The copy in a child can be much shorter than the one measured here
        // (a loaded machine, a disk whose syncs vary): a child whose kill came
        // after its copy tells how long the copy took, and the next kills aim
        // inside that, until one lands inside or the runs run out.
        int inside = 0, runs = 0;
        const int least = 6, most = 30;
        for (; runs < most && (runs < least || inside == 0); ++runs) {
            // Spread over the first four fifths of the copy: the kill needs a
            // moment to land.
            const int slot = runs % least;
            const long long us = (long long)(copy * 1e6 * 0.8 * (slot + 0.5) / least);
            SCOPED_TRACE(::testing::Message() << "killed " << us << " us into a copy of about " << copy * 1e6 << " us");
            TempDb t;
            addOtherTables(*t.db);
            const auto moban = dump(*t.db, QStringLiteral("moban"));
            killBase(*t.db);
            t.db.reset();
            const QByteArray out = waitCrashed(startChild(t.path, QString::fromLatin1(op), 0, true, us));
            const int at = out.indexOf("copied ");
            if (at < 0) {
                ++inside;
            } else {
                const long long took = out.mid(at + 7).split('\n').front().trimmed().toLongLong();
                if (took > 0) copy = std::min(copy, took * 1e-6);
            }
            t.reopen();
            EXPECT_EQ(t.db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            auto back = Store::load(*t.db, kT);
            ASSERT_EQ(back.status, Store::LoadResult::Loaded) << back.error.toStdString();
            EXPECT_EQ(fingerprint(*back.list), after);
            EXPECT_EQ(dump(*t.db, QStringLiteral("moban")), moban);
        }
        std::printf("  %s: %d of %d children killed inside a copy of about %.1f ms\n", op, inside, runs, copy * 1e3);
        EXPECT_GT(inside, 0) << "no kill landed inside the copy";
    }
}

}  // namespace
