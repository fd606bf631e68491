#pragma once
// The text of an element as the DOM reports it (htmldom.h: innerText and
// textContent).

#include <QString>

#include <gumbo.h>

#include "common/platform/alias.h"

namespace common::platform::htmldom_detail {

// All text below root, unchanged. maxChars / maxNodes < 0: no bound. Past a
// bound the walk stops, *tooBig is set and the text is empty.
QString textContentOf(const GumboNode* root, qsizetype maxChars = -1, qsizetype maxNodes = -1, bool* tooBig = nullptr);

// Roughly a browser's innerText of root. maxChars / maxNodes < 0: no bound.
// Past a bound the walk stops and *tooBig is set.
QString innerTextOf(const GumboNode* root, qsizetype maxChars = -1, qsizetype maxNodes = -1, bool* tooBig = nullptr);

}  // namespace common::platform::htmldom_detail
