/*
 * Turns a parsed node tree into plain text, either as the bare joined text nodes or roughly as a
 * page would show it, with collapsed blanks, line breaks around blocks and tabs between cells.
 * Both ways run through walkUntil(), whose callbacks feed the text and ask a Budget whether to go
 * on. A walk that passes a bound yields an empty string and sets tooBig, never a cut-off text.
 */
#include "common/platform/htmltext.h"

#include "common/platform/htmltags.h"
#include "common/platform/htmltree.h"

namespace common::platform::htmldom_detail {

namespace {

// Goes by the tag alone; styles and attributes play no part.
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

// The line breaks around an element shown as a block: two around a
// paragraph, one around the others (every element whose start closes an
// open <p> is one).
int blockBreaks(GumboTag t) {
    // Must precede the next test, which is true for <p> as well and would give one break.
    if (t == GUMBO_TAG_P) return 2;
    if (closesParagraph(t)) return 1;
    switch (t) {
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_CAPTION:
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

// Looks past blank text and other nodes between cells, so the last cell of a row is the one that
// gets no tab.
bool followedByCell(const GumboNode* cell) {
    const GumboNode* parent = cell->parent;
    // v is a union: the element's child list may be read only when the parent is an element.
    if (!parent || parent->type != GUMBO_NODE_ELEMENT) return false;
    const GumboVector& kids = parent->v.element.children;
    for (unsigned i = unsigned(cell->index_within_parent) + 1; i < kids.length; ++i)
        if (isCell(childAt(&kids, i))) return true;
    return false;
}

// The bounds of a walk: the nodes it enters and the length of the text it
// makes. Past either the walk stops, and what it made is none.
class Budget {
public:
    Budget(qsizetype maxChars, qsizetype maxNodes) : maxChars_(maxChars), maxNodes_(maxNodes) {}
    // Whether the walk may enter one node more.
    bool enter() {
        // A negative bound means none. With a bound of 3 the fourth node fails.
        if (maxNodes_ < 0 || ++visited_ <= maxNodes_) return true;
        over_ = true;
        return false;
    }
    // Whether the walk stops, its text `chars` long.
    bool stop(qsizetype chars) {
        // Text of exactly maxChars_ still passes. over_ stays set, so this is also where a walk
        // that failed in enter() is told to stop.
        if (maxChars_ >= 0 && chars > maxChars_) over_ = true;
        return over_;
    }
    QString result(const QString& text, bool* tooBig) const {
        if (tooBig) *tooBig = over_;
        return over_ ? QString() : text;
    }

private:
    qsizetype maxChars_, maxNodes_;
    qsizetype visited_ = 0;
    bool over_ = false;
};

// Holds blanks and block breaks back until the next visible character shows whether they are
// needed. For "a <p> b" the blank after a is dropped, two breaks are pending, the blank before b
// is ignored, and the result is "a\n\nb".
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
                // A run of blanks sets one flag and so becomes one space; at the start, or next to
                // a break or tab, it becomes nothing.
                if (!out_.isEmpty() && breaks_ == 0 && !out_.endsWith(u'\n') && !out_.endsWith(u'\t')) space_ = true;
            } else {
                flush();
                // A no-break space turns into a plain one only here, after the blank test, so two
                // in a row stay two.
                append(ch == QChar(0xA0) ? QChar(u' ') : ch);
            }
        }
    }
    void requireBreaks(int n) {
        space_ = false;
        // The larger demand wins instead of the sum: between two paragraphs there are two breaks,
        // not four.
        breaks_ = std::max(breaks_, n);
    }
    void hardBreak() {
        emitBreaks();
        space_ = false;
        out_ += u'\n';
    }
    void tab() {
        // Drops breaks asked for inside the cell, so that a cell holding <p>a</p> and a next cell
        // b give "a\tb" on one line.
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
            // After "a<br>" a paragraph needs one more break, and a div none.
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
        // Such characters are stored but do not move the bounds: "\na b\n" has first_ 1 and last_
        // 3, so result() is "a b". A tab does move them, which keeps the tab after an empty first
        // cell.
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

// Script and style text is included, and <br> adds nothing. Lengths count UTF-16 units.
QString textContentOf(const GumboNode* root, qsizetype maxChars, qsizetype maxNodes, bool* tooBig) {
    QString out;
    Budget budget(maxChars, maxNodes);
    walkUntil(
        root,
        [&](const GumboNode* n) {
            if (!budget.enter()) return false;
            if (isText(n)) out += QString::fromUtf8(n->v.text.text);
            return n->type == GUMBO_NODE_ELEMENT;
        },
        [](const GumboNode*) {}, [&] { return budget.stop(out.size()); });
    return budget.result(out, tooBig);
}

QString innerTextOf(const GumboNode* root, qsizetype maxChars, qsizetype maxNodes, bool* tooBig) {
    // Asked for directly, an element such as <script> gives its raw text rather than nothing.
    if (notRendered(tagOf(root))) return textContentOf(root, maxChars, maxNodes, tooBig);
    TextBuilder b;
    int preDepth = 0;
    Budget budget(maxChars, maxNodes);
    walkUntil(
        root,
        [&](const GumboNode* n) {
            if (!budget.enter()) return false;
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
            // A depth, not a flag, so that leaving an inner <pre> does not end the outer one.
            if (preformatted(t)) ++preDepth;
            return true;
        },
        [&](const GumboNode* n) {
            const GumboTag t = tagOf(n);
            // Asked for again on leaving, so that text after the block starts on a new line too.
            if (const int k = blockBreaks(t)) b.requireBreaks(k);
            if (preformatted(t)) --preDepth;
            // The root is excepted because a closing tab would survive the trimming.
            if (n != root && isCell(n) && followedByCell(n)) b.tab();
        },
        [&] { return budget.stop(b.length()); });
    return budget.result(b.result(), tooBig);
}

}  // namespace common::platform::htmldom_detail
