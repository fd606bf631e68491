// A list window's filter command killed in the middle of storing its result:
// a child process opens the list window on a copy of a working database,
// runs the window's own filter command (the member the button and the
// template replay call) and kills itself with SIGKILL at a chosen row of the
// write. The list the file then holds is whole: the list before the command,
// or after it when the command had committed.
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "common/platform/prompter_scripted.h"
#include "tests/support/real_history.h"
#include "tests/support/stored_list.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

const QString kList = QStringLiteral("zuhe");

// Everything a user can see of a list, folded into one number.
std::uint64_t fingerprint(const betlist::BetList& l) {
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
        for (int k = 0; k < betlist::FlagCount; ++k) f |= std::uint64_t(l.flag(betlist::Flag(k), i)) << k;
        mix(f);
        mix(qHash(l.reason(i)));
        const auto v = l.value(i);
        mix(v ? std::uint64_t(*v) + 1 : 0);
    }
    return h;
}

std::uint64_t storedFingerprint(const QString& path) {
    const auto back = testing_support::readStoredList(path, kList);
    EXPECT_EQ(back.result.status, betlist::Store::LoadResult::Loaded) << back.result.error.toStdString();
    return back ? fingerprint(*back.result.list) : 0;
}

// The filter commands of the window, as its buttons and the template
// replay run them.
struct WindowOp {
    const char* name;
    std::function<void(GAgan&)> run;
};

const std::vector<WindowOp>& windowOps() {
    static const std::vector<WindowOp> ops = {
        {"keep numbers",
         [](GAgan& w) {
             w.TabStrip1_Click(1);
             w.StepAnswer = 2;
             w.EnteredNumbers = {3, 11, 0, 0, 0, 0, 0, 0, 0, 0};
             w.Option25up(2);
         }},
        {"history level 3",
         [](GAgan& w) {
             w.TabStrip1_Click(3);
             w.StepAnswer = 400;
             w.Option26up();
         }},
        {"conflict groups",
         [](GAgan& w) {
             w.TabStrip1_Click(1);
             w.StepAnswer = 3;
             w.GroupSize = 2;
             w.EnteredNumbers = {2, 5, 7, 0, 0, 0, 0, 0, 0, 0};
             w.Option31up();
         }},
    };
    return ops;
}

// The process state a window runs with: the working database and the
// history its filters read.
void useWorkingDatabase(const QString& path) {
    resetState();
    forgetListWindowStates();
    State& s = state::state();
    s.db.CombinationDb = plat::Database::open(path);
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
    const auto& all = testing_support::realTwoZoneHistory();
    for (size_t i = all.size() - 500; i < all.size(); ++i)
        ASSERT_TRUE(s.history.appendDraw(all[i].issue, all[i].numbers).ok);
}

// Runs a window command on the working database at `path`, as the program
// would: the list window of `zuhe` on that file.
void runInWindow(const QString& path, const WindowOp& op) {
    useWorkingDatabase(path);
    {
        GAgan w;
        op.run(w);
    }
    resetState();
}

// The child: the database, the operation and the row of the write to die at
// come from the environment (0: after the whole command).
TEST(ListWindowKill, Child) {
    const QString path = qEnvironmentVariable("LISTWINDOW_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by the kill tests only";
    const QString name = qEnvironmentVariable("LISTWINDOW_CHILD_OP");
    const int at = qEnvironmentVariableIntValue("LISTWINDOW_CHILD_AT");
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    plat::installPrompter(&prompts);
    betlist::Store::setWriteHook([at](int row) {
        if (at != 0 && row == at) std::raise(SIGKILL);
    });
    for (const WindowOp& op : windowOps())
        if (name == QLatin1String(op.name)) runInWindow(path, op);
    std::raise(SIGKILL);  // after the command: nothing may be lost either
}

class ListWindowKilled : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        base = file(QStringLiteral("base"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"), base));
        QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The stored list the commands start from: 239,904 bets over four
        // chunks, one filter and a bet excluded by hand behind it.
        auto stored = lists::openList(base, kList);
        ASSERT_TRUE(stored->build(lists::generatedSource(seqTo(18), 18, seqTo(8), 8)).ok());
        ASSERT_TRUE(stored->invertAll().ok());
        ASSERT_TRUE(stored->resetAll().ok());
        ASSERT_TRUE(stored->toggleManual(70000).value_or(false));
    }
    static std::vector<int> seqTo(int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(i);
        return v;
    }
    QString file(const QString& name) const {
        QDir(dir.path()).mkpath(name);
        return QDir(dir.path()).filePath(name + QStringLiteral("/filnum.mdb"));
    }
    // The base file with its write-ahead log, should a checkpoint not have
    // emptied it yet.
    QString copyOfBase(const QString& name) const {
        const QString path = file(name);
        for (const char* tail : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(tail));
        EXPECT_TRUE(QFile::copy(base, path));
        if (QFile::exists(base + QStringLiteral("-wal")))
            QFile::copy(base + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
        return path;
    }
    static void runChild(const QString& path, const char* op, int at) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LISTWINDOW_CHILD_DB"), path);
        env.insert(QStringLiteral("LISTWINDOW_CHILD_OP"), QString::fromLatin1(op));
        env.insert(QStringLiteral("LISTWINDOW_CHILD_AT"), QString::number(at));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ListWindowKill.Child")});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "the child was to be killed";
    }

    QTemporaryDir dir;
    QString base;
};

TEST_F(ListWindowKilled, TheFileHoldsTheListBeforeOrAfterTheCommand) {
    const std::uint64_t before = storedFingerprint(base);
    for (const WindowOp& op : windowOps()) {
        SCOPED_TRACE(op.name);
        // The command run whole in this process: the list after it, and how
        // many rows its write puts down.
        const QString whole = copyOfBase(QStringLiteral("whole"));
        int rows = 0;
        betlist::Store::setWriteHook([&](int row) { rows = std::max(rows, row); });
        runInWindow(whole, op);
        betlist::Store::setWriteHook({});
        const std::uint64_t after = storedFingerprint(whole);
        ASSERT_NE(after, before) << "the command changed nothing";
        ASSERT_GT(rows, 4);
        for (int at : {1, 2, rows / 2, rows, -1, 0}) {
            SCOPED_TRACE(::testing::Message() << "killed at row " << at << " of " << rows);
            const QString killed = copyOfBase(QStringLiteral("killed"));
            runChild(killed, op.name, at);
            EXPECT_EQ(storedFingerprint(killed), at == 0 ? after : before);
        }
    }
}

}  // namespace
