#pragma once
// A read-only DOM over the gumbo HTML5 parser: what the online update asks of
// a page (elements by id or tag, table rows and cells, inner text).
// Elements share ownership of the parse tree, so an element stays valid after
// its document object is gone.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct GumboInternalNode;

namespace plat {

namespace htmldom_detail {
struct Tree;
struct Access;
}

class HtmlElement {
public:
    HtmlElement() = default;

    bool isNull() const { return node_ == nullptr; }
    // Upper case for HTML elements, as the DOM reports it ("TBODY").
    QString tagName() const;
    // Null string when absent; names compare without case.
    QString attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // Roughly a browser's innerText: whitespace collapsed, a line break around
    // block elements (two around <p>), "\n" for <br>, a tab between table
    // cells and a line break between rows, script/style skipped, &nbsp; read
    // as a plain blank; leading and trailing blanks and line breaks trimmed.
    QString innerText() const;
    // All text below the element, unchanged (the DOM's textContent).
    QString textContent() const;

    HtmlElement parent() const;  // null at the root element
    QList<HtmlElement> children() const;  // child elements only
    // Descendants (not the element itself) in document order; "*" is any tag.
    QList<HtmlElement> elementsByTagName(const QString& name) const;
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
    static HtmlDocument parse(const QByteArray& html, const QByteArray& contentType = {});

    bool isNull() const { return !tree_; }
    // The encoding the bytes were read with ("UTF-8", "GB18030", ...).
    QString encoding() const;

    HtmlElement documentElement() const;  // <html>
    HtmlElement body() const;
    // First element in document order whose id is exactly id.
    HtmlElement elementById(const QString& id) const;
    QList<HtmlElement> elementsByTagName(const QString& name) const;

private:
    std::shared_ptr<const htmldom_detail::Tree> tree_;
};

}  // namespace plat
