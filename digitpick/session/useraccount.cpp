#include "digitpick/session/useraccount.h"

#include "common/base/outputfiles.h"
#include "common/platform/apppaths.h"
#include "digitpick/session/frmShape.h"
#include "digitpick/state/gameshape.h"

#include <QDir>

namespace digitpick::session {

QString listApp() { return QStringLiteral("KXDRPW"); }
QString programTitle() { return QStringLiteral("鸿运星盘数字彩票助理"); }

namespace {

using Rule = common::UserFileRule;

// Everything the program writes for a user: what deleting removes and
// renaming carries.
std::vector<Rule> digitpickUserFiles() {
    std::vector<Rule> rules;
    for (const char* db : {"%1.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"}) {
        const auto r = common::databaseRules(QString::fromUtf8(db));
        rules.insert(rules.end(), r.begin(), r.end());
    }
    for (const char* file : {"Print.txt", "Print.odt", "Print.xlsx", "Zuhe.xlsx", "zuheRead.xlsx", "zuheMoban.xlsx"})
        rules.push_back({Rule::Base::UserFolder, {}, QString::fromUtf8(file), Rule::Match::Exact, Rule::Kind::File});
    // Each print and export writes a file of a new name: "Print-<time>.odt" and so on.
    for (const char* base : {"Print", "Zuhe", "zuheRead", "zuheMoban"})
        rules.push_back({Rule::Base::UserFolder,
                         {},
                         common::outputPrefix(QString::fromUtf8(base)),
                         Rule::Match::Prefix,
                         Rule::Kind::File});
    rules.push_back({Rule::Base::UserFolder, QStringLiteral("duijiang"), QStringLiteral("兑奖.txt"),
                     Rule::Match::Suffix, Rule::Kind::File});
    // The history text the program keeps under the user's name.
    rules.push_back({Rule::Base::AppFolder, QStringLiteral("数字历史号码"), QStringLiteral("%1 数字号码.TXT"),
                     Rule::Match::Exact, Rule::Kind::File});
    return rules;
}

QStringList digitpickReservedNames() {
    QStringList names{QStringLiteral("数字历史号码"), QStringLiteral("duijiang"), QStringLiteral("数字帮助.html"),
                      QStringLiteral("数字帮助.chm"), QStringLiteral("zonepick"), QStringLiteral("digitpick")};
    // Templates beside the program, and names whose "<name>.mdb" would be
    // another database of the user's folder.
    for (const char* db : {"Lishihaoma", "filnum", "numsave", "Gailv"})
        names << QString::fromUtf8(db) << QString::fromUtf8(db) + QStringLiteral(".mdb");
    return names;
}

// The databases the program opens. The template Gailv.mdb is read by
// nothing: a user gets no copy of it, and the copy a user made before keeps
// (digitpickUserFiles) goes along with a rename and with a deletion.
const std::vector<common::TemplateCopy>& templateSet() {
    static const std::vector<common::TemplateCopy> set = {
        {QStringLiteral("Lishihaoma.mdb"), {}},
        {QStringLiteral("filnum.mdb"), QStringLiteral("filnum.mdb")},
        {QStringLiteral("numsave.mdb"), QStringLiteral("numsave.mdb")}};
    return set;
}

GameShapeAsker& asker() {
    static GameShapeAsker a;
    return a;
}

}  // namespace

const common::UserProgram& userProgram() {
    static const common::UserProgram program{
        listApp(),
        QStringLiteral("DR"),
        QStringLiteral("请输入用户名和彩票标示(比如:张先生[北京体彩7位数])："),
        templateSet(),
        // Renaming carries the user's databases; a template fills only what is missing.
        templateSet(),
        digitpickUserFiles(),
        digitpickReservedNames(),
    };
    return program;
}

void enterUser(const QString& name) {
    auto& u = state::state().user;
    u.CurrentUser = name;
    u.UserDbRelPath = QStringLiteral("/") + name + QStringLiteral("/") + name + QStringLiteral(".mdb");
    u.UserDbPath = QDir(plat::appFolder()).filePath(name + QStringLiteral("/") + name + QStringLiteral(".mdb"));
}

void setGameShapeAsker(GameShapeAsker a) { asker() = std::move(a); }

std::optional<state::GameShape> askGameShape(const state::GameShape& current) {
    if (asker()) return asker()(current);
    return frmShape::ask(current);
}

void askNewUserShape(const QString& name) {
    if (const auto shape = askGameShape(state::readGameShape(name))) state::saveGameShape(name, *shape);
}

}  // namespace digitpick::session
