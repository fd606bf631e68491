#pragma once
// The classes of tags that the HTML5 parser's tree construction turns on,
// as the shape scan (htmlshape.h) follows it.

#include <gumbo.h>

#include "common/platform/alias.h"

namespace common::platform::htmldom_detail {

bool isVoidTag(GumboTag t);

bool isSpecialTag(GumboTag t);

bool isFormattingTag(GumboTag t);

// Elements whose opening puts a marker into the list of formatting elements.
bool insertsMarker(GumboTag t);

bool bordersScope(GumboTag t);

// Start tags that close an open <p>.
bool closesParagraph(GumboTag t);

bool isTablePart(GumboTag t);

// Start tags before which the parser does not reopen formatting elements.
bool skipsReconstruction(GumboTag t);

// Elements whose content is text up to their end tag (HTML content only).
bool holdsRawText(GumboTag t);

// HTML start tags that end foreign (svg, math) content; <font> too when it
// has a color, face or size.
bool leavesForeignContent(GumboTag t);

// End tags that close their element wherever it is open in scope; other end
// tags stop at the first special element.
bool endsInScope(GumboTag t);

bool isHeading(GumboTag t);

inline bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
inline bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace common::platform::htmldom_detail
