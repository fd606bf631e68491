/*
 * Keeps a program's numbered user list in the settings store, makes, fills and empties the folder
 * belonging to a name, and runs the prompts for names and passwords. UserRegistry mirrors the
 * store in two parallel vectors: its constructor reads nothing, so load has to come first, and
 * later changes are written through at once. The folder functions know only names, not the
 * registry, so a caller has to keep both in step, as renameUser does by carrying the data before
 * it writes the entry. Folder paths come from userFolderPath, whose empty result means refusal.
 */
#include "common/userlist.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/password.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace common {

namespace {

const QString kOption = QStringLiteral("Option");
const QString kPrizeFolder = QStringLiteral("duijiang");

QString section(int index) { return QStringLiteral("Username") + QString::number(index); }

// A stored count that is not a number reads as the default.
int readInt(const QString& app, const QString& key, int def) {
    // Blanks around the number are accepted; text, an empty value or a number too large for int
    // clears ok and gives def.
    bool ok = false;
    const int v = plat::GetSetting(app, kOption, key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? v : def;
}

// Copies `src` to `dest` through a temporary file; a database is copied as a
// snapshot so that pages still in its write-ahead log come along.
bool copyDatabase(const QString& src, const QString& dest) {
    const QString tmp = dest + QStringLiteral(".part");
    // A leftover from an interrupted copy has to go first: VACUUM INTO fails on a file that
    // already has content, and QFile::copy never overwrites.
    QFile::remove(tmp);
    bool copied = false;
    try {
        auto db = plat::Database::open(src, plat::Database::Mode::ReadOnly);
        db->execute(QStringLiteral("VACUUM INTO ?"), {tmp});
        copied = true;
    } catch (const plat::DbError&) {
        QFile::remove(tmp);
    }
    // A source that SQLite cannot open or snapshot is still carried, as a plain byte copy. This
    // also covers files that are no database.
    if (!copied && !QFile::copy(src, tmp)) return false;
    // QFile::copy takes over the source's permissions, so a read-only original would otherwise
    // leave the user a file that cannot be written.
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOwner);
    // The final name appears only once the copy is complete. QFile::rename does not replace an
    // existing file, so a dest that is already there makes this fail and the temporary file is
    // dropped.
    if (!QFile::rename(tmp, dest)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace

QString userNameProblem(const QString& name) {
    const QString rules = QStringLiteral(
        "用户名将用作文件夹名: 不能为空, 不能是\".\"或\"..\", 首尾不能是空格或点, "
        "不能含有 / \\ < > : \" | ? * 或控制字符, 长度不能超过%1个字。")
                              .arg(MaxUserNameLength);
    if (name.isEmpty() || name == u"." || name == u"..") return rules;
    // size() counts UTF-16 units, so a character outside the basic plane uses two of the allowed
    // 60. Unpaired surrogates are refused because they have no valid UTF-8 form.
    if (!name.isValidUtf16() || name.size() > MaxUserNameLength) return rules;
    const QChar first = name.front(), last = name.back();
    if (first.isSpace() || last.isSpace() || first == u'.' || last == u'.') return rules;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Covers the control characters below the space, DEL, and the second control block from
        // 0x80 to 0x9f.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) return rules;
        if (QStringLiteral("/\\<>:\"|?*").contains(c)) return rules;
    }
    // The longest names made from it: "ZR<name>.ini.lock" and "<name>.mdb.part".
    if (name.toUtf8().size() + 12 > 255) return rules;
    return {};
}

QString defaultUserName(int index) { return QStringLiteral("新用户") + QString::number(index); }

QString passwordValue(const QString& plain) {
    return plain.isEmpty() ? QString() : plat::hashPassword(plain);
}

PasswordCheck verifyStoredPassword(const QString& stored, const QString& typed) {
    if (stored.isEmpty()) return {};
    // A value in digest form is settled inside this branch, match or not, so typing the digest
    // text itself never reaches the plain comparison below.
    if (plat::isPasswordDigest(stored)) {
        if (!plat::verifyPassword(stored, typed)) return {};
        return {true, plat::passwordNeedsRehash(stored)};
    }
    if (stored != typed) return {};
    return {true, true};
}

UserRegistry::UserRegistry(QString listApp) : app_(std::move(listApp)) {}

void UserRegistry::load() {
    names_.clear();
    passwords_.clear();
    // A store without Usernum shows one user; a stored 5000 is cut to 1023 and -3 becomes 0, which
    // leaves the list empty.
    const int n = std::clamp(readInt(app_, QStringLiteral("Usernum"), 1), 0, MaxUsers);
    ftopt_ = readInt(app_, QStringLiteral("Ftopt"), 1);
    for (int i = 1; i <= n; ++i) {
        QString name = plat::GetSetting(app_, section(i), QStringLiteral("Name"));
        // The substitute name lives only in memory until something calls writeEntry for this
        // index, for example when an earlier user is removed.
        if (name.isEmpty()) name = defaultUserName(i);
        names_.push_back(name);
        passwords_.push_back(plat::GetSetting(app_, section(i), QStringLiteral("Password")));
    }
}

int UserRegistry::lastUserIndex() const {
    // std::clamp needs its lower bound not to exceed the upper one, so an empty list must leave
    // before the call. A stored 0 or negative value is raised to 1, and ftopt_ itself is not
    // changed.
    if (count() == 0) return 0;
    return std::clamp(ftopt_, 1, count());
}

QStringList UserRegistry::names() const {
    QStringList out;
    for (const auto& n : names_) out << n;
    return out;
}

bool UserRegistry::isTaken(const QString& name, int skipIndex) const {
    // Entries count from 1, so the default skipIndex of 0 excludes none.
    for (int i = 1; i <= count(); ++i)
        if (i != skipIndex && names_[static_cast<std::size_t>(i - 1)] == name) return true;
    return false;
}

void UserRegistry::writeEntry(int index) {
    // Values are taken from the vectors, so these must be updated before the call.
    plat::SaveSetting(app_, section(index), QStringLiteral("Name"), name(index));
    plat::SaveSetting(app_, section(index), QStringLiteral("Password"), password(index));
}

int UserRegistry::add(const QString& name, const QString& passwordValue, QString* why) {
    QString problem;
    // The first refusal found is the one reported: full list, then bad name, then taken name. The
    // branch with the empty body keeps the text assigned in its condition.
    if (count() >= MaxUsers)
        problem = fullListMessage();
    else if (!(problem = userNameProblem(name)).isEmpty()) {
    } else if (isTaken(name))
        problem = QStringLiteral("此用户名已经被注册，请换用其他的名字");
    if (!problem.isEmpty()) {
        if (why) *why = problem;
        return 0;
    }
    names_.push_back(name);
    passwords_.push_back(passwordValue);
    // Taken after both vectors have grown, so this is the new entry's own 1-based index and also
    // the new Usernum.
    const int index = count();
    plat::SaveSetting(app_, kOption, QStringLiteral("Usernum"), QString::number(index));
    writeEntry(index);
    return index;
}

void UserRegistry::remove(int index) {
    if (index < 1 || index > count()) return;
    names_.erase(names_.begin() + (index - 1));
    passwords_.erase(passwords_.begin() + (index - 1));
    // Positions are part of the section names, so the entries after the gap must be rewritten.
    // Removing 2 of 4 writes the former 3 and 4 as 2 and 3, then Usernum as 3.
    for (int i = index; i <= count(); ++i) writeEntry(i);
    plat::SaveSetting(app_, kOption, QStringLiteral("Usernum"), QString::number(count()));
    // Ftopt names a position: keep it on the same user when that user moved up.
    if (ftopt_ > index) setLastUser(ftopt_ - 1);
}

bool UserRegistry::setEntry(int index, const QString& name, const QString& passwordValue) {
    // Validity is checked but not uniqueness; a caller has to rule out a name held by another
    // entry, as renameUser does through askUserName.
    if (index < 1 || index > count() || !isValidUserName(name)) return false;
    names_[static_cast<std::size_t>(index - 1)] = name;
    passwords_[static_cast<std::size_t>(index - 1)] = passwordValue;
    writeEntry(index);
    return true;
}

bool UserRegistry::setPassword(int index, const QString& passwordValue) {
    if (index < 1 || index > count()) return false;
    passwords_[static_cast<std::size_t>(index - 1)] = passwordValue;
    // Writes the password key alone, so a default name that load filled in is not stored by a
    // password change.
    plat::SaveSetting(app_, section(index), QStringLiteral("Password"), passwordValue);
    return true;
}

void UserRegistry::setLastUser(int index) {
    // The index is stored unchecked; lastUserIndex brings it into range when it is read.
    ftopt_ = index;
    plat::SaveSetting(app_, kOption, QStringLiteral("Ftopt"), QString::number(index));
}

QString userFolderPath(const QString& appFolder, const QString& name) {
    // Validation here keeps names such as ".." or "a/b" from forming a path outside App. Callers
    // must test for the empty result before using it.
    if (!isValidUserName(name) || appFolder.isEmpty()) return {};
    return QDir(appFolder).filePath(name);
}

QString userFilePath(const QString& appFolder, const QString& name, const TemplateCopy& copy) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return {};
    // For the name "abc", an empty destination gives App/abc/abc.mdb and a destination of "x.dat"
    // gives App/abc/x.dat.
    return QDir(folder).filePath(copy.destination.isEmpty() ? name + QStringLiteral(".mdb")
                                                            : copy.destination);
}

bool makeUserFolder(const QString& appFolder, const QString& name,
                    const std::vector<TemplateCopy>& set) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return false;
    bool ok = QDir().mkpath(folder);
    // The call stands left of "&& ok" so that an earlier failure cannot short-circuit it away; the
    // other loops here do the same.
    for (const auto& copy : set)
        ok = plat::copyTemplate(copy.templateName, userFilePath(appFolder, name, copy)) && ok;
    return ok;
}

namespace {
// The canonical user folder when it is a real folder directly inside App.
QString containedFolder(const QString& appFolder, const QString& name) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return {};
    const QFileInfo fi(folder);
    // The link test has to use the path as built, because the canonical path below has already
    // been resolved.
    if (!fi.exists() || fi.isSymLink() || !fi.isDir()) return {};
    const QString app = QFileInfo(appFolder).canonicalFilePath();
    const QString canon = fi.canonicalFilePath();
    if (app.isEmpty() || canon.isEmpty()) return {};
    // Both sides are canonical, so App may itself be reached through a link, while a folder that
    // resolves to any other parent is refused.
    if (QFileInfo(canon).dir().canonicalPath() != app) return {};
    return canon;
}
}  // namespace

bool removeUserFiles(const QString& appFolder, const QString& name) {
    const QString folder = containedFolder(appFolder, name);
    if (folder.isEmpty()) return false;
    // Files directly inside go whatever their names, hidden ones included. The folder itself and
    // subfolders other than kPrizeFolder stay.
    QDir dir(folder);
    bool ok = true;
    // Files and links to files directly inside; a link is removed, never its target.
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : entries) ok = QFile::remove(f.absoluteFilePath()) && ok;
    const QFileInfo prize(dir.filePath(kPrizeFolder));
    // Must come before isDir, which follows links: removing recursively through a link would empty
    // the folder it points to. With neither a link nor a folder there, ok stays as it is.
    if (prize.isSymLink())
        ok = QFile::remove(prize.absoluteFilePath()) && ok;
    else if (prize.isDir())
        ok = QDir(prize.absoluteFilePath()).removeRecursively() && ok;
    return ok;
}

bool carryUserData(const QString& appFolder, const QString& oldName, const QString& newName,
                   const std::vector<TemplateCopy>& set) {
    const QString newFolder = userFolderPath(appFolder, newName);
    if (newFolder.isEmpty()) return false;
    bool ok = QDir().mkpath(newFolder);
    // Empty when the old folder is missing or not a real folder inside App; the new user is then
    // filled from templates alone.
    const QString oldFolder = containedFolder(appFolder, oldName);
    // For each item a file already in the new folder wins, then the old user's copy, then the
    // template. Calling userFilePath once per name turns "old.mdb" into "new.mdb", while a fixed
    // destination keeps its name.
    for (const auto& copy : set) {
        const QString dest = userFilePath(appFolder, newName, copy);
        if (QFileInfo::exists(dest)) continue;
        const QString src = oldFolder.isEmpty() ? QString()
                                                : userFilePath(appFolder, oldName, copy);
        if (!src.isEmpty() && QFileInfo(src).isFile())
            ok = copyDatabase(src, dest) && ok;
        else
            ok = plat::copyTemplate(copy.templateName, dest) && ok;
    }
    if (!oldFolder.isEmpty()) {
        const QFileInfo prize(QDir(oldFolder).filePath(kPrizeFolder));
        // The prize folder is carried only when it is a real directory. Its files are copied one
        // level deep, without links or subfolders, and those already at the target are kept.
        if (prize.isDir() && !prize.isSymLink()) {
            QDir target(QDir(newFolder).filePath(kPrizeFolder));
            ok = QDir().mkpath(target.path()) && ok;
            const auto files = QDir(prize.absoluteFilePath()).entryInfoList(QDir::Files);
            for (const QFileInfo& f : files) {
                if (f.isSymLink()) continue;
                const QString dest = target.filePath(f.fileName());
                if (!QFileInfo::exists(dest)) ok = QFile::copy(f.absoluteFilePath(), dest) && ok;
            }
        }
    }
    return ok;
}

QString fullListMessage() {
    return QStringLiteral("用户数不能超过%1个,请先删除不用的用户名.").arg(MaxUsers);
}

std::optional<QString> askUserName(const UserRegistry& users, const QString& prompt,
                                   const QString& def, int skipIndex) {
    auto& p = plat::prompter();
    // A refused answer is explained and the box opens again with def, not with the refused text.
    // Keeping the entry's own name passes, because skipIndex leaves that entry out of the
    // comparison.
    for (;;) {
        const QString answer = p.input(prompt, QStringLiteral("用户名输入"), def);
        if (answer.isEmpty()) return std::nullopt;
        if (users.isTaken(answer, skipIndex)) {
            p.message(QStringLiteral("此用户名已经被注册，请换用其他的名字"), plat::mb::OKOnly);
            continue;
        }
        const QString problem = userNameProblem(answer);
        if (!problem.isEmpty()) {
            p.message(problem, plat::mb::OKOnly | plat::mb::Exclamation,
                      QStringLiteral("用户名输入"));
            continue;
        }
        return answer;
    }
}

QString askNewPassword() {
    auto& p = plat::prompter();
    const QString title = QStringLiteral("用户密码设置");
    for (;;) {
        // A box that returns no value counts as empty, so dismissing both means no password.
        // Dismissing only the second after typing in the first is a mismatch and starts both
        // again.
        const QString first =
            p.password(QStringLiteral("请输入用户密码(如果不需要密码则不输入)："), title)
                .value_or(QString());
        const QString second =
            p.password(QStringLiteral("请再次输入用户密码(如果不需要密码则不输入)："), title)
                .value_or(QString());
        if (first == second) return first;
        p.message(QStringLiteral("您两次设置的密码不同，请确认后再次输入"), plat::mb::OKOnly);
    }
}

bool renameUser(const UserProgram& program, UserRegistry& users, int index,
                const QString& currentName) {
    if (index < 1 || index > users.count()) return false;
    const auto name = askUserName(users, program.namePrompt, currentName, index);
    if (!name) return false;
    // Both prompts and the hashing come before the first file is touched, so leaving early changes
    // neither folder nor list.
    const QString plain = askNewPassword();
    QString value;
    try {
        value = passwordValue(plain);
    } catch (const std::exception&) {
        return false;  // never store a plain password in place of a digest
    }
    const QString app = plat::appFolder();
    // The running program works in the folder of currentName: its data is the newest.
    carryUserData(app, currentName, *name, program.renameSet);
    // The index was range-checked above and askUserName returns only a valid name that no other
    // entry holds, so the conditions of setEntry are met.
    users.setEntry(index, *name, value);
    return true;
}

}  // namespace common
