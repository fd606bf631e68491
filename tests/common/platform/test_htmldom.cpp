#include "common/platform/htmldom.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

using plat::HtmlDocument;
using plat::HtmlElement;

namespace {

QByteArray readFixture(const QString& name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/web/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QByteArray gb18030(const QString& text) {
    QStringEncoder enc("GB18030");
    return enc(text);
}

QStringList texts(const QList<HtmlElement>& elements) {
    QStringList out;
    for (const HtmlElement& e : elements) out << e.innerText();
    return out;
}

class ResultsPage : public ::testing::Test {
protected:
    void SetUp() override {
        const QByteArray bytes = readFixture(QStringLiteral("results.html"));
        ASSERT_FALSE(bytes.isEmpty());
        doc = HtmlDocument::parse(bytes);
        ASSERT_FALSE(doc.isNull());
    }
    HtmlDocument doc;
};

TEST_F(ResultsPage, FindsElementsByIdAndTag) {
    EXPECT_EQ(doc.encoding(), QStringLiteral("UTF-8"));
    const HtmlElement table = doc.elementById(QStringLiteral("drawTable"));
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table.tagName(), QStringLiteral("TABLE"));
    EXPECT_EQ(table.attribute(QStringLiteral("border")), QStringLiteral("1"));
    EXPECT_TRUE(table.attribute(QStringLiteral("missing")).isNull());

    EXPECT_TRUE(doc.elementById(QStringLiteral("nosuch")).isNull());
    EXPECT_TRUE(doc.elementById(QStringLiteral("DRAWTABLE")).isNull());  // ids keep their case

    // Attribute names compare without case; values are decoded.
    const HtmlElement link = doc.elementById(QStringLiteral("link"));
    EXPECT_EQ(link.attribute(QStringLiteral("href")),
              QStringLiteral("/lottery/draw/list/1?type=range&start=24001&end=24365"));
    EXPECT_EQ(link.attribute(QStringLiteral("DATA-NOTE")), QStringLiteral("x"));
    EXPECT_TRUE(link.hasAttribute(QStringLiteral("Href")));
}

TEST_F(ResultsPage, TbodiesInDocumentOrderIncludingImpliedOnes) {
    // The script's "<tbody>" text is no element; the parser adds a tbody to
    // each table written without one (the layout table, the nested table).
    const QList<HtmlElement> lower = doc.elementsByTagName(QStringLiteral("tbody"));
    const QList<HtmlElement> upper = doc.elementsByTagName(QStringLiteral("TBODY"));
    ASSERT_EQ(lower.size(), 5);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower[1].innerText(), QStringLiteral("0209162833 04 07"));
    EXPECT_EQ(lower[2].innerText(), QStringLiteral("0512182230 03 09"));
    EXPECT_EQ(lower[3].innerText(),
              QStringLiteral("0103072135 01 12\n一等奖\t5注\n二等奖\t88注"));
    EXPECT_EQ(lower[4].innerText(), QStringLiteral("一等奖\t5注\n二等奖\t88注"));
    for (const HtmlElement& e : lower) EXPECT_EQ(e.tagName(), QStringLiteral("TBODY"));
}

TEST_F(ResultsPage, RowsOfATableLeaveNestedTablesOut) {
    const HtmlElement table = doc.elementById(QStringLiteral("drawTable"));
    const QList<HtmlElement> rows = table.rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(texts(rows), (QStringList{QStringLiteral("开奖号码"), QStringLiteral("0209162833 04 07"),
                                        QStringLiteral("0512182230 03 09"),
                                        QStringLiteral("0103072135 01 12"),
                                        QStringLiteral("一等奖\t5注\n二等奖\t88注"),
                                        QStringLiteral("共 3 期")}));
    // Descendant search, unlike rows(), does reach into the nested table.
    EXPECT_EQ(table.elementsByTagName(QStringLiteral("tr")).size(), 8);

    const QList<HtmlElement> head = rows[0].cells();
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0].tagName(), QStringLiteral("TH"));

    const QList<HtmlElement> nested = table.elementsByTagName(QStringLiteral("table"));
    ASSERT_EQ(nested.size(), 1);
    const QList<HtmlElement> nestedRows = nested[0].rows();
    ASSERT_EQ(nestedRows.size(), 2);
    EXPECT_EQ(texts(nestedRows[1].cells()), (QStringList{QStringLiteral("二等奖"), QStringLiteral("88注")}));

    // The outer layout table owns only its own single row.
    const QList<HtmlElement> layoutRows = doc.elementById(QStringLiteral("layout")).rows();
    ASSERT_EQ(layoutRows.size(), 1);
    EXPECT_EQ(layoutRows[0].cells().size(), 2);

    // A row group reports its own rows; other elements have neither.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("tbody"))[3].rows().size(), 2);
    EXPECT_TRUE(doc.elementById(QStringLiteral("side")).rows().isEmpty());
    EXPECT_TRUE(table.cells().isEmpty());
}

TEST_F(ResultsPage, HeadAndFootRowsKeepTableOrder) {
    // The DOM puts thead rows first and tfoot rows last, whatever the source order.
    const HtmlDocument d = HtmlDocument::parse(
        "<table id=t><tfoot><tr><td>foot</td></tr></tfoot><tbody><tr><td>b1</td></tr></tbody>"
        "<thead><tr><td>head</td></tr></thead><tbody><tr><td>b2</td></tr></tbody></table>");
    EXPECT_EQ(texts(d.elementById(QStringLiteral("t")).rows()),
              (QStringList{QStringLiteral("head"), QStringLiteral("b1"), QStringLiteral("b2"),
                           QStringLiteral("foot")}));
}

TEST_F(ResultsPage, InnerTextReadsLikeABrowser) {
    EXPECT_EQ(doc.elementById(QStringLiteral("side")).innerText(),
              QStringLiteral("导航\n首页\n历史数据"));
    // Block boundaries give line breaks (two around <p>); &nbsp; is a blank.
    EXPECT_EQ(doc.elementById(QStringLiteral("header")).innerText(),
              QStringLiteral("超级大乐透 开奖结果\n\n数据仅供参考 以官方公告为准"));
    // Whitespace across inline elements collapses to one blank.
    EXPECT_EQ(doc.elementById(QStringLiteral("mixed")).innerText(),
              QStringLiteral("alpha beta gamma delta , epsilon\nsecond line\n\npara\n\nafter"));
    // Preformatted text keeps its inner whitespace.
    EXPECT_EQ(doc.elementById(QStringLiteral("note")).innerText(),
              QStringLiteral("第一行\n    缩进的第二行"));

    const QString body = doc.body().innerText();
    EXPECT_FALSE(body.contains(QStringLiteral("9999999999")));  // script
    EXPECT_FALSE(body.contains(QStringLiteral("padding")));     // style
    EXPECT_TRUE(body.startsWith(QStringLiteral("超级大乐透 开奖结果")));
    EXPECT_TRUE(body.contains(QStringLiteral("导航\n首页\n历史数据\t")));
    EXPECT_EQ(doc.body().tagName(), QStringLiteral("BODY"));
    EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("HTML"));
}

TEST_F(ResultsPage, ElementsOutliveTheirDocument) {
    HtmlElement cell;
    {
        const HtmlDocument local = HtmlDocument::parse(readFixture(QStringLiteral("results.html")));
        cell = local.elementById(QStringLiteral("side"));
    }
    EXPECT_EQ(cell.innerText(), QStringLiteral("导航\n首页\n历史数据"));
    EXPECT_EQ(cell.parent().tagName(), QStringLiteral("TR"));
    EXPECT_EQ(cell.parent().parent().parent().attribute(QStringLiteral("id")), QStringLiteral("layout"));
}

TEST_F(ResultsPage, ChildrenAreElementsOnly) {
    const HtmlElement mixed = doc.elementById(QStringLiteral("mixed"));
    QStringList tags;
    for (const HtmlElement& c : mixed.children()) tags << c.tagName();
    EXPECT_EQ(tags, (QStringList{QStringLiteral("B"), QStringLiteral("SPAN"), QStringLiteral("BR"),
                                 QStringLiteral("P")}));
    EXPECT_EQ(doc.documentElement().parent(), HtmlElement());
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("*")).size(),
              doc.documentElement().elementsByTagName(QStringLiteral("*")).size() + 1);
}

TEST(HtmlDom, NullElementsAnswerEmpty) {
    const HtmlElement none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.tagName().isEmpty());
    EXPECT_TRUE(none.innerText().isEmpty());
    EXPECT_TRUE(none.attribute(QStringLiteral("id")).isNull());
    EXPECT_TRUE(none.children().isEmpty());
    EXPECT_TRUE(none.rows().isEmpty());
    EXPECT_TRUE(none.cells().isEmpty());
    EXPECT_TRUE(none.parent().isNull());
    const HtmlDocument empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_TRUE(empty.elementById(QStringLiteral("x")).isNull());
    EXPECT_TRUE(empty.elementsByTagName(QStringLiteral("td")).isEmpty());
}

TEST(HtmlDom, GbPageIsDecoded) {
    const QByteArray bytes = readFixture(QStringLiteral("results_gb2312.html"));
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_FALSE(bytes.contains(QByteArray("超级")));  // really not UTF-8 on disk
    const HtmlDocument doc = HtmlDocument::parse(bytes);
    EXPECT_EQ(doc.encoding(), QStringLiteral("GB18030"));
    const QList<HtmlElement> rows = doc.elementById(QStringLiteral("drawTable")).rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(texts(rows[0].cells()),
              (QStringList{QStringLiteral("0209162833 04 07"), QStringLiteral("超级大乐透第二四零零二期")}));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("tbody"))[0].innerText(),
              QStringLiteral("0209162833 04 07\t超级大乐透第二四零零二期"));
}

TEST(HtmlDom, EncodingChoice) {
    const QString text = QStringLiteral("历史开奖号码");
    const QByteArray body = "<p id=x>" + text.toUtf8() + "</p>";
    const QByteArray gbBody = "<p id=x>" + gb18030(text) + "</p>";
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray contentType;
        const char* encoding;
    };
    const Case cases[] = {
        {"utf-8 declared", "<meta charset=\"utf-8\">" + body, {}, "UTF-8"},
        {"nothing declared, valid utf-8", body, {}, "UTF-8"},
        {"utf-8 byte order mark", "\xEF\xBB\xBF" + body, {}, "UTF-8"},
        {"gbk, unquoted", "<META CHARSET=gbk>" + gbBody, {}, "GB18030"},
        {"gb2312 in http-equiv", "<meta http-equiv='Content-Type' content='text/html; charset=GB2312'>" + gbBody, {}, "GB18030"},
        {"gb18030 declared", "<meta charset=\"gb18030\">" + gbBody, {}, "GB18030"},
        {"nothing declared, not utf-8", gbBody, {}, "GB18030"},
        {"header beats a wrong meta", "<meta charset=utf-8>" + gbBody, "text/html; charset=gb2312", "GB18030"},
        {"unknown label ignored", "<meta charset=x-nonsense>" + body, {}, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlDocument doc = HtmlDocument::parse(c.bytes, c.contentType);
        EXPECT_EQ(doc.encoding(), QString::fromLatin1(c.encoding));
        EXPECT_EQ(doc.elementById(QStringLiteral("x")).innerText(), text);
    }
}

TEST(HtmlDom, MalformedPageIsRepairedAsBrowsersDo) {
    const HtmlDocument doc = HtmlDocument::parse(readFixture(QStringLiteral("results_malformed.html")));
    const QList<HtmlElement> rows = doc.elementById(QStringLiteral("t")).rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(texts(rows[0].cells()), QStringList{QStringLiteral("0209162833 04 07")});
    EXPECT_EQ(texts(rows[1].cells()),
              (QStringList{QStringLiteral("0512182230 03 09"), QStringLiteral("extra")}));
    EXPECT_EQ(doc.elementById(QStringLiteral("after")).innerText(),
              QStringLiteral("tail bold both italic"));
    const HtmlElement unclosed = doc.elementById(QStringLiteral("unclosed"));
    ASSERT_FALSE(unclosed.isNull());
    EXPECT_EQ(unclosed.parent().attribute(QStringLiteral("id")), QStringLiteral("open"));
    EXPECT_EQ(texts(unclosed.rows()[0].cells()), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("td")).size(), 5);

    // Junk and empty input still give a document with html and body.
    for (const QByteArray& junk : {QByteArray(), QByteArray("\0\0<<<>>></x", 11),
                                   QByteArray("<table><td>a</table></table></td>")}) {
        const HtmlDocument d = HtmlDocument::parse(junk);
        ASSERT_FALSE(d.isNull());
        EXPECT_FALSE(d.body().isNull());
    }
}

TEST(HtmlDom, UnknownAndCustomTags) {
    const HtmlDocument doc =
        HtmlDocument::parse("<div><my-cell id=a>one</my-cell><My-Cell>two</My-Cell><span>x</span></div>");
    const QList<HtmlElement> custom = doc.elementsByTagName(QStringLiteral("MY-CELL"));
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(custom[0].tagName(), QStringLiteral("MY-CELL"));
    EXPECT_EQ(texts(custom), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(doc.elementsByTagName(QStringLiteral("nosuchtag")).isEmpty());
    EXPECT_TRUE(doc.elementsByTagName(QString()).isEmpty());
}

}  // namespace
