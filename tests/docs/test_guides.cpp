// The README and the maintainer's guide against the tree they describe: every
// file they name is there, the fast loop's example runs tests, nothing points
// outside the project, and what they say of the filter boxes and the named
// settings is what the code does.

#include "common/filters/paramfilter.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/history/download.h"
#include "digitpick/history/update.h"
#include "digitpick/state/state.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/history/download.h"
#include "zonepick/history/update.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../..")); }

QString readText(const QString& rel) {
    QFile f(QDir(sourceRoot()).filePath(rel));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The text with its line breaks and indents read as single blanks, as a
// reader of the rendered page sees a sentence.
QString flowing(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n\\s*"));
    QString t = text;
    return t.replace(breaks, QStringLiteral(" "));
}

// The files of the tree by their paths from its top, build folders left out.
const QStringList& treeFiles() {
    static const QStringList files = [] {
        QStringList out;
        const QDir root(sourceRoot());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = root.relativeFilePath(it.next());
            if (rel.startsWith(QLatin1String("build")) || rel.startsWith(QLatin1String(".git/"))) continue;
            out << rel;
        }
        return out;
    }();
    return files;
}

// A path of the tree a text names in backticks: a file or a folder (ending
// in '/'), `*` standing for any part of one name.
bool inTree(const QString& named) {
    const bool folder = named.endsWith(QLatin1Char('/'));
    QString pattern = QRegularExpression::escape(folder ? named.chopped(1) : named);
    pattern.replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"));
    const QRegularExpression re(QStringLiteral("^") + pattern +
                                (folder ? QStringLiteral("/.+$") : QStringLiteral("$")));
    for (const QString& f : treeFiles())
        if (re.match(f).hasMatch()) return true;
    return false;
}

QStringList namedPaths(const QString& text) {
    static const QRegularExpression ticked(QStringLiteral("`([^`\\s<>~]+)`"));
    static const QRegularExpression top(
        QStringLiteral("^(common|zonepick|digitpick|tests|bench|scripts|docs|packaging|cmake|tools|fuzz|\\.ci)/"));
    QStringList out;
    for (auto m = ticked.globalMatch(text); m.hasNext();)
        if (const QString p = m.next().captured(1); top.match(p).hasMatch()) out << p;
    return out;
}

TEST(Guides, EveryFileTheyNameIsInTheTree) {
    for (const char* doc : {"README.md", "docs/HACKING.md"}) {
        const QStringList named = namedPaths(readText(QString::fromLatin1(doc)));
        EXPECT_GT(named.size(), 10) << doc;
        for (const QString& p : named) EXPECT_TRUE(inTree(p)) << doc << ": " << p.toStdString();
    }
}

TEST(Guides, NothingPointsOutsideTheProject) {
    for (const char* doc :
         {"README.md", "docs/HACKING.md", "digitpick/shell/数字帮助.html", "zonepick/shell/Newuser.TXT"}) {
        const QString text = readText(QString::fromUtf8(doc));
        EXPECT_FALSE(text.contains(QStringLiteral("../shared"))) << doc;
        EXPECT_FALSE(text.contains(QStringLiteral("/work/"))) << doc;
        EXPECT_FALSE(text.contains(QStringLiteral("DESIGN.md"))) << doc;
    }
}

// gtest's filter: `*` any run of characters, `?` one, `:` between patterns.
bool gtestMatches(const QString& filter, const QString& name) {
    for (const QString& one : filter.split(QLatin1Char(':'))) {
        QString pattern = QRegularExpression::escape(one);
        pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"))
            .replace(QStringLiteral("\\?"), QStringLiteral("."));
        if (QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")).match(name).hasMatch()) return true;
    }
    return false;
}

// The source of a test program from its name: zonepick_filters_test_paramfilter
// is tests/zonepick/filters/test_paramfilter.cpp.
QString testSource(const QString& program) {
    const qsizetype at = program.indexOf(QLatin1String("test_"));
    if (at < 0) return {};
    QString dir = program.left(at);
    dir.replace(QLatin1Char('_'), QLatin1Char('/'));
    return QStringLiteral("tests/") + dir + program.mid(at) + QStringLiteral(".cpp");
}

TEST(Guides, TheFastLoopsExamplesRunTests) {
    const QString guide = readText(QStringLiteral("docs/HACKING.md"));
    const qsizetype at = guide.indexOf(QStringLiteral("## The fast loop"));
    ASSERT_GE(at, 0);
    const QString loop = guide.mid(at);

    static const QRegularExpression target(QStringLiteral("--target (\\w+)"));
    const auto built = target.match(loop);
    ASSERT_TRUE(built.hasMatch());
    EXPECT_TRUE(QFile::exists(QDir(sourceRoot()).filePath(testSource(built.captured(1)))))
        << built.captured(1).toStdString();

    static const QRegularExpression run(QStringLiteral("build/bin/(\\w+) --gtest_filter='([^']+)'"));
    const auto ran = run.match(loop);
    ASSERT_TRUE(ran.hasMatch());
    const QString source = testSource(ran.captured(1));
    ASSERT_TRUE(QFile::exists(QDir(sourceRoot()).filePath(source))) << source.toStdString();
    static const QRegularExpression declared(QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    int matched = 0;
    for (auto m = declared.globalMatch(readText(source)); m.hasNext();) {
        const auto one = m.next();
        matched += gtestMatches(ran.captured(2), one.captured(1) + QLatin1Char('.') + one.captured(2));
    }
    EXPECT_GT(matched, 0) << ran.captured(2).toStdString() << " runs no test of " << source.toStdString();
}

// The bounds as the README tells them: digitpick refuses what is no number,
// zonepick reads the number a bound starts with; both skip blanks.
TEST(Guides, TheReadmeTellsHowEachProgramReadsABound) {
    const QString readme = flowing(readText(QStringLiteral("README.md")));
    for (const QString& part :
         {QStringLiteral("The filter boxes skip blanks inside a bound (\"1 0\" is 10)."),
          QStringLiteral(
              "digitpick refuses a bound that is empty or holds any other character (\"1e2\"), naming the box"),
          QStringLiteral(
              "zonepick's bound boxes take only digits, points and blanks, and a bound reads as the number it "
              "starts with (\"2.5.1\" is 2.5, an empty bound 0)")})
        EXPECT_TRUE(readme.contains(part)) << part.toStdString();

    namespace cf = common::filters;
    EXPECT_EQ(cf::boundNumber(QStringLiteral("1 0")), 10.0);
    EXPECT_EQ(cf::boundRefusal(QStringLiteral("和值"), QStringLiteral("下限"), QStringLiteral("1e2")),
              QStringLiteral("“和值”的下限“1e2”不是数字，请只填数字和小数点。没有过滤，列表保持原样。"));
    EXPECT_EQ(cf::boundRefusal(QStringLiteral("和值"), QStringLiteral("上限"), QString()),
              QStringLiteral("“和值”的上限是空的，请填上数字。没有过滤，列表保持原样。"));

    EXPECT_EQ(zonepick::lists::boxNumber(QStringLiteral("1 0")), 10.0);
    EXPECT_EQ(zonepick::lists::boxNumber(QStringLiteral("2.5.1")), 2.5);
    EXPECT_EQ(zonepick::lists::boxNumber(QString()), 0.0);
    for (int k = 0; k < 128; ++k) {
        const bool typed = (k >= '0' && k <= '9') || k == '.' || k == ' ' || k == 8;
        EXPECT_EQ(zonepick::lists::acceptsKey(k), typed) << k;
    }
}

// Named settings keep the mode, the bounds and the lists, never the ticks,
// keep/exclude or AND/OR; zonepick writes the group of the mode shown and
// the interval's count and tolerance boxes beside it.
TEST(Guides, TheReadmeTellsWhatNamedSettingsKeep) {
    const QString readme = flowing(readText(QStringLiteral("README.md")));
    EXPECT_TRUE(readme.contains(QStringLiteral(
        "Named settings keep the bounds mode (范围查询 or 最值查询) with the parameters' bounds and value "
        "lists (zonepick those of the mode shown, with the interval's count and the tolerance boxes), "
        "not the ticks, 保留/排除 or 逻辑和/逻辑或; a recall fills the boxes of the mode saved.")));

    const QRegularExpression switches(QStringLiteral("^(chk\\d+|ljh|baoliu)$"),
                                      QRegularExpression::CaseInsensitiveOption);
    for (bool lists : {false, true}) {
        zonepick::filters::FilterSettings z;
        z.opt36 = lists;
        for (auto* group : {&z.low, &z.high, &z.list})
            for (auto& box : *group) box = QStringLiteral("1");
        z.countLow = z.countHigh = z.percent = z.count = QStringLiteral("1");
        QSet<QString> written;
        for (const auto& [name, value] : zonepick::filters::settingsColumnValues(z)) written << name;
        EXPECT_TRUE(written.contains(QStringLiteral("opt36")));
        for (const auto& c : zonepick::filters::settingsColumns()) {
            EXPECT_EQ(written.contains(QString::fromLatin1(c.list)), lists) << c.list;
            EXPECT_EQ(written.contains(QString::fromLatin1(c.low)), !lists) << c.low;
        }
        for (const char* kept : {"ZdqjNum_1", "ZdqjNum_2", "RCperct", "RCcount"})
            EXPECT_TRUE(written.contains(QString::fromLatin1(kept))) << kept;
        for (const QString& name : written) EXPECT_FALSE(switches.match(name).hasMatch()) << name.toStdString();
    }

    digitpick::filters::FilterSettings d;
    d.ticks.fill(1);
    const QVariantMap digits = digitpick::filters::settingsColumns(d);
    EXPECT_TRUE(digits.contains(QStringLiteral("opt36")));
    for (const digitpick::filters::DigitParamInfo& p : digitpick::filters::digitParams())
        for (const char* kept : {p.listKey, p.lowKey, p.highKey})
            EXPECT_TRUE(digits.contains(QString::fromLatin1(kept))) << kept;
    for (auto it = digits.constBegin(); it != digits.constEnd(); ++it)
        EXPECT_FALSE(switches.match(it.key()).hasMatch()) << it.key().toStdString();
}

// The settings file and keys of the sites, as the programs read them.
TEST(Guides, TheReadmeNamesTheSiteSettingsAsTheProgramsReadThem) {
    const QString readme = readText(QStringLiteral("README.md"));
    EXPECT_TRUE(readme.contains(QStringLiteral("`%1.ini` under the settings folder")
                                    .arg(QString::fromLatin1(zonepick::history::kWebSettingsApp))));
    EXPECT_TRUE(readme.contains(QStringLiteral("digitpick reads the same keys from `KXDRPW.ini`")));
    for (const char* key : {zonepick::history::kServiceSiteKey, zonepick::history::kResultsSiteKey})
        EXPECT_TRUE(readme.contains(QStringLiteral("\n      %1=http://").arg(QString::fromLatin1(key)))) << key;
    // What a page that does not open tells (tests/zonepick/session/test_shellmenus.cpp).
    EXPECT_TRUE(flowing(readme).contains(
        QStringLiteral("A page of the service site that does not open says why: a site never set or set to no web "
                       "address is named with the file and the key to set")));
    EXPECT_STREQ(digitpick::history::kServiceSiteKey, zonepick::history::kServiceSiteKey);
    EXPECT_STREQ(digitpick::history::kResultsSiteKey, zonepick::history::kResultsSiteKey);
}

// Which list zonepick's toolbar prize check reads, as the README and the
// usage notes beside the program tell it (tests/zonepick/shell/
// test_usagenotes.cpp drives it).
TEST(Guides, TheReadmeAndTheNotesSayWhichListTheToolbarsPrizeCheckReads) {
    const QString readme = flowing(readText(QStringLiteral("README.md")));
    EXPECT_TRUE(readme.contains(QStringLiteral(
        "zonepick's toolbar 中奖查询 checks the list that a prize-check item of the main window's 功能窗口 menu "
        "(组合中奖查询, 旋转组合查询, 文本组合查询, 模板中奖查询) named last: once 旋转组合查询 has run, it keeps "
        "checking the rotation list until 组合中奖查询 is chosen; before any of them, the multiple or banker/drag "
        "list.")));
    const QString notes = readText(QStringLiteral("zonepick/shell/Newuser.TXT"));
    EXPECT_TRUE(notes.contains(
        QStringLiteral("用过\"旋转组合查询\"以后, 它一直查询旋转矩阵组合列表, 直到再选\"组合中奖查询\"为止")));
}

// The history's cap is digitpick's: zonepick keeps far more draws.
TEST(Guides, TheReadmesHistoryCapIsDigitpicks) {
    const QString readme = flowing(readText(QStringLiteral("README.md")));
    EXPECT_TRUE(readme.contains(QStringLiteral("A digitpick history holds at most %1 draws: a longer text")
                                    .arg(digitpick::state::cap::MaxDraws)));
    EXPECT_GT(zonepick::state::cap::MaxDraws, digitpick::state::cap::MaxDraws);
}

}  // namespace
