#include "common/platform/textio.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plat;

namespace {

class TextIoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray raw(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray gb18030(const QString& s) {
        QStringEncoder enc("GB18030");
        EXPECT_TRUE(enc.isValid());
        return enc.encode(s);
    }

    QTemporaryDir dir;
};

const QString kHistory = QStringLiteral(
    "2024001 双色球 01 02 03 04 05 06+07\r\n"
    "2024002 大乐透 第二期 ü €\r\n");

TEST_F(TextIoTest, ReadsEveryEncodingItMayMeet) {
    const QByteArray gb = gb18030(kHistory);
    ASSERT_NE(gb, kHistory.toUtf8()) << "the fixture must differ from UTF-8 to mean anything";
    ASSERT_FALSE(QUtf8StringView(gb).isValidUtf8());

    QStringEncoder utf16le(QStringEncoder::Utf16LE);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"gb18030", gb},
        {"utf-8", kHistory.toUtf8()},
        {"utf-8 with BOM", "\xEF\xBB\xBF" + kHistory.toUtf8()},
        {"utf-16le with BOM", "\xFF\xFE" + QByteArray(utf16le.encode(kHistory))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = put(QString(c.name) + ".txt", c.bytes);
        bool ok = false;
        EXPECT_EQ(readText(path, &ok), kHistory);
        EXPECT_TRUE(ok);
        const QStringList expected = {"2024001 双色球 01 02 03 04 05 06+07", "2024002 大乐透 第二期 ü €"};
        EXPECT_EQ(readLines(path), expected);
    }
}

TEST_F(TextIoTest, MissingFileIsNotOk) {
    bool ok = true;
    EXPECT_TRUE(readText(dir.filePath("nosuch.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(readLines(dir.filePath("nosuch.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    // An empty file is fine and has no lines.
    const QString empty = put("empty.txt", {});
    ok = false;
    EXPECT_TRUE(readLines(empty, &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST(SplitLines, LineEnds) {
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {" a \t\n", {" a \t"}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(QString(text).replace("\r", "\\r").replace("\n", "\\n").toStdString());
        EXPECT_EQ(splitLines(text), lines);
    }
}

TEST_F(TextIoTest, WriteReplacesWithUtf8WithoutBom) {
    const QString path = dir.filePath("out.txt");
    ASSERT_TRUE(writeText(path, "旧内容 that is longer than the new one\r\n"));
    ASSERT_TRUE(writeText(path, "新\r\n"));
    EXPECT_EQ(raw(path), QString("新\r\n").toUtf8()) << "line ends as given, no BOM";
    EXPECT_EQ(readText(path), "新\r\n");
    ASSERT_TRUE(writeText(path, ""));
    EXPECT_TRUE(raw(path).isEmpty());
    EXPECT_FALSE(writeText(dir.filePath("no/such/folder/out.txt"), "x"));
}

TEST(DecodeText, ValidUtf8IsNeverTakenForGb18030) {
    // Short Chinese strings in UTF-8 whose bytes might also pass as GB18030.
    for (const QString& s : {QString("中"), QString("期号"), QString("é"), QString("01 02")}) {
        EXPECT_EQ(decodeText(s.toUtf8()), s) << s.toStdString();
    }
    // A UTF-8 sequence cut short at the end is not UTF-8.
    EXPECT_FALSE(QUtf8StringView(QString("中").toUtf8().left(2)).isValidUtf8());
}

// A record of the programs' own (UTF-8) with a fault keeps its characters;
// only a text that is not UTF-8 at all is read as GB18030.
TEST(DecodeText, AFaultyByteNeverTurnsUtf8IntoGb18030) {
    const QString text = QStringLiteral("兑奖日期:2016-8-10\r\n兑奖时间:14:05:33\r\n开奖期数:2016093\r\n收入15圆");
    const QByteArray utf8 = text.toUtf8();
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray gbk = gb.encode(text);
    const QString cutText = text.left(text.size() - 1);
    const QString replacement(QChar::ReplacementCharacter);
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        // The last character cut in the middle: the rest as written, one replacement.
        {"cut mid-character", utf8.left(utf8.size() - 1), cutText + replacement},
        {"cut after the first byte", utf8.left(utf8.size() - 2), cutText + replacement},
        {"cut with a BOM", "\xEF\xBB\xBF" + utf8.left(utf8.size() - 1), cutText + replacement},
        // One stray byte in the middle.
        {"stray byte", utf8.left(12) + '\xFF' + utf8.mid(12), text.left(4) + replacement + text.mid(4)},
        {"stray continuation byte", utf8.left(12) + '\x80' + utf8.mid(12), text.left(4) + replacement + text.mid(4)},
        // A U+FEFF after the start is a character, after a fault too.
        {"mark after a stray byte", utf8.left(12) + "\xFF\xEF\xBB\xBF" + utf8.mid(12),
         text.left(4) + replacement + QChar(0xFEFF) + text.mid(4)},
        // A record the older programs wrote.
        {"pure GBK", gbk, text},
        {"two GBK characters", gb.encode(QStringLiteral("收入")), QStringLiteral("收入")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeText(c.bytes), c.expected);
    }
    // A GBK record cut mid-character is still GBK.
    EXPECT_TRUE(decodeText(gbk.left(gbk.size() - 1)).startsWith(cutText));
}

}  // namespace
