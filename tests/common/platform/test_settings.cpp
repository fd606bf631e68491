/*
 * Saves, reads, lists, copies and deletes settings held as one INI file per application, and
 * checks both the values returned and the files on disk. The fixture points the settings root at a
 * new temporary directory, so each test starts with no files, and resets it afterwards. The root
 * is shared by every settings call, so it must be set before the first one. Several tests write
 * the INI file directly, to stand for another process or a person editing it, and expect the next
 * read to see the change.
 */
#include "common/platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plat;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to
        // whatever root was in force before.
        ASSERT_TRUE(dir.isValid());
        setSettingsRoot(dir.path());
    }
    // An empty root takes back the override, and the location is again found from the environment
    // or the default.
    void TearDown() override { setSettingsRoot({}); }

    // Reads the bytes past the settings functions, so a test can see what is really on disk. A
    // missing file gives an empty array, the same as an empty file.
    QByteArray rawFile(const QString& app) {
        QFile f(dir.filePath(app + ".ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are included, or a file made for the name ".hidden" would go unnoticed.
    QStringList filesInRoot() { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

struct Entry {
    QString section, key, value;
};

TEST_F(SettingsTest, ValuesRoundTripWhateverTheNames) {
    const std::vector<Entry> entries = {
        {"Login", "Username3", "张三"},
        {"Login", "1", "first"},
        {"prize", "prize1", "5000000"},
        {"中文段", "中文键", "中文值"},
        {"General", "x", "the section Qt keeps for keys outside any group"},
        {"paths", "C:\\data\\lotto", "backslash key"},
        {"paths", "a/b/c", "slash key"},
        {"paths", "100%", "percent key"},
        {"paths", "a%2Fb", "escape-like key"},
        {"a/b\\c", "k", "slash and backslash in the section"},
        // These three are one path to QSettings unless the names are escaped.
        {"paths", "x/y", "slash"},
        {"paths", "x\\y", "backslash"},
        {"paths/x", "y", "section with a slash"},
        {"keys", " padded ", "spaces around the key"},
        {"keys", "a=b", "equals in key"},
        {"keys", "[x]", "brackets in key"},
        {"keys", "semi;colon", "x"},
        {"values", "comma", "1,2,3"},
        {"values", "quote", "say \"hi\""},
        {"values", "semicolon", "a;b"},
        {"values", "spaces", "  both ends  "},
        {"values", "lines", "one\ntwo\r\nthree"},
        {"values", "variant", "@Variant(x)"},
        {"values", "at", "@"},
        {"values", "empty", ""},
        {"values", "hash", "#not a comment"},
        {"values", "backslash", "C:\\temp\\"},
    };
    // Everything is saved before anything is read, so two names that fall together show up as one
    // value overwritten by the other.
    for (const Entry& e : entries) SaveSetting("ZR张三", e.section, e.key, e.value);
    for (const Entry& e : entries) {
        SCOPED_TRACE(("[" + e.section + "] " + e.key).toStdString());
        EXPECT_EQ(GetSetting("ZR张三", e.section, e.key, "<default>"), e.value);
    }
    // A key with '/' must not have made a nested group that shadows others.
    EXPECT_EQ(GetSetting("ZR张三", "paths", "a", "<none>"), "<none>");
    EXPECT_EQ(GetSetting("ZR张三", "a", "b", "<none>"), "<none>");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("ZR张三.ini")));
}

TEST_F(SettingsTest, GetAllSettingsGivesDecodedKeysInNaturalOrder) {
    // Saved out of order, with the key repeated in each value, so a value paired with the wrong
    // key is caught.
    for (const char* k : {"10", "2", "1", "prize2", "Prize10", "prize1", "a/b"})
        SaveSetting("zonepick", "list", k, QString("v") + k);
    const auto all = GetAllSettings("zonepick", "list");
    std::vector<QString> keys;
    for (const auto& [k, v] : all) {
        keys.push_back(k);
        EXPECT_EQ(v, "v" + k);
    }
    // Digit runs compare as numbers, so "2" comes before "10", and case is ignored, so "Prize10"
    // sorts after "prize2" and not ahead of the lower-case keys.
    const std::vector<QString> expected = {"1", "2", "10", "a/b", "prize1", "prize2", "Prize10"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(GetAllSettings("zonepick", "nosuch").empty());
    EXPECT_TRUE(GetAllSettings("noapp", "list").empty());
}

TEST_F(SettingsTest, MissingEntriesGiveTheDefault) {
    EXPECT_EQ(GetSetting("noapp", "s", "k", "d"), "d");
    EXPECT_EQ(GetSetting("noapp", "s", "k"), "");
    SaveSetting("app", "s", "k", "v");
    EXPECT_EQ(GetSetting("app", "other", "k", "d"), "d");
    EXPECT_EQ(GetSetting("app", "s", "other", "d"), "d");
    // An empty section or key matches no entry and gives the default, even though the application
    // has a file.
    EXPECT_EQ(GetSetting("app", "", "k", "d"), "d");
    EXPECT_EQ(GetSetting("app", "s", "", "d"), "d");
    // A stored empty value is a value, not a missing entry.
    SaveSetting("app", "s", "empty", "");
    EXPECT_EQ(GetSetting("app", "s", "empty", "d"), "");
}

TEST_F(SettingsTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    SaveSetting("app", "Login", "UserName", "a");
    EXPECT_EQ(GetSetting("app", "login", "USERNAME"), "a");
    SaveSetting("app", "LOGIN", "username", "b");
    EXPECT_EQ(GetSetting("app", "Login", "UserName"), "b");
    const auto all = GetAllSettings("app", "LoGiN");
    ASSERT_EQ(all.size(), 1u);
    // The second save used "LOGIN" and "username" but found the existing entry: it replaced the
    // value, added no second key and left the first spelling alone.
    EXPECT_EQ(all[0].first, "UserName");
    EXPECT_EQ(all[0].second, "b");
    DeleteSetting("app", "login", "USERNAME");
    EXPECT_EQ(GetSetting("app", "Login", "UserName", "gone"), "gone");
}

TEST_F(SettingsTest, WritesAreOnDiskAtOnce) {
    SaveSetting("app", "s", "Username3", "x");
    // Checked in the file and not through GetSetting, which might still answer from memory if the
    // write had been put off.
    EXPECT_TRUE(rawFile("app").contains("Username3=x"));
    DeleteSetting("app", "s", "Username3");
    EXPECT_FALSE(rawFile("app").contains("Username3"));
}

TEST_F(SettingsTest, ChangesMadeByAnotherWriterAreSeen) {
    SaveSetting("app", "s", "k", "old");
    // This read comes before the rewrite on purpose: a value kept in memory from here would be
    // returned below as "old".
    EXPECT_EQ(GetSetting("app", "s", "k"), "old");
    // Another process rewrites the file.
    QFile f(dir.filePath("app.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[s]\nk=newer value\nadded=1\nlist=1,2,3\n");
    f.close();
    EXPECT_EQ(GetSetting("app", "s", "k"), "newer value");
    EXPECT_EQ(GetSetting("app", "s", "added"), "1");
    // QSettings reads unquoted commas as a list of strings, so the parts have to be joined again
    // to give one value.
    EXPECT_EQ(GetSetting("app", "s", "list"), "1,2,3") << "unquoted commas are still one value";
}

// The number of arguments decides how much goes: application, section and key remove one entry,
// application and section a whole section, the application alone its file.
TEST_F(SettingsTest, DeleteKeySectionAndApplication) {
    SaveSetting("app", "s1", "a", "1");
    SaveSetting("app", "s1", "b", "2");
    SaveSetting("app", "s2", "a", "3");
    SaveSetting("other", "s1", "a", "4");

    DeleteSetting("app", "s1", "a");
    EXPECT_EQ(GetSetting("app", "s1", "a", "-"), "-");
    EXPECT_EQ(GetSetting("app", "s1", "b", "-"), "2");

    DeleteSetting("app", "s1");
    EXPECT_EQ(GetSetting("app", "s1", "b", "-"), "-");
    EXPECT_EQ(GetSetting("app", "s2", "a", "-"), "3");

    // A key without a section is refused, not taken as "the whole application".
    DeleteSetting("app", "", "a");
    // The entry in s2 shows that an empty section name did not widen the delete.
    EXPECT_EQ(GetSetting("app", "s2", "a", "-"), "3");

    DeleteSetting("app");
    EXPECT_EQ(GetSetting("app", "s2", "a", "-"), "-");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("app.ini")));
    // The file of the other application has the same section and key names and must not be
    // touched.
    EXPECT_EQ(GetSetting("other", "s1", "a", "-"), "4");

    // Deleting what is not there does nothing and creates nothing.
    DeleteSetting("app", "s9", "x");
    DeleteSetting("nosuch");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("app.ini")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nosuch.ini")));

    // Saving again after a whole-application delete starts afresh.
    SaveSetting("app", "s1", "a", "again");
    EXPECT_EQ(GetSetting("app", "s1", "a"), "again");
}

// A renamed user's settings: every section and key, names with separators
// and escapes included, replacing what the target held.
TEST_F(SettingsTest, CopyingAnApplicationReplacesTheTarget) {
    const std::vector<Entry> entries = {{"Initial", "Bitnum", "36"},
                                        {"Initial", "BitnumHou", "16"},
                                        {"Prize/Rule 1", "a\\b%", "一等奖"},
                                        {"setup", "dayin", "6"}};
    for (const Entry& e : entries) SaveSetting("ZRAnn", e.section, e.key, e.value);
    SaveSetting("ZRBob", "Initial", "Bitnum", "28");
    // This section has no counterpart in the source, so it survives if the copy merges instead of
    // replacing.
    SaveSetting("ZRBob", "Stale", "x", "1");

    EXPECT_TRUE(CopySettingsApp("ZRAnn", "ZRBob"));
    for (const Entry& e : entries)
        EXPECT_EQ(GetSetting("ZRBob", e.section, e.key, "-"), e.value) << e.key.toStdString();
    // Stale is gone, and the section name with a slash comes back as it was saved, not in an
    // escaped form.
    EXPECT_EQ(GetAllSections("ZRBob"), (QStringList{"Initial", "Prize/Rule 1", "setup"}));
    EXPECT_EQ(GetAllSections("ZRAnn"), GetAllSections("ZRBob"));  // the source stays

    // Nothing stored under the source leaves nothing under the target.
    EXPECT_TRUE(CopySettingsApp("ZRNobody", "ZRBob"));
    EXPECT_TRUE(GetAllSections("ZRBob").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(settingsFile("ZRBob")));
    // The target is not a valid application name, so the copy reports failure.
    EXPECT_FALSE(CopySettingsApp("ZRAnn", "../ZRAnn"));
    EXPECT_TRUE(GetAllSections("nosuch").isEmpty());
    // A section emptied key by key no longer counts.
    DeleteSetting("ZRAnn", "setup", "dayin");
    EXPECT_EQ(GetAllSections("ZRAnn"), (QStringList{"Initial", "Prize/Rule 1"}));
}

TEST_F(SettingsTest, ApplicationNamesThatAreNotOneFileNameAreRefused) {
    // The length is passed for "a\0b" because the conversion would otherwise stop at the null
    // character and give "a", which is a valid name.
    const QStringList bad = {"",
                             "/",
                             "\\",
                             "..",
                             ".",
                             ".hidden",
                             "a/b",
                             "a\\b",
                             "../escape",
                             QString::fromUtf8("a\0b", 3),
                             "a\nb",
                             "tab\there",
                             QString(300, 'x')};
    for (const QString& app : bad) {
        SCOPED_TRACE(app.toStdString());
        EXPECT_FALSE(isValidSettingsApp(app));
        EXPECT_TRUE(settingsFile(app).isEmpty());
        // SaveSetting reports nothing back, so a refusal shows only in its effects: the default is
        // read here, and the directory is checked after the loop.
        SaveSetting(app, "s", "k", "v");
        EXPECT_EQ(GetSetting(app, "s", "k", "d"), "d");
        EXPECT_TRUE(GetAllSettings(app, "s").empty());
        DeleteSetting(app);
    }
    EXPECT_TRUE(filesInRoot().isEmpty()) << filesInRoot().join(", ").toStdString();
    // "../escape" would have put its file beside the root, where filesInRoot() does not look.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).dir().filePath("escape.ini")));

    // Dots are refused only at the start of a name. Inside one they are ordinary characters, so
    // "x..y" is accepted and becomes "x..y.ini".
    for (const QString& app :
         {QString("ZR张三"), QString("zonepick"), QString("a b"), QString("a.b"), QString("x..y")}) {
        SCOPED_TRACE(app.toStdString());
        EXPECT_TRUE(isValidSettingsApp(app));
        EXPECT_EQ(settingsFile(app), QDir(dir.path()).filePath(app + ".ini"));
    }
}

TEST_F(SettingsTest, EmptySectionOrKeyIsNotSaved) {
    SaveSetting("app", "", "k", "v");
    SaveSetting("app", "s", "", "v");
    EXPECT_TRUE(GetAllSettings("app", "s").empty());
    // Neither refused save may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("app.ini")));
}

TEST_F(SettingsTest, RootCanBeMovedAndComesFromTheEnvironment) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    SaveSetting("app", "s", "k", "in first");
    setSettingsRoot(other.path());
    EXPECT_EQ(settingsRoot(), other.path());
    // The same application name under another root is another file, so nothing read under the
    // first root may show here.
    EXPECT_EQ(GetSetting("app", "s", "k", "-"), "-");
    SaveSetting("app", "s", "k", "in second");
    EXPECT_TRUE(QFileInfo::exists(QDir(other.path()).filePath("app.ini")));
    setSettingsRoot(dir.path());
    EXPECT_EQ(GetSetting("app", "s", "k"), "in first");

    // A root that does not exist yet is made on the first write.
    const QString nested = QDir(other.path()).filePath("deep/er");
    setSettingsRoot(nested);
    SaveSetting("app", "s", "k", "nested");
    EXPECT_EQ(GetSetting("app", "s", "k"), "nested");

    const QByteArray saved = qgetenv("ZONEPICK_SETTINGS_ROOT");
    // Kept apart from the value, because an unset variable and an empty one both read as an empty
    // array.
    const bool had = qEnvironmentVariableIsSet("ZONEPICK_SETTINGS_ROOT");
    qputenv("ZONEPICK_SETTINGS_ROOT", other.path().toUtf8());
    // The environment counts only when no root has been set explicitly, so the override is taken
    // back first.
    setSettingsRoot({});
    EXPECT_EQ(settingsRoot(), other.path());
    EXPECT_EQ(GetSetting("app", "s", "k"), "in second");
    // The root is not set again after this, so the next line also shows that the variable is
    // looked up on each call and not remembered.
    qunsetenv("ZONEPICK_SETTINGS_ROOT");
    EXPECT_TRUE(settingsRoot().endsWith("/zonepick-digitpick")) << settingsRoot().toStdString();
    // Puts the variable back for the tests that follow in the same process.
    if (had) qputenv("ZONEPICK_SETTINGS_ROOT", saved);
}

}  // namespace

// The sites are set by hand in the INI file, as the README says.
TEST_F(SettingsTest, AHandWrittenFileIsRead) {
    QFile f(dir.filePath("KXZRSQ.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The values are unquoted and hold "://" and a port number, and must come back whole.
    f.write("[Option]\nSite=http://service.example.org\nResultsSite=results.example.org:8080\n");
    f.close();
    EXPECT_EQ(GetSetting("KXZRSQ", "Option", "Site"), "http://service.example.org");
    // Names typed by hand need not match the case the program asks for.
    EXPECT_EQ(GetSetting("KXZRSQ", "option", "resultssite"), "results.example.org:8080");
}

// A file edited by hand may hold names the programs never write (empty, a
// bare '%', one spelled twice): every section listed lists a key, and every
// key listed reads back its value.
TEST_F(SettingsTest, EveryKeyListedOfAHandEditedFileReadsBack) {
    struct Case {
        const char* name;
        QByteArray bytes;
        // The entries expected, in the order the sections and then their keys are listed.
        std::vector<Entry> listed;
    };
    // Written names are escaped twice: "%2525" is decoded by QSettings to "%25" and by the
    // settings code to "%". A bare "%" also reads as "%", so the fifth case has two spellings of
    // one key; it must be listed once, with the written one's value. Empty keys are left out, and
    // a section holding nothing else is not listed. A section header without its closing bracket
    // still counts, so "[4" gives section "4".
    const std::vector<Case> cases{
        {"empty key", "[\x03\n=", {}},
        {"empty key beside another", "[a]\n=1\nb=2\n", {{"a", "b", "2"}}},
        {"bare %", "[4\n%=", {{"4", "%", ""}}},
        {"bare % in a section", "[a%]\nk=v\n", {{"a%", "k", "v"}}},
        {"% written and bare", "[s]\n%=bare\n%2525=written\n", {{"s", "%", "written"}}},
        {"a section of an empty key only", "[e]\n=1\n[f]\ng=h\n", {{"f", "g", "h"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath("KXZRSQ.ini"));
        // The cases reuse one file name, so each rewrite must also be noticed in place of the case
        // before it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        std::vector<Entry> listed;
        for (const QString& section : GetAllSections("KXZRSQ")) {
            const auto keys = GetAllSettings("KXZRSQ", section);
            EXPECT_FALSE(keys.empty()) << section.toStdString();
            for (const auto& [key, value] : keys) {
                listed.push_back({section, key, value});
                // The default "(absent)" is not a value in any case, so a key that is listed but
                // cannot be found is told apart from one with an empty value.
                EXPECT_EQ(GetSetting("KXZRSQ", section, key, "(absent)"), value) << key.toStdString();
            }
        }
        EXPECT_EQ(listed.size(), c.listed.size());
        // Bounded by both lists: a missing or extra entry has already failed the size check, and
        // the loop does not read past the shorter one.
        for (std::size_t i = 0; i < listed.size() && i < c.listed.size(); ++i) {
            EXPECT_EQ(listed[i].section, c.listed[i].section);
            EXPECT_EQ(listed[i].key, c.listed[i].key);
            EXPECT_EQ(listed[i].value, c.listed[i].value);
        }
    }
}
