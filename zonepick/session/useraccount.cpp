#include "zonepick/session/useraccount.h"

#include "common/base/outputfiles.h"
#include "common/platform/apppaths.h"
#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <QDir>

#include <algorithm>

namespace zonepick::session {

QString listApp() { return QStringLiteral("KXZRSQ"); }
QString userApp(const QString& user) { return QStringLiteral("ZR") + user; }
QString programTitle() { return QStringLiteral("鸿运星盘大乐透彩票助理"); }

namespace {

using Rule = common::UserFileRule;

// Everything the program writes for a user: what deleting removes and
// renaming carries.
std::vector<Rule> zonepickUserFiles() {
    std::vector<Rule> rules;
    for (const char* db : {"%1.mdb", "filnum.mdb", "filnumR.mdb", "numsave.mdb", "Gailv.mdb",
                           "中国体彩大乐透.mdb"}) {  // the last: a downloaded history
        const auto r = common::databaseRules(QString::fromUtf8(db));
        rules.insert(rules.end(), r.begin(), r.end());
    }
    // Print-outs and spreadsheet exports of the lists.
    for (const char* file :
         {"Print.txt", "Print.odt", "Print.xlsx", "Zuhe.xlsx", "zuheRead.xlsx", "zuheRote.xlsx", "zuheMoban.xlsx"})
        rules.push_back({Rule::Base::UserFolder, {}, QString::fromUtf8(file), Rule::Match::Exact, Rule::Kind::File});
    // Each print and export writes a file of a new name: "Print-<time>.odt" and so on.
    for (const char* base : {"Print", "Zuhe", "zuheRead", "zuheRote", "zuheMoban"})
        rules.push_back({Rule::Base::UserFolder,
                         {},
                         common::outputPrefix(QString::fromUtf8(base)),
                         Rule::Match::Prefix,
                         Rule::Kind::File});
    rules.push_back({Rule::Base::UserFolder, QStringLiteral("duijiang"), QStringLiteral("兑奖.txt"),
                     Rule::Match::Suffix, Rule::Kind::File});
    // The history text the program keeps under the user's name.
    rules.push_back({Rule::Base::AppFolder, QStringLiteral("五星历史号码"), QStringLiteral("%1 大乐透号码.TXT"),
                     Rule::Match::Exact, Rule::Kind::File});
    return rules;
}

QStringList zonepickReservedNames() {
    QStringList names{QStringLiteral("五星历史号码"), QStringLiteral("大乐透历史号码"), QStringLiteral("duijiang"),
                      QStringLiteral("Newuser.TXT"),  QStringLiteral("zonepick"),       QStringLiteral("digitpick")};
    // Templates beside the program, and names whose "<name>.mdb" would be
    // another database of the user's folder.
    for (const char* db : {"Lishihaoma", "filnum", "filnumR", "numsave", "Gailv", "中国体彩大乐透"}) {
        names << QString::fromUtf8(db) << QString::fromUtf8(db) + QStringLiteral(".mdb");
    }
    for (const char* db :
         {state::kBasicRotationDb, state::kSuperRotationDb, state::kBankerRotationDb, state::kSixRotationDb})
        names << QString::fromLatin1(db);
    return names;
}

const std::vector<common::TemplateCopy>& userDatabases() {
    static const std::vector<common::TemplateCopy> set = {
        {QStringLiteral("Lishihaoma.mdb"), {}},
        {QStringLiteral("filnum.mdb"), QStringLiteral("filnum.mdb")},
        {QStringLiteral("numsave.mdb"), QStringLiteral("numsave.mdb")}};
    return set;
}

}  // namespace

const common::UserProgram& userProgram() {
    static const common::UserProgram program{
        listApp(),
        QStringLiteral("ZR"),
        QStringLiteral("请输入用户名和彩票标示(比如:张先生[北京体彩36选7])："),
        // The databases the program opens. The templates filnumR.mdb and
        // Gailv.mdb are read by nothing: a user gets no copy of them, and
        // the copies a user made before keeps (zonepickUserFiles) go along
        // with a rename and with a deletion.
        userDatabases(),
        // Renaming carries the user's files; a template fills only what is missing.
        userDatabases(),
        zonepickUserFiles(),
        zonepickReservedNames(),
    };
    return program;
}

namespace {
int clampSize(const QString& stored, int def, int lo, int hi) {
    const auto v = plat::toInt16(stored);
    if (!v) return def;
    return std::clamp(*v, lo, hi);
}
}  // namespace

int clampFrontSize(const QString& stored) { return clampSize(stored, 35, 28, 36); }
int clampBackSize(const QString& stored) { return clampSize(stored, 12, 12, 24); }

void enterUser(const QString& name) {
    auto& s = state::state();
    s.user.CurrentUser = name;
    s.user.UserDbRelPath = QStringLiteral("/") + name + QStringLiteral("/") + name + QStringLiteral(".mdb");
    s.user.UserDbPath = QDir(plat::appFolder()).filePath(name + QStringLiteral("/") + name + QStringLiteral(".mdb"));
    const QString app = userApp(name);
    s.shape.Bitnum = clampFrontSize(
        plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("Bitnum"), QStringLiteral("35")));
    s.shape.BitnumHou = clampBackSize(
        plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("BitnumHou"), QStringLiteral("12")));
}

}  // namespace zonepick::session
