/*
 * Runs HtmlDocument over fixture pages read from disk and over pages built in place, and compares
 * its answers with texts written out by hand. The first part covers lookup, rows and cells, inner
 * text, encodings and repair. The second sets the pass that runs before the parser, reached
 * through shapeOf(), against costly pages and against the trees Gumbo builds in treeSize(). Null
 * documents and elements answer empty, which lets the checks chain calls such as
 * elementById().rows() without testing each step.
 */
#include "common/platform/htmldom.h"
#include "common/platform/htmlshape.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using plat::HtmlDocument;
using plat::HtmlElement;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Empty input still
// parses into a document with a body, so without a check on isEmpty() a missing fixture would show
// up later as missing elements.
QByteArray readFixture(const QString& name) {
    // TEST_DATA_DIR has to expand to a string literal, because it is joined to "/web/" at compile
    // time.
    QFile f(QStringLiteral(TEST_DATA_DIR "/web/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QByteArray gb18030(const QString& text) {
    // GB18030 is not among the encodings built into QStringConverter, so finding it by name
    // depends on Qt's ICU support.
    QStringEncoder enc("GB18030");
    return enc(text);
}

// The element's inner text, as the readers ask for it, with room for any
// text of these pages.
QString text(const HtmlElement& e) { return e.shortInnerText(1 << 20, 1 << 20).value_or(QStringLiteral("<bound>")); }

// A text beyond the bounds appears in the list as "<bound>" and a null element as an empty string,
// so either shows up as a plain mismatch in a comparison.
QStringList texts(const QList<HtmlElement>& elements) {
    QStringList out;
    for (const HtmlElement& e : elements) out << text(e);
    return out;
}

// value(0) gives a null element when the page has no body, where operator[] would index past the
// end of the list.
HtmlElement bodyOf(const HtmlDocument& doc) { return doc.elementsByTagName(QStringLiteral("body")).value(0); }

class ResultsPage : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use doc without
    // checking it again.
    void SetUp() override {
        const QByteArray bytes = readFixture(QStringLiteral("results.html"));
        ASSERT_FALSE(bytes.isEmpty());
        doc = HtmlDocument::parse(bytes);
        ASSERT_FALSE(doc.isNull());
    }
    // Null until SetUp() fills it; GoogleTest makes a new fixture object for each test, so no test
    // sees another's document.
    HtmlDocument doc;
};

TEST_F(ResultsPage, FindsElementsByIdAndTag) {
    const HtmlElement table = doc.elementById(QStringLiteral("drawTable"));
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table.tagName(), QStringLiteral("TABLE"));

    EXPECT_TRUE(doc.elementById(QStringLiteral("nosuch")).isNull());
    EXPECT_TRUE(doc.elementById(QStringLiteral("DRAWTABLE")).isNull());  // ids keep their case
    EXPECT_EQ(text(doc.elementById(QStringLiteral("link"))), QStringLiteral("链接"));
}

TEST_F(ResultsPage, TbodiesInDocumentOrderIncludingImpliedOnes) {
    // The script's "<tbody>" text is no element; the parser adds a tbody to
    // each table written without one (the layout table, the nested table).
    const QList<HtmlElement> lower = doc.elementsByTagName(QStringLiteral("tbody"));
    // The two lists must be equal element by element: a tag name is matched without regard to
    // case, unlike an id.
    const QList<HtmlElement> upper = doc.elementsByTagName(QStringLiteral("TBODY"));
    // Fatal, because the lines below index up to lower[4]. An outer element comes before those
    // inside it, so the third draw's body is lower[3] and the table nested in it supplies
    // lower[4], whose text is also the tail of lower[3]'s.
    ASSERT_EQ(lower.size(), 5);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(text(lower[1]), QStringLiteral("0209162833 04 07"));
    EXPECT_EQ(text(lower[2]), QStringLiteral("0512182230 03 09"));
    EXPECT_EQ(text(lower[3]), QStringLiteral("0103072135 01 12\n一等奖\t5注\n二等奖\t88注"));
    EXPECT_EQ(text(lower[4]), QStringLiteral("一等奖\t5注\n二等奖\t88注"));
    for (const HtmlElement& e : lower) EXPECT_EQ(e.tagName(), QStringLiteral("TBODY"));
}

// Three tables lie inside one another: the layout table has 1 row, drawTable 6 and the innermost
// 2, which together make the 9 tr elements that a search by tag finds.
TEST_F(ResultsPage, RowsOfATableLeaveNestedTablesOut) {
    const HtmlElement table = doc.elementById(QStringLiteral("drawTable"));
    const QList<HtmlElement> rows = table.rows();
    ASSERT_EQ(rows.size(), 6);
    // The fifth entry is one row whose text comes from the whole nested table: tabs separate its
    // cells and a line break its rows. Those two inner rows add to the text but not to the count
    // of rows.
    EXPECT_EQ(texts(rows), (QStringList{QStringLiteral("开奖号码"), QStringLiteral("0209162833 04 07"),
                                        QStringLiteral("0512182230 03 09"), QStringLiteral("0103072135 01 12"),
                                        QStringLiteral("一等奖\t5注\n二等奖\t88注"), QStringLiteral("共 3 期")}));
    // Search by tag, unlike rows(), does reach into the nested table.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("tr")).size(), 9);

    // Header cells count as cells too, so a row made of a single TH is not reported as empty.
    const QList<HtmlElement> head = rows[0].cells();
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0].tagName(), QStringLiteral("TH"));

    const QList<HtmlElement> tables = doc.elementsByTagName(QStringLiteral("table"));
    ASSERT_EQ(tables.size(), 3);
    // Elements compare equal however they were found, here once by id and once by tag.
    EXPECT_EQ(tables[1], table);
    const QList<HtmlElement> nestedRows = tables[2].rows();
    ASSERT_EQ(nestedRows.size(), 2);
    EXPECT_EQ(texts(nestedRows[1].cells()), (QStringList{QStringLiteral("二等奖"), QStringLiteral("88注")}));

    // The outer layout table owns only its own single row.
    const QList<HtmlElement> layoutRows = doc.elementById(QStringLiteral("layout")).rows();
    ASSERT_EQ(layoutRows.size(), 1);
    EXPECT_EQ(layoutRows[0].cells().size(), 2);

    // A row group reports its own rows; other elements have neither.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("tbody"))[3].rows().size(), 2);
    // "side" is a TD, neither a table nor a row group, so it has no rows although it lies within a
    // table. Likewise a table has no cells of its own; they have to be asked of its rows.
    EXPECT_TRUE(doc.elementById(QStringLiteral("side")).rows().isEmpty());
    EXPECT_TRUE(table.cells().isEmpty());
}

TEST_F(ResultsPage, HeadAndFootRowsKeepTableOrder) {
    // The DOM puts thead rows first and tfoot rows last, whatever the source order.
    const HtmlDocument d = HtmlDocument::parse(
        "<table id=t><tfoot><tr><td>foot</td></tr></tfoot><tbody><tr><td>b1</td></tr></tbody>"
        "<thead><tr><td>head</td></tr></thead><tbody><tr><td>b2</td></tr></tbody></table>");
    // The source order is foot, b1, head, b2. The head row moves to the front and the foot row to
    // the end, while the two bodies keep their order between them.
    EXPECT_EQ(
        texts(d.elementById(QStringLiteral("t")).rows()),
        (QStringList{QStringLiteral("head"), QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("foot")}));
}

TEST_F(ResultsPage, InnerTextReadsLikeABrowser) {
    EXPECT_EQ(text(doc.elementById(QStringLiteral("side"))), QStringLiteral("导航\n首页\n历史数据"));
    // Block boundaries give line breaks (two around <p>); &nbsp; is a blank.
    EXPECT_EQ(text(doc.elementById(QStringLiteral("header"))),
              QStringLiteral("超级大乐透 开奖结果\n\n数据仅供参考 以官方公告为准"));
    // Whitespace across inline elements collapses to one blank.
    EXPECT_EQ(text(doc.elementById(QStringLiteral("mixed"))),
              QStringLiteral("alpha beta gamma delta , epsilon\nsecond line\n\npara\n\nafter"));
    // Preformatted text keeps its inner whitespace.
    EXPECT_EQ(text(doc.elementById(QStringLiteral("note"))), QStringLiteral("第一行\n    缩进的第二行"));

    // The whole body is read once to show what must stay out of it, the contents of script and
    // style, and that the text starts at the first visible words with no blanks before them.
    const QString body = text(bodyOf(doc));
    EXPECT_FALSE(body.contains(QStringLiteral("9999999999")));  // script
    EXPECT_FALSE(body.contains(QStringLiteral("padding")));     // style
    EXPECT_TRUE(body.startsWith(QStringLiteral("超级大乐透 开奖结果")));
    // The tab at the end shows that the cell after "side" is joined to it as a neighbour in the
    // same row, not placed on a new line.
    EXPECT_TRUE(body.contains(QStringLiteral("导航\n首页\n历史数据\t")));
    EXPECT_EQ(bodyOf(doc).tagName(), QStringLiteral("BODY"));
}

TEST_F(ResultsPage, ElementsOutliveTheirDocument) {
    HtmlElement cell;
    {
        // The document is declared in an inner block so that it is destroyed before the element is
        // read. An element therefore has to keep the tree alive itself; with a bare pointer into
        // it, the two reads after the block would touch freed memory.
        const HtmlDocument local = HtmlDocument::parse(readFixture(QStringLiteral("results.html")));
        cell = local.elementById(QStringLiteral("side"));
    }
    EXPECT_EQ(text(cell), QStringLiteral("导航\n首页\n历史数据"));
    EXPECT_EQ(cell.tagName(), QStringLiteral("TD"));
}

TEST(HtmlDom, NullElementsAnswerEmpty) {
    const HtmlElement none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.tagName().isEmpty());
    // A null element yields an empty string and not an empty optional, which would compare unequal
    // here. An empty optional is kept for a text that passes its bounds.
    EXPECT_EQ(none.shortInnerText(10), QString());
    EXPECT_TRUE(none.rows().isEmpty());
    EXPECT_TRUE(none.cells().isEmpty());
    const HtmlDocument empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_TRUE(empty.elementById(QStringLiteral("x")).isNull());
    EXPECT_TRUE(empty.elementsByTagName(QStringLiteral("td")).isEmpty());
}

TEST(HtmlDom, GbPageIsDecoded) {
    const QByteArray bytes = readFixture(QStringLiteral("results_gb2312.html"));
    ASSERT_FALSE(bytes.isEmpty());
    // If the fixture were ever saved again as UTF-8, the test would still pass but would no longer
    // exercise the decoding; this check catches that.
    ASSERT_FALSE(bytes.contains(QByteArray("超级")));  // really not UTF-8 on disk
    const HtmlDocument doc = HtmlDocument::parse(bytes);
    const QList<HtmlElement> rows = doc.elementById(QStringLiteral("drawTable")).rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(texts(rows[0].cells()),
              (QStringList{QStringLiteral("0209162833 04 07"), QStringLiteral("超级大乐透第二四零零二期")}));
    EXPECT_EQ(text(doc.elementsByTagName(QStringLiteral("tbody"))[0]),
              QStringLiteral("0209162833 04 07\t超级大乐透第二四零零二期"));
}

// Each page reads as the text it holds whichever way its encoding is told.
TEST(HtmlDom, EncodingChoice) {
    const QString words = QStringLiteral("历史开奖号码");
    // The markup is plain ASCII and so has the same bytes in both encodings. Just the words
    // between the tags differ, and every case can find its paragraph by the same id.
    const QByteArray body = "<p id=x>" + words.toUtf8() + "</p>";
    // One encoded body serves the gb2312, gbk and gb18030 labels, because these characters have
    // the same two-byte codes in all three.
    const QByteArray gbBody = "<p id=x>" + gb18030(words) + "</p>";
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray contentType;
    };
    // The cases set the order of trust: the header goes before the page's own declaration, and a
    // label that is not known counts as no declaration. With nothing declared, bytes that form
    // valid UTF-8 are read as such and others as GB text.
    const Case cases[] = {
        {"utf-8 declared", "<meta charset=\"utf-8\">" + body, {}},
        {"nothing declared, valid utf-8", body, {}},
        {"utf-8 byte order mark", "\xEF\xBB\xBF" + body, {}},
        {"gbk, unquoted", "<META CHARSET=gbk>" + gbBody, {}},
        {"gb2312 in http-equiv", "<meta http-equiv='Content-Type' content='text/html; charset=GB2312'>" + gbBody, {}},
        {"gb18030 declared", "<meta charset=\"gb18030\">" + gbBody, {}},
        {"nothing declared, not utf-8", gbBody, {}},
        {"header beats a wrong meta", "<meta charset=utf-8>" + gbBody, "text/html; charset=gb2312"},
        {"unknown label ignored", "<meta charset=x-nonsense>" + body, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlDocument doc = HtmlDocument::parse(c.bytes, c.contentType);
        EXPECT_EQ(text(doc.elementById(QStringLiteral("x"))), words);
    }
}

TEST(HtmlDom, MalformedPageIsRepairedAsBrowsersDo) {
    const HtmlDocument doc = HtmlDocument::parse(readFixture(QStringLiteral("results_malformed.html")));
    const QList<HtmlElement> rows = doc.elementById(QStringLiteral("t")).rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(texts(rows[0].cells()), QStringList{QStringLiteral("0209162833 04 07")});
    EXPECT_EQ(texts(rows[1].cells()), (QStringList{QStringLiteral("0512182230 03 09"), QStringLiteral("extra")}));
    EXPECT_EQ(text(doc.elementById(QStringLiteral("after"))), QStringLiteral("tail bold both italic"));
    const HtmlElement unclosed = doc.elementById(QStringLiteral("unclosed"));
    // Fatal, since rows()[0] below would index an empty list if the table had been lost.
    ASSERT_FALSE(unclosed.isNull());
    EXPECT_EQ(text(doc.elementById(QStringLiteral("open"))), QStringLiteral("x\ty"));
    EXPECT_EQ(texts(unclosed.rows()[0].cells()), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // The total confirms that repair neither dropped nor doubled a cell: 1 and 2 in the rows of
    // "t", and 2 in the unclosed table.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("td")).size(), 5);

    // Junk and empty input still give a document with html and body.
    for (const QByteArray& junk :
         {QByteArray(), QByteArray("\0\0<<<>>></x", 11), QByteArray("<table><td>a</table></table></td>")}) {
        // The second junk page begins with two NUL bytes, so its length of 11 is given explicitly.
        // Without it the array would end at the first NUL and merely repeat the empty case.
        const HtmlDocument d = HtmlDocument::parse(junk);
        ASSERT_FALSE(d.isNull());
        EXPECT_FALSE(bodyOf(d).isNull());
    }
}

TEST(HtmlDom, UnknownAndCustomTags) {
    const HtmlDocument doc =
        HtmlDocument::parse("<div><my-cell id=a>one</my-cell><My-Cell>two</My-Cell><span>x</span></div>");
    const QList<HtmlElement> custom = doc.elementsByTagName(QStringLiteral("MY-CELL"));
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(custom[0].tagName(), QStringLiteral("MY-CELL"));
    EXPECT_EQ(texts(custom), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    // Gumbo gives all tags it does not know one shared tag value. A lookup that compared just this
    // value would return both my-cell elements here and for the empty name below.
    EXPECT_TRUE(doc.elementsByTagName(QStringLiteral("nosuchtag")).isEmpty());
    EXPECT_TRUE(doc.elementsByTagName(QString()).isEmpty());
}

}  // namespace

// ---- bounded parsing ---------------------------------------------------

namespace {

// Appends whole units until the size reaches `bytes`, so the result may run over by less than one
// unit. For "<div>" after a 19-byte head and a target of 330000, 65997 units give 330004 bytes.
// The unit must not be empty, or the loop would not end.
QByteArray repeated(const QByteArray& head, const QByteArray& unit, qsizetype bytes) {
    QByteArray out = head;
    out.reserve(bytes + unit.size());
    while (out.size() < bytes) out += unit;
    return out;
}

// Nests `open` depth times, closes it again, and repeats up to `bytes`.
QByteArray nestedBlocks(const QByteArray& open, const QByteArray& close, int depth, qsizetype bytes) {
    QByteArray out = "<html><body>";
    // The size is looked at between whole blocks, which keeps opening and closing tags balanced. A
    // block of 250 div pairs takes 2750 bytes, so 1500000 bytes need 546 blocks.
    while (out.size() < bytes) {
        for (int i = 0; i < depth; ++i) out += open;
        for (int i = 0; i < depth; ++i) out += close;
    }
    return out;
}

// Bounds of the kind a reader of one results page sets.
plat::HtmlLimits pageLimits() {
    // maxBytes comes to 2097152, which leaves room for the largest of the hostile pages at about
    // 1900000 bytes, so those are judged on their structure and not on their size.
    plat::HtmlLimits limits;
    limits.maxBytes = 2 * 1024 * 1024;
    limits.maxDepth = 256;
    limits.maxNodes = 250000;
    limits.maxWork = 25000000;
    return limits;
}

// Zero switches a bound off. The comparison with the real tree needs this, since a pass that
// stopped early would report counts for just the front of the page.
plat::HtmlLimits noLimits() {
    plat::HtmlLimits limits;
    limits.maxBytes = 0;
    limits.maxDepth = 0;
    limits.maxNodes = 0;
    limits.maxWork = 0;
    return limits;
}

// What the pass before the parser reckons a page costs: the pass a parse runs.
plat::HtmlShape shapeOf(const QByteArray& html, const plat::HtmlLimits& limits) {
    // Calls the scanner directly because parse() reports no more than a refusal, while the tests
    // also need the depth and node counts.
    return plat::htmldom_detail::ShapeScanner(html, limits).run();
}

// Depth counts the root as 1. Texts, comments and whitespace are left out of both figures.
struct TreeSize {
    int depth = 0;
    qsizetype elements = 0;
};

// The tree the parser builds of the page, measured on the parser's own output.
TreeSize treeSize(const QByteArray& html) {
    GumboOptions options = kGumboDefaultOptions;
    // Tag soup produces parse errors in great number; with a maximum of 0 Gumbo records none of
    // them.
    options.max_errors = 0;
    GumboOutput* out = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
    TreeSize size;
    // Walks the tree with its own stack instead of recursion, so a deeply nested page cannot
    // exhaust the call stack.
    std::vector<std::pair<const GumboNode*, int>> todo{{out->root, 1}};
    while (!todo.empty()) {
        // Copies the pair, because pop_back() on the next line destroys the entry and a reference
        // to it would dangle.
        auto [n, depth] = todo.back();
        todo.pop_back();
        ++size.elements;
        size.depth = std::max(size.depth, depth);
        const GumboVector& kids = n->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i) {
            const auto* c = static_cast<const GumboNode*>(kids.data[i]);
            // Elements and templates both keep their children in v.element, so pushing just these
            // two kinds makes the read of that union member above valid.
            if (c->type == GUMBO_NODE_ELEMENT || c->type == GUMBO_NODE_TEMPLATE) todo.emplace_back(c, depth + 1);
        }
    }
    // Frees the whole tree, so it has to follow the last use of a node, and it takes the same
    // options because they carry the deallocator.
    gumbo_destroy_output(&options, out);
    return size;
}

}  // namespace

TEST(HtmlBounds, HostilePagesAreRefusedBeforeTheParserSeesThem) {
    // Each of these makes the parser's work grow with the square of the page
    // (or worse): nesting that never closes, or formatting elements the parser
    // reopens in every paragraph.
    QByteArray reopened = "<html><body><p>";
    // Each b gets a class of its own because the parsing rules keep at most three formatting
    // elements with equal tag and attributes for reopening; 200 plain ones would shrink to three.
    // About 187000 paragraphs follow, and reopening 200 elements in each would make over 37
    // million elements from 1.5 MB.
    for (int i = 0; i < 200; ++i) reopened += "<b class=c" + QByteArray::number(i) + ">";
    reopened = repeated(reopened + "</p>", "<p>x</p>", 1500000);
    QByteArray longAttributes = "<html><body><p>";
    // The 20 titles add up to 400000 bytes, which every later paragraph would copy when it reopens
    // the elements. The letter changes from 'a' to 't', so no two of them count as equal.
    for (int i = 0; i < 20; ++i) longAttributes += "<i title=\"" + QByteArray(20000, char('a' + i)) + "\">";
    longAttributes = repeated(longAttributes + "</p>", "<p>x</p>", 1000000);
    QByteArray deepThenEndTags = "<html><body>";
    // The spans stay open, and each "</x>" matches none of them, so the parser looks through all
    // 250 before it drops the tag. The end tags add neither depth nor elements, which leaves
    // maxWork as the bound to catch them.
    for (int i = 0; i < 250; ++i) deepThenEndTags += "<span>";
    deepThenEndTags = repeated(deepThenEndTags, "</x>", 1500000);
    struct Case {
        const char* what;
        QByteArray html;
    };
    // The first four pages never close what they open. The fifth does, and by plain count stays
    // within two bounds: 250 divs with html and body are 252 levels, under 256, and 546 blocks of
    // 250 are 136500 elements, under 250000. It is the work that has to refuse it.
    const Case cases[] = {
        {"elements nested inside a table", repeated("<html><body><table>", "<div>", 330000)},
        {"inline elements nested", repeated("<html><body><table><tr><td>", "<span>", 330000)},
        {"tables nested in cells", repeated("<html><body>", "<table><tr><td>", 330000)},
        {"list items in ever deeper lists", repeated("<html><body>", "<ul><li>", 330000)},
        {"blocks nested 250 deep, many times", nestedBlocks("<div>", "</div>", 250, 1500000)},
        {"formatting reopened in every paragraph", reopened},
        {"long attributes copied into every paragraph", longAttributes},
        {"end tags searching a deep stack", deepThenEndTags},
        {"more rows than any year has", repeated("<html><body><table>", "<tr><td>1</td><td>2</td></tr>", 1900000)},
    };
    const plat::HtmlLimits limits = pageLimits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A page over maxBytes would be refused as TooLarge, and the check for TooComplex below
        // would say nothing about its structure.
        ASSERT_LE(c.html.size(), limits.maxBytes);
        const plat::HtmlShape shape = shapeOf(c.html, limits);
        EXPECT_FALSE(shape.complete);
        // The pass stops where the bound is passed.
        EXPECT_LE(shape.depth, limits.maxDepth + 4);
        // One tag can stand for many nodes, as a paragraph that reopens 200 elements does, so the
        // node count gets more slack than the depth.
        EXPECT_LE(shape.nodes, limits.maxNodes + 10000);
        // Set anew for each page, so that TooComplex can come just from this parse and not from
        // the one before.
        plat::HtmlRefusal why = plat::HtmlRefusal::None;
        EXPECT_TRUE(HtmlDocument::parse(c.html, {}, limits, &why).isNull());
        EXPECT_EQ(why, plat::HtmlRefusal::TooComplex);
    }

    // A page as large as the one that froze the window: refused on its size,
    // and the pass over it stops at the nesting bound right away.
    const QByteArray huge = repeated("<html><body><table>", "<div>", 40 * 1024 * 1024);
    plat::HtmlRefusal why = plat::HtmlRefusal::None;
    EXPECT_TRUE(HtmlDocument::parse(huge, {}, limits, &why).isNull());
    EXPECT_EQ(why, plat::HtmlRefusal::TooLarge);
    plat::HtmlLimits sizeUnbounded = limits;
    // Lifts the size bound alone, so that the nesting bound is what stops the pass. It ends after
    // at most 300 nodes, out of more than 8 million divs on the page.
    sizeUnbounded.maxBytes = 0;
    const plat::HtmlShape shape = shapeOf(huge, sizeUnbounded);
    EXPECT_FALSE(shape.complete);
    EXPECT_LE(shape.nodes, 300);
}

TEST(HtmlBounds, OrdinaryPagesPassWithRoomToSpare) {
    for (const char* name : {"results.html", "results_gb2312.html", "results_malformed.html"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = readFixture(QString::fromLatin1(name));
        ASSERT_FALSE(bytes.isEmpty());
        const plat::HtmlShape shape = shapeOf(bytes, pageLimits());
        EXPECT_TRUE(shape.complete);
        EXPECT_LT(shape.depth, 20);
        EXPECT_FALSE(HtmlDocument::parse(bytes, {}, pageLimits()).isNull());
    }
    // A full year of rows, each in its own TBODY, among the furnishings of a
    // real site: scripts, styles, menus and a footer.
    QByteArray page =
        "<!DOCTYPE html><html><head><meta charset=utf-8><title>开奖</title>"
        "<style>td{padding:2px}</style><script>var x = '<div><div><div>';</script></head><body>"
        "<div class=nav><ul><li><a href=/>首页</a><li><a href=/list>列表</a></ul></div>"
        "<div class=main><table id=list><thead><tr><th>号码</th></tr></thead>";
    // The counter just sets the number of rows; the same row is added each time.
    for (int n = 365; n >= 1; --n)
        page += "<tbody><tr><td><font color=red>0102030405</font> <b>06</b> <b>07</b></td></tr></tbody>";
    page += "</table></div><div class=foot><p>版权所有<p>联系我们</div></body></html>";
    const plat::HtmlShape shape = shapeOf(page, pageLimits());
    EXPECT_TRUE(shape.complete);
    EXPECT_LT(shape.depth, 20);
    const HtmlDocument doc = HtmlDocument::parse(page, {}, pageLimits());
    ASSERT_FALSE(doc.isNull());
    // The heading row sits in a thead, so the parser has no tbody to imply and the count is
    // exactly that of the loop.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("tbody")).size(), 365);
}

TEST(HtmlBounds, TheEstimateKeepsUpWithTheParser) {
    // Tag soup of every kind the tree builder treats specially: what the
    // parser builds must never be far beyond what the pass before it reckoned.
    const char* const tokens[] = {"<div>",
                                  "</div>",
                                  "<span>",
                                  "</span>",
                                  "<b>",
                                  "</b>",
                                  "<i>",
                                  "</i>",
                                  "<p>",
                                  "</p>",
                                  "<table>",
                                  "</table>",
                                  "<tr>",
                                  "</tr>",
                                  "<td>",
                                  "</td>",
                                  "<tbody>",
                                  "<li>",
                                  "<ul>",
                                  "</ul>",
                                  "<a>",
                                  "</a>",
                                  "<font color=1>",
                                  "</font>",
                                  "x",
                                  "<select>",
                                  "<option>",
                                  "</select>",
                                  "<form>",
                                  "</form>",
                                  "<h1>",
                                  "</h1>",
                                  "<nobr>",
                                  "<button>",
                                  "</button>",
                                  "<dd>",
                                  "<dl>",
                                  "<em>",
                                  "</em>",
                                  "<b class=y>",
                                  "<caption>",
                                  "<th>",
                                  "<col>",
                                  "<object>",
                                  "</object>",
                                  "<xmp>",
                                  "</xmp>",
                                  "</br>",
                                  "<!-- c -->",
                                  "<textarea>",
                                  "</textarea>",
                                  "<marquee>",
                                  "<center>",
                                  "<template>",
                                  "</template>",
                                  "<thead>",
                                  "<input>",
                                  "<img>",
                                  " ",
                                  "</li>",
                                  "<x>",
                                  "</x>",
                                  "<y>",
                                  "</y>",
                                  "<b id=1>",
                                  "<i id=2>",
                                  "<table><tr><td>",
                                  "<tbody><tr><td><table>",
                                  "<div a='>'>",
                                  "<noscript>",
                                  "<frameset>",
                                  "<isindex>",
                                  "<optgroup>",
                                  "</select>",
                                  "</p >",
                                  "<p/>",
                                  "<!DOCTYPE html>",
                                  "</ x>"};
    // "</select>" stands in the list twice, which does no harm: it is just drawn more often.
    const int kinds = int(std::size(tokens));
    // The fixed seed makes a failing page come up again on every run. The numbers are reduced with
    // % because the standard fixes the output of mt19937 but not that of its distributions, which
    // may differ between libraries.
    std::mt19937 random(20260101);
    for (int run = 0; run < 150; ++run) {
        // Each page draws on 2 to 9 tokens, so the same few tags meet again and again and nest or
        // reopen one another, which an even mix of all tokens would seldom bring about.
        const int vocabulary = 2 + int(random() % 8);
        std::vector<int> chosen;
        for (int k = 0; k < vocabulary; ++k) chosen.push_back(int(random() % unsigned(kinds)));
        QByteArray html = "<html><body>";
        const int length = 50 + int(random() % 1500);
        for (int k = 0; k < length; ++k) html += tokens[chosen[random() % chosen.size()]];
        const plat::HtmlShape shape = shapeOf(html, noLimits());
        // This hands the page to Gumbo directly, without the step that keeps foreign content away
        // from it, so svg and math must stay out of the token list.
        const TreeSize built = treeSize(html);
        SCOPED_TRACE(html.left(300).toStdString());
        // Checked in one direction: the estimate may be too high, but the real tree may not go far
        // beyond it. An estimated depth of 10 allows a built depth of 24, and 100 nodes allow 210
        // elements.
        EXPECT_LE(built.depth, 2 * shape.depth + 4);
        EXPECT_LE(built.elements, 2 * shape.nodes + 10);
    }
}

TEST(HtmlDom, SvgAndMathAreLeftOut) {
    // The parser library fails an internal check on these and would end the
    // program; nothing reads foreign content, so it never reaches the parser.
    for (const char* crash :
         {"<table><math><select><mi><select><caption>", "<table><svg><select><foreignObject><select><tr>",
          "<table><math><select><mi><select><table>"}) {
        SCOPED_TRACE(crash);
        EXPECT_FALSE(HtmlDocument::parse(crash).isNull());
    }
    const HtmlDocument doc = HtmlDocument::parse(
        "<div id=a>x<svg viewBox='0 0 1 1'><text>inside</text><path d='M0'/></svg>y"
        "<math><mi>z</mi></math><svg/>w</div><p id=b>after</p>");
    // The "w" after "<svg/>" shows that a self-closed element ends at once. Were it taken as open,
    // the rest of the page, with the paragraph "b", would vanish along with it.
    EXPECT_EQ(text(doc.elementById(QStringLiteral("a"))), QStringLiteral("xyw"));
    EXPECT_EQ(text(doc.elementById(QStringLiteral("b"))), QStringLiteral("after"));
    EXPECT_TRUE(doc.elementsByTagName(QStringLiteral("svg")).isEmpty());
    EXPECT_TRUE(doc.elementsByTagName(QStringLiteral("text")).isEmpty());
}

TEST(HtmlDom, ShortInnerTextStopsAtItsBounds) {
    const HtmlDocument doc = HtmlDocument::parse(
        "<table><tbody id=row><tr><td>0311192735</td><td>04</td><td>10</td></tr></tbody>"
        "<tbody id=blank><tr><td>0311192735 04 10<br><br>   </td></tr></tbody>"
        "<tbody id=long><tr><td>0311192735 04 10 and some more</td></tr></tbody>"
        "<tbody id=busy><tr><td>" +
        QByteArray("<span></span>").repeated(600) + "0311192735 04 10</td></tr></tbody></table>");
    const HtmlElement row = doc.elementById(QStringLiteral("row"));
    // The text is 16 characters long, the two tabs included. The "blank" row below passes with a
    // limit of exactly 16, so the limit itself is still allowed.
    EXPECT_EQ(row.shortInnerText(20), QStringLiteral("0311192735\t04\t10"));
    // Trailing blanks and line breaks are trimmed, so they do not count.
    EXPECT_EQ(doc.elementById(QStringLiteral("blank")).shortInnerText(16), QStringLiteral("0311192735 04 10"));
    // A text that is too long, here 30 characters, gives no value at all and is not cut to length.
    EXPECT_EQ(doc.elementById(QStringLiteral("long")).shortInnerText(20), std::nullopt);
    // The second argument bounds the walk and not the text: 600 empty spans use up 500 steps
    // before the 16 characters are reached, while 5000 suffice.
    EXPECT_EQ(doc.elementById(QStringLiteral("busy")).shortInnerText(20, 500), std::nullopt);
    EXPECT_EQ(doc.elementById(QStringLiteral("busy")).shortInnerText(20, 5000), QStringLiteral("0311192735 04 10"));
}
