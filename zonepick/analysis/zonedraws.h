#pragma once
// The stored draws of one zone as rows of values for the counting functions
// of the statistics windows. In the whole draw a back number is a value of
// its own, placed after the front numbers (value Bitnum + b), so that front 3
// and back 3 are two numbers, each with its own row and column. A stored
// number outside its zone becomes no value and is never counted.

#include "common/analysis/drawcounts.h"
#include "zonepick/state/state.h"

#include <QString>

namespace zonepick::analysis {

enum class CountZone { Front, Back, Whole };

struct ZoneDraws {
    CountZone zone = CountZone::Front;
    common::DrawValues draws;
    common::ValueRange range;  // every value of the zone
    int frontNumbers = 0;      // Bitnum; in the whole draw, values above it are back numbers

    // "7" for a number of a single zone and a front number of the whole
    // draw, "后3" for back number 3 of the whole draw.
    QString label(int value) const;
};

// Rows 1..DrawCount of the history: front positions 1..5, back 6..7, whole 1..7.
ZoneDraws zoneDraws(const state::DrawHistory& h, const state::GameShape& shape, CountZone zone);

}  // namespace zonepick::analysis
