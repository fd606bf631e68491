#pragma once
// Walking the parse tree: what the DOM (htmldom.cpp) and its inner text
// (htmltext.cpp) both need.

#include <gumbo.h>

#include <utility>
#include <vector>

#include "common/platform/alias.h"

namespace common::platform::htmldom_detail {

inline bool isElement(const GumboNode* n) {
    return n && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE);
}

inline bool isText(const GumboNode* n) {
    return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA;
}

inline const GumboVector* childVector(const GumboNode* n) {
    if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
    // Template contents form a separate fragment in the DOM: not children.
    if (n->type == GUMBO_NODE_ELEMENT) return &n->v.element.children;
    return nullptr;
}

inline const GumboNode* childAt(const GumboVector* v, unsigned i) { return static_cast<const GumboNode*>(v->data[i]); }

inline GumboTag tagOf(const GumboNode* n) { return isElement(n) ? n->v.element.tag : GUMBO_TAG_LAST; }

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

}  // namespace common::platform::htmldom_detail
