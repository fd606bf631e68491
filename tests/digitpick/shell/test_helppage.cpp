// The help page beside digitpick as a browser shows it: a line break in the
// source between two Chinese characters shows as a blank, so a sentence is
// written on one line; and the page tells what this version does.

#include "digitpick/history/download.h"
#include "digitpick/history/update.h"
#include "digitpick/state/paramrows.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString helpPage() {
    QFile f(QStringLiteral(DIGITPICK_BUILD_DIR "/数字帮助.html"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Ideographs and the punctuation of Chinese text (full-width forms, the
// ideographic symbols and the curly quotes).
bool chinese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
           (u >= 0x2018 && u <= 0x201F);
}

// The texts between tags, the style sheet left out.
QStringList textNodes(const QString& page) {
    QString body = page;
    body.remove(
        QRegularExpression(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    QStringList out;
    for (const QString& piece : body.split(QLatin1Char('<')))
        if (const qsizetype close = piece.indexOf(QLatin1Char('>')); close >= 0) out << piece.mid(close + 1);
    return out;
}

TEST(HelpPage, NoBlankShowsInsideAChineseSentence) {
    const QString page = helpPage();
    ASSERT_FALSE(page.isEmpty());
    for (const QString& text : textNodes(page)) {
        const QString t = text.trimmed();
        // Written on one line, so no break can show as a blank ...
        EXPECT_FALSE(t.contains(QLatin1Char('\n'))) << t.toStdString();
        // ... and no blank stands between two Chinese characters, or after
        // the ASCII comma or full stop that ends a Chinese clause.
        for (qsizetype i = 1; i + 1 < t.size(); ++i) {
            if (!t[i].isSpace()) continue;
            qsizetype j = i;
            while (j < t.size() && t[j].isSpace()) ++j;
            if (j == t.size()) break;
            const QChar before = t[i - 1];
            const bool clause =
                (before == QLatin1Char(',') || before == QLatin1Char(';')) && i >= 2 && chinese(t[i - 2]);
            EXPECT_FALSE(chinese(t[j]) && (chinese(before) || clause))
                << t.mid(std::max<qsizetype>(0, i - 8), 16).toStdString();
            i = j;
        }
    }
}

TEST(HelpPage, DescribesWhatThisVersionDoes) {
    const QString page = helpPage();
    // Nothing is said to be missing: every command of the program is there.
    EXPECT_FALSE(page.contains(QStringLiteral("还没有提供")));
    // The filters, templates, named settings, prize rules and check, the
    // records and the analysis board, under the names the program gives them.
    for (const char* command :
         {"参数过滤", "多参数整合过滤", "历史过滤", "号码过滤", "组号过滤", "过滤模板", "过滤模板调用过滤",
          "保存过滤设置", "调用过滤设置", "添加到组号模板", "调用组号模板功能", "中奖规则", "超级中奖查询",
          "模板中奖查询", "中奖排序", "盈亏报告", "历史分析", "读取组号文本过滤"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(command))) << command;
    // The rule editors' one rule on amounts.
    EXPECT_TRUE(page.contains(QStringLiteral("金额在按“确定”后一起保存")));
    // The menu named as the program names it.
    EXPECT_FALSE(page.contains(QStringLiteral("“帮助说明”")));
}

// Where the data and the settings are, in the names the program reads; the
// presses that record a template step and what named settings hold.
TEST(HelpPage, NamesTheFoldersSettingsAndRecordsAsTheProgramHasThem) {
    const QString page = helpPage();
    for (const QString& part :
         {QStringLiteral("~/.local/share/digitpick"), QStringLiteral("DIGITPICK_HOME"), QStringLiteral("KXDRPW.ini"),
          QStringLiteral("~/.config/zonepick-digitpick"), QStringLiteral("[Option]"),
          QString::fromLatin1(digitpick::history::kServiceSiteKey) + QStringLiteral(" 设置服务网站"),
          QString::fromLatin1(digitpick::history::kResultsSiteKey) + QStringLiteral(" 设置开奖网站"),
          QStringLiteral("Contact 设置联系邮箱"), QStringLiteral("各个参数的按钮用哪个鼠标键点击都只过滤，不记入模板"),
          QStringLiteral("不保存“保留”“排除”、打勾的参数、“逻辑和”“逻辑或”和个数框")})
        EXPECT_TRUE(page.contains(part)) << part.toStdString();
}

// The parameters the page names are the list window's own captions; the
// integrated filter's switches and 组号缩水 with an open list as the window
// has them (the frame's test holds that an open list is only brought forward).
TEST(HelpPage, NamesTheParametersAndSwitchesAsTheListWindowHasThem) {
    const QString page = helpPage();
    const qsizetype from = page.indexOf(QStringLiteral("<b>参数过滤</b>："));
    ASSERT_GE(from, 0);
    const qsizetype to = page.indexOf(QStringLiteral("等参数"), from);
    ASSERT_GT(to, from);
    const QString named = page.mid(from, to - from).section(QStringLiteral("："), 1);
    QStringList captions;
    for (const digitpick::state::DigitParamInfo& p : digitpick::state::digitParams())
        captions << QString::fromUtf8(p.caption);
    const QStringList listed = named.split(QStringLiteral("、"));
    EXPECT_GE(listed.size(), 5);
    for (const QString& name : listed) EXPECT_TRUE(captions.contains(name)) << name.toStdString();

    for (const QString& part :
         {QStringLiteral("在选择栏目中打勾的参数一次性过滤，可以选“逻辑和”“逻辑或”"),
          QStringLiteral("组合列表窗口已经打开时“组号缩水”只把它调到前面，列表保持原样，要按新的选号生成请先关闭它")})
        EXPECT_TRUE(page.contains(part)) << part.toStdString();
}

}  // namespace
