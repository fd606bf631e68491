/*
 * Steps the index and wraps it: with 3 notes, next() after 3 gives 1.
 */
#include "zonepick/session/tipcursor.h"

namespace zonepick::session {

void TipCursor::next() {
    ++index_;
    if (index_ > count()) index_ = 1;
}

void TipCursor::previous() {
    --index_;
    if (index_ < 1) index_ = count();
}

}  // namespace zonepick::session
