#pragma once
// Frequency and omission picks as plain code over the history in memory:
// counting a position's digits over a range of draws, ordering them, walking
// the order to the digits to add, and the current omission of every digit.

#include "digitpick/picking/selection.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace digitpick::picking {

enum class FreqRange { All, Interval, Last };

struct CountRange {
    FreqRange kind = FreqRange::All;
    long long issueMin = 0, issueMax = 0;  // Interval: issues issueMin..issueMax, both included
    long long last = 0;                    // Last: the `last` newest draws (0 or less: none)
};

using DigitCounts = std::array<int, 10>;

// How many draws of the range, among rows 1..DrawCount, have digit d at position p.
DigitCounts digitCounts(const state::DrawHistory& h, int p, const CountRange& range);

// How many of the stored draws the range holds.
int drawsInRange(const state::DrawHistory& h, const CountRange& range);

// The ten digits by count, descending (high) or ascending; equal counts by
// ascending digit.
std::vector<int> order(const DigitCounts& counts, bool high);

// The first `count` digits of `order` that are not chosen at p and that the
// game takes there; chosen and unusable digits are passed over without counting.
std::vector<int> walk(const std::vector<int>& order, const state::DigitSelection& s, const state::GameShape& shape,
                      int p, int count);

// Omission of digit d at position p after the newest draw: the draws since d
// last stood at p (0 for the newest draw's digits, DrawCount for a digit
// never drawn there). nullopt with no draw stored.
using Omission = std::array<std::array<int, 10>, state::cap::MaxPositions + 1>;  // [p][d], p 1..7
std::optional<Omission> currentOmission(const state::DrawHistory& h);

// The digits whose omission is at least (high) or at most the threshold, at
// positions 1..PositionCount, digits ascending within a position; digits
// already chosen and digits the game does not take are passed over.
std::vector<std::pair<int, int>> omissionPick(const std::optional<Omission>& omission, int threshold, bool high,
                                              const state::DigitSelection& s, const state::GameShape& shape);

// Input boxes of the picks (count: default "2"; threshold: "6" high, "3" low).
QString frequencyPrompt(bool high);
QString frequencyTitle(bool high);
QString omissionPrompt(bool high);
QString omissionTitle(bool high);
QString omissionDefault(bool high);

}  // namespace digitpick::picking
