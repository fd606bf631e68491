#pragma once
// Building a selection by clicks and reading it back, with a check of the
// selection's invariants after every operation of a test.

#include "digitpick/picking/selection.h"

#include <gtest/gtest.h>

#include <vector>

namespace selection_support {

inline void choose(digitpick::state::DigitSelection& s, int p, std::initializer_list<int> digits) {
    for (int d : digits) digitpick::picking::toggle(s, p, d);
}

inline std::vector<int> list(const digitpick::state::DigitSelection& s, int p) {
    return digitpick::picking::chosenList(s, p);
}

// Count, list, places and text of every position agree with the flags.
inline ::testing::AssertionResult invariantsHold(const digitpick::state::DigitSelection& s) {
    for (int p = 1; p <= 7; ++p) {
        int flagged = 0;
        for (int d = 0; d <= 9; ++d) flagged += s.ChosenFlags(p, d) ? 1 : 0;
        if (s.ChosenDigitCounts[p] != flagged)
            return ::testing::AssertionFailure()
                   << "position " << p << ": count " << s.ChosenDigitCounts[p] << ", flags " << flagged;
        std::vector<bool> seen(10, false);
        QString text;
        for (int k = 1; k <= flagged; ++k) {
            const int d = s.ChosenDigits(p, k);
            if (d < 0 || d > 9 || seen[static_cast<std::size_t>(d)] || !s.ChosenFlags(p, d) || s.ChosenOrder(p, d) != k)
                return ::testing::AssertionFailure() << "position " << p << ": place " << k << " holds " << d;
            seen[static_cast<std::size_t>(d)] = true;
            text += QStringLiteral(" %1 ").arg(d);
        }
        if (s.ChosenText[p] != text)
            return ::testing::AssertionFailure() << "position " << p << ": text '" << s.ChosenText[p].toStdString()
                                                 << "', list gives '" << text.toStdString() << "'";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace selection_support
