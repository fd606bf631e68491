#pragma once
// common/filters/: what the filter families of both programs share: the
// parameter filter's run and its value passes, the integrated filter, the
// stored filter settings and template steps with the template's browser, and
// the value counts the filter boxes list. It uses lists/ and what lies below.
//
// Value counts of one parameter over a window of draws, as the filter boxes
// list them: the most frequent values first, every value from the smallest
// to the largest counted, ties in ascending value.

#include <QString>

#include <vector>

namespace common {
inline namespace filters {

// The `count` values from min to max (step 1) that occur most often, by count
// descending; equal counts in ascending value order, so values that never
// occur come last. Fewer when the range holds fewer values.
std::vector<double> topValues(const std::vector<double>& values, int count);

// The value-list box text: one blank, then each value followed by one blank.
QString valueListText(const std::vector<double>& top);

// A number as plain decimal text (61.5, 141, -3).
QString plainNumber(double v);

}  // namespace filters
}  // namespace common
