/*
 * Turns the bytes of a web page into a read-only element tree and answers lookups on it by id, by
 * tag name and by table structure. Parsing settles the encoding and converts to UTF-8, measures
 * the markup against the limits, cuts out svg and math ranges, and only then hands the buffer to
 * gumbo. Buffer and gumbo output live together in one shared tree object, and an element is a node
 * pointer plus a share in it. The lookups gather raw node pointers first and wrap them into
 * elements at the end.
 */
#include "common/platform/htmldom.h"

#include "common/platform/htmlshape.h"
#include "common/platform/htmltext.h"
#include "common/platform/htmltree.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <gumbo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace common::platform {

namespace htmldom_detail {

// Copying is disabled because two copies would both destroy the same gumbo output.
struct Tree {
    QByteArray utf8;  // gumbo's string pieces point into this buffer
    GumboOutput* output = nullptr;

    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() {
        // The parse runs with a copy of these options that differs only in max_errors, so the
        // deallocator used here matches the allocator used there.
        if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

// The element constructor that takes a node is private; this friend lets the free functions below
// build elements.
struct Access {
    static HtmlElement make(const std::shared_ptr<const Tree>& tree, const GumboNode* node) {
        return HtmlElement(tree, node);
    }
};

}  // namespace htmldom_detail

using htmldom_detail::Access;
using htmldom_detail::childAt;
using htmldom_detail::childVector;
using htmldom_detail::innerTextOf;
using htmldom_detail::isElement;
using htmldom_detail::ShapeScanner;
using htmldom_detail::textContentOf;
using htmldom_detail::Tree;
using htmldom_detail::walk;

namespace {
// ---- encoding ----------------------------------------------------------

QString canonicalEncoding(QByteArray label) {
    // An empty result means "no usable label", which sends toUtf8 on to its next source instead of
    // failing.
    label = label.trimmed().toLower();
    if (label.isEmpty()) return {};
    static const QByteArrayList gb = {"gb2312",  "gbk",     "gb18030",    "x-gbk",      "csgb2312",
                                      "chinese", "gb_2312", "gb_2312-80", "iso-ir-58",  "csiso58gb231280",
                                      "euc-cn",  "cp936",   "ms936",      "windows-936"};
    if (gb.contains(label)) return QStringLiteral("GB18030");
    // A page that claims UTF-16 in ASCII markup cannot be UTF-16.
    if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8" || label.startsWith("utf-16"))
        return QStringLiteral("UTF-8");
    // Web practice reads these labels as windows-1252, which has printable characters such as
    // curly quotes at most of the bytes 0x80 to 0x9F, where Latin-1 has control codes.
    if (label == "iso-8859-1" || label == "latin1" || label == "ascii" || label == "us-ascii")
        return QStringLiteral("windows-1252");
    const QString name = QString::fromLatin1(label);
    // Other labels count only if Qt has a decoder for them.
    if (QStringDecoder(name.toLatin1().constData()).isValid()) return name;
    return {};
}

QString charsetFromContentType(const QByteArray& contentType) {
    // The capture stops at a quote, a semicolon or a blank, so `text/html; charset="gbk"` yields
    // gbk and then GB18030.
    static const QRegularExpression re(QStringLiteral(R"(charset\s*=\s*["']?([^"';\s]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? canonicalEncoding(m.captured(1).toLatin1()) : QString();
}

QString charsetFromMeta(const QByteArray& html) {
    // The lazy run up to charset stays inside one tag and matches both `<meta charset=...>` and
    // the http-equiv form, where charset stands within the content value.
    static const QRegularExpression re(QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the search works before the real encoding is
    // known.
    const auto m = re.match(QString::fromLatin1(html.left(4096)));
    return m.hasMatch() ? canonicalEncoding(m.captured(1).toLatin1()) : QString();
}

// Returns the document as UTF-8.
QByteArray toUtf8(const QByteArray& html, const QByteArray& contentType) {
    if (html.startsWith("\xEF\xBB\xBF")) return html.mid(3);
    // The two mark bytes choose the byte order and are dropped before decoding. This is the one
    // way a page is read as UTF-16, since a utf-16 label maps to UTF-8.
    if (html.startsWith("\xFF\xFE") || html.startsWith("\xFE\xFF")) {
        const bool le = html.startsWith("\xFF\xFE");
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return QString(dec(html.mid(2))).toUtf8();
    }
    QString name = charsetFromContentType(contentType);
    if (name.isEmpty()) name = charsetFromMeta(html);
    if (name.isEmpty()) {
        // Plain ASCII passes the UTF-8 test too, so the fallback applies only to bytes that break
        // UTF-8 rules.
        name = QUtf8StringView(html).isValidUtf8() ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
    }
    if (name == QLatin1String("UTF-8")) return html;
    QStringDecoder dec(name.toLatin1().constData());
    if (!dec.isValid()) return html;
    return QString(dec(html)).toUtf8();
}
// ---- tree helpers ------------------------------------------------------

QString lowerTagName(const GumboNode* n) {
    const GumboElement& e = n->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) return QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    // Gumbo gives unknown tags no name of their own, so it is cut from the source text. The call
    // trims the local copy of the piece to the bare name and leaves the node as it was.
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    if (!piece.data) return {};
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

template <class Pred>
void collectDescendants(const GumboNode* root, Pred&& pred, std::vector<const GumboNode*>& out) {
    // Nodes are tested on the way down, which gives document order, and the root itself is left
    // out. A template node has a type of its own, so its contents are not entered.
    walk(
        root,
        [&](const GumboNode* n) {
            if (n != root && isElement(n) && pred(n)) out.push_back(n);
            return n->type == GUMBO_NODE_DOCUMENT || n->type == GUMBO_NODE_ELEMENT;
        },
        [](const GumboNode*) {});
}

std::vector<const GumboNode*> byTagName(const GumboNode* root, const QString& name) {
    std::vector<const GumboNode*> out;
    const QString lname = name.trimmed().toLower();
    if (lname.isEmpty()) return out;
    if (lname == QLatin1String("*")) {
        collectDescendants(
            root, [](const GumboNode*) { return true; }, out);
        return out;
    }
    const QByteArray key = lname.toUtf8();
    const GumboTag tag = gumbo_tagn_enum(key.constData(), unsigned(key.size()));
    // A known tag is matched by its enum value alone. Unknown tags all share one value, so there
    // the names must be compared as well.
    if (tag != GUMBO_TAG_UNKNOWN) {
        collectDescendants(
            root, [tag](const GumboNode* n) { return n->v.element.tag == tag; }, out);
    } else {
        collectDescendants(
            root,
            [&lname](const GumboNode* n) { return n->v.element.tag == GUMBO_TAG_UNKNOWN && lowerTagName(n) == lname; },
            out);
    }
    return out;
}

QList<HtmlElement> wrap(const std::shared_ptr<const Tree>& tree, const std::vector<const GumboNode*>& nodes) {
    QList<HtmlElement> list;
    list.reserve(qsizetype(nodes.size()));
    for (const GumboNode* n : nodes) list.append(Access::make(tree, n));
    return list;
}

// Looks at direct children only; an empty tag list accepts any element.
std::vector<const GumboNode*> childElements(const GumboNode* n, std::initializer_list<GumboTag> tags) {
    std::vector<const GumboNode*> out;
    const GumboVector* kids = childVector(n);
    if (!kids) return out;
    for (unsigned i = 0; i < kids->length; ++i) {
        const GumboNode* c = childAt(kids, i);
        if (!isElement(c)) continue;
        if (tags.size() == 0 || std::find(tags.begin(), tags.end(), c->v.element.tag) != tags.end()) out.push_back(c);
    }
    return out;
}

}  // namespace

// ---- HtmlElement -------------------------------------------------------

QString HtmlElement::tagName() const {
    if (!node_) return {};
    const QString lower = lowerTagName(node_);
    switch (node_->v.element.tag_namespace) {
    case GUMBO_NAMESPACE_HTML: return lower.toUpper();
    case GUMBO_NAMESPACE_SVG: {
        GumboStringPiece piece = node_->v.element.original_tag;
        // Source names may come in any letter case; gumbo's table restores the mixed case of SVG,
        // so foreignobject becomes foreignObject. Names without such a form stay in lower case.
        gumbo_tag_from_original_text(&piece);
        if (piece.data)
            if (const char* fixed = gumbo_normalize_svg_tagname(&piece)) return QString::fromLatin1(fixed);
        return lower;
    }
    default: return lower;
    }
}

std::optional<QString> HtmlElement::shortInnerText(qsizetype maxChars, qsizetype maxNodes) const {
    // A null element gives an empty text, not nullopt, which is kept for a passed bound.
    if (!node_) return QString();
    bool tooBig = false;
    QString text = innerTextOf(node_, std::max<qsizetype>(maxChars, 0), std::max<qsizetype>(maxNodes, 0), &tooBig);
    if (tooBig) return std::nullopt;
    return text;
}

QList<HtmlElement> HtmlElement::rows() const {
    if (!node_) return {};
    const GumboTag t = node_->v.element.tag;
    if (t == GUMBO_TAG_THEAD || t == GUMBO_TAG_TBODY || t == GUMBO_TAG_TFOOT)
        return wrap(tree_, childElements(node_, {GUMBO_TAG_TR}));
    if (t != GUMBO_TAG_TABLE) return {};
    std::vector<const GumboNode*> head, body, foot;
    // Going by direct children keeps out the rows of tables nested in cells.
    for (const GumboNode* c : childElements(node_, {})) {
        switch (c->v.element.tag) {
        case GUMBO_TAG_TR: body.push_back(c); break;
        case GUMBO_TAG_THEAD:
            for (const GumboNode* r : childElements(c, {GUMBO_TAG_TR})) head.push_back(r);
            break;
        case GUMBO_TAG_TBODY:
            for (const GumboNode* r : childElements(c, {GUMBO_TAG_TR})) body.push_back(r);
            break;
        case GUMBO_TAG_TFOOT:
            for (const GumboNode* r : childElements(c, {GUMBO_TAG_TR})) foot.push_back(r);
            break;
        default: break;
        }
    }
    // Sections are joined by kind, not by place in the source: a tfoot written before the tbody
    // still has its rows last.
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return wrap(tree_, head);
}

QList<HtmlElement> HtmlElement::cells() const {
    if (!node_ || node_->v.element.tag != GUMBO_TAG_TR) return {};
    return wrap(tree_, childElements(node_, {GUMBO_TAG_TD, GUMBO_TAG_TH}));
}

// ---- HtmlDocument ------------------------------------------------------

namespace {

// Copies the bytes outside the half-open ranges, which may overlap or come unsorted. With "abcdef"
// and [1,3), [2,4), it copies "a", moves to 3, copies nothing for the second range, moves to 4 and
// ends with "ef".
QByteArray without(const QByteArray& bytes, std::vector<std::pair<qsizetype, qsizetype>> ranges) {
    std::sort(ranges.begin(), ranges.end());
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype at = 0;
    for (const auto& [from, to] : ranges) {
        if (from > at) out.append(bytes.constData() + at, from - at);
        at = std::max(at, to);
    }
    if (at < bytes.size()) out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

}  // namespace

HtmlDocument HtmlDocument::parse(const QByteArray& html, const QByteArray& contentType, const HtmlLimits& limits,
                                 HtmlRefusal* refusal) {
    if (refusal) *refusal = HtmlRefusal::None;
    // Checked on the raw bytes, before any decoding work is spent on them.
    if (limits.maxBytes > 0 && html.size() > limits.maxBytes) {
        if (refusal) *refusal = HtmlRefusal::TooLarge;
        return {};
    }
    auto tree = std::make_shared<Tree>();
    tree->utf8 = toUtf8(html, contentType);
    auto refuse = [refusal] {
        if (refusal) *refusal = HtmlRefusal::TooComplex;
        return HtmlDocument();
    };
    ShapeScanner scan(tree->utf8, limits);
    if (!scan.run().complete) return refuse();
    if (!scan.foreignRanges().empty()) {
        // The scanner points into the old buffer and must not run again after this assignment. Its
        // ranges are plain offsets and stay usable.
        tree->utf8 = without(tree->utf8, scan.foreignRanges());
        // What is left is measured again, and must hold no foreign content.
        ShapeScanner again(tree->utf8, limits);
        // A cut makes the bytes on either side neighbours, which can read as different markup, so
        // the first measurement no longer vouches for the result.
        if (!again.run().complete || !again.foreignRanges().empty()) return refuse();
    }
    GumboOptions options = kGumboDefaultOptions;
    // Each recorded parse error keeps a copy of the open elements; nothing
    // here reads them, and on nested junk they grow with the square of the page.
    options.max_errors = 0;
    // From here on the buffer must not change, as the nodes refer to it.
    tree->output = gumbo_parse_with_options(&options, tree->utf8.constData(), size_t(tree->utf8.size()));
    HtmlDocument doc;
    // Without an output the document is null although the refusal stays None, so callers need to
    // test isNull as well.
    if (tree->output) doc.tree_ = std::move(tree);
    return doc;
}

HtmlElement HtmlDocument::elementById(const QString& id) const {
    if (!tree_ || id.isEmpty()) return {};
    const QByteArray key = id.toUtf8();
    const GumboNode* found = nullptr;
    walk(
        tree_->output->document,
        [&](const GumboNode* n) {
            // Nodes may still be offered after a hit; this keeps the first match and goes no
            // deeper.
            if (found) return false;
            if (n->type == GUMBO_NODE_ELEMENT) {
                if (const GumboAttribute* a = gumbo_get_attribute(&n->v.element.attributes, "id"))
                    if (key == a->value) {
                        found = n;
                        return false;
                    }
            }
            return n->type == GUMBO_NODE_DOCUMENT || n->type == GUMBO_NODE_ELEMENT;
        },
        [](const GumboNode*) {});
    return found ? Access::make(tree_, found) : HtmlElement();
}

QList<HtmlElement> HtmlDocument::elementsByTagName(const QString& name) const {
    if (!tree_) return {};
    return wrap(tree_, byTagName(tree_->output->document, name));
}

bool looksLikeMarkup(const QByteArray& bytes) {
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64 * 1024));
    qsizetype controls = 0;
    bool tag = false;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(head[i]);
        // This also turns away UTF-16 pages, whose ASCII characters carry a zero byte.
        if (c == 0) return false;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') ++controls;
        if (c == '<' && i + 1 < head.size()) {
            const unsigned char n = static_cast<unsigned char>(head[i + 1]);
            // A '<' followed by a blank or a digit, as in "a < b", is no tag.
            tag = tag || (n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || n == '!' || n == '/';
        }
    }
    // Control bytes may make up at most one in a hundred: a full 65536-byte head passes with 655
    // and fails with 656, and a head under 100 bytes may have none. Empty input fails for want of
    // a tag.
    return tag && controls * 100 <= head.size();
}

}  // namespace common::platform
