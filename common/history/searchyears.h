#pragma once
// How many years back the online update of either program searches: a whole
// number of years from 2 to 10, kept in the user's settings application
// (section IniSetting, key IniSerchDay).

#include <QString>

#include <optional>

namespace common {
inline namespace history {

// A whole number from 2 to 10, blanks around it allowed. A fraction ("2.5"),
// a sign, letters or anything outside the range is no answer: a natural
// number of years was asked for.
std::optional<int> parseSearchYears(const QString& answer);

// Asks until a valid or an empty answer, offering `current`; a valid answer
// is stored under `userApp` and returned, an empty one (or Cancel) returns
// `current` with nothing stored.
int askSearchYears(const QString& userApp, int current);

}  // namespace history
}  // namespace common
