#include "zonepick/shell/useraccount.h"

#include "common/platform/apppaths.h"
#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "zonepick/state/state.h"

#include <QDir>

#include <algorithm>

namespace zonepick::shell {

QString listApp() { return QStringLiteral("KXZRSQ"); }
QString userApp(const QString& user) { return QStringLiteral("ZR") + user; }
QString programTitle() { return QStringLiteral("鸿运星盘大乐透彩票助理"); }

const common::UserProgram& userProgram() {
    static const common::UserProgram program{
        listApp(),
        QStringLiteral("ZR"),
        QStringLiteral("请输入用户名和彩票标示(比如:张先生[北京体彩36选7])："),
        {{QStringLiteral("Lishihaoma.mdb"), {}},
         {QStringLiteral("filnum.mdb"), QStringLiteral("filnum.mdb")},
         {QStringLiteral("filnumR.mdb"), QStringLiteral("filnumR.mdb")},
         {QStringLiteral("numsave.mdb"), QStringLiteral("numsave.mdb")},
         {QStringLiteral("Gailv.mdb"), QStringLiteral("Gailv.mdb")}},
        // Renaming carries the user's databases; filnumR comes along when the
        // user has one, so nothing of the user's stays behind.
        {{QStringLiteral("Lishihaoma.mdb"), {}},
         {QStringLiteral("filnum.mdb"), QStringLiteral("filnum.mdb")},
         {QStringLiteral("filnumR.mdb"), QStringLiteral("filnumR.mdb")},
         {QStringLiteral("numsave.mdb"), QStringLiteral("numsave.mdb")},
         {QStringLiteral("Gailv.mdb"), QStringLiteral("Gailv.mdb")}},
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
    auto& s = state();
    s.user.CurrentUser = name;
    s.user.UserDbRelPath = QStringLiteral("/") + name + QStringLiteral("/") + name +
                           QStringLiteral(".mdb");
    s.user.UserDbPath = QDir(plat::appFolder()).filePath(name + QStringLiteral("/") + name +
                                                         QStringLiteral(".mdb"));
    const QString app = userApp(name);
    s.shape.Bitnum = clampFrontSize(
        plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("Bitnum"),
                         QStringLiteral("35")));
    s.shape.BitnumHou = clampBackSize(
        plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("BitnumHou"),
                         QStringLiteral("12")));
}

}  // namespace zonepick::shell
