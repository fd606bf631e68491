// The shape scan's stack of open elements and its list of formatting
// elements, kept as the parser keeps them (htmlshape.h).
#include "common/platform/htmlshape.h"

#include <algorithm>

namespace common::platform::htmldom_detail {

HtmlShape ShapeScanner::run() {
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

quint32 ShapeScanner::push(GumboTag tag, const QByteArray& name, bool foreign, qsizetype cost) {
    const quint32 id = quint32(live_.size());
    live_.push_back(1);
    bool htmlInside = false, math = false;
    if (foreign) {
        math = tag == GUMBO_TAG_MATH || (tag != GUMBO_TAG_SVG && stack_.back().foreign && stack_.back().math);
        htmlInside = math ? (tag == GUMBO_TAG_MI || tag == GUMBO_TAG_MO || tag == GUMBO_TAG_MN || tag == GUMBO_TAG_MS ||
                             tag == GUMBO_TAG_MTEXT)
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

void ShapeScanner::popOne() {
    const Open top = stack_.back();
    stack_.pop_back();
    forget(top);
    if (!top.foreign && insertsMarker(top.tag)) clearToMarker();
}

// Bookkeeping for an element that left the stack.
void ShapeScanner::forget(const Open& e) {
    live_[e.id] = 0;
    if (!e.foreign) --count(e.tag);
    if (foreignFrom_ >= 0 && e.id == foreignRoot_) {
        // The svg or math element ends with this token when it is its end
        // tag, else just before it.
        foreign_.push_back({foreignFrom_, endsForeign_ ? qsizetype(p_ - begin_) : tokenStart_});
        foreignFrom_ = -1;
    }
}

// Index of the nearest open HTML element `tag` that no scope border hides,
// or -1. `extra` is one more border (button or list item scope).
int ShapeScanner::inScope(GumboTag tag, GumboTag extra, GumboTag extra2) {
    if (count(tag) == 0) return -1;
    for (int i = int(stack_.size()) - 1; i >= 0; --i) {
        const Open& e = stack_[std::size_t(i)];
        if (matches(e, tag)) return i;
        if (e.foreign ? e.htmlInside : (bordersScope(e.tag) || e.tag == extra || e.tag == extra2)) return -1;
    }
    return -1;
}

int ShapeScanner::inTableScope(GumboTag tag) {
    if (count(tag) == 0) return -1;
    for (int i = int(stack_.size()) - 1; i >= 0; --i) {
        const Open& e = stack_[std::size_t(i)];
        if (matches(e, tag)) return i;
        if (!e.foreign && (e.tag == GUMBO_TAG_HTML || e.tag == GUMBO_TAG_TABLE || e.tag == GUMBO_TAG_TEMPLATE))
            return -1;
    }
    return -1;
}

// ---- formatting elements
void ShapeScanner::clearToMarker() {
    while (!formatting_.empty()) {
        const bool marker = formatting_.back().tag == GUMBO_TAG_LAST;
        formatting_.pop_back();
        if (marker) break;
    }
}

void ShapeScanner::addFormatting(GumboTag tag, const QByteArray& attrs, quint32 id) {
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

void ShapeScanner::reconstruct() {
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

// The end tag of a formatting element, as the parser's adoption agency
// (at most eight rounds). With no such element listed the parser ignores
// the end tag.
void ShapeScanner::adopt(GumboTag tag) {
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

bool ShapeScanner::inScopeIndex(int at) const {
    for (int i = int(stack_.size()) - 1; i > at; --i) {
        const Open& e = stack_[std::size_t(i)];
        if (e.foreign ? e.htmlInside : bordersScope(e.tag)) return false;
    }
    return true;
}

}  // namespace common::platform::htmldom_detail
