#include "common/platform/htmldom.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <gumbo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace plat {

namespace htmldom_detail {

struct Tree {
    QByteArray utf8;  // gumbo's string pieces point into this buffer
    GumboOutput* output = nullptr;
    QString encoding;

    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() {
        if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

struct Access {
    static HtmlElement make(const std::shared_ptr<const Tree>& tree, const GumboNode* node) {
        return HtmlElement(tree, node);
    }
    static const GumboNode* node(const HtmlElement& e) { return e.node_; }
    static const std::shared_ptr<const Tree>& tree(const HtmlElement& e) { return e.tree_; }
};

}  // namespace htmldom_detail

using htmldom_detail::Access;
using htmldom_detail::Tree;

namespace {

// ---- encoding ----------------------------------------------------------

QString canonicalEncoding(QByteArray label) {
    label = label.trimmed().toLower();
    if (label.isEmpty()) return {};
    static const QByteArrayList gb = {"gb2312", "gbk", "gb18030", "x-gbk", "csgb2312", "chinese",
                                      "gb_2312", "gb_2312-80", "iso-ir-58", "csiso58gb231280",
                                      "euc-cn", "cp936", "ms936", "windows-936"};
    if (gb.contains(label)) return QStringLiteral("GB18030");
    // A page that claims UTF-16 in ASCII markup cannot be UTF-16.
    if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8" ||
        label.startsWith("utf-16"))
        return QStringLiteral("UTF-8");
    if (label == "iso-8859-1" || label == "latin1" || label == "ascii" || label == "us-ascii")
        return QStringLiteral("windows-1252");
    const QString name = QString::fromLatin1(label);
    if (QStringDecoder(name.toLatin1().constData()).isValid()) return name;
    return {};
}

QString charsetFromContentType(const QByteArray& contentType) {
    static const QRegularExpression re(QStringLiteral(R"(charset\s*=\s*["']?([^"';\s]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? canonicalEncoding(m.captured(1).toLatin1()) : QString();
}

QString charsetFromMeta(const QByteArray& html) {
    static const QRegularExpression re(
        QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(html.left(4096)));
    return m.hasMatch() ? canonicalEncoding(m.captured(1).toLatin1()) : QString();
}

// Returns the document as UTF-8 and names the encoding it was read with.
QByteArray toUtf8(const QByteArray& html, const QByteArray& contentType, QString* encoding) {
    if (html.startsWith("\xEF\xBB\xBF")) {
        *encoding = QStringLiteral("UTF-8");
        return html.mid(3);
    }
    if (html.startsWith("\xFF\xFE") || html.startsWith("\xFE\xFF")) {
        const bool le = html.startsWith("\xFF\xFE");
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        *encoding = le ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        return QString(dec(html.mid(2))).toUtf8();
    }
    QString name = charsetFromContentType(contentType);
    if (name.isEmpty()) name = charsetFromMeta(html);
    if (name.isEmpty()) {
        name = QUtf8StringView(html).isValidUtf8() ? QStringLiteral("UTF-8")
                                                     : QStringLiteral("GB18030");
    }
    *encoding = name;
    if (name == QLatin1String("UTF-8")) return html;
    QStringDecoder dec(name.toLatin1().constData());
    if (!dec.isValid()) {
        *encoding = QStringLiteral("UTF-8");
        return html;
    }
    return QString(dec(html)).toUtf8();
}

// ---- tree helpers ------------------------------------------------------

bool isElement(const GumboNode* n) {
    return n && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE);
}

bool isText(const GumboNode* n) {
    return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
           n->type == GUMBO_NODE_CDATA;
}

const GumboVector* childVector(const GumboNode* n) {
    if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
    // Template contents form a separate fragment in the DOM: not children.
    if (n->type == GUMBO_NODE_ELEMENT) return &n->v.element.children;
    return nullptr;
}

const GumboNode* childAt(const GumboVector* v, unsigned i) {
    return static_cast<const GumboNode*>(v->data[i]);
}

GumboTag tagOf(const GumboNode* n) { return isElement(n) ? n->v.element.tag : GUMBO_TAG_LAST; }

QString lowerTagName(const GumboNode* n) {
    const GumboElement& e = n->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) return QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    if (!piece.data) return {};
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Depth-first walk without recursion, so deeply nested junk cannot exhaust
// the stack. enter() returns whether to descend; leave() runs for every node
// that was descended into, after its children.
template <class Enter, class Leave>
void walk(const GumboNode* root, Enter&& enter, Leave&& leave) {
    if (!enter(root)) return;
    std::vector<std::pair<const GumboNode*, unsigned>> stack;
    stack.emplace_back(root, 0u);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const GumboVector* kids = childVector(node);
        if (kids && next < kids->length) {
            const GumboNode* child = childAt(kids, next++);
            if (enter(child)) stack.emplace_back(child, 0u);
            continue;
        }
        const GumboNode* done = node;
        stack.pop_back();
        leave(done);
    }
}

template <class Pred>
void collectDescendants(const GumboNode* root, Pred&& pred, std::vector<const GumboNode*>& out) {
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
        collectDescendants(root, [](const GumboNode*) { return true; }, out);
        return out;
    }
    const QByteArray key = lname.toUtf8();
    const GumboTag tag = gumbo_tagn_enum(key.constData(), unsigned(key.size()));
    if (tag != GUMBO_TAG_UNKNOWN) {
        collectDescendants(root, [tag](const GumboNode* n) { return n->v.element.tag == tag; }, out);
    } else {
        collectDescendants(
            root,
            [&lname](const GumboNode* n) {
                return n->v.element.tag == GUMBO_TAG_UNKNOWN && lowerTagName(n) == lname;
            },
            out);
    }
    return out;
}

QList<HtmlElement> wrap(const std::shared_ptr<const Tree>& tree,
                        const std::vector<const GumboNode*>& nodes) {
    QList<HtmlElement> list;
    list.reserve(qsizetype(nodes.size()));
    for (const GumboNode* n : nodes) list.append(Access::make(tree, n));
    return list;
}

std::vector<const GumboNode*> childElements(const GumboNode* n, std::initializer_list<GumboTag> tags) {
    std::vector<const GumboNode*> out;
    const GumboVector* kids = childVector(n);
    if (!kids) return out;
    for (unsigned i = 0; i < kids->length; ++i) {
        const GumboNode* c = childAt(kids, i);
        if (!isElement(c)) continue;
        if (tags.size() == 0 || std::find(tags.begin(), tags.end(), c->v.element.tag) != tags.end())
            out.push_back(c);
    }
    return out;
}

// ---- inner text --------------------------------------------------------

bool notRendered(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_HEAD: case GUMBO_TAG_TITLE:
    case GUMBO_TAG_META: case GUMBO_TAG_LINK: case GUMBO_TAG_BASE:
    case GUMBO_TAG_IFRAME: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_NOEMBED: case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_PARAM:
        return true;
    default:
        return false;
    }
}

int blockBreaks(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_P:
        return 2;
    case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_BODY: case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD: case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR: case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM: case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_HEADER: case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR: case GUMBO_TAG_HTML: case GUMBO_TAG_LEGEND: case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING: case GUMBO_TAG_MAIN: case GUMBO_TAG_MENU: case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL: case GUMBO_TAG_UL: case GUMBO_TAG_PLAINTEXT: case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY: case GUMBO_TAG_TABLE:
    case GUMBO_TAG_CAPTION: case GUMBO_TAG_XMP: case GUMBO_TAG_OPTION:
    case GUMBO_TAG_OPTGROUP: case GUMBO_TAG_TR:
        return 1;
    default:
        return 0;
    }
}

bool preformatted(GumboTag t) {
    return t == GUMBO_TAG_PRE || t == GUMBO_TAG_LISTING || t == GUMBO_TAG_PLAINTEXT ||
           t == GUMBO_TAG_XMP;
}

bool isCell(const GumboNode* n) {
    const GumboTag t = tagOf(n);
    return t == GUMBO_TAG_TD || t == GUMBO_TAG_TH;
}

bool followedByCell(const GumboNode* cell) {
    const GumboNode* parent = cell->parent;
    if (!parent || parent->type != GUMBO_NODE_ELEMENT) return false;
    const GumboVector& kids = parent->v.element.children;
    for (unsigned i = unsigned(cell->index_within_parent) + 1; i < kids.length; ++i)
        if (isCell(childAt(&kids, i))) return true;
    return false;
}

class TextBuilder {
public:
    void text(const char* utf8, bool pre) {
        for (QChar ch : QString::fromUtf8(utf8)) {
            if (pre) {
                if (ch == u'\n') {
                    hardBreak();
                } else {
                    flush();
                    out_ += ch == QChar(0xA0) ? QChar(u' ') : ch;
                }
            } else if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f') {
                if (!out_.isEmpty() && breaks_ == 0 && !out_.endsWith(u'\n') && !out_.endsWith(u'\t'))
                    space_ = true;
            } else {
                flush();
                out_ += ch == QChar(0xA0) ? QChar(u' ') : ch;
            }
        }
    }
    void requireBreaks(int n) {
        space_ = false;
        breaks_ = std::max(breaks_, n);
    }
    void hardBreak() {
        emitBreaks();
        space_ = false;
        out_ += u'\n';
    }
    void tab() {
        breaks_ = 0;
        space_ = false;
        out_ += u'\t';
    }
    QString result() const {
        qsizetype b = 0, e = out_.size();
        auto trimmable = [](QChar c) { return c == u' ' || c == u'\n'; };
        while (b < e && trimmable(out_.at(b))) ++b;
        while (e > b && trimmable(out_.at(e - 1))) --e;
        return out_.mid(b, e - b);
    }

private:
    void emitBreaks() {
        if (breaks_ > 0 && !out_.isEmpty()) {
            // Line breaks already written (by <br>) count toward the required ones.
            int have = 0;
            for (qsizetype i = out_.size() - 1; i >= 0 && out_.at(i) == u'\n'; --i) ++have;
            for (int i = have; i < breaks_; ++i) out_ += u'\n';
        }
        breaks_ = 0;
    }
    void flush() {
        if (breaks_ > 0) {
            emitBreaks();
        } else if (space_) {
            out_ += u' ';
        }
        space_ = false;
    }

    QString out_;
    int breaks_ = 0;
    bool space_ = false;
};

QString textContentOf(const GumboNode* root) {
    QString out;
    walk(
        root,
        [&out](const GumboNode* n) {
            if (isText(n)) out += QString::fromUtf8(n->v.text.text);
            return n->type == GUMBO_NODE_ELEMENT;
        },
        [](const GumboNode*) {});
    return out;
}

QString innerTextOf(const GumboNode* root) {
    if (notRendered(tagOf(root))) return textContentOf(root);
    TextBuilder b;
    int preDepth = 0;
    walk(
        root,
        [&](const GumboNode* n) {
            if (isText(n)) {
                b.text(n->v.text.text, preDepth > 0);
                return false;
            }
            if (n->type != GUMBO_NODE_ELEMENT) return false;
            const GumboTag t = n->v.element.tag;
            if (n != root && notRendered(t)) return false;
            if (t == GUMBO_TAG_BR) {
                b.hardBreak();
                return false;
            }
            if (const int k = blockBreaks(t)) b.requireBreaks(k);
            if (preformatted(t)) ++preDepth;
            return true;
        },
        [&](const GumboNode* n) {
            const GumboTag t = tagOf(n);
            if (const int k = blockBreaks(t)) b.requireBreaks(k);
            if (preformatted(t)) --preDepth;
            if (n != root && isCell(n) && followedByCell(n)) b.tab();
        });
    return b.result();
}

}  // namespace

// ---- HtmlElement -------------------------------------------------------

QString HtmlElement::tagName() const {
    if (!node_) return {};
    const QString lower = lowerTagName(node_);
    switch (node_->v.element.tag_namespace) {
    case GUMBO_NAMESPACE_HTML:
        return lower.toUpper();
    case GUMBO_NAMESPACE_SVG: {
        GumboStringPiece piece = node_->v.element.original_tag;
        gumbo_tag_from_original_text(&piece);
        if (piece.data)
            if (const char* fixed = gumbo_normalize_svg_tagname(&piece))
                return QString::fromLatin1(fixed);
        return lower;
    }
    default:
        return lower;
    }
}

static const GumboAttribute* findAttribute(const GumboNode* node, const QString& name) {
    if (!node) return nullptr;
    const QByteArray key = name.toUtf8();
    const GumboVector& attrs = node->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        if (qstricmp(a->name, key.constData()) == 0) return a;
    }
    return nullptr;
}

QString HtmlElement::attribute(const QString& name) const {
    const GumboAttribute* a = findAttribute(node_, name);
    return a ? QString::fromUtf8(a->value) : QString();
}

bool HtmlElement::hasAttribute(const QString& name) const {
    return findAttribute(node_, name) != nullptr;
}

QString HtmlElement::innerText() const { return node_ ? innerTextOf(node_) : QString(); }

QString HtmlElement::textContent() const { return node_ ? textContentOf(node_) : QString(); }

HtmlElement HtmlElement::parent() const {
    if (!node_ || !isElement(node_->parent)) return {};
    return HtmlElement(tree_, node_->parent);
}

QList<HtmlElement> HtmlElement::children() const {
    if (!node_) return {};
    return wrap(tree_, childElements(node_, {}));
}

QList<HtmlElement> HtmlElement::elementsByTagName(const QString& name) const {
    if (!node_) return {};
    return wrap(tree_, byTagName(node_, name));
}

QList<HtmlElement> HtmlElement::rows() const {
    if (!node_) return {};
    const GumboTag t = node_->v.element.tag;
    if (t == GUMBO_TAG_THEAD || t == GUMBO_TAG_TBODY || t == GUMBO_TAG_TFOOT)
        return wrap(tree_, childElements(node_, {GUMBO_TAG_TR}));
    if (t != GUMBO_TAG_TABLE) return {};
    std::vector<const GumboNode*> head, body, foot;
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
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return wrap(tree_, head);
}

QList<HtmlElement> HtmlElement::cells() const {
    if (!node_ || node_->v.element.tag != GUMBO_TAG_TR) return {};
    return wrap(tree_, childElements(node_, {GUMBO_TAG_TD, GUMBO_TAG_TH}));
}

// ---- HtmlDocument ------------------------------------------------------

HtmlDocument HtmlDocument::parse(const QByteArray& html, const QByteArray& contentType) {
    auto tree = std::make_shared<Tree>();
    tree->utf8 = toUtf8(html, contentType, &tree->encoding);
    tree->output = gumbo_parse_with_options(&kGumboDefaultOptions, tree->utf8.constData(),
                                            size_t(tree->utf8.size()));
    HtmlDocument doc;
    if (tree->output) doc.tree_ = std::move(tree);
    return doc;
}

QString HtmlDocument::encoding() const { return tree_ ? tree_->encoding : QString(); }

HtmlElement HtmlDocument::documentElement() const {
    if (!tree_ || !isElement(tree_->output->root)) return {};
    return Access::make(tree_, tree_->output->root);
}

HtmlElement HtmlDocument::body() const {
    if (!tree_) return {};
    for (const GumboNode* c : childElements(tree_->output->root, {GUMBO_TAG_BODY, GUMBO_TAG_FRAMESET}))
        return Access::make(tree_, c);
    return {};
}

HtmlElement HtmlDocument::elementById(const QString& id) const {
    if (!tree_ || id.isEmpty()) return {};
    const QByteArray key = id.toUtf8();
    const GumboNode* found = nullptr;
    walk(
        tree_->output->document,
        [&](const GumboNode* n) {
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

}  // namespace plat
