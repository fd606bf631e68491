#include "common/platform/htmltext.h"

#include "common/platform/htmltree.h"

namespace common::platform::htmldom_detail {

namespace {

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

}  // namespace

QString textContentOf(const GumboNode* root, qsizetype maxChars, qsizetype maxNodes, bool* tooBig) {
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

QString innerTextOf(const GumboNode* root, qsizetype maxChars, qsizetype maxNodes, bool* tooBig) {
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

}  // namespace common::platform::htmldom_detail
