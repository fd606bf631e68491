#pragma once
// Frequency and omission picks as plain code: counting the draws of a range
// in memory, ordering the numbers, and choosing which unchosen numbers to tick.

#include "common/platform/alias.h"
#include "zonepick/picking/picks.h"

#include <QString>

#include <utility>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::picking {

enum class FreqRange { All, Interval, Last };

struct CountRange {
    FreqRange kind = FreqRange::All;
    long long issueMin = 0, issueMax = 0;  // Interval: fig0 from issueMin to issueMax, both included
    long long last = 0;                    // Last: the `last` newest draws
};

// Per number 1..maxNumber (index 0 unused): the draws of the range, among
// rows 1..DrawCount, that hold the number in the zone's positions (front
// columns 1..5, back 6..7). Range All counts every stored draw.
std::vector<int> countFrequencies(const state::DrawHistory& h, Zone z, const CountRange& range, int maxNumber);

// (number, value) pairs of a stored frequency table or of counts above.
using NumberValues = std::vector<std::pair<int, double>>;
NumberValues fromCounts(const std::vector<int>& counts);
// `Number` and `gailv` of `Gailv` / `GailvHou`; empty when the table cannot be read.
NumberValues readFrequencyTable(plat::Database& db, Zone z);

// Numbers by value, descending or ascending; equal values by ascending number.
std::vector<int> pickOrder(const NumberValues& values, bool descending);

// The first `count` numbers of `order` that are in 1..zoneSize and not chosen.
std::vector<int> selectUnchosen(const std::vector<int>& order, int count, const state::PickSet& p, int zoneSize);

// The current omission of numbers 1..maxNumber (index 0 unused) from the last
// row of `Ylqs` / `YlqsHou`; empty when the table holds no row.
std::vector<int> readLastOmission(plat::Database& db, Zone z);
// Numbers 1..zoneSize, ascending, not chosen, whose omission is at least
// (high) or at most (low) the bound.
std::vector<int> omissionPicks(const std::vector<int>& omission, int bound, bool high, const state::PickSet& p,
                               int zoneSize);

// Input-box texts of the frequency and omission picks.
QString frequencyPrompt(bool high);
QString frequencyTitle(bool high);
QString omissionPrompt(bool high);
QString omissionTitle(bool high);

}  // namespace zonepick::picking
