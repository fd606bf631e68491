#pragma once
// How much a page would cost the parser, before it is parsed (htmldom.h,
// HtmlShape).
//
// A pass over the markup that follows the parser's tree construction closely
// enough to bound what the parse will cost: the parser's work per token grows
// with the number of open elements, and formatting elements it reopens add
// nodes without any markup of their own. Where the model is unsure it keeps
// an element open or reopens one, so it errs towards the larger figures.
//
// The scanner keeps the parser's stack of open elements and its list of
// formatting elements: htmlshape.cpp holds them, htmlshape_tokens.cpp
// reads the markup a token at a time, htmlshape_tags.cpp applies the
// tree construction rules of start and end tags.

#include <QByteArray>

#include <gumbo.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "common/platform/alias.h"
#include "common/platform/htmldom.h"
#include "common/platform/htmltags.h"

namespace common::platform::htmldom_detail {

class ShapeScanner {
public:
    ShapeScanner(const QByteArray& html, const HtmlLimits& limits)
        : begin_(html.constData()), p_(html.constData()), end_(html.constData() + html.size()), limits_(limits) {
        counts_.assign(std::size_t(GUMBO_TAG_LAST) + 1, 0);
    }

    const std::vector<std::pair<qsizetype, qsizetype>>& foreignRanges() const { return foreign_; }

    HtmlShape run();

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

    quint32 push(GumboTag tag, const QByteArray& name, bool foreign, qsizetype cost = 1);

    void popOne();

    // Bookkeeping for an element that left the stack.
    void forget(const Open& e);

    // Pops elements until the one at `index` is gone.
    void popThrough(std::size_t index) {
        while (stack_.size() > index && stack_.size() > 1) popOne();
    }

    // The parser tells HTML elements apart by their tag alone: an end tag of
    // an unknown element ends the nearest unknown element, whatever its name.
    static bool matches(const Open& e, GumboTag tag) { return !e.foreign && e.tag == tag; }

    // Index of the nearest open HTML element `tag` that no scope border hides,
    // or -1. `extra` is one more border (button or list item scope).
    int inScope(GumboTag tag, GumboTag extra = GUMBO_TAG_LAST, GumboTag extra2 = GUMBO_TAG_LAST);

    int inTableScope(GumboTag tag);

    // Pops through the element at `i`, as the searches above find it; false
    // when they found none (-1).
    bool popThroughFound(int i) {
        if (i < 0) return false;
        popThrough(std::size_t(i));
        return true;
    }

    void closeParagraph() { popThroughFound(inScope(GUMBO_TAG_P, GUMBO_TAG_BUTTON)); }

    // ---- formatting elements

    void clearToMarker();

    std::size_t afterMarker() const {
        for (std::size_t i = formatting_.size(); i > 0; --i)
            if (formatting_[i - 1].tag == GUMBO_TAG_LAST) return i;
        return 0;
    }

    void addFormatting(GumboTag tag, const QByteArray& attrs, quint32 id);

    void reconstruct();

    int stackIndexOf(quint32 id) const {
        for (int i = int(stack_.size()) - 1; i >= 0; --i)
            if (stack_[std::size_t(i)].id == id) return i;
        return -1;
    }

    // The end tag of a formatting element, as the parser's adoption agency
    // (at most eight rounds). With no such element listed the parser ignores
    // the end tag.
    void adopt(GumboTag tag);

    bool isListed(quint32 id) const {
        for (std::size_t i = formatting_.size(); i > 0; --i)
            if (formatting_[i - 1].tag != GUMBO_TAG_LAST && formatting_[i - 1].id == id) return true;
        return false;
    }

    bool inScopeIndex(int at) const;

    // ---- tokens

    void step();

    void text();

    void comment();

    // Reads a tag from p_ (at '<' or "</"): its lower-case name, its raw
    // attribute text and whether it closes itself. False when the input ends
    // inside the tag (the parser drops such a tag).
    bool readTag(QByteArray* name, QByteArray* attrs, bool* selfClosing);

    void skipRawText(const QByteArray& name);

    // Takes the latest listed `tag` out of the list and off the stack.
    void dropFormatting(GumboTag tag);

    void startTag();

    // The element `name` opened as usual: formatting elements reopened first.
    quint32 open(GumboTag tag, const QByteArray& name);

    // Index of the nearest open element of `stops`; -1 when none is open.
    int nearest(std::initializer_list<GumboTag> stops) const;

    void startHtml(GumboTag tag, const QByteArray& name, const QByteArray& attrs, bool selfClosing);

    void endTag();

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

}  // namespace common::platform::htmldom_detail
