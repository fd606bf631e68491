/*
 * Keeps the numbered list of users in the settings and makes, finds, copies and deletes the files
 * that belong to a user. UserRegistry mirrors the list in memory and writes its changes straight
 * through to the settings. The file functions work from the rules in UserProgram, and
 * findUserFiles decides for both copying and deleting what belongs to a user. A rename has two
 * steps joined by one pending slot: renameUser copies the data while the program goes on under the
 * old name, and finishPendingRename copies it again and then deletes the old data, so it must run
 * once the databases are closed.
 */
#include "common/shell/userlist.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/password.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace common {
inline namespace shell {

namespace {

const QString kOption = QStringLiteral("Option");

QString section(int index) { return QStringLiteral("Username") + QString::number(index); }

// A stored count that is not a number reads as the default.
int readInt(const QString& app, const QString& key, int def) {
    bool ok = false;
    const int v = plat::GetSetting(app, kOption, key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? v : def;
}

// SQLite names these side files after the database with the suffix appended, so "ann.mdb" has
// "ann.mdb-wal".
const char* const kJournals[] = {"-wal", "-shm", "-journal"};

// Puts `tmp` in place of `dest`: rename(2) replaces an existing file in one
// step, so `dest` is either the old file or the whole new one.
bool moveIntoPlace(const QString& tmp, const QString& dest, QString* detail) {
    // A copy takes over the permissions of its source, so a read-only source would otherwise leave
    // a file that its owner cannot write.
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dest).constData()) != 0) {
        // The error text is taken before the remove below, which could overwrite errno.
        if (detail) *detail = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// Copies a database as a consistent snapshot, so that pages still in its
// write-ahead log come along; a file the engine cannot read is copied as it is.
bool copyDatabase(const QString& src, const QString& dest, QString* detail) {
    // The temporary file lies beside the destination because rename works only within one file
    // system. A leftover from an interrupted run is removed first, since neither VACUUM INTO nor
    // QFile::copy writes over an existing file with content.
    const QString tmp = dest + QStringLiteral(".part");
    QFile::remove(tmp);
    bool copied = false;
    try {
        auto db = plat::Database::open(src, plat::Database::Mode::ReadOnly);
        db->execute(QStringLiteral("VACUUM INTO ?"), {tmp});
        copied = true;
    } catch (const plat::DbError& e) {
        // A half-written snapshot has to go, or the plain copy below would refuse to write to that
        // name.
        QFile::remove(tmp);
        // The text stays in `detail` even when the plain copy then succeeds, so it means something
        // only together with a false result.
        if (detail) *detail = e.message();
    }
    if (!copied) {
        QFile in(src);
        if (!in.copy(tmp)) {
            if (detail) *detail = in.errorString();
            QFile::remove(tmp);
            return false;
        }
    }
    // Journals of a file being replaced belong to the old file: left beside
    // the new one, the engine would replay them into it.
    for (const char* j : kJournals) QFile::remove(dest + QLatin1String(j));
    return moveIntoPlace(tmp, dest, detail);
}

bool copyPlainFile(const QString& src, const QString& dest, QString* detail) {
    const QString tmp = dest + QStringLiteral(".part");
    QFile::remove(tmp);
    QFile in(src);
    if (!in.copy(tmp)) {
        if (detail) *detail = in.errorString();
        QFile::remove(tmp);
        return false;
    }
    return moveIntoPlace(tmp, dest, detail);
}

// Replaces each "%1" and leaves other percent signs alone, which QString::arg might not. "%1.mdb"
// with "ann" gives "ann.mdb".
QString withName(const QString& pattern, const QString& name) {
    return QString(pattern).replace(QStringLiteral("%1"), name);
}

bool matches(const UserFileRule& rule, const QString& fileName, const QString& name) {
    const QString p = withName(rule.pattern, name);
    switch (rule.match) {
    case UserFileRule::Match::Exact: return fileName == p;
    case UserFileRule::Match::Prefix: return fileName.startsWith(p);
    // Something must stand before the suffix: with ".txt" the file "a.txt" matches, but one named
    // just ".txt" does not.
    case UserFileRule::Match::Suffix: return fileName.size() > p.size() && fileName.endsWith(p);
    }
    return false;
}

// A file or a link (also a dangling one), never a folder.
bool isFileEntry(const QFileInfo& fi) { return fi.isSymLink() || (fi.exists() && fi.isFile()); }

}  // namespace

// Returns the same full set of rules for whichever one is broken, and an empty string for a usable
// name. The last check counts UTF-8 bytes against the usual 255-byte limit for a file name: with
// 12 kept back for added parts, 243 remain, which 81 Chinese characters of three bytes each would
// fill. Reserved names and existing folders are left to newUserNameProblem.
QString userNameProblem(const QString& name) {
    const QString rules = QStringLiteral(
                              "用户名将用作文件夹名：不能为空，不能是\".\"或\"..\"，首尾不能是空格或点，"
                              "不能含有 / \\ < > : \" | ? * 或控制字符，长度不能超过%1个字。")
                              .arg(MaxUserNameLength);
    if (name.isEmpty() || name == u"." || name == u"..") return rules;
    // An unpaired surrogate cannot be encoded faithfully as a file name. The size counts UTF-16
    // units, so a character outside the basic plane counts as two.
    if (!name.isValidUtf16() || name.size() > MaxUserNameLength) return rules;
    const QChar first = name.front(), last = name.back();
    if (first.isSpace() || last.isSpace() || first == u'.' || last == u'.') return rules;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) return rules;
        if (QStringLiteral("/\\<>:\"|?*").contains(c)) return rules;
    }
    // The longest names made from it: "ZR<name>.ini.lock" and "<name>.mdb.part".
    if (name.toUtf8().size() + 12 > 255) return rules;
    return {};
}

QString defaultUserName(int index) { return QStringLiteral("新用户") + QString::number(index); }

// An empty password is stored as an empty value, not as the digest of an empty string, so "no
// password" can be recognised in the settings.
QString passwordValue(const QString& plain) { return plain.isEmpty() ? QString() : plat::hashPassword(plain); }

// An empty stored value gives the same result as a wrong password, even when nothing was typed. A
// caller must therefore recognise a user without a password before asking here.
PasswordCheck verifyStoredPassword(const QString& stored, const QString& typed) {
    if (stored.isEmpty()) return {};
    if (plat::isPasswordDigest(stored)) {
        if (!plat::verifyPassword(stored, typed)) return {};
        return {true, plat::passwordNeedsRehash(stored)};
    }
    if (stored != typed) return {};
    // A stored value that is not a digest is compared as it stands. A match sets the second flag,
    // as for a digest that needs rehashing, so the caller can store a new one.
    return {true, true};
}

UserRegistry::UserRegistry(QString listApp) : app_(std::move(listApp)) {}

void UserRegistry::load() {
    names_.clear();
    passwords_.clear();
    // A missing Usernum reads as 1, so fresh settings give one user with a default name. A stored
    // 0 or a negative count gives an empty list, and a count above MaxUsers is cut to it.
    const int n = std::clamp(readInt(app_, QStringLiteral("Usernum"), 1), 0, MaxUsers);
    ftopt_ = readInt(app_, QStringLiteral("Ftopt"), 1);
    for (int i = 1; i <= n; ++i) {
        QString name = plat::GetSetting(app_, section(i), QStringLiteral("Name"));
        // The default name is put in memory only; the settings receive it when the entry is next
        // written.
        if (name.isEmpty()) name = defaultUserName(i);
        names_.push_back(name);
        passwords_.push_back(plat::GetSetting(app_, section(i), QStringLiteral("Password")));
    }
}

// Turns the stored position into one that exists: with three users, 7 gives 3 and 0 gives 1. The
// empty list is answered first with 0, because std::clamp must not be given an upper bound below
// the lower one.
int UserRegistry::lastUserIndex() const {
    if (count() == 0) return 0;
    return std::clamp(ftopt_, 1, count());
}

QStringList UserRegistry::names() const {
    QStringList out;
    for (const auto& n : names_) out << n;
    return out;
}

QString UserRegistry::passwordProblem(int index) const {
    const QString& stored = password(index);
    // Only a value that has the form of a digest but cannot be checked is reported. An empty value
    // or a plain one passes without a message.
    if (!plat::isPasswordDigest(stored) || plat::isCheckableDigest(stored)) return {};
    return QStringLiteral(
               "用户“%1”保存的密码已经损坏，无法核对：设置文件 %2 中 [%3] 的 Password "
               "不是本程序写入的密码摘要，或者它要求的内存或运算次数超出了本程序所用的范围。")
        .arg(name(index), QDir::toNativeSeparators(plat::settingsFile(app_)), section(index));
}

// User indexes start at 1 while the vectors start at 0, hence the subtraction. The comparison
// heeds case, and a `skipIndex` such as 0, which names no entry, skips none.
bool UserRegistry::isTaken(const QString& name, int skipIndex) const {
    for (int i = 1; i <= count(); ++i)
        if (i != skipIndex && names_[static_cast<std::size_t>(i - 1)] == name) return true;
    return false;
}

// Writes what memory holds, so the vectors must be changed before this is called.
void UserRegistry::writeEntry(int index) {
    plat::SaveSetting(app_, section(index), QStringLiteral("Name"), name(index));
    plat::SaveSetting(app_, section(index), QStringLiteral("Password"), password(index));
}

// Returns the new user's index, or 0 on refusal, with the reason in `why` if given. The password
// value is stored exactly as passed, so the caller makes it with passwordValue first. No folder is
// created here.
int UserRegistry::add(const QString& name, const QString& passwordValue, QString* why) {
    QString problem;
    // The branch with the empty body does its work in its condition: it assigns the name's
    // problem, and a non-empty one ends the chain before the search for duplicates.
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
    const int index = count();
    plat::SaveSetting(app_, kOption, QStringLiteral("Usernum"), QString::number(index));
    writeEntry(index);
    return index;
}

// Removing user 2 of 4 rewrites sections 2 and 3 with the former users 3 and 4, stores a count of
// 3 and deletes section 4. If Ftopt was 3 it becomes 2. If it was 2 it stays and now names the
// user who moved up. Indexes held by a caller are out of date afterwards.
void UserRegistry::remove(int index) {
    if (index < 1 || index > count()) return;
    names_.erase(names_.begin() + (index - 1));
    passwords_.erase(passwords_.begin() + (index - 1));
    for (int i = index; i <= count(); ++i) writeEntry(i);
    plat::SaveSetting(app_, kOption, QStringLiteral("Usernum"), QString::number(count()));
    // Its entry moved up (or was the one removed): the old last section is stale.
    plat::DeleteSetting(app_, section(count() + 1));
    // Ftopt names a position: keep it on the same user when that user moved up.
    if (ftopt_ > index) setLastUser(ftopt_ - 1);
}

// Checks the index and the form of the name, but not whether another entry has it; renameUser gets
// that assurance from askUserName.
bool UserRegistry::setEntry(int index, const QString& name, const QString& passwordValue) {
    if (index < 1 || index > count() || !isValidUserName(name)) return false;
    names_[static_cast<std::size_t>(index - 1)] = name;
    passwords_[static_cast<std::size_t>(index - 1)] = passwordValue;
    writeEntry(index);
    return true;
}

// Writes the Password key alone, so a default name that exists only in memory is not stored by a
// password change.
bool UserRegistry::setPassword(int index, const QString& passwordValue) {
    if (index < 1 || index > count()) return false;
    passwords_[static_cast<std::size_t>(index - 1)] = passwordValue;
    plat::SaveSetting(app_, section(index), QStringLiteral("Password"), passwordValue);
    return true;
}

// The position is stored without a range check; lastUserIndex brings it into range when it is
// read.
void UserRegistry::setLastUser(int index) {
    ftopt_ = index;
    plat::SaveSetting(app_, kOption, QStringLiteral("Ftopt"), QString::number(index));
}

// The other path functions start from this one: a name such as ".." or "a/b" gives an empty path
// instead of one outside the user's place in the program folder. Callers must test for empty;
// nothing is created.
QString userFolderPath(const QString& appFolder, const QString& name) {
    if (!isValidUserName(name) || appFolder.isEmpty()) return {};
    return QDir(appFolder).filePath(name);
}

// A copy without a destination stands for the user's own database, "<name>.mdb"; any other keeps
// the file name it gives.
QString userFilePath(const QString& appFolder, const QString& name, const TemplateCopy& copy) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(copy.destination.isEmpty() ? name + QStringLiteral(".mdb") : copy.destination);
}

// For the pattern "%1.mdb" and user "ann", the rules name "ann.mdb" as the database, its journals
// and "ann.mdb.part" as transient, and the backups as plain files. Transient files are deleted
// with the user but never copied on a rename, so the kind decides whether a file survives one.
std::vector<UserFileRule> databaseRules(const QString& pattern) {
    using R = UserFileRule;
    std::vector<R> rules;
    rules.push_back({R::Base::UserFolder, {}, pattern, R::Match::Exact, R::Kind::Database});
    for (const char* j : kJournals)
        rules.push_back({R::Base::UserFolder, {}, pattern + QLatin1String(j), R::Match::Exact, R::Kind::Transient});
    rules.push_back({R::Base::UserFolder, {}, pattern + QStringLiteral(".part"), R::Match::Exact, R::Kind::Transient});
    // Backups come with their journals, so they are matched by their start.
    rules.push_back({R::Base::UserFolder, {}, pattern + QStringLiteral(".damaged-"), R::Match::Prefix, R::Kind::File});
    rules.push_back(
        {R::Base::UserFolder, {}, pattern + QStringLiteral(".predownload.bak"), R::Match::Prefix, R::Kind::File});
    rules.push_back(
        {R::Base::UserFolder, {}, pattern + QStringLiteral(".before-upgrade-v"), R::Match::Prefix, R::Kind::File});
    return rules;
}

// Case is ignored so that a name differing from a reserved one only in case is refused as well.
bool isReservedName(const UserProgram& program, const QString& name) {
    return program.reservedNames.contains(name, Qt::CaseInsensitive);
}

QString newUserNameProblem(const UserProgram& program, const QString& appFolder, const QString& name,
                           const QString& ownName) {
    if (QString problem = userNameProblem(name); !problem.isEmpty()) return problem;
    if (isReservedName(program, name))
        return QStringLiteral(
                   "“%1”是本程序自己使用的文件或文件夹的名字，不能用作用户名，"
                   "请换用其他的名字。")
            .arg(name);
    // A name equal to `ownName` may already have a folder, since it is the user's own; the checks
    // above still apply to it. A dangling link does not count as existing, so links are asked
    // about separately below.
    if (name != ownName && !appFolder.isEmpty()) {
        const QFileInfo fi(QDir(appFolder).filePath(name));
        if (fi.exists() || fi.isSymLink())
            return QStringLiteral(
                       "程序文件夹中已经有名为“%1”的文件夹或文件，新的用户不能使用它。"
                       "请换用其他的名字，或者先把这个文件夹移到别处。")
                .arg(name);
    }
    return {};
}

bool makeUserFolder(const QString& appFolder, const QString& name, const std::vector<TemplateCopy>& set) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return false;
    bool ok = QDir().mkpath(folder);
    // The copy stands before "&& ok" so that the remaining templates are still tried after one has
    // failed.
    for (const auto& copy : set) ok = plat::copyTemplate(copy.templateName, userFilePath(appFolder, name, copy)) && ok;
    return ok;
}

bool startNewUser(const UserProgram& program, const QString& appFolder, const QString& name) {
    if (!isValidUserName(name)) return false;
    // Settings left by an earlier user of the same name are dropped, or the new user would inherit
    // them.
    plat::DeleteSetting(program.userApp(name));
    return makeUserFolder(appFolder, name, program.createSet);
}

namespace {
// The canonical user folder when it is a real folder directly inside App.
QString containedFolder(const QString& appFolder, const QString& name) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return {};
    // A link, a plain file or a missing entry gives empty, and the callers then touch nothing
    // through it.
    const QFileInfo fi(folder);
    if (!fi.exists() || fi.isSymLink() || !fi.isDir()) return {};
    // Both sides are compared with links resolved. If the program folder is reached through a link
    // to /data/app, the folder of "ann" resolves to /data/app/ann, whose parent is /data/app, and
    // the test holds.
    const QString app = QFileInfo(appFolder).canonicalFilePath();
    const QString canon = fi.canonicalFilePath();
    if (app.isEmpty() || canon.isEmpty()) return {};
    if (QFileInfo(canon).dir().canonicalPath() != app) return {};
    return canon;
}

// The folder a rule looks in, or empty when it is not there as a real folder.
QString ruleFolder(const UserFileRule& rule, const QString& appFolder, const QString& userFolder) {
    const QString base = rule.base == UserFileRule::Base::UserFolder ? userFolder : appFolder;
    if (base.isEmpty()) return {};
    if (rule.folder.isEmpty()) return base;
    const QFileInfo fi(QDir(base).filePath(rule.folder));
    // A user's subfolder that is a link is never followed.
    if (!fi.isDir() || (rule.base == UserFileRule::Base::UserFolder && fi.isSymLink())) return {};
    return fi.absoluteFilePath();
}

// Where `file` of user `oldName` goes for `newName`.
QString destinationFor(const UserFile& file, const QString& appFolder, const QString& oldName, const QString& newName) {
    const UserFileRule& rule = *file.rule;
    const QString base = rule.base == UserFileRule::Base::UserFolder ? userFolderPath(appFolder, newName) : appFolder;
    const QString folder = rule.folder.isEmpty() ? base : QDir(base).filePath(rule.folder);
    const QString fileName = QFileInfo(file.path).fileName();
    QString target = fileName;
    // An exact or prefix match starts with the old name's pattern, so that part is swapped and the
    // rest kept: from "ann" to "bob", "ann.mdb.damaged-3" loses its first 16 characters and
    // becomes "bob.mdb.damaged-3". A file matched by its suffix keeps its whole name.
    if (rule.match != UserFileRule::Match::Suffix) {
        const QString oldPart = withName(rule.pattern, oldName);
        target = withName(rule.pattern, newName) + fileName.mid(oldPart.size());
    }
    return QDir(folder).filePath(target);
}
}  // namespace

// Each result points to its rule inside `program`, so `program` and its rule list must outlive the
// results unchanged. Rules are tried in order, and one path is listed once.
std::vector<UserFile> findUserFiles(const UserProgram& program, const QString& appFolder, const QString& name) {
    std::vector<UserFile> out;
    if (!isValidUserName(name) || appFolder.isEmpty()) return out;
    // When this is empty, the rules for the user's folder are skipped, while those for the program
    // folder still apply.
    const QString userFolder = containedFolder(appFolder, name);
    QStringList seen;
    for (const UserFileRule& rule : program.userFiles) {
        const QString folder = ruleFolder(rule, appFolder, userFolder);
        if (folder.isEmpty()) continue;
        // Outside the user's folder only a name made whole from the user's
        // name is ever taken: a pattern there could reach another user's file.
        if (rule.base == UserFileRule::Base::AppFolder) {
            if (rule.match != UserFileRule::Match::Exact || !rule.pattern.contains(QStringLiteral("%1"))) continue;
            const QString path = QDir(folder).filePath(withName(rule.pattern, name));
            // A pattern holding a slash would lead into another folder. The last part of the path
            // then differs from the whole name, and the rule is passed over.
            if (QFileInfo(path).fileName() != withName(rule.pattern, name)) continue;
            if (isFileEntry(QFileInfo(path)) && !seen.contains(path)) {
                seen << path;
                out.push_back({path, &rule});
            }
            continue;
        }
        // QDir::System is what lists dangling links; it also brings in sockets and devices, which
        // isFileEntry drops.
        const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& fi : entries) {
            if (!isFileEntry(fi) || !matches(rule, fi.fileName(), name)) continue;
            const QString path = fi.absoluteFilePath();
            if (seen.contains(path)) continue;  // the first rule that names a file decides
            seen << path;
            out.push_back({path, &rule});
        }
    }
    return out;
}

bool removeUserFiles(const UserProgram& program, const QString& appFolder, const QString& name) {
    const QString folder = userFolderPath(appFolder, name);
    if (folder.isEmpty()) return false;
    const QString userFolder = containedFolder(appFolder, name);
    const QFileInfo fi(folder);
    // Something stands at the user's path but is not a real folder inside the program folder. It
    // is left alone and the result is false, though the user's files in the program folder are
    // still removed. A folder that does not exist is no failure.
    const bool refused = userFolder.isEmpty() && (fi.exists() || fi.isSymLink());
    bool ok = !refused;
    // A link is removed, never its target.
    for (const UserFile& f : findUserFiles(program, appFolder, name)) ok = QFile::remove(f.path) && ok;
    if (!userFolder.isEmpty()) {
        QDir dir(userFolder);
        QStringList subfolders;
        for (const UserFileRule& rule : program.userFiles)
            if (rule.base == UserFileRule::Base::UserFolder && !rule.folder.isEmpty() &&
                !subfolders.contains(rule.folder))
                subfolders << rule.folder;
        // rmdir leaves a folder that still holds anything.
        for (const QString& sub : subfolders)
            if (!QFileInfo(dir.filePath(sub)).isSymLink()) dir.rmdir(sub);
        // A folder that keeps files no rule names stays in place, and the result does not report
        // it.
        QDir(appFolder).rmdir(name);
    }
    return ok;
}

// The settings are deleted even if some file could not be, so a false result does not mean that
// nothing was removed.
bool deleteUserData(const UserProgram& program, const QString& appFolder, const QString& name) {
    if (!isValidUserName(name)) return false;
    const bool ok = removeUserFiles(program, appFolder, name);
    plat::DeleteSetting(program.userApp(name));
    return ok;
}

// Copies only; the old user's files stay where they are. One failed file does not stop the others:
// each failure is added to the list, and the result is good only if there was none. Equal names
// return at once, as a file would otherwise be copied onto itself.
CarryResult carryUserData(const UserProgram& program, const QString& appFolder, const QString& oldName,
                          const QString& newName, CarryMode mode) {
    CarryResult r;
    auto fail = [&r](const QString& what, const QString& detail) {
        r.ok = false;
        r.failures << (detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
    };
    const QString newFolder = userFolderPath(appFolder, newName);
    if (newFolder.isEmpty() || !isValidUserName(oldName)) {
        fail(QStringLiteral("用户名不能用作文件夹名"), {});
        return r;
    }
    if (oldName == newName) return r;
    if (!QDir().mkpath(newFolder)) {
        fail(QStringLiteral("无法建立文件夹 ") + QDir::toNativeSeparators(newFolder), {});
        return r;
    }
    for (const UserFile& f : findUserFiles(program, appFolder, oldName)) {
        // The snapshot in copyDatabase already holds what the write-ahead log held, so journals
        // are not carried.
        if (f.rule->kind == UserFileRule::Kind::Transient) continue;
        const QString dest = destinationFor(f, appFolder, oldName, newName);
        // A dangling link counts as present too, so KeepExisting does not replace it.
        if (mode == CarryMode::KeepExisting && (QFileInfo::exists(dest) || QFileInfo(dest).isSymLink())) continue;
        const QString destDir = QFileInfo(dest).absolutePath();
        QString detail;
        bool ok = QDir().mkpath(destDir);
        if (ok)
            ok = f.rule->kind == UserFileRule::Kind::Database ? copyDatabase(f.path, dest, &detail)
                                                              : copyPlainFile(f.path, dest, &detail);
        if (!ok)
            fail(QStringLiteral("无法复制 %1 到 %2")
                     .arg(QDir::toNativeSeparators(f.path), QDir::toNativeSeparators(dest)),
                 detail);
    }
    for (const auto& copy : program.renameSet) {
        const QString dest = userFilePath(appFolder, newName, copy);
        if (!plat::copyTemplate(copy.templateName, dest))
            fail(QStringLiteral("无法从模板 %1 建立 %2").arg(copy.templateName, QDir::toNativeSeparators(dest)), {});
    }
    return r;
}

QString fullListMessage() { return QStringLiteral("用户数不能超过%1个，请先删除不用的用户名。").arg(MaxUsers); }

// Asks until a name passes or the answer is empty, which Cancel also gives; only then is the
// result nullopt. Names in `ownNames` are excused from the check for an existing folder, but not
// from the duplicate and form checks.
std::optional<QString> askUserName(const UserRegistry& users, const UserProgram& program, const QString& prompt,
                                   const QString& def, int skipIndex, const QStringList& ownNames) {
    auto& p = plat::prompter();
    const QString app = plat::appFolder();
    for (;;) {
        const QString answer = p.input(prompt, QStringLiteral("用户名输入"), def);
        if (answer.isEmpty()) return std::nullopt;
        // The list is asked before the folders: a registered user normally has a folder, and the
        // message about it would hide the real reason.
        if (users.isTaken(answer, skipIndex)) {
            p.message(QStringLiteral("此用户名已经被注册，请换用其他的名字"), plat::mb::OKOnly);
            continue;
        }
        const QString own = ownNames.contains(answer) ? answer : QString();
        const QString problem = newUserNameProblem(program, app, answer, own);
        if (!problem.isEmpty()) {
            p.message(problem, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("用户名输入"));
            continue;
        }
        return answer;
    }
}

// Repeats until both answers agree. A cancelled question reads as empty, so cancelling both
// returns an empty password and does not tell the caller to give up.
QString askNewPassword() {
    auto& p = plat::prompter();
    const QString title = QStringLiteral("用户密码设置");
    for (;;) {
        const QString first =
            p.password(QStringLiteral("请输入用户密码(如果不需要密码则不输入)："), title).value_or(QString());
        const QString second =
            p.password(QStringLiteral("请再次输入用户密码(如果不需要密码则不输入)："), title).value_or(QString());
        if (first == second) return first;
        p.message(QStringLiteral("您两次设置的密码不同，请确认后再次输入"), plat::mb::OKOnly);
    }
}

namespace {
// Holds at most one rename and lives only in this process: it is not stored, so a new start knows
// nothing of it.
std::optional<PendingRename>& pendingSlot() {
    static std::optional<PendingRename> pending;
    return pending;
}

// Files first, then the settings application, replacing what the new name held.
CarryResult carryAll(const UserProgram& program, const QString& appFolder, const QString& from, const QString& to) {
    CarryResult r = carryUserData(program, appFolder, from, to, CarryMode::Replace);
    // The settings follow only when every file was carried, so a failed copy leaves the new name's
    // settings as they were.
    if (r.ok && !plat::CopySettingsApp(program.userApp(from), program.userApp(to))) {
        r.ok = false;
        r.failures << QStringLiteral("无法复制用户设置 %1 到 %2").arg(program.userApp(from), program.userApp(to));
    }
    return r;
}
}  // namespace

std::optional<PendingRename> pendingRename() { return pendingSlot(); }
void forgetPendingRename() { pendingSlot().reset(); }

// The program keeps working under `currentName` until it ends, so each rename of a session copies
// from there. From "ann" to "bob", the slot holds ann and bob. A further rename to "cy" copies ann
// again, deletes bob's data and leaves ann and cy. Going back to "ann" deletes the data of the
// last new name and clears the slot. False means the list entry is unchanged.
bool renameUser(const UserProgram& program, UserRegistry& users, int index, const QString& currentName) {
    if (index < 1 || index > users.count()) return false;
    auto& pending = pendingSlot();
    // The running user's folder, and the one an earlier rename of this
    // session made, are this user's own.
    const QStringList own{currentName, users.name(index)};
    const auto name = askUserName(users, program, program.namePrompt, currentName, index, own);
    if (!name) return false;
    const QString plain = askNewPassword();
    // The digest is made before a file is touched, so a failure here leaves nothing to undo.
    QString value;
    try {
        value = passwordValue(plain);
    } catch (const std::exception&) {
        return false;  // never store a plain password in place of a digest
    }
    const QString app = plat::appFolder();
    if (*name != currentName) {
        const QFileInfo target(userFolderPath(app, *name));
        // Noted before the copy, which creates the folder. After a failure only a folder made by
        // this call is deleted; one that was there before may hold data from an earlier rename.
        const bool fresh = !target.exists() && !target.isSymLink();
        // The running program works in the folder of currentName: its data is the newest.
        const CarryResult r = carryAll(program, app, currentName, *name);
        if (!r.ok) {
            if (fresh) deleteUserData(program, app, *name);
            plat::prompter().message(
                plat::withDetails(QStringLiteral("用户名没有修改：用户的数据没有能复制到新的用户文件夹“%1”。"
                                                 "请检查磁盘空间和文件夹的权限后再试。")
                                      .arg(*name),
                                  r.failures.join(u'\n')),
                plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("用户名输入"));
            return false;
        }
    }
    // A name given earlier this session is no longer reached through the list.
    if (pending && pending->to != *name && pending->to != currentName) deleteUserData(program, app, pending->to);
    users.setEntry(index, *name, value);
    // With the running name kept or restored there is nothing left to carry at the end, so a
    // pending rename is dropped.
    if (*name == currentName)
        pending.reset();
    else
        pending = PendingRename{currentName, *name};
    return true;
}

// Repeats the copy to bring over what was changed under the old name since renameUser. `message`
// is written only on failure.
bool finishPendingRename(const UserProgram& program, const QString& appFolder, QString* message) {
    auto& pending = pendingSlot();
    if (!pending) return true;
    const PendingRename p = *pending;
    // Cleared before the attempt, so a failed finish is not tried again and a second call returns
    // true at once.
    pending.reset();
    const CarryResult r = carryAll(program, appFolder, p.from, p.to);
    if (!r.ok) {
        if (message)
            *message =
                plat::withDetails(QStringLiteral("用户改名没有全部完成：用户“%1”在改名之后的改动没有能复制到“%2”，"
                                                 "这些改动仍保存在用户文件夹“%1”中。请检查磁盘空间和文件夹的权限。")
                                      .arg(p.from, p.to),
                                  r.failures.join(u'\n'));
        return false;
    }
    // Reached only after files and settings were copied in full; on failure the old folder stays
    // as the one place with the latest changes.
    deleteUserData(program, appFolder, p.from);
    return true;
}

}  // namespace shell
}  // namespace common
