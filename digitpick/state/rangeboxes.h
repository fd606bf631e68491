#pragma once
// The history statistics of one parameter that fill a digit list window's
// filter boxes: the smallest and largest value over a window of recent draws
// (FillRange) and the most frequent values (BuildCsGailv). The values come
// from the history in memory, row r being the draw whose Idx is r: the window
// above n is rows n + 1 to DrawCount (n <= 0: every draw).

#include "digitpick/state/state.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QLineEdit;

namespace digitpick::state {

// The history columns of the parameter rows (paramrows.h), in their order.
const QStringList& filterParameters();
// Case-insensitive; anything else is refused before it is looked up.
bool isFilterParameter(const QString& column);

// The values of `column` over the draws above n; nullopt for a name not on
// the list.
std::optional<std::vector<int>> parameterValues(const State& s, const QString& column, int n);

struct ValueRange {
    bool any = false;
    int min = 0;
    int max = 0;
};
ValueRange rangeOf(const std::vector<int>& values);
// The value-list text: " " then the `count` most frequent values, each
// followed by a blank; equal counts in ascending value, unseen values last.
QString valueCountsText(const std::vector<int>& values, int count);

// The threshold n of a period chooser's item: 0 for the item of every draw
// (data 0), else DrawCount minus the item's count of draws. A count larger
// than the history gives n below 0: every draw.
int periodThreshold(int drawCount, int itemData);

// Writes the window's minimum and maximum into the two boxes when the lower
// box is enabled and the window holds a draw; otherwise leaves both as they are.
void FillRange(QLineEdit* lowerBox, QLineEdit* upperBox, const QString& column, int n);
// Writes valueCountsText into the list box (" " for an unknown column).
void BuildCsGailv(int count, QLineEdit* listBox, const QString& column, int n);

}  // namespace digitpick::state
