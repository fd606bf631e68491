// The tree construction rules of start and end tags, as the shape scan
// follows them.
#include "common/platform/htmlshape.h"

#include <algorithm>

namespace common::platform::htmldom_detail {

// Takes the latest listed `tag` out of the list and off the stack.
void ShapeScanner::dropFormatting(GumboTag tag) {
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

void ShapeScanner::startTag() {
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
quint32 ShapeScanner::open(GumboTag tag, const QByteArray& name) {
    if (!skipsReconstruction(tag)) reconstruct();
    if (isVoidTag(tag)) {
        nodes_ += 1;
        return 0;
    }
    return push(tag, name, false);
}

// Index of the nearest open element of `stops`; -1 when none is open.
int ShapeScanner::nearest(std::initializer_list<GumboTag> stops) const {
    for (int i = int(stack_.size()) - 1; i >= 0; --i) {
        const Open& e = stack_[std::size_t(i)];
        if (e.foreign) continue;
        if (std::find(stops.begin(), stops.end(), e.tag) != stops.end()) return i;
        if (e.tag == GUMBO_TAG_HTML) return -1;
    }
    return -1;
}

void ShapeScanner::startHtml(GumboTag tag, const QByteArray& name, const QByteArray& attrs, bool selfClosing) {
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
    // A heading ends the heading it opens in.
    if (isHeading(tag) && !stack_.back().foreign && isHeading(stack_.back().tag)) popOne();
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
    case GUMBO_TAG_FORM:
        if (formOpen_ && count(GUMBO_TAG_TEMPLATE) == 0) return;
        break;
    case GUMBO_TAG_BUTTON: popThroughFound(inScope(GUMBO_TAG_BUTTON)); break;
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
    case GUMBO_TAG_SELECT:
        if (popThroughFound(inScope(GUMBO_TAG_SELECT))) return;
        break;
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_TEXTAREA: popThroughFound(inScope(GUMBO_TAG_SELECT)); break;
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

void ShapeScanner::endTag() {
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

    if (isHeading(tag)) {
        // Any heading ends the nearest one open in scope.
        int best = -1;
        for (GumboTag h : {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6})
            best = std::max(best, inScope(h));
        popThroughFound(best);
        return;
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
    case GUMBO_TAG_LI: popThroughFound(inScope(GUMBO_TAG_LI, GUMBO_TAG_OL, GUMBO_TAG_UL)); return;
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
    case GUMBO_TAG_COLGROUP: popThroughFound(inTableScope(tag)); return;
    case GUMBO_TAG_SELECT: popThroughFound(inScope(GUMBO_TAG_SELECT)); return;
    case GUMBO_TAG_TEMPLATE: popThroughFound(nearest({GUMBO_TAG_TEMPLATE})); return;
    default: break;
    }

    if (isFormattingTag(tag)) {
        // With no such element listed the parser ignores the end tag.
        adopt(tag);
        return;
    }
    if (endsInScope(tag)) {
        popThroughFound(inScope(tag));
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

}  // namespace common::platform::htmldom_detail
