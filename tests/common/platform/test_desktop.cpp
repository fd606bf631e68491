/*
 * These tests check what is handed to the desktop for opening, and the lock that lets one copy of
 * a program run per key. The opener tests swap in a recording function, or a fake opener program
 * whose exit code they choose. The lock tests point the runtime folder at a temporary one and,
 * where a second process is needed, start this same test program again with a filter for one
 * helper test. The key reaches such a child through an environment variable, and it answers by
 * exit code or by a line on its standard output.
 */
#include "common/platform/desktop.h"
#include "tests/support/fake_opener.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, so the child inherits the variables set with qputenv just before.
extern char** environ;

using plat::SingleInstance;

namespace {

// The helper tests at the end skip themselves unless their variable is set, so an ordinary run of
// the whole program passes over them.
constexpr char kChildKeyVar[] = "PLAT_TEST_SINGLE_INSTANCE_CHILD_KEY";
constexpr char kHolderKeyVar[] = "PLAT_TEST_SINGLE_INSTANCE_HOLDER_KEY";

// Records each address that gets as far as the desktop and replies with answer, so a test can tell
// a refusal made beforehand from a failure of the desktop itself.
class Opener : public ::testing::Test {
protected:
    void SetUp() override {
        plat::setDesktopOpener([this](const QUrl& url) {
            opened << url;
            return answer;
        });
    }
    // The installed lambda holds this, so it must be taken out before the fixture is destroyed.
    void TearDown() override { plat::setDesktopOpener(nullptr); }

    QList<QUrl> opened;
    bool answer = true;
};

// QUrl lower-cases the scheme, so HTTPS counts as https. A mail address may come bare, or with
// mailto: and blanks around it; both reach the desktop as one mailto: address.
TEST_F(Opener, HandsValidAddressesToTheDesktop) {
    EXPECT_TRUE(plat::openUrl(QUrl(QStringLiteral("http://127.0.0.1/index-3.html"))));
    EXPECT_TRUE(plat::openUrl(QUrl(QStringLiteral("HTTPS://example.test/contact.html"))));
    EXPECT_TRUE(plat::openMail(QStringLiteral("service@example.test")));
    EXPECT_TRUE(plat::openMail(QStringLiteral(" mailto:help@example.test ")));
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://127.0.0.1/index-3.html"));
    EXPECT_EQ(opened[2].toString(), QStringLiteral("mailto:service@example.test"));
    EXPECT_EQ(opened[3].toString(), QStringLiteral("mailto:help@example.test"));

    // The file has to exist, since openFile refuses a path that leads nowhere; being empty does
    // not matter.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Print.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(plat::openFile(path));
    ASSERT_EQ(opened.size(), 5);
    EXPECT_TRUE(opened[4].isLocalFile());
    EXPECT_EQ(opened[4].toLocalFile(), QFileInfo(path).absoluteFilePath());

    // The desktop's own failure is passed back.
    answer = false;
    EXPECT_FALSE(plat::openUrl(QUrl(QStringLiteral("https://example.test/"))));
}

// The desktop's opener is watched to its end: one that starts and then
// finds no application for the file is heard, with its words; one that
// opens the file is not.
TEST(DesktopOpener, AnOpenerThatStartsButFailsIsHeard) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Print-20260304-050607.odt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Code 3 plays an opener that starts and then gives up, 0 one that succeeds.
    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        testing_support::FakeDesktopOpener opener(exitCode);
        std::optional<QString> failure;
        // True in both rounds, because it only says the opener was started; the failure comes
        // later through the callback.
        ASSERT_TRUE(plat::openFile(file, [&](const QString& why) { failure = why; }));
        if (exitCode != 0) {
            // qWaitFor keeps the event loop running, so the callback can arrive during the wait,
            // for up to 20 seconds.
            ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 20000));
            EXPECT_EQ(*failure, QStringLiteral("xdg-open: no method available"));
        } else {
            ASSERT_TRUE(opener.waitForRuns(1));
            EXPECT_FALSE(failure);
        }
        EXPECT_EQ(opener.opened(), QStringList{file});
    }
}

TEST_F(Opener, RefusesWhatIsNoWebAddressMailOrFile) {
    // Refused here are schemes other than web and mail, a relative path, a web address without a
    // host, a mail address without a recipient, an empty address and a file on another host.
    for (const char* address :
         {"ftp://127.0.0.1/file", "javascript:alert(1)", "data:text/html,hi", "smb://server/share", "relative/path.txt",
          "http://", "mailto:", "", "file://remotehost/share/x"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(plat::openUrl(QUrl(QString::fromLatin1(address))));
    }
    EXPECT_FALSE(plat::openFile(QString()));
    EXPECT_FALSE(plat::openFile(QStringLiteral("/no/such/dir/Print.txt")));
    EXPECT_FALSE(plat::openMail(QString()));
    EXPECT_FALSE(plat::openMail(QStringLiteral("mailto:")));
    EXPECT_FALSE(plat::openMail(QStringLiteral("two words@example.test")));
    // A line break in the address could begin a further mail header, here a Bcc.
    EXPECT_FALSE(plat::openMail(QStringLiteral("a@b.test\nBcc: x@y.test")));
    // The recorder would have answered true, so the refusals came before the desktop was asked.
    EXPECT_TRUE(opened.isEmpty());
}

// Gives each test a runtime folder and a key of its own, and puts the caller's environment back
// afterwards.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        saved = qgetenv("ZONEPICK_RUNTIME_DIR");
        // qgetenv returns an empty value both for an unset variable and for an empty one; this
        // flag tells them apart when restoring.
        hadSaved = qEnvironmentVariableIsSet("ZONEPICK_RUNTIME_DIR");
        qputenv("ZONEPICK_RUNTIME_DIR", runtime.path().toUtf8());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests, and test programs running side by side,
        // from meeting on one lock.
        key =
            QStringLiteral("plat-%1-%2").arg(QString::fromLatin1(info->name())).arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        if (hadSaved)
            qputenv("ZONEPICK_RUNTIME_DIR", saved);
        else
            qunsetenv("ZONEPICK_RUNTIME_DIR");
    }

    // Waits at most 50 times 100 ms, about five seconds. spy.wait runs the event loop, which the
    // listening copy in this same process needs to notice a wake-up.
    static bool waitFor(QSignalSpy& spy, int count) {
        for (int i = 0; i < 50 && spy.count() < count; ++i) spy.wait(100);
        return spy.count() >= count;
    }

    QTemporaryDir runtime;
    QByteArray saved;
    bool hadSaved = false;
    QString key;
};

TEST_F(SingleInstanceTest, SecondCopyIsRefusedAndWakesTheFirst) {
    SingleInstance first(key);
    QSignalSpy spy(&first, &SingleInstance::activated);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock());  // asking again changes nothing
    EXPECT_TRUE(first.isPrimary());
    EXPECT_TRUE(first.lockFilePath().startsWith(runtime.path()));
    EXPECT_TRUE(QFileInfo::exists(first.lockFilePath()));

    {
        // The refused copy is destroyed at the end of this block and must not take the first one's
        // lock with it; the third copy below is still refused.
        SingleInstance second(key);
        EXPECT_FALSE(second.tryLock());
        EXPECT_FALSE(second.isPrimary());
    }
    EXPECT_TRUE(waitFor(spy, 1));

    SingleInstance third(key);
    EXPECT_FALSE(third.tryLock());
    EXPECT_TRUE(waitFor(spy, 2));
    // Exactly two, one for each refused copy: the repeated tryLock of the first did not signal
    // itself.
    EXPECT_EQ(spy.count(), 2);

    // Another key is another program.
    SingleInstance other(key + QStringLiteral("-other"));
    EXPECT_TRUE(other.tryLock());
}

TEST_F(SingleInstanceTest, LockIsFreedWhenTheFirstCopyEnds) {
    auto first = std::make_unique<SingleInstance>(key);
    ASSERT_TRUE(first->tryLock());
    const QString lockPath = first->lockFilePath();
    // Destroying the holder removes the lock file as well as freeing the lock.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockPath));

    SingleInstance next(key);
    // The next copy must take over listening too, not just the lock, or the late one could not
    // wake it.
    QSignalSpy spy(&next, &SingleInstance::activated);
    EXPECT_TRUE(next.tryLock());
    SingleInstance late(key);
    EXPECT_FALSE(late.tryLock());
    EXPECT_TRUE(waitFor(spy, 1));
}

TEST_F(SingleInstanceTest, LockOfACopyThatDiedIsTakenOver) {
    // A child run of this program takes the lock and exits without releasing
    // it, leaving the lock file and the socket as a crash would.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZONEPICK_RUNTIME_DIR"), runtime.path());
    env.insert(QString::fromLatin1(kChildKeyVar), key);
    // Lets the child start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.HoldLockAndDie")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Leaving through _Exit(0) counts as a normal exit, and code 0 says the child did get the
    // lock.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    SingleInstance fresh(key);
    // The path is known before tryLock, so the leftover file can be seen before it is taken over.
    ASSERT_TRUE(QFileInfo::exists(fresh.lockFilePath()));  // left behind
    QSignalSpy spy(&fresh, &SingleInstance::activated);
    EXPECT_TRUE(fresh.tryLock());

    // The new copy listens in place of the dead one.
    SingleInstance second(key);
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(waitFor(spy, 1));
}

// posix_spawn is used here because QProcess would collect the child's exit by itself. Started this
// way, the killed child stays in the process table until waitpid, so a check that merely asks
// whether its process id exists would still find it.
TEST_F(SingleInstanceTest, LockIsTakenOverRightAfterItsOwnerIsKilled) {
    // A child run of this program takes the lock and waits; it is killed
    // (kill -9) and the next copy starts at once, before the child has
    // finished dying and before anyone collected its exit.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe; it has no use for the read
    // end, closed next.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray filter = "--gtest_filter=SingleInstanceChild.HoldLockUntilKilled";
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(filter.constData()), nullptr};
    // Set only around the spawn: the child receives its copy, and later children of this program
    // do not.
    qputenv(kHolderKeyVar, key.toUtf8());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ);
    qunsetenv(kHolderKeyVar);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now. If the child dies early, the read loop below meets
    // the end of the pipe instead of waiting forever.
    ASSERT_EQ(spawned, 0);
    // Its "locked" line says it holds the lock.
    QByteArray said;
    // Read byte by byte, because the test framework's own output comes before the expected line
    // and the child, which stays alive, never closes the pipe.
    char c = 0;
    while (!said.endsWith("locked\n") && ::read(out[0], &c, 1) == 1) said += c;
    ::close(out[0]);
    ASSERT_TRUE(said.endsWith("locked\n")) << said.toStdString();
    {
        SingleInstance refused(key);
        EXPECT_FALSE(refused.tryLock());  // while it runs, it is the running copy
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    SingleInstance next(key);
    // Nothing waits between the kill and this call. The result is kept until the child has been
    // collected.
    const bool took = next.tryLock();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(took);
    // Ended by a signal, so the child had no chance to release its lock in an orderly way.
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(SingleInstanceTest, NoPlaceForTheLockStillLetsTheProgramStart) {
    // The runtime folder lies below a plain file, so no lock can be made:
    // better two copies than none.
    const QString blocker = runtime.filePath(QStringLiteral("plainfile"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder cannot be created beneath a plain file. TearDown restores the variable.
    qputenv("ZONEPICK_RUNTIME_DIR", (blocker + QStringLiteral("/sub")).toUtf8());
    SingleInstance first(key);
    SingleInstance second(key);
    EXPECT_TRUE(first.tryLock());
    EXPECT_TRUE(second.tryLock());
}

// Where the lock lives must not depend on the temp folder or the session:
// two copies started with different TMPDIR and XDG_RUNTIME_DIR see each other.
TEST_F(SingleInstanceTest, CopiesWithDifferentTempFoldersSeeEachOther) {
    QTemporaryDir dataHome, tmpA, tmpB, runA;
    ASSERT_TRUE(dataHome.isValid() && tmpA.isValid() && tmpB.isValid() && runA.isValid());
    const QStringList vars{"XDG_DATA_HOME", "TMPDIR", "XDG_RUNTIME_DIR"};
    // An empty optional marks a variable that was not set, so it is unset again rather than left
    // empty.
    std::vector<std::optional<QByteArray>> previous;
    for (const QString& v : vars)
        previous.push_back(qEnvironmentVariableIsSet(qPrintable(v)) ? std::optional(qgetenv(qPrintable(v)))
                                                                    : std::nullopt);
    // This override would decide the place of the lock; without it the default location is tested.
    qunsetenv("ZONEPICK_RUNTIME_DIR");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("TMPDIR", tmpA.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runA.path().toUtf8());
    const QString shortKey = QStringLiteral("si-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(shortKey);
        QSignalSpy spy(&first, &SingleInstance::activated);
        ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(first.lockFilePath().startsWith(dataHome.path())) << first.lockFilePath().toStdString();
        EXPECT_FALSE(first.lockFilePath().startsWith(tmpA.path()));

        QProcess child;
        // The snapshot already contains the XDG_DATA_HOME set above, so both processes share that
        // folder while the temp folder differs and the session folder is absent.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ZONEPICK_RUNTIME_DIR"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), tmpB.path());
        env.insert(QString::fromLatin1(kChildKeyVar), shortKey);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SingleInstanceChild.TryLockOnce")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Code 3 can only come from the helper's refusal: a skipped or passed test run ends with 0
        // and a failed one with 1.
        EXPECT_EQ(child.exitCode(), 3) << "the second copy did not see the first: "
                                       << child.readAllStandardError().toStdString();
        EXPECT_TRUE(waitFor(spy, 1));
    }
    // Done after the block above, so the first copy was destroyed while its own environment still
    // held.
    for (std::size_t i = 0; i < previous.size(); ++i) {
        if (previous[i])
            qputenv(qPrintable(vars[int(i)]), *previous[i]);
        else
            qunsetenv(qPrintable(vars[int(i)]));
    }
}

// Only runs as the child of CopiesWithDifferentTempFoldersSeeEachOther: 0 when
// it got the lock, 3 when another copy holds it.
TEST(SingleInstanceChild, TryLockOnce) {
    const QString key = qEnvironmentVariable(kChildKeyVar);
    if (key.isEmpty()) GTEST_SKIP() << "helper for CopiesWithDifferentTempFoldersSeeEachOther";
    SingleInstance instance(key);
    // _Exit ends the process on the spot, without destructors or the framework's closing report,
    // so the code reaches the parent as given.
    std::_Exit(instance.tryLock() ? 0 : 3);
}

// Only runs as the child of LockOfACopyThatDiedIsTakenOver.
TEST(SingleInstanceChild, HoldLockAndDie) {
    const QString key = qEnvironmentVariable(kChildKeyVar);
    if (key.isEmpty()) GTEST_SKIP() << "helper for LockOfACopyThatDiedIsTakenOver";
    auto* instance = new SingleInstance(key);  // never destroyed: the lock stays
    std::_Exit(instance->tryLock() ? 0 : 3);
}

// Only runs as the child of LockIsTakenOverRightAfterItsOwnerIsKilled, which reads its output and
// then kills it.
TEST(SingleInstanceChild, HoldLockUntilKilled) {
    const QString key = qEnvironmentVariable(kHolderKeyVar);
    if (key.isEmpty()) GTEST_SKIP() << "helper for LockIsTakenOverRightAfterItsOwnerIsKilled";
    auto* instance = new SingleInstance(key);
    // Leaving without the "locked" line ends the pipe, and the parent's check of what was said
    // fails.
    if (!instance->tryLock()) std::_Exit(3);
    // Memory in use makes the end of the process take a moment, as a real copy's does.
    const std::size_t size = std::size_t(256) << 20;
    char* block = static_cast<char*>(std::malloc(size));
    // Writing to the 256 MB makes the system really supply the pages; malloc alone may only
    // reserve them. If the allocation fails, the test goes on without the delay.
    if (block) std::memset(block, 1, size);
    ::write(STDOUT_FILENO, "locked\n", 7);
    // pause returns after a handled signal, hence the loop; SIGKILL cannot be handled and ends it.
    for (;;) ::pause();
}

}  // namespace
