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
//
// The work a digest names is a few digits among hundreds of bytes, which a
// mutation of the file alone seldom turns into many times as much: a choice
// scales the memory or the passes of one digest of the text, so that the
// fuzzing reaches past the program's own limits within a few steps.
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <QDir>
#include <QRegularExpression>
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

// The choices of scaleDigest: 0 leaves the text as it is; 1, 3, 5 ...
// double the memory once, twice, three times ..., 2, 4, 6 ... the passes,
// up to 65536 times.
constexpr int kScales = 33;

// The list with one digest asking for more work, and that digest up to its
// salt's end ("" when the list was left as it was).
struct Scaled {
    QByteArray list;
    QString digest;
};

// `list` with the `which`th digest of the form hashPassword writes (counted
// round the digests of the text) scaled as `scale` says: a number past the
// ten digits the form allows stays at its largest, so that only the
// program's limits stand between such a digest and its run.
Scaled scaleDigest(const QByteArray& list, int which, int scale) {
    if (scale == 0) return {list, {}};
    static const QRegularExpression digest(
        QStringLiteral("\\$argon2id\\$v=19\\$m=([0-9]+),t=([0-9]+),p=1\\$[A-Za-z0-9+/]*"));
    QString text = QString::fromLatin1(list);  // byte for byte, back by toLatin1
    std::vector<QRegularExpressionMatch> found;
    for (auto it = digest.globalMatch(text); it.hasNext();) found.push_back(it.next());
    if (found.empty()) return {list, {}};
    const QRegularExpressionMatch& m = found[std::size_t(which) % found.size()];
    const int field = scale % 2 == 1 ? 1 : 2;
    const int shift = (scale + 1) / 2;
    const unsigned long long largest = 9999999999ULL, was = m.captured(field).toULongLong();
    const QString now = QString::number(was > (largest >> shift) ? largest : was << shift);
    QString scaled = m.captured(0);
    scaled.replace(m.capturedStart(field) - m.capturedStart(0), m.capturedLength(field), now);
    text.replace(m.capturedStart(0), m.capturedLength(0), scaled);
    return {text.toLatin1(), scaled};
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
    const int scale = in.choose(kScales);
    const Scaled scaled = scaleDigest(in.rest(), pick, scale);
    fuzzing::putSettingsFile(plat::settingsFile(app), scaled.list);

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
    // password dialog; a legacy or weaker password is renewed on entry. The
    // user is the one whose digest was scaled, where there is one.
    int index = 1 + pick % n;
    for (int i = n; i >= 1 && !scaled.digest.isEmpty(); --i)
        if (users.password(i).startsWith(scaled.digest)) index = i;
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
