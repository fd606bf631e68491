#pragma once
// Ascending sort of the picks before a list is built.

#include <QString>

namespace zonepick::state {

struct PickSet;

// Exchange-sorts places 1..ChosenCount of ChosenNumbers and renumbers
// ChosenOrder; flags, bankers and the places behind the count stay as they are.
void sortPicks(PickSet& picks);

// The front and back picks of the process state.
void SortSelQian();
void SortSelHou();

}  // namespace zonepick::state
