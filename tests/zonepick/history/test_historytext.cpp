#include "common/platform/textio.h"
#include "tests/support/fixtures.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::state;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void putDraw(DrawHistory& h, std::int32_t issue, std::array<int, 7> n) { ASSERT_TRUE(h.appendDraw(issue, n)); }

using HistoryTextFile = testing_support::AppFixture;

}  // namespace

TEST(HistoryTextFormat, LineIsExactWithIssueOnlyAboveOneMillion) {
    EXPECT_EQ(formatHistoryLine(2004014, {3, 11, 19, 27, 35, 4, 10}), QStringLiteral("2004014 03 11 19 27 35 04 10 "));
    EXPECT_EQ(formatHistoryLine(1000001, {1, 2, 3, 4, 5, 1, 2}), QStringLiteral("1000001 01 02 03 04 05 01 02 "));
    // Issues of 1000000 or less (a text read without issues) are left out.
    EXPECT_EQ(formatHistoryLine(1000000, {1, 2, 3, 4, 5, 1, 2}), QStringLiteral("01 02 03 04 05 01 02 "));
    EXPECT_EQ(formatHistoryLine(3, {1, 2, 3, 4, 5, 1, 2}), QStringLiteral("01 02 03 04 05 01 02 "));
}

TEST_F(HistoryTextFile, WriterProducesUtf8CrlfBytesAndCreatesTheFolder) {
    State s;
    s.user.CurrentUser = QStringLiteral("张三");
    putDraw(s.history, 2002001, {5, 12, 18, 22, 30, 3, 9});
    putDraw(s.history, 2004014, {3, 11, 19, 27, 35, 4, 10});
    ASSERT_FALSE(QDir(historyTextFolder()).exists());
    ASSERT_TRUE(SaveHistoryText(s));

    const QString path = historyTextPath(QStringLiteral("张三"));
    EXPECT_EQ(path, appPath(QStringLiteral("五星历史号码/张三 大乐透号码.TXT")));
    EXPECT_EQ(fileBytes(path), QByteArray("2002001 05 12 18 22 30 03 09 \r\n"
                                          "2004014 03 11 19 27 35 04 10 \r\n"));

    // A shorter history replaces the file whole.
    s.history.DrawCount = 1;
    ASSERT_TRUE(SaveHistoryText(s));
    EXPECT_EQ(fileBytes(path), QByteArray("2002001 05 12 18 22 30 03 09 \r\n"));

    // Without a user nothing is written.
    State nobody;
    EXPECT_FALSE(SaveHistoryText(nobody));
}

TEST_F(HistoryTextFile, WrittenTextReadsBackToTheSameDraws) {
    State s;
    s.user.CurrentUser = QStringLiteral("u");
    putDraw(s.history, 2002001, {5, 12, 18, 22, 30, 3, 9});
    putDraw(s.history, 2004014, {3, 11, 19, 27, 35, 4, 10});
    ASSERT_TRUE(SaveHistoryText(s));
    bool ok = false;
    const QStringList lines = plat::readLines(historyTextPath(QStringLiteral("u")), &ok);
    ASSERT_TRUE(ok);
    const TextReadResult r = readWholeText(lines, 35, 12);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.draws.size(), 2u);
    EXPECT_EQ(r.draws[0], (TextDraw{2002001, {5, 12, 18, 22, 30, 3, 9}}));
    EXPECT_EQ(r.draws[1], (TextDraw{2004014, {3, 11, 19, 27, 35, 4, 10}}));

    // Without issues the draws read back as 1, 2, 3.
    State plain;
    plain.user.CurrentUser = QStringLiteral("v");
    for (int i = 1; i <= 3; ++i) putDraw(plain.history, i, {1, 2, 3, 4, 5 + i, 1, 2 + i});
    ASSERT_TRUE(SaveHistoryText(plain));
    const QByteArray bytes = fileBytes(historyTextPath(QStringLiteral("v")));
    EXPECT_TRUE(bytes.startsWith("01 02 03 04 06 01 03 \r\n")) << bytes.constData();
    const TextReadResult back = readWholeText(plat::readLines(historyTextPath(QStringLiteral("v"))), 35, 12);
    ASSERT_EQ(back.draws.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.draws[static_cast<std::size_t>(i)].issue, i + 1);
}

TEST_F(HistoryTextFile, Gb18030TextReadsLikeUtf8) {
    // An older program's text: GB18030 with a Chinese note on the line.
    const QString text = QStringLiteral("2004014 03 11 19 27 35 04 10 第一期\r\n2004015 01 02 03 04 05 01 02\r\n");
    QStringEncoder enc("GB18030");
    ASSERT_TRUE(enc.isValid());
    const QByteArray gb = enc.encode(text);
    ASSERT_FALSE(QUtf8StringView(gb).isValidUtf8());
    const QString path = appPath(QStringLiteral("old.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gb);
    f.close();
    const TextReadResult r = readWholeText(plat::readLines(path), 35, 12);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.draws.size(), 2u);
    EXPECT_EQ(r.draws[0], (TextDraw{2004014, {3, 11, 19, 27, 35, 4, 10}}));
    EXPECT_EQ(r.draws[1], (TextDraw{2004015, {1, 2, 3, 4, 5, 1, 2}}));
}

TEST(ParseHistoryLine, LineRules) {
    struct Case {
        const char* line;
        std::int32_t previous;
        std::int32_t issue;
        int count;
        bool tooMany;
        std::array<int, 7> numbers;
    };
    const Case cases[] = {
        // the written form
        {"2004014 03 11 19 27 35 04 10 ", 0, 2004014, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // the issue may stand at the end
        {"03 11 19 27 35 04 10 2004014", 0, 2004014, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // a single digit is skipped: six numbers
        {"2004014 3 11 19 27 35 04 10", 0, 2004014, 6, false, {11, 19, 27, 35, 4, 10, 0}},
        // 03 glued to the issue: the 0 is passed over, the lone 3 skipped
        {"200401403 11 19 27 35 04 10", 0, 2004014, 6, false, {11, 19, 27, 35, 4, 10, 0}},
        // an eighth number fails
        {"2004014 03 11 19 27 35 04 10 12", 0, 2004014, 7, true, {3, 11, 19, 27, 35, 4, 10}},
        // no issue: the previous plus 1
        {"03 11 19 27 35 04 10", 41, 42, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // 0000000 is no issue (the writer writes none): the previous plus 1
        {"0000000 03 11 19 27 35 04 10", 41, 42, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // a later issue replaces an earlier one
        {"2004014 03 11 19 27 35 04 10 2004020", 0, 2004020, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // blanks only: nothing
        {"      ", 5, 6, 0, false, {}},
        // runs of three to six digits give pairs from the left
        {"031119 2735 0410", 0, 1, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // any non-digit separates; the last character never starts a number
        {"03,11;19|27-35/04\t10", 0, 1, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        {"03 11 19 27 35 04 1", 0, 1, 6, false, {3, 11, 19, 27, 35, 4, 0}},
        // full-width digits are no digits
        {"０３ 11 19 27 35 04 10", 0, 1, 6, false, {11, 19, 27, 35, 4, 10, 0}},
        // a published line: YYNNN issue and the draw date
        {"07001 2007-05-30 22 24 29 31 35 04 11", 0, 2007001, 7, false, {22, 24, 29, 31, 35, 4, 11}},
        {"25128 2025/11/08 01 05 12 20 33 02 09", 0, 2025128, 7, false, {1, 5, 12, 20, 33, 2, 9}},
        // a date beside a seven-digit issue is passed over, wherever it stands
        {"2007001 03 11 19 27 35 04 10 2007.5.30", 0, 2007001, 7, false, {3, 11, 19, 27, 35, 4, 10}},
        // without a date a five-digit run is read as the designed pairs
        {"07001 22 24 29 31 35", 0, 1, 7, false, {7, 0, 22, 24, 29, 31, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedLine p = ParseHistoryLine(QString::fromUtf8(c.line), c.previous);
        EXPECT_EQ(p.issue, c.issue);
        EXPECT_EQ(p.count, c.count);
        EXPECT_EQ(p.tooMany, c.tooMany);
        // The line carried an issue exactly when it was not derived from the previous one.
        EXPECT_EQ(p.hasIssue, c.issue != c.previous + 1);
        for (int k = 0; k < p.count; ++k)
            EXPECT_EQ(p.numbers[static_cast<std::size_t>(k)], c.numbers[static_cast<std::size_t>(k)]) << k;
    }
}

TEST(ValidateDraw, RangesAndOrder) {
    struct Case {
        std::array<int, 7> n;
        int bitnum, bitnumHou;
        DrawCheck want;
    };
    const Case cases[] = {
        {{3, 11, 19, 27, 35, 4, 10}, 35, 12, DrawCheck::Ok},
        {{3, 11, 19, 27, 35, 4, 10}, 33, 12, DrawCheck::FrontOutOfRange},
        {{0, 11, 19, 27, 35, 4, 10}, 35, 12, DrawCheck::FrontOutOfRange},
        {{3, 11, 19, 27, 35, 4, 13}, 35, 12, DrawCheck::BackOutOfRange},
        {{3, 11, 19, 27, 35, 0, 10}, 35, 12, DrawCheck::BackOutOfRange},
        {{3, 11, 11, 27, 35, 4, 10}, 35, 12, DrawCheck::FrontNotAscending},
        {{11, 3, 19, 27, 35, 4, 10}, 35, 12, DrawCheck::FrontNotAscending},
        {{3, 11, 19, 27, 35, 10, 4}, 35, 12, DrawCheck::BackNotAscending},
        {{3, 11, 19, 27, 35, 5, 5}, 35, 12, DrawCheck::BackNotAscending},
        // a back number may equal a front number
        {{3, 4, 19, 27, 35, 3, 4}, 35, 12, DrawCheck::Ok},
        // a shape beyond the arrays is clamped to 36 / 24
        {{3, 11, 19, 27, 99, 4, 10}, 120, 12, DrawCheck::FrontOutOfRange},
        {{3, 11, 19, 27, 35, 4, 30}, 36, 40, DrawCheck::BackOutOfRange},
    };
    for (const Case& c : cases) EXPECT_EQ(validateDraw(c.n, c.bitnum, c.bitnumHou), c.want);
}
