#pragma once
// common/history/: what the draw histories of both programs share: reading a
// history text, the online update's plan and its progress, the downloads and
// the repair of a damaged database, the history grid's questions, the edit of
// an issue, the rollback after a failed change and the fitted line of the
// per-draw parameters. It uses base/ and the libraries below it.
//
// Steps of reading a history text that both programs take alike, whatever a
// draw holds: a draw type has `issue` (std::int32_t) and `line` (1-based line
// of the text it came from).

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common {

// A line of the text in quotes, cut at 60 characters.
QString quotedLine(const QString& text);
// "第N行 “…”": where a message points in the text.
QString lineRef(int lineNo, const QString& text);

// Two draws given for one issue with different numbers.
struct IssueClash {
    std::int32_t issue = 0;
    int firstLine = 0;  // the line that gave the issue first
    int line = 0;       // the line that gave it again
};

// One issue is one draw: a repeat with the same numbers (`same`) is dropped
// and counted in `merged`; one with other numbers is returned and `draws`
// is left as it was.
template <class Draw, class Same>
std::optional<IssueClash> dropRepeatedIssues(std::vector<Draw>& draws, int& merged, Same same) {
    std::unordered_map<std::int32_t, std::size_t> seen;
    std::vector<Draw> unique;
    unique.reserve(draws.size());
    for (const Draw& d : draws) {
        const auto [it, fresh] = seen.emplace(d.issue, unique.size());
        if (fresh) {
            unique.push_back(d);
            continue;
        }
        const Draw& first = unique[it->second];
        if (same(first, d)) {
            ++merged;
            continue;
        }
        return IssueClash{d.issue, first.line, d.line};
    }
    draws = std::move(unique);
    return std::nullopt;
}

// Puts the draws in ascending issue order, equals kept in text order; true
// when they were not in that order already.
template <class Draw>
bool sortByIssue(std::vector<Draw>& draws) {
    auto byIssue = [](const Draw& a, const Draw& b) { return a.issue < b.issue; };
    if (std::is_sorted(draws.begin(), draws.end(), byIssue)) return false;
    std::stable_sort(draws.begin(), draws.end(), byIssue);
    return true;
}

// How many leading draws of `taken` repeat the last draws of `stored` (oldest
// first), the longest such run; `same(draw, storedNumbers)` compares one.
template <class Draw, class Numbers, class Same>
std::size_t storedOverlap(const std::vector<Draw>& taken, const std::vector<Numbers>& stored, Same same) {
    const std::size_t most = std::min(taken.size(), stored.size());
    for (std::size_t k = most; k > 0; --k) {
        bool all = true;
        for (std::size_t j = 0; j < k && all; ++j) all = same(taken[j], stored[stored.size() - k + j]);
        if (all) return k;
    }
    return 0;
}

}  // namespace common
