// The user list both programs keep in their settings (KXZRSQ, KXDRPW) as the
// start-up window reads it (UserRegistry::load) and signs a user in with it:
// a list written by the program's own registry (a user without a password,
// one with a legacy plain password, one with a digest of weaker limits and
// one with a digest of the program's), edited by hand as the input's bytes.
// Whatever the file holds, the list has 0..MaxUsers entries, each named, the
// last user among them; a digest the program cannot check is told as a
// damaged entry naming its user and is never run (a digest asking for
// gigabytes or hours would stop the run: -rss_limit_mb, -timeout); any other
// password is checked, a plain one exactly; and what a sign-in writes (a
// fresh digest, the last user) reads back with the rest of the list as it
// was read.
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

enum { Listed, Damaged };

struct Entry {
    QString name, password;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const common::UserRegistry& users) {
    std::vector<Entry> out;
    for (int i = 1; i <= users.count(); ++i) out.push_back({users.name(i), users.password(i)});
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every save is synced to disk: in memory where there is room.
    static QTemporaryDir root(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_users-XXXXXX")
                                                                        : QDir::tempPath() + "/fuzz_users-XXXXXX");
    FUZZ_CHECK(root.isValid());  // never the user's own settings
    static fuzzing::Tally tally("fuzz_user_list", "a user signed in", {"with users", "damaged passwords told"});
    // What a sign-in stores in place of a legacy or weaker value, made once:
    // each digest takes the program's memory and passes.
    static const QString fresh = plat::hashPassword(QStringLiteral("pw"));
    tally.input();
    plat::setSettingsRoot(root.path());
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path());

    fuzzing::Input in(data, size);
    const QString app = in.choose(2) ? QStringLiteral("KXDRPW") : QStringLiteral("KXZRSQ");
    const int pick = in.choose(256);
    const int typedChoice = in.choose(4);
    fuzzing::putSettingsFile(plat::settingsFile(app), in.rest());

    common::UserRegistry users(app);
    users.load();
    const int n = users.count();
    FUZZ_CHECK(n >= 0 && n <= common::MaxUsers && users.names().size() == n);
    FUZZ_CHECK(n == 0 ? users.lastUserIndex() == 0 : users.lastUserIndex() >= 1 && users.lastUserIndex() <= n);
    for (int i = 1; i <= n; ++i) {
        FUZZ_CHECK(!users.name(i).isEmpty());
        const QString& stored = users.password(i);
        const QString problem = users.passwordProblem(i);
        const bool damaged = plat::isPasswordDigest(stored) && !plat::isCheckableDigest(stored);
        FUZZ_CHECK(problem.isEmpty() != damaged);
        if (!damaged) continue;
        tally.count(Damaged);
        FUZZ_CHECK(problem.contains(QStringLiteral("用户“") + users.name(i) + QStringLiteral("”")));
        FUZZ_CHECK(!common::verifyStoredPassword(stored, QStringLiteral("pw")).ok);
    }
    if (n == 0) return 0;
    tally.count(Listed);

    // The sign-in of one user as the start-up window does it: a name that
    // cannot be a folder or a damaged password is refused before the
    // password dialog; a legacy or weaker password is renewed on entry.
    const int index = 1 + pick % n;
    const QString name = users.name(index), stored = users.password(index);
    const QString typed[] = {QStringLiteral("pw"), QStringLiteral("secret"), stored, QString()};
    const QString& answer = typed[typedChoice];
    const std::vector<Entry> before = entries(users);
    std::vector<Entry> expected = before;
    bool entered = false;
    if (common::isValidUserName(name) && users.passwordProblem(index).isEmpty()) {
        if (stored.isEmpty()) {
            entered = true;
        } else {
            const common::PasswordCheck c = common::verifyStoredPassword(stored, answer);
            if (!plat::isPasswordDigest(stored)) FUZZ_CHECK(c.ok == (stored == answer) && (!c.ok || c.needsRehash));
            entered = c.ok;
            if (c.ok && c.needsRehash) {
                FUZZ_CHECK(users.setPassword(index, fresh));
                expected[std::size_t(index - 1)].password = fresh;
            }
        }
    }
    if (!entered) return 0;
    tally.passed();
    users.setLastUser(index);
    FUZZ_CHECK(entries(users) == expected);

    // What the sign-in wrote, read back as the next start reads the list.
    common::UserRegistry again(app);
    again.load();
    FUZZ_CHECK(entries(again) == expected);
    FUZZ_CHECK(again.lastUserIndex() == index);
    return 0;
}
