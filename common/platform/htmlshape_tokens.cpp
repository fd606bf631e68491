// The shape scan reads the markup a token at a time: text, comments,
// tags and the raw text of script and style.
#include "common/platform/htmlshape.h"

#include <algorithm>

namespace common::platform::htmldom_detail {

// ---- tokens
void ShapeScanner::step() {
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

void ShapeScanner::text() {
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

void ShapeScanner::comment() {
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
bool ShapeScanner::readTag(QByteArray* name, QByteArray* attrs, bool* selfClosing) {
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

void ShapeScanner::skipRawText(const QByteArray& name) {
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

}  // namespace common::platform::htmldom_detail
