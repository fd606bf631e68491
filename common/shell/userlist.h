#pragma once
// The user list both programs keep in the settings store, the user folders
// beside the program, and the prompts that create and rename a user.
//
// A user name becomes a folder name, part of a file name ("<name>.mdb") and
// part of a settings application name (prefix + name). Every operation here
// that writes or removes anything refuses a name that cannot be one folder
// name, also when the name came back from the settings store.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common {
inline namespace shell {

constexpr int MaxUsers = 1023;

// Why `name` cannot name a user (empty when it can): empty, "." or "..",
// leading or trailing blanks or dots, a path separator, a control character
// or one of < > : " | ? *, more than MaxUserNameLength characters or too many
// bytes for the longest file made from it.
QString userNameProblem(const QString& name);
inline bool isValidUserName(const QString& name) { return userNameProblem(name).isEmpty(); }
constexpr int MaxUserNameLength = 60;

// "新用户" followed by the index.
QString defaultUserName(int index);

// The password value to store for a typed password: empty for none, else a
// salted digest.
QString passwordValue(const QString& plain);

struct PasswordCheck {
    bool ok = false;
    // The stored value should be replaced by a fresh digest of the typed text
    // (a legacy plain value, or a digest with weaker limits).
    bool needsRehash = false;
};
// A digest is verified; any other non-empty value is a legacy plain password
// compared exactly. An empty stored value matches nothing, nor does a digest
// the program cannot check (plat::isCheckableDigest), which is never run.
PasswordCheck verifyStoredPassword(const QString& stored, const QString& typed);

// A copy of a template into a user folder; an empty destination means the
// user's history database, "<name>.mdb".
struct TemplateCopy {
    QString templateName;
    QString destination;
};

// Files the program makes for a user. Deleting a user removes these and
// nothing else; renaming carries them to the new name. In a pattern, "%1"
// stands for the user's name.
struct UserFileRule {
    enum class Base { UserFolder, AppFolder };
    enum class Match { Exact, Prefix, Suffix };
    enum class Kind {
        Database,   // copied as a consistent snapshot
        File,       // copied as it is
        Transient,  // the engine's journals and half-written copies: removed, never carried
    };
    Base base = Base::UserFolder;
    QString folder;  // below the base: "" or a subfolder such as "duijiang"
    QString pattern;
    Match match = Match::Exact;
    Kind kind = Kind::File;
};

// A database in the user folder with its journals and the backups the
// program keeps of it (damaged copies, the one kept before a download).
std::vector<UserFileRule> databaseRules(const QString& pattern);

struct UserProgram {
    QString listApp;        // "KXZRSQ" / "KXDRPW"
    QString userAppPrefix;  // "ZR" / "DR"
    QString namePrompt;     // the name input box's prompt
    std::vector<TemplateCopy> createSet;
    std::vector<TemplateCopy> renameSet;
    std::vector<UserFileRule> userFiles;
    // Names the program itself uses in its folder (template files, shared
    // folders, its prize-record folder) and names whose "<name>.mdb" would
    // be another file of the user folder: never a user's name, whatever the
    // letter case.
    QStringList reservedNames;

    QString userApp(const QString& name) const { return userAppPrefix + name; }
};

// Why `name` cannot be a new name for a user of `program` (empty when it
// can): not one folder name, one of the program's own names, or a file or
// folder of that name already in App. `ownName` is the folder a rename may
// keep using (the running user's own).
QString newUserNameProblem(const UserProgram& program, const QString& appFolder, const QString& name,
                           const QString& ownName = {});
bool isReservedName(const UserProgram& program, const QString& name);

// The user list of one program, kept in step with its settings application.
// Indices are 1-based as stored.
class UserRegistry {
public:
    explicit UserRegistry(QString listApp);

    // Reads Option/Usernum (default 1, clamped to 0..MaxUsers), Option/Ftopt
    // (default 1) and every entry. An empty stored name shows as
    // defaultUserName(i).
    void load();

    int count() const { return static_cast<int>(names_.size()); }
    // Ftopt, lowered to count() when larger; 0 with an empty list.
    int lastUserIndex() const;
    const QString& name(int index) const { return names_.at(static_cast<std::size_t>(index - 1)); }
    const QString& password(int index) const { return passwords_.at(static_cast<std::size_t>(index - 1)); }
    // Why the stored password of entry `index` cannot be checked, naming the
    // user and where the entry is kept; empty when it can (none, a legacy
    // plain value or a digest the program can check). Such an entry is
    // damaged: its digest is never run.
    QString passwordProblem(int index) const;
    QStringList names() const;
    // Exact (case-sensitive) match with any entry except `skipIndex`.
    bool isTaken(const QString& name, int skipIndex = 0) const;

    // Appends a user and writes Usernum and the entry; returns the new index,
    // or 0 when refused (*why says why): full list, invalid or taken name.
    int add(const QString& name, const QString& passwordValue, QString* why = nullptr);
    // Removes entry `index`, moving the later ones up (each written at once)
    // and writing Usernum; the section of the former last index goes, so no
    // stale entry stays in the store. Ftopt follows the user it named.
    void remove(int index);
    // Writes name and password of an existing entry.
    bool setEntry(int index, const QString& name, const QString& passwordValue);
    bool setPassword(int index, const QString& passwordValue);
    void setLastUser(int index);

private:
    void writeEntry(int index);

    QString app_;
    std::vector<QString> names_;
    std::vector<QString> passwords_;
    int ftopt_ = 1;
};

// App/<name>, or empty when `name` cannot be a folder name.
QString userFolderPath(const QString& appFolder, const QString& name);
QString userFilePath(const QString& appFolder, const QString& name, const TemplateCopy& copy);

// Makes App/<name> and copies the templates into it, never over an existing
// file. Each step runs even when an earlier one failed; false when any failed.
bool makeUserFolder(const QString& appFolder, const QString& name, const std::vector<TemplateCopy>& set);
// A new user: the settings a former user of that name may have left are
// cleared, then the folder is made from `program.createSet`.
bool startNewUser(const UserProgram& program, const QString& appFolder, const QString& name);

// A file the program made for a user, as found on disk.
struct UserFile {
    QString path;
    const UserFileRule* rule = nullptr;
};
// The files of `program.userFiles` that exist for `name`. Only a real folder
// directly inside App counts as the user folder (a link leading elsewhere is
// never followed); links found are reported, never their targets.
std::vector<UserFile> findUserFiles(const UserProgram& program, const QString& appFolder, const QString& name);

// Removes the files the program made for `name` (findUserFiles), then the
// subfolders the rules name and the user folder itself when that leaves them
// empty. Anything else stays. False when refused (a name that is no folder
// name, a user "folder" that is a link or not inside App) or a file could not
// be removed.
bool removeUserFiles(const UserProgram& program, const QString& appFolder, const QString& name);
// Deleting a user: removeUserFiles and the user's settings application.
bool deleteUserData(const UserProgram& program, const QString& appFolder, const QString& name);

// Carries the files the program made for `oldName` to `newName` (databases as
// consistent snapshots, safe while open; journals never), names that hold the
// user's name following the new name; then the templates of
// `program.renameSet` the new folder still lacks. KeepExisting never replaces
// a file of the new name; Replace does (and drops the journals of a replaced
// database first). The old name's files stay.
enum class CarryMode { KeepExisting, Replace };
struct CarryResult {
    bool ok = true;
    QStringList failures;  // each: what failed, then the system's words
};
CarryResult carryUserData(const UserProgram& program, const QString& appFolder, const QString& oldName,
                          const QString& newName, CarryMode mode);

// The name input box, asked until the answer is a name no other entry has
// (skipIndex is the entry being renamed) and newUserNameProblem has nothing
// against; `ownName` is the folder a rename may keep. nullopt when the answer
// is empty (Cancel gives one).
std::optional<QString> askUserName(const UserRegistry& users, const UserProgram& program, const QString& prompt,
                                   const QString& def, int skipIndex = 0, const QStringList& ownNames = {});
// The two password boxes, asked again until both answers agree. Returns the
// password typed; empty for none.
QString askNewPassword();

// The message for a full list.
QString fullListMessage();

// Renames user `index` after the prompts (name, then password twice) and
// writes the entry. The running program keeps working under `currentName`;
// its data and settings (the whole "<prefix><name>" application) are copied
// to the new name at once, and again, as they are then, by
// finishPendingRename at the end of the session, which only then removes
// them under the old name. When the copy fails nothing changes and the user
// is told. False when cancelled or refused.
bool renameUser(const UserProgram& program, UserRegistry& users, int index, const QString& currentName);

struct PendingRename {
    QString from;  // the name the program runs under
    QString to;    // the name the list now shows
};
std::optional<PendingRename> pendingRename();
void forgetPendingRename();
// Once every connection to the user's databases is closed: carries the
// running user's files and settings to the name a rename of this session
// gave, then deletes them under the old name. True when there was nothing to
// do or it was done; otherwise the old name's data stays and *message says
// what to do.
bool finishPendingRename(const UserProgram& program, const QString& appFolder, QString* message = nullptr);

}  // namespace shell
}  // namespace common
