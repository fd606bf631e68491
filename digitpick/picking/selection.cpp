/*
 * Maintains the chosen digits of a board position in several parallel forms: flags, a count, an
 * ordered list, each digit's place in that list, and a display text. Changes to single digits go
 * through one private flip that keeps the first four in step, and the public commands rebuild the
 * text afterwards. The functions that depend on the game ask the shape first and then use the same
 * primitives.
 */
#include "digitpick/picking/selection.h"

#include <algorithm>

namespace digitpick::picking {

namespace {
bool validPosition(int p) { return p >= 1 && p <= state::cap::MaxPositions; }
bool validDigit(int d) { return d >= 0 && d <= 9; }

// The toggle without the text: the bulk commands rebuild it once.
bool flip(state::DigitSelection& s, int p, int d) {
    // Doesn't check p or d, so callers must have validated both, and it leaves ChosenText stale
    // until they call rebuildText.
    const bool now = !s.ChosenFlags(p, d);
    s.ChosenFlags(p, d) = now;
    int& count = s.ChosenDigitCounts[p];
    if (now) {
        ++count;
        s.ChosenDigits(p, count) = static_cast<std::int16_t>(d);
        s.ChosenOrder(p, d) = static_cast<std::int16_t>(count);
    } else {
        --count;
        // Moves the later digits down one slot. Removing 3 from 3, 5, 1 starts at place 1 with
        // count already 2: 5 goes to slot 1, 1 to slot 2. ChosenOrder(p, d) supplies the start, so
        // it may be zeroed only after the loop.
        for (int i = s.ChosenOrder(p, d); i <= count; ++i) {
            const int moved = s.ChosenDigits(p, i + 1);
            s.ChosenDigits(p, i) = static_cast<std::int16_t>(moved);
            s.ChosenOrder(p, moved) = static_cast<std::int16_t>(i);
        }
        s.ChosenOrder(p, d) = 0;
    }
    return now;
}
}  // namespace

bool toggle(state::DigitSelection& s, int p, int d) {
    if (!validPosition(p) || !validDigit(d)) return false;
    const bool now = flip(s, p, d);
    rebuildText(s, p);
    return now;
}

void invert(state::DigitSelection& s, int p, state::DigitRange range) {
    if (!validPosition(p)) return;
    // The bounds are cut to 0..9 because flip doesn't check them; a range with low above high
    // flips nothing.
    for (int d = std::max(range.low, 0); d <= std::min(range.high, 9); ++d) flip(s, p, d);
    rebuildText(s, p);
}

void clear(state::DigitSelection& s, int p) {
    if (!validPosition(p)) return;
    // List slots and ChosenOrder entries keep their old values here. They have no meaning without
    // the count and flag, and flip overwrites them when a digit is added.
    s.ChosenDigitCounts[p] = 0;
    for (int d = 0; d <= 9; ++d) s.ChosenFlags(p, d) = false;
    rebuildText(s, p);
}

void selectAll(state::DigitSelection& s, int p, state::DigitRange range) {
    if (!validPosition(p)) return;
    // With the flags down, each flip below is an addition, so the list comes out ascending.
    clear(s, p);
    for (int d = std::max(range.low, 0); d <= std::min(range.high, 9); ++d) flip(s, p, d);
    rebuildText(s, p);
}

bool runBulk(state::DigitSelection& s, const state::GameShape& shape, int p, int code) {
    const state::DigitRange range = gameRange(shape, p);
    // This test comes before the switch, so even Clear is refused where the range is empty.
    if (range.empty()) return false;
    switch (code) {
    case Invert: invert(s, p, range); return true;
    case Clear: clear(s, p); return true;
    case SelectAll: selectAll(s, p, range); return true;
    default: return false;
    }
}

QString chosenText(const state::DigitSelection& s, int p) {
    QString text;
    if (!validPosition(p)) return text;
    const int count = std::clamp(s.ChosenDigitCounts[p], 0, 10);
    for (int k = 1; k <= count; ++k)
        text += QLatin1Char(' ') + QString::number(s.ChosenDigits(p, k)) + QLatin1Char(' ');
    return text;
}

void rebuildText(state::DigitSelection& s, int p) {
    if (validPosition(p)) s.ChosenText[p] = chosenText(s, p);
}

std::vector<int> chosenList(const state::DigitSelection& s, int p) {
    std::vector<int> out;
    if (!validPosition(p)) return out;
    const int count = std::clamp(s.ChosenDigitCounts[p], 0, 10);
    for (int k = 1; k <= count; ++k) out.push_back(s.ChosenDigits(p, k));
    return out;
}

bool add(state::DigitSelection& s, const state::GameShape& shape, int p, int d) {
    // The flag must be tested before toggle, which would otherwise remove a digit that is already
    // chosen.
    if (!usable(shape, p, d) || s.ChosenFlags(p, d)) return false;
    return toggle(s, p, d);
}

bool keepToShape(state::DigitSelection& s, const state::GameShape& shape) {
    bool changed = false;
    // chosenList returns a copy, so toggling digits off inside the loop doesn't disturb the
    // iteration.
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d : chosenList(s, p))
            if (!usable(shape, p, d)) {
                toggle(s, p, d);
                changed = true;
            }
    return changed;
}

}  // namespace digitpick::picking
