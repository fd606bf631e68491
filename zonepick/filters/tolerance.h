#pragma once
// The tolerance boxes of the integrated filter: a count of misses (TxtRc(0))
// and the same as a percent of the ticked parameters (TxtRc(1)), kept in
// step with each other and with the ticks.

#include <QString>

#include <optional>

namespace zonepick::filters {

// After a tick changed: Int(ticked * percent / 100 + 0.5) with the percent's
// leading number (0 without one). The count box's new text, or nullopt when
// that is 0 and the box keeps its text.
std::optional<QString> recountTolerance(int ticked, const QString& percentText);

// A box was left: the other box's new text, truncated (Int), after the
// quotient went through a 15-significant-digit text so that 23 of 5 ticks
// reads 460 percent, not 459. The box left must hold a number as a whole;
// when it does not, or the count box is left with nothing ticked, nullopt
// leaves the other box as it is.
std::optional<QString> percentFromCount(const QString& countText, int ticked);
std::optional<QString> countFromPercent(const QString& percentText, int ticked);

}  // namespace zonepick::filters
