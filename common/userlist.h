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
// compared exactly. An empty stored value matches nothing.
PasswordCheck verifyStoredPassword(const QString& stored, const QString& typed);

// A copy of a template into a user folder; an empty destination means the
// user's history database, "<name>.mdb".
struct TemplateCopy {
    QString templateName;
    QString destination;
};

struct UserProgram {
    QString listApp;         // "KXZRSQ" / "KXDRPW"
    QString userAppPrefix;   // "ZR" / "DR"
    QString namePrompt;      // the name input box's prompt
    std::vector<TemplateCopy> createSet;
    std::vector<TemplateCopy> renameSet;
};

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
    int storedFtopt() const { return ftopt_; }
    const QString& name(int index) const { return names_.at(static_cast<std::size_t>(index - 1)); }
    const QString& password(int index) const {
        return passwords_.at(static_cast<std::size_t>(index - 1));
    }
    QStringList names() const;
    // Exact (case-sensitive) match with any entry except `skipIndex`.
    bool isTaken(const QString& name, int skipIndex = 0) const;

    // Appends a user and writes Usernum and the entry; returns the new index,
    // or 0 when refused (*why says why): full list, invalid or taken name.
    int add(const QString& name, const QString& passwordValue, QString* why = nullptr);
    // Removes entry `index`, moving the later ones up (each written at once)
    // and writing Usernum. Ftopt follows the user it named.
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
bool makeUserFolder(const QString& appFolder, const QString& name,
                    const std::vector<TemplateCopy>& set);

// Deletes the files directly inside App/<name> and its prize-record subfolder
// "duijiang". Nothing is removed unless App/<name> resolves to a folder
// directly inside App (a link that leads elsewhere is refused). False when
// refused or something could not be removed.
bool removeUserFiles(const QString& appFolder, const QString& name);

// Renaming: gives App/<newName> the user's databases. Each database of `set`
// is copied (a consistent snapshot, safe while open) from App/<oldName>
// where it exists there, else from the template; an existing file in the new
// folder is never replaced. The prize records of "duijiang" come along too.
bool carryUserData(const QString& appFolder, const QString& oldName, const QString& newName,
                   const std::vector<TemplateCopy>& set);

// The name input box, asked until the answer is a valid name not taken by
// another entry (skipIndex is the entry being renamed). nullopt when the
// answer is empty (Cancel gives one).
std::optional<QString> askUserName(const UserRegistry& users, const QString& prompt,
                                   const QString& def, int skipIndex = 0);
// The two password boxes, asked again until both answers agree. Returns the
// password typed; empty for none.
QString askNewPassword();

// The message for a full list.
QString fullListMessage();

// Renames user `index` after the prompts (name, then password twice), carries
// the data and writes the entry. False when cancelled.
bool renameUser(const UserProgram& program, UserRegistry& users, int index,
                const QString& currentName);

}  // namespace common
