#pragma once
// A read-only DOM over the gumbo HTML5 parser: what the online update asks of
// a page (elements by id or tag, table rows and cells, inner text).
// Elements share ownership of the parse tree, so an element stays valid after
// its document object is gone.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "common/platform/alias.h"

struct GumboInternalNode;

namespace common::platform {

// Bounds on what a page may cost to parse; 0 is no bound. The parser's work
// grows with the nesting of open elements, so a page of deeply nested junk
// would otherwise take time and memory out of all proportion to its size.
struct HtmlLimits {
    qsizetype maxBytes = 16 * 1024 * 1024;
    int maxDepth = 512;            // open elements at any one time
    qsizetype maxNodes = 1000000;  // elements (reopened ones too), texts, comments
    qint64 maxWork = 50000000;     // tags, each weighed by the elements open at it
};

// What a page would cost to parse, from a quick pass over its markup that
// follows the parser's nesting rules (implied end tags, end tags that cannot
// reach past certain elements, formatting elements the parser reopens). Where
// unsure it keeps an element open, so its figures err on the high side.
struct HtmlShape {
    int depth = 0;
    qsizetype nodes = 0;
    qint64 work = 0;
    bool complete = true;  // false: it stopped on passing a limit
};

enum class HtmlRefusal { None, TooLarge, TooComplex };

// True when the bytes read as a text with markup: no NUL, hardly any other
// control byte, and a tag in the first 64 KiB. Random bytes, or a binary
// file served in place of a page, are not.
bool looksLikeMarkup(const QByteArray& bytes);

namespace htmldom_detail {
struct Tree;
struct Access;
}  // namespace htmldom_detail

class HtmlElement {
public:
    HtmlElement() = default;

    bool isNull() const { return node_ == nullptr; }
    // Upper case for HTML elements, as the DOM reports it ("TBODY").
    QString tagName() const;
    // Roughly a browser's innerText: whitespace collapsed, a line break around
    // block elements (two around <p>), "\n" for <br>, a tab between table
    // cells and a line break between rows, script/style skipped, &nbsp; read
    // as a plain blank; leading and trailing blanks and line breaks trimmed.
    // That text when the element holds at most maxNodes nodes and the text is
    // at most maxChars long, else nullopt. The walk stops as soon as a bound
    // is passed, so asking every row of a page stays cheap whatever the rows
    // hold.
    std::optional<QString> shortInnerText(qsizetype maxChars, qsizetype maxNodes = 1000) const;

    // For a table: its rows, those of thead first, then body rows, then those
    // of tfoot; rows of nested tables are not included. For thead / tbody /
    // tfoot: their rows. Otherwise empty.
    QList<HtmlElement> rows() const;
    // For a tr: its td and th cells. Otherwise empty.
    QList<HtmlElement> cells() const;

    bool operator==(const HtmlElement& other) const { return node_ == other.node_; }
    bool operator!=(const HtmlElement& other) const { return node_ != other.node_; }

private:
    friend class HtmlDocument;
    friend struct htmldom_detail::Access;
    HtmlElement(std::shared_ptr<const htmldom_detail::Tree> tree, const GumboInternalNode* node)
        : tree_(std::move(tree)), node_(node) {}

    std::shared_ptr<const htmldom_detail::Tree> tree_;
    const GumboInternalNode* node_ = nullptr;
};

class HtmlDocument {
public:
    HtmlDocument() = default;

    // The encoding is taken from a byte order mark, else from the charset of
    // contentType (an HTTP Content-Type value) when given, else from a
    // <meta> charset near the start (4 KiB); GB2312 and GBK are read as
    // their superset GB18030. Undeclared bytes that are not valid UTF-8 are
    // read as GB18030. Malformed markup is repaired as browsers do.
    // A page beyond `limits` (see HtmlShape) is not parsed: the document is
    // null and *refusal says why. svg and math content is left out (the
    // parser library can fail an internal check on some of it and end the
    // program); nothing here reads it.
    static HtmlDocument parse(const QByteArray& html, const QByteArray& contentType = {}, const HtmlLimits& limits = {},
                              HtmlRefusal* refusal = nullptr);

    bool isNull() const { return !tree_; }

    // First element in document order whose id is exactly id.
    HtmlElement elementById(const QString& id) const;
    // Elements in document order; "*" is any tag.
    QList<HtmlElement> elementsByTagName(const QString& name) const;

private:
    std::shared_ptr<const htmldom_detail::Tree> tree_;
};

}  // namespace common::platform
