#include "common/platform/htmldom.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <gumbo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace common::platform {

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
    static const QByteArrayList gb = {"gb2312",  "gbk",     "gb18030",    "x-gbk",      "csgb2312",
                                      "chinese", "gb_2312", "gb_2312-80", "iso-ir-58",  "csiso58gb231280",
                                      "euc-cn",  "cp936",   "ms936",      "windows-936"};
    if (gb.contains(label)) return QStringLiteral("GB18030");
    // A page that claims UTF-16 in ASCII markup cannot be UTF-16.
    if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8" || label.startsWith("utf-16"))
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
    static const QRegularExpression re(QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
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
        name = QUtf8StringView(html).isValidUtf8() ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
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

bool isElement(const GumboNode* n) { return n && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE); }

bool isText(const GumboNode* n) {
    return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA;
}

const GumboVector* childVector(const GumboNode* n) {
    if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
    // Template contents form a separate fragment in the DOM: not children.
    if (n->type == GUMBO_NODE_ELEMENT) return &n->v.element.children;
    return nullptr;
}

const GumboNode* childAt(const GumboVector* v, unsigned i) { return static_cast<const GumboNode*>(v->data[i]); }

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
template <class Enter, class Leave, class Stop>
void walkUntil(const GumboNode* root, Enter&& enter, Leave&& leave, Stop&& stop) {
    if (!enter(root)) return;
    std::vector<std::pair<const GumboNode*, unsigned>> stack;
    stack.emplace_back(root, 0u);
    while (!stack.empty() && !stop()) {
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

template <class Enter, class Leave>
void walk(const GumboNode* root, Enter&& enter, Leave&& leave) {
    walkUntil(root, enter, leave, [] { return false; });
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
        collectDescendants(
            root, [](const GumboNode*) { return true; }, out);
        return out;
    }
    const QByteArray key = lname.toUtf8();
    const GumboTag tag = gumbo_tagn_enum(key.constData(), unsigned(key.size()));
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

// ---- inner text --------------------------------------------------------

bool notRendered(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PARAM: return true;
    default: return false;
    }
}

int blockBreaks(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_P: return 2;
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_TR: return 1;
    default: return 0;
    }
}

bool preformatted(GumboTag t) {
    return t == GUMBO_TAG_PRE || t == GUMBO_TAG_LISTING || t == GUMBO_TAG_PLAINTEXT || t == GUMBO_TAG_XMP;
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
                    append(ch == QChar(0xA0) ? QChar(u' ') : ch);
                }
            } else if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f') {
                if (!out_.isEmpty() && breaks_ == 0 && !out_.endsWith(u'\n') && !out_.endsWith(u'\t')) space_ = true;
            } else {
                flush();
                append(ch == QChar(0xA0) ? QChar(u' ') : ch);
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
        append(u'\t');
    }
    QString result() const { return first_ < 0 ? QString() : out_.mid(first_, last_ - first_ + 1); }
    // The length of result(), known as the text grows.
    qsizetype length() const { return first_ < 0 ? 0 : last_ - first_ + 1; }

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
    // Blanks and line breaks at either end are trimmed from the result.
    void append(QChar ch) {
        out_ += ch;
        if (ch == u' ' || ch == u'\n') return;
        if (first_ < 0) first_ = out_.size() - 1;
        last_ = out_.size() - 1;
    }

    QString out_;
    int breaks_ = 0;
    bool space_ = false;
    qsizetype first_ = -1;
    qsizetype last_ = -1;
};

// maxChars / maxNodes < 0: no bound. Past a bound the walk stops, *tooBig
// is set and the text is empty.
QString textContentOf(const GumboNode* root, qsizetype maxChars = -1, qsizetype maxNodes = -1, bool* tooBig = nullptr) {
    QString out;
    qsizetype visited = 0;
    bool over = false;
    walkUntil(
        root,
        [&](const GumboNode* n) {
            if (maxNodes >= 0 && ++visited > maxNodes) {
                over = true;
                return false;
            }
            if (isText(n)) out += QString::fromUtf8(n->v.text.text);
            return n->type == GUMBO_NODE_ELEMENT;
        },
        [](const GumboNode*) {},
        [&] {
            if (maxChars >= 0 && out.size() > maxChars) over = true;
            return over;
        });
    if (tooBig) *tooBig = over;
    return over ? QString() : out;
}

// maxChars / maxNodes < 0: no bound. Past a bound the walk stops and
// *tooBig is set.
QString innerTextOf(const GumboNode* root, qsizetype maxChars = -1, qsizetype maxNodes = -1, bool* tooBig = nullptr) {
    if (notRendered(tagOf(root))) return textContentOf(root, maxChars, maxNodes, tooBig);
    TextBuilder b;
    int preDepth = 0;
    qsizetype visited = 0;
    bool over = false;
    walkUntil(
        root,
        [&](const GumboNode* n) {
            if (maxNodes >= 0 && ++visited > maxNodes) {
                over = true;
                return false;
            }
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
        },
        [&] {
            if (maxChars >= 0 && b.length() > maxChars) over = true;
            return over;
        });
    if (tooBig) *tooBig = over;
    return over ? QString() : b.result();
}

// ---- shape scan ----------------------------------------------------------
//
// A pass over the markup that follows the parser's tree construction closely
// enough to bound what the parse will cost: the parser's work per token grows
// with the number of open elements, and formatting elements it reopens add
// nodes without any markup of their own. Where the model is unsure it keeps
// an element open or reopens one, so it errs towards the larger figures.

bool isVoidTag(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_ISINDEX: return true;
    default: return false;
    }
}

bool isSpecialTag(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_MENUITEM:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_ISINDEX:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MARQUEE:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_META:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_MI:
    case GUMBO_TAG_MO:
    case GUMBO_TAG_MN:
    case GUMBO_TAG_MS:
    case GUMBO_TAG_MTEXT:
    case GUMBO_TAG_ANNOTATION_XML:
    case GUMBO_TAG_FOREIGNOBJECT:
    case GUMBO_TAG_DESC: return true;
    default: return false;
    }
}

bool isFormattingTag(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U: return true;
    default: return false;
    }
}

// Elements whose opening puts a marker into the list of formatting elements.
bool insertsMarker(GumboTag t) {
    return t == GUMBO_TAG_APPLET || t == GUMBO_TAG_CAPTION || t == GUMBO_TAG_MARQUEE || t == GUMBO_TAG_OBJECT ||
           t == GUMBO_TAG_TD || t == GUMBO_TAG_TH || t == GUMBO_TAG_TEMPLATE;
}

bool bordersScope(GumboTag t) {
    return insertsMarker(t) || t == GUMBO_TAG_HTML || t == GUMBO_TAG_TABLE || t == GUMBO_TAG_MI || t == GUMBO_TAG_MO ||
           t == GUMBO_TAG_MN || t == GUMBO_TAG_MS || t == GUMBO_TAG_MTEXT || t == GUMBO_TAG_ANNOTATION_XML ||
           t == GUMBO_TAG_FOREIGNOBJECT || t == GUMBO_TAG_DESC;
}

// Start tags that close an open <p>.
bool closesParagraph(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DT: return true;
    default: return false;
    }
}

bool isTablePart(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH: return true;
    default: return false;
    }
}

// Start tags before which the parser does not reopen formatting elements.
bool skipsReconstruction(GumboTag t) {
    return closesParagraph(t) || isTablePart(t) || t == GUMBO_TAG_TABLE || t == GUMBO_TAG_HTML || t == GUMBO_TAG_HEAD ||
           t == GUMBO_TAG_BODY || t == GUMBO_TAG_FRAMESET || t == GUMBO_TAG_TEMPLATE || t == GUMBO_TAG_TEXTAREA ||
           t == GUMBO_TAG_TITLE || t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_STYLE || t == GUMBO_TAG_BASE ||
           t == GUMBO_TAG_LINK || t == GUMBO_TAG_META || t == GUMBO_TAG_RB || t == GUMBO_TAG_RP || t == GUMBO_TAG_RT ||
           t == GUMBO_TAG_RTC;
}

// Elements whose content is text up to their end tag (HTML content only).
bool holdsRawText(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE: return true;
    default: return false;
    }
}

// HTML start tags that end foreign (svg, math) content; <font> too when it
// has a color, face or size.
bool leavesForeignContent(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_I:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_META:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_RUBY:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_VAR: return true;
    default: return false;
    }
}

// End tags that close their element wherever it is open in scope; other end
// tags stop at the first special element.
bool endsInScope(GumboTag t) {
    switch (t) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_MARQUEE:
    case GUMBO_TAG_OBJECT: return true;
    default: return false;
    }
}

bool isHeading(GumboTag t) {
    return t == GUMBO_TAG_H1 || t == GUMBO_TAG_H2 || t == GUMBO_TAG_H3 || t == GUMBO_TAG_H4 || t == GUMBO_TAG_H5 ||
           t == GUMBO_TAG_H6;
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class ShapeScanner {
public:
    ShapeScanner(const QByteArray& html, const HtmlLimits& limits)
        : begin_(html.constData()), p_(html.constData()), end_(html.constData() + html.size()), limits_(limits) {
        counts_.assign(std::size_t(GUMBO_TAG_LAST) + 1, 0);
    }

    const std::vector<std::pair<qsizetype, qsizetype>>& foreignRanges() const { return foreign_; }

    HtmlShape run() {
        // The document starts with html and body open (head closes itself).
        push(GUMBO_TAG_HTML, {}, false);
        push(GUMBO_TAG_BODY, {}, false);
        nodes_ += 1;  // head
        while (p_ < end_ && !over()) step();
        if (foreignFrom_ >= 0) foreign_.push_back({foreignFrom_, qsizetype(end_ - begin_)});
        HtmlShape shape;
        shape.depth = maxDepth_;
        shape.nodes = nodes_;
        shape.work = work_;
        shape.complete = !over();
        return shape;
    }

private:
    struct Open {
        GumboTag tag;
        QByteArray name;  // lower case; unknown and foreign tags are told apart by it
        quint32 id;
        bool foreign;     // svg or math content
        bool htmlInside;  // a foreign element whose content is HTML again
        bool math;        // of foreign elements: MathML rather than SVG
    };
    struct Formatting {
        GumboTag tag;  // GUMBO_TAG_LAST marks a scope marker
        QByteArray attrs;
        quint32 id;
    };

    bool over() const {
        return (limits_.maxDepth > 0 && maxDepth_ > limits_.maxDepth) ||
               (limits_.maxNodes > 0 && nodes_ > limits_.maxNodes) || (limits_.maxWork > 0 && work_ > limits_.maxWork);
    }

    // ---- stack

    bool inForeign() const { return !stack_.empty() && stack_.back().foreign && !stack_.back().htmlInside; }

    int& count(GumboTag t) { return counts_[std::size_t(t)]; }

    quint32 push(GumboTag tag, const QByteArray& name, bool foreign, qsizetype cost = 1) {
        const quint32 id = quint32(live_.size());
        live_.push_back(1);
        bool htmlInside = false, math = false;
        if (foreign) {
            math = tag == GUMBO_TAG_MATH || (tag != GUMBO_TAG_SVG && stack_.back().foreign && stack_.back().math);
            htmlInside = math ? (tag == GUMBO_TAG_MI || tag == GUMBO_TAG_MO || tag == GUMBO_TAG_MN ||
                                 tag == GUMBO_TAG_MS || tag == GUMBO_TAG_MTEXT)
                              : (tag == GUMBO_TAG_FOREIGNOBJECT || tag == GUMBO_TAG_DESC || tag == GUMBO_TAG_TITLE);
        }
        if (foreign && foreignFrom_ < 0) {
            foreignFrom_ = tokenStart_;
            foreignRoot_ = id;
        }
        stack_.push_back(Open{tag, name, id, foreign, htmlInside, math});
        if (!foreign) ++count(tag);
        nodes_ += cost;
        maxDepth_ = std::max(maxDepth_, int(stack_.size()));
        if (!foreign && insertsMarker(tag)) formatting_.push_back(Formatting{GUMBO_TAG_LAST, {}, 0});
        return id;
    }

    void popOne() {
        const Open top = stack_.back();
        stack_.pop_back();
        forget(top);
        if (!top.foreign && insertsMarker(top.tag)) clearToMarker();
    }

    // Bookkeeping for an element that left the stack.
    void forget(const Open& e) {
        live_[e.id] = 0;
        if (!e.foreign) --count(e.tag);
        if (foreignFrom_ >= 0 && e.id == foreignRoot_) {
            // The svg or math element ends with this token when it is its end
            // tag, else just before it.
            foreign_.push_back({foreignFrom_, endsForeign_ ? qsizetype(p_ - begin_) : tokenStart_});
            foreignFrom_ = -1;
        }
    }

    // Pops elements until the one at `index` is gone.
    void popThrough(std::size_t index) {
        while (stack_.size() > index && stack_.size() > 1) popOne();
    }

    // The parser tells HTML elements apart by their tag alone: an end tag of
    // an unknown element ends the nearest unknown element, whatever its name.
    static bool matches(const Open& e, GumboTag tag) { return !e.foreign && e.tag == tag; }

    // Index of the nearest open HTML element `tag` that no scope border hides,
    // or -1. `extra` is one more border (button or list item scope).
    int inScope(GumboTag tag, GumboTag extra = GUMBO_TAG_LAST, GumboTag extra2 = GUMBO_TAG_LAST) {
        if (count(tag) == 0) return -1;
        for (int i = int(stack_.size()) - 1; i >= 0; --i) {
            const Open& e = stack_[std::size_t(i)];
            if (matches(e, tag)) return i;
            if (e.foreign ? e.htmlInside : (bordersScope(e.tag) || e.tag == extra || e.tag == extra2)) return -1;
        }
        return -1;
    }

    int inTableScope(GumboTag tag) {
        if (count(tag) == 0) return -1;
        for (int i = int(stack_.size()) - 1; i >= 0; --i) {
            const Open& e = stack_[std::size_t(i)];
            if (matches(e, tag)) return i;
            if (!e.foreign && (e.tag == GUMBO_TAG_HTML || e.tag == GUMBO_TAG_TABLE || e.tag == GUMBO_TAG_TEMPLATE))
                return -1;
        }
        return -1;
    }

    void closeParagraph() {
        const int i = inScope(GUMBO_TAG_P, GUMBO_TAG_BUTTON);
        if (i >= 0) popThrough(std::size_t(i));
    }

    // ---- formatting elements

    void clearToMarker() {
        while (!formatting_.empty()) {
            const bool marker = formatting_.back().tag == GUMBO_TAG_LAST;
            formatting_.pop_back();
            if (marker) break;
        }
    }

    std::size_t afterMarker() const {
        for (std::size_t i = formatting_.size(); i > 0; --i)
            if (formatting_[i - 1].tag == GUMBO_TAG_LAST) return i;
        return 0;
    }

    void addFormatting(GumboTag tag, const QByteArray& attrs, quint32 id) {
        // At most three equal entries since the last marker: the earliest goes.
        int same = 0;
        std::size_t earliest = 0;
        const std::size_t from = afterMarker();
        for (std::size_t i = formatting_.size(); i > from; --i) {
            const Formatting& f = formatting_[i - 1];
            if (f.tag == tag && f.attrs == attrs) {
                ++same;
                earliest = i - 1;
            }
        }
        if (same >= 3) formatting_.erase(formatting_.begin() + std::ptrdiff_t(earliest));
        formatting_.push_back(Formatting{tag, attrs, id});
    }

    void reconstruct() {
        std::size_t i = formatting_.size();
        while (i > 0) {
            const Formatting& f = formatting_[i - 1];
            if (f.tag == GUMBO_TAG_LAST || live_[f.id]) break;
            --i;
        }
        for (; i < formatting_.size(); ++i) {
            Formatting& f = formatting_[i];
            // A reopened element copies its attributes: long ones cost like many nodes.
            f.id = push(f.tag, {}, false, 1 + f.attrs.size() / 64);
            if (over()) return;
        }
    }

    int stackIndexOf(quint32 id) const {
        for (int i = int(stack_.size()) - 1; i >= 0; --i)
            if (stack_[std::size_t(i)].id == id) return i;
        return -1;
    }

    // The end tag of a formatting element, as the parser's adoption agency
    // (at most eight rounds). With no such element listed the parser ignores
    // the end tag.
    void adopt(GumboTag tag) {
        const Open& top = stack_.back();
        if (!top.foreign && top.tag == tag && !isListed(top.id)) {
            popOne();
            return;
        }
        for (int round = 0; round < 8; ++round) {
            std::ptrdiff_t f = -1;
            const std::size_t from = afterMarker();
            for (std::size_t i = formatting_.size(); i > from; --i)
                if (formatting_[i - 1].tag == tag) {
                    f = std::ptrdiff_t(i - 1);
                    break;
                }
            if (f < 0) return;
            const quint32 id = formatting_[std::size_t(f)].id;
            if (!live_[id]) {
                formatting_.erase(formatting_.begin() + f);
                return;
            }
            const int at = stackIndexOf(id);
            if (at < 0 || !inScopeIndex(at)) return;
            int block = -1;
            for (std::size_t i = std::size_t(at) + 1; i < stack_.size(); ++i)
                if (!stack_[i].foreign && isSpecialTag(stack_[i].tag)) {
                    block = int(i);
                    break;
                }
            if (block < 0) {
                popThrough(std::size_t(at));
                formatting_.erase(formatting_.begin() + f);
                return;
            }
            // Elements between the formatting element and the block: those
            // still listed are copied, the others leave the stack; the
            // formatting element is copied to just inside the block.
            std::vector<Open> kept;
            for (int i = at + 1; i < block; ++i) {
                const Open& e = stack_[std::size_t(i)];
                if (isListed(e.id)) {
                    kept.push_back(e);
                    nodes_ += 1;
                } else {
                    forget(e);
                }
            }
            Open moved = stack_[std::size_t(at)];
            std::vector<Open> rest(stack_.begin() + block, stack_.end());
            stack_.resize(std::size_t(at));
            for (const Open& e : kept) stack_.push_back(e);
            stack_.push_back(rest.front());
            stack_.push_back(moved);
            for (std::size_t i = 1; i < rest.size(); ++i) stack_.push_back(rest[i]);
            nodes_ += 1;
            if (over()) return;
        }
    }

    bool isListed(quint32 id) const {
        for (std::size_t i = formatting_.size(); i > 0; --i)
            if (formatting_[i - 1].tag != GUMBO_TAG_LAST && formatting_[i - 1].id == id) return true;
        return false;
    }

    bool inScopeIndex(int at) const {
        for (int i = int(stack_.size()) - 1; i > at; --i) {
            const Open& e = stack_[std::size_t(i)];
            if (e.foreign ? e.htmlInside : bordersScope(e.tag)) return false;
        }
        return true;
    }

    // ---- tokens

    void step() {
        tokenStart_ = qsizetype(p_ - begin_);
        endsForeign_ = false;
        const char* q = p_ + 1;
        const bool lt = *p_ == '<';
        if (lt && q < end_ && isAsciiAlpha(*q)) {
            afterText_ = false;
            work_ += qint64(stack_.size());
            startTag();
        } else if (lt && q + 1 < end_ && *q == '/' && isAsciiAlpha(q[1])) {
            afterText_ = false;
            work_ += qint64(stack_.size());
            endTag();
        } else if (lt && q + 2 < end_ && q[0] == '!' && q[1] == '-' && q[2] == '-') {
            afterText_ = false;
            comment();
        } else if (lt && q < end_ && (*q == '!' || *q == '?' || *q == '/')) {
            // Doctype, bogus comment, or "</" without a name: up to the next '>'.
            afterText_ = false;
            const char* gt = static_cast<const char*>(memchr(q, '>', std::size_t(end_ - q)));
            p_ = gt ? gt + 1 : end_;
            nodes_ += 1;
        } else {
            text();
        }
    }

    void text() {
        // A lone '<' is text; so is everything up to the next tag.
        const char* start = p_;
        ++p_;
        const char* lt = static_cast<const char*>(memchr(p_, '<', std::size_t(end_ - p_)));
        p_ = lt ? lt : end_;
        bool blank = true;
        for (const char* c = start; c < p_ && blank; ++c) blank = isAsciiSpace(*c);
        if (!afterText_) nodes_ += 1;
        afterText_ = true;
        if (!blank && !inForeign()) reconstruct();
    }

    void comment() {
        const char* body = p_ + 4;
        p_ = end_;
        // "<!-->" and "<!--->" end at once; otherwise at the first "-->" or "--!>".
        if (body < end_ && *body == '>') {
            p_ = body + 1;
        } else if (body + 1 < end_ && body[0] == '-' && body[1] == '>') {
            p_ = body + 2;
        } else {
            for (const char* c = body; c + 2 < end_; ++c) {
                if (c[0] != '-' || c[1] != '-') continue;
                if (c[2] == '>') {
                    p_ = c + 3;
                    break;
                }
                if (c + 3 < end_ && c[2] == '!' && c[3] == '>') {
                    p_ = c + 4;
                    break;
                }
            }
        }
        nodes_ += 1;
    }

    // Reads a tag from p_ (at '<' or "</"): its lower-case name, its raw
    // attribute text and whether it closes itself. False when the input ends
    // inside the tag (the parser drops such a tag).
    bool readTag(QByteArray* name, QByteArray* attrs, bool* selfClosing) {
        const char* c = p_ + (p_[1] == '/' ? 2 : 1);
        const char* n = c;
        while (c < end_ && !isAsciiSpace(*c) && *c != '/' && *c != '>') ++c;
        *name = QByteArray(n, c - n).toLower();
        const char* a = c;
        // As the tokenizer reads attributes: '=' separates a value only after
        // a name, quotes count only at the start of a value, and "/>" closes
        // the tag only outside an unquoted value.
        bool named = false, equals = false, unquoted = false, slash = false;
        const char* nameStart = nullptr;
        fontAttribute_ = false;
        auto endName = [&](const char* at) {
            if (!nameStart) return;
            const QByteArray attr = QByteArray(nameStart, at - nameStart).toLower();
            if (attr == "color" || attr == "face" || attr == "size") fontAttribute_ = true;
            nameStart = nullptr;
        };
        while (c < end_) {
            const char ch = *c;
            if (ch == '>') {
                if (!unquoted && !equals) endName(c);
                *selfClosing = slash;
                *attrs = QByteArray(a, c - a).trimmed();
                p_ = c + 1;
                return true;
            }
            ++c;
            if (unquoted) {
                if (isAsciiSpace(ch)) unquoted = false;
                continue;
            }
            if (equals) {
                if (isAsciiSpace(ch)) continue;
                equals = false;
                if (ch == '"' || ch == '\'') {
                    const char* close = static_cast<const char*>(memchr(c, ch, std::size_t(end_ - c)));
                    if (!close) break;
                    c = close + 1;
                } else {
                    unquoted = true;
                }
                continue;
            }
            slash = false;
            if (ch == '=' && named) {
                endName(c - 1);
                named = false;
                equals = true;
            } else if (ch == '/') {
                endName(c - 1);
                named = false;
                slash = true;
            } else if (isAsciiSpace(ch)) {
                endName(c - 1);
            } else if (!nameStart && (!named || isAsciiSpace(c[-2]))) {
                named = true;
                nameStart = c - 1;
            }
        }
        p_ = end_;
        return false;
    }

    void skipRawText(const QByteArray& name) {
        // Up to the first "</name" followed by a blank, '/' or '>'.
        const QByteArray close = "</" + name;
        const char* c = p_;
        while (end_ - c >= close.size()) {
            c = static_cast<const char*>(memchr(c, '<', std::size_t(end_ - c)));
            if (!c || end_ - c < close.size()) break;
            const char* after = c + close.size();
            if (c[1] == '/' && qstrnicmp(c, close.constData(), uint(close.size())) == 0 &&
                (after == end_ || isAsciiSpace(*after) || *after == '/' || *after == '>')) {
                p_ = c;
                return;
            }
            ++c;
        }
        p_ = end_;
    }

    // Takes the latest listed `tag` out of the list and off the stack.
    void dropFormatting(GumboTag tag) {
        const std::size_t from = afterMarker();
        for (std::size_t i = formatting_.size(); i > from; --i) {
            if (formatting_[i - 1].tag != tag) continue;
            const quint32 id = formatting_[i - 1].id;
            formatting_.erase(formatting_.begin() + std::ptrdiff_t(i - 1));
            const int at = live_[id] ? stackIndexOf(id) : -1;
            if (at > 0) {
                const Open e = stack_[std::size_t(at)];
                stack_.erase(stack_.begin() + at);
                forget(e);
            }
            return;
        }
    }

    void startTag() {
        QByteArray name, attrs;
        bool selfClosing = false;
        if (!readTag(&name, &attrs, &selfClosing)) return;
        GumboTag tag = gumbo_tagn_enum(name.constData(), unsigned(name.size()));
        if (tag == GUMBO_TAG_IMAGE) tag = GUMBO_TAG_IMG;

        if (inForeign()) {
            if (!leavesForeignContent(tag) && !(tag == GUMBO_TAG_FONT && fontAttribute_)) {
                if (selfClosing)
                    nodes_ += 1;
                else
                    push(tag, name, true);
                return;
            }
            while (inForeign()) popOne();
        }
        startHtml(tag, name, attrs, selfClosing);
    }

    // The element `name` opened as usual: formatting elements reopened first.
    quint32 open(GumboTag tag, const QByteArray& name) {
        if (!skipsReconstruction(tag)) reconstruct();
        if (isVoidTag(tag)) {
            nodes_ += 1;
            return 0;
        }
        return push(tag, name, false);
    }

    // Index of the nearest open element of `stops`; -1 when none is open.
    int nearest(std::initializer_list<GumboTag> stops) const {
        for (int i = int(stack_.size()) - 1; i >= 0; --i) {
            const Open& e = stack_[std::size_t(i)];
            if (e.foreign) continue;
            if (std::find(stops.begin(), stops.end(), e.tag) != stops.end()) return i;
            if (e.tag == GUMBO_TAG_HTML) return -1;
        }
        return -1;
    }

    void startHtml(GumboTag tag, const QByteArray& name, const QByteArray& attrs, bool selfClosing) {
        if (count(GUMBO_TAG_TEMPLATE) > 0 && (isTablePart(tag) || tag == GUMBO_TAG_TABLE)) {
            // Inside a template the parser's modes follow the content: keep all open.
            if (tag == GUMBO_TAG_COL)
                nodes_ += 1;
            else
                push(tag, name, false);
            return;
        }
        switch (tag) {
        case GUMBO_TAG_HTML:
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_BODY: return;
        case GUMBO_TAG_SVG:
        case GUMBO_TAG_MATH:
            reconstruct();
            if (selfClosing) {
                nodes_ += 1;
                if (foreignFrom_ < 0) foreign_.push_back({tokenStart_, qsizetype(p_ - begin_)});
            } else {
                push(tag, name, true);
            }
            return;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH: {
            const int i = nearest({GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD,
                                   GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION});
            if (i < 0) return;  // a cell outside any table is dropped
            const GumboTag at = stack_[std::size_t(i)].tag;
            if (at == GUMBO_TAG_TD || at == GUMBO_TAG_TH || at == GUMBO_TAG_CAPTION) {
                popThrough(std::size_t(i));
                startHtml(tag, name, attrs, selfClosing);
                return;
            }
            if (at == GUMBO_TAG_TABLE) push(GUMBO_TAG_TBODY, {}, false);
            if (at != GUMBO_TAG_TR) push(GUMBO_TAG_TR, {}, false);
            push(tag, name, false);
            return;
        }
        case GUMBO_TAG_TR: {
            const int i = nearest({GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD,
                                   GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION});
            if (i < 0) return;
            const GumboTag at = stack_[std::size_t(i)].tag;
            if (at == GUMBO_TAG_TD || at == GUMBO_TAG_TH || at == GUMBO_TAG_CAPTION || at == GUMBO_TAG_TR) {
                popThrough(std::size_t(i));
                startHtml(tag, name, attrs, selfClosing);
                return;
            }
            if (at == GUMBO_TAG_TABLE) push(GUMBO_TAG_TBODY, {}, false);
            push(tag, name, false);
            return;
        }
        case GUMBO_TAG_TBODY:
        case GUMBO_TAG_THEAD:
        case GUMBO_TAG_TFOOT:
        case GUMBO_TAG_CAPTION:
        case GUMBO_TAG_COLGROUP:
        case GUMBO_TAG_COL: {
            const int i = nearest({GUMBO_TAG_TABLE});
            if (i < 0) return;
            popThrough(std::size_t(i) + 1);
            if (tag == GUMBO_TAG_COL) {
                push(GUMBO_TAG_COLGROUP, {}, false);
                nodes_ += 1;
            } else {
                push(tag, name, false);
            }
            return;
        }
        case GUMBO_TAG_TABLE: {
            const int i = nearest({GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION, GUMBO_TAG_TR, GUMBO_TAG_TBODY,
                                   GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE});
            if (i >= 0) {
                const GumboTag at = stack_[std::size_t(i)].tag;
                // A table straight inside a table ends the outer one.
                if (at != GUMBO_TAG_TD && at != GUMBO_TAG_TH && at != GUMBO_TAG_CAPTION) {
                    const int t = nearest({GUMBO_TAG_TABLE});
                    if (t >= 0) popThrough(std::size_t(t));
                }
            }
            push(tag, name, false);
            return;
        }
        default: break;
        }

        if (closesParagraph(tag)) closeParagraph();
        switch (tag) {
        case GUMBO_TAG_LI:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_DT: {
            const bool li = tag == GUMBO_TAG_LI;
            for (int i = int(stack_.size()) - 1; i >= 0; --i) {
                const Open& e = stack_[std::size_t(i)];
                if (e.foreign) continue;
                if (li ? e.tag == GUMBO_TAG_LI : (e.tag == GUMBO_TAG_DD || e.tag == GUMBO_TAG_DT)) {
                    popThrough(std::size_t(i));
                    break;
                }
                if (isSpecialTag(e.tag) && e.tag != GUMBO_TAG_ADDRESS && e.tag != GUMBO_TAG_DIV && e.tag != GUMBO_TAG_P)
                    break;
            }
            break;
        }
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
            if (!stack_.back().foreign && isHeading(stack_.back().tag)) popOne();
            break;
        case GUMBO_TAG_FORM:
            if (formOpen_ && count(GUMBO_TAG_TEMPLATE) == 0) return;
            break;
        case GUMBO_TAG_BUTTON: {
            const int i = inScope(GUMBO_TAG_BUTTON);
            if (i >= 0) popThrough(std::size_t(i));
            break;
        }
        case GUMBO_TAG_A:
        case GUMBO_TAG_NOBR: {
            // A second one ends the first.
            bool listed = false;
            const std::size_t from = afterMarker();
            for (std::size_t i = formatting_.size(); i > from && !listed; --i) listed = formatting_[i - 1].tag == tag;
            if (listed || (tag == GUMBO_TAG_NOBR && inScope(tag) >= 0)) {
                adopt(tag);
                dropFormatting(tag);
            }
            break;
        }
        case GUMBO_TAG_SELECT: {
            const int i = inScope(GUMBO_TAG_SELECT);
            if (i >= 0) {
                popThrough(std::size_t(i));
                return;
            }
            break;
        }
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_TEXTAREA: {
            const int i = inScope(GUMBO_TAG_SELECT);
            if (i >= 0) popThrough(std::size_t(i));
            break;
        }
        case GUMBO_TAG_OPTION:
        case GUMBO_TAG_OPTGROUP:
            if (!stack_.back().foreign && stack_.back().tag == GUMBO_TAG_OPTION) popOne();
            // Only in a select does one option group end the one before.
            if (tag == GUMBO_TAG_OPTGROUP && count(GUMBO_TAG_SELECT) > 0 && !stack_.back().foreign &&
                stack_.back().tag == GUMBO_TAG_OPTGROUP)
                popOne();
            break;
        case GUMBO_TAG_ISINDEX:
            // Stands for a form holding a rule, a label with its prompt and an
            // input, and another rule.
            if (formOpen_ && count(GUMBO_TAG_TEMPLATE) == 0) return;
            closeParagraph();
            push(GUMBO_TAG_FORM, {}, false);
            nodes_ += 1;
            push(GUMBO_TAG_LABEL, {}, false);
            nodes_ += 3;
            popOne();
            nodes_ += 1;
            popOne();
            return;
        default: break;
        }

        const quint32 id = open(tag, name);
        if (isVoidTag(tag)) return;
        if (tag == GUMBO_TAG_FORM) formOpen_ = true;
        if (isFormattingTag(tag)) addFormatting(tag, attrs, id);
        // In a select the parser ignores these tags, and their content is markup.
        if (count(GUMBO_TAG_SELECT) > 0) return;
        if (tag == GUMBO_TAG_PLAINTEXT) {
            p_ = end_;  // the rest of the page is its text
            nodes_ += 1;
            return;
        }
        if (holdsRawText(tag)) {
            skipRawText(name);
            nodes_ += 1;
            popOne();
        }
    }

    void endTag() {
        QByteArray name, attrs;
        bool selfClosing = false;
        if (!readTag(&name, &attrs, &selfClosing)) return;
        GumboTag tag = gumbo_tagn_enum(name.constData(), unsigned(name.size()));

        if (inForeign()) {
            for (int i = int(stack_.size()) - 1; i > 0; --i) {
                const Open& e = stack_[std::size_t(i)];
                if (!e.foreign || e.htmlInside) break;  // HTML rules from here
                if (e.name == name) {
                    endsForeign_ = true;
                    popThrough(std::size_t(i));
                    return;
                }
            }
        }

        switch (tag) {
        case GUMBO_TAG_HTML:
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_BODY: return;
        case GUMBO_TAG_BR:
            reconstruct();
            nodes_ += 1;
            return;
        case GUMBO_TAG_P: {
            const int i = inScope(GUMBO_TAG_P, GUMBO_TAG_BUTTON);
            if (i >= 0)
                popThrough(std::size_t(i));
            else
                nodes_ += 1;  // an empty paragraph
            return;
        }
        case GUMBO_TAG_LI: {
            const int i = inScope(GUMBO_TAG_LI, GUMBO_TAG_OL, GUMBO_TAG_UL);
            if (i >= 0) popThrough(std::size_t(i));
            return;
        }
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6: {
            int best = -1;
            for (GumboTag h : {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6})
                best = std::max(best, inScope(h));
            if (best >= 0) popThrough(std::size_t(best));
            return;
        }
        case GUMBO_TAG_FORM: {
            formOpen_ = false;
            const int i = inScope(GUMBO_TAG_FORM);
            // Only the form leaves the stack and what it holds stays open; the
            // tree then nests deeper than the stack, so a form left below
            // other elements is kept here.
            if (i >= 0 && std::size_t(i) + 1 == stack_.size()) popOne();
            return;
        }
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TBODY:
        case GUMBO_TAG_THEAD:
        case GUMBO_TAG_TFOOT:
        case GUMBO_TAG_TR:
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
        case GUMBO_TAG_CAPTION:
        case GUMBO_TAG_COLGROUP: {
            const int i = inTableScope(tag);
            if (i >= 0) popThrough(std::size_t(i));
            return;
        }
        case GUMBO_TAG_SELECT: {
            const int i = inScope(GUMBO_TAG_SELECT);
            if (i >= 0) popThrough(std::size_t(i));
            return;
        }
        case GUMBO_TAG_TEMPLATE: {
            const int i = nearest({GUMBO_TAG_TEMPLATE});
            if (i >= 0) popThrough(std::size_t(i));
            return;
        }
        default: break;
        }

        if (isFormattingTag(tag)) {
            // With no such element listed the parser ignores the end tag.
            adopt(tag);
            return;
        }
        if (endsInScope(tag)) {
            const int i = inScope(tag);
            if (i >= 0) popThrough(std::size_t(i));
            return;
        }
        // Any other end tag: the nearest open element of that name, unless a
        // special element stands before it.
        for (int i = int(stack_.size()) - 1; i > 0; --i) {
            const Open& e = stack_[std::size_t(i)];
            if (e.foreign ? e.name == name : e.tag == tag) {
                popThrough(std::size_t(i));
                return;
            }
            if (!e.foreign && isSpecialTag(e.tag)) return;
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    HtmlLimits limits_;
    qsizetype tokenStart_ = 0;
    // svg and math subtrees as byte ranges [from, to): the parser can fail an
    // internal check on some of them and end the program, so they are cut out.
    std::vector<std::pair<qsizetype, qsizetype>> foreign_;
    qsizetype foreignFrom_ = -1;
    quint32 foreignRoot_ = 0;
    bool endsForeign_ = false;
    std::vector<Open> stack_;
    std::vector<Formatting> formatting_;
    std::vector<char> live_;   // by element id: still on the stack
    std::vector<int> counts_;  // open HTML elements by tag
    bool formOpen_ = false;
    bool fontAttribute_ = false;  // the last tag read has color, face or size
    int maxDepth_ = 0;
    qsizetype nodes_ = 0;
    qint64 work_ = 0;
    bool afterText_ = false;
};

}  // namespace

// ---- HtmlElement -------------------------------------------------------

QString HtmlElement::tagName() const {
    if (!node_) return {};
    const QString lower = lowerTagName(node_);
    switch (node_->v.element.tag_namespace) {
    case GUMBO_NAMESPACE_HTML: return lower.toUpper();
    case GUMBO_NAMESPACE_SVG: {
        GumboStringPiece piece = node_->v.element.original_tag;
        gumbo_tag_from_original_text(&piece);
        if (piece.data)
            if (const char* fixed = gumbo_normalize_svg_tagname(&piece)) return QString::fromLatin1(fixed);
        return lower;
    }
    default: return lower;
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

bool HtmlElement::hasAttribute(const QString& name) const { return findAttribute(node_, name) != nullptr; }

QString HtmlElement::innerText() const { return node_ ? innerTextOf(node_) : QString(); }

std::optional<QString> HtmlElement::shortInnerText(qsizetype maxChars, qsizetype maxNodes) const {
    if (!node_) return QString();
    bool tooBig = false;
    QString text = innerTextOf(node_, std::max<qsizetype>(maxChars, 0), std::max<qsizetype>(maxNodes, 0), &tooBig);
    if (tooBig) return std::nullopt;
    return text;
}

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

HtmlShape measureHtml(const QByteArray& utf8, const HtmlLimits& limits) { return ShapeScanner(utf8, limits).run(); }

namespace {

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
    if (limits.maxBytes > 0 && html.size() > limits.maxBytes) {
        if (refusal) *refusal = HtmlRefusal::TooLarge;
        return {};
    }
    auto tree = std::make_shared<Tree>();
    tree->utf8 = toUtf8(html, contentType, &tree->encoding);
    auto refuse = [refusal] {
        if (refusal) *refusal = HtmlRefusal::TooComplex;
        return HtmlDocument();
    };
    ShapeScanner scan(tree->utf8, limits);
    if (!scan.run().complete) return refuse();
    if (!scan.foreignRanges().empty()) {
        tree->utf8 = without(tree->utf8, scan.foreignRanges());
        // What is left is measured again, and must hold no foreign content.
        ShapeScanner again(tree->utf8, limits);
        if (!again.run().complete || !again.foreignRanges().empty()) return refuse();
    }
    GumboOptions options = kGumboDefaultOptions;
    // Each recorded parse error keeps a copy of the open elements; nothing
    // here reads them, and on nested junk they grow with the square of the page.
    options.max_errors = 0;
    tree->output = gumbo_parse_with_options(&options, tree->utf8.constData(), size_t(tree->utf8.size()));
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

bool looksLikeMarkup(const QByteArray& bytes) {
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64 * 1024));
    qsizetype controls = 0;
    bool tag = false;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(head[i]);
        if (c == 0) return false;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') ++controls;
        if (c == '<' && i + 1 < head.size()) {
            const unsigned char n = static_cast<unsigned char>(head[i + 1]);
            tag = tag || (n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || n == '!' || n == '/';
        }
    }
    return tag && controls * 100 <= head.size();
}

}  // namespace common::platform
