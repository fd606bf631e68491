#pragma once
// common/history/: what the draw histories of both programs share: the
// history commands (the online update, the downloads and the text import,
// each over the game and store a program hands them: historygame.h), the
// reading of a history text, the online update's plan and its progress, the
// downloaded database's check and the repair of a damaged database, the
// history grid's questions, the edit of an issue, the rollback after a failed
// change and the fitted line of the per-draw parameters. It uses base/ and
// the libraries below it.
//
// Steps of reading draws (a history text, and with dropRepeatedIssues also
// the update's pages and a downloaded database) that both programs take
// alike, whatever a draw holds: a draw type has `issue` (std::int32_t) and
// `line` (1-based line of the text, row or record it came from).

#include "common/history/historygame.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common {
inline namespace history {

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

// dropRepeatedIssues over a read: a clash fails it (draws cleared), naming
// the two lines of `lines` that gave the issue.
template <class D, class Same>
bool dropRepeats(TextReadOf<D>& r, const QStringList& lines, Same same) {
    const auto clash = dropRepeatedIssues(r.draws, r.mergedLines, same);
    if (!clash) return true;
    r.failure = TextFailure::RepeatedIssue;
    r.repeatedIssue = clash->issue;
    r.otherLine = clash->firstLine;
    r.otherText = lines.value(clash->firstLine - 1);
    r.failedLine = clash->line;
    r.failedText = lines.value(clash->line - 1);
    r.draws.clear();
    return false;
}

template <class D>
void sortByIssue(TextReadOf<D>& r) {
    if (sortByIssue(r.draws)) r.reordered = true;
}

// What the append takes of `taken`, the usable draws of the text in text
// order. A text without any issue follows the last stored draw in its own
// order, numbered on from lastIssue, less its leading draws that repeat the
// last of `stored` (`sameStored(draw, stored)`). Otherwise the draws above
// lastIssue are taken (the others counted as older), one an issue (`same`),
// in issue order; false when a clash failed the read.
template <class D, class Numbers, class Same, class SameStored>
bool takeAppended(TextReadOf<D>& r, std::vector<D> taken, bool anyIssue, std::int32_t lastIssue,
                  const std::vector<Numbers>& stored, const QStringList& lines, Same same, SameStored sameStored) {
    if (!anyIssue) {
        r.numbered = !taken.empty();
        const std::size_t overlap = storedOverlap(taken, stored, sameStored);
        r.alreadyStored = static_cast<int>(overlap);
        std::int32_t issue = lastIssue;
        for (std::size_t j = overlap; j < taken.size(); ++j) {
            taken[j].issue = ++issue;
            r.draws.push_back(taken[j]);
        }
        return true;
    }
    for (const D& d : taken) {
        if (d.issue <= lastIssue)
            ++r.olderLines;
        else
            r.draws.push_back(d);
    }
    if (!dropRepeats(r, lines, same)) return false;
    sortByIssue(r);
    return true;
}

// What the user is told after an import read `r`: the draws stored and
// every line passed over and why (`badLines`, the game's sentence).
// `lastIssueBefore` is the last stored issue before an append, `drawsBefore`
// how many draws the history held before (a whole import replaced them).
// `leaving` is what became of the oldest draws when an append went past the
// history's capacity (common::leavingReport; "" when none had to go).
QString importReport(const TextRead& r, bool append, std::int32_t lastIssueBefore, int drawsBefore,
                     const QString& badLines, int maxDraws, const QString& leaving = {});
// Why a text that gives one issue two draws was refused.
QString repeatedIssueText(std::int32_t issue, int firstLine, const QString& firstText, int line, const QString& text);
template <class D>
QString repeatedIssueText(const TextReadOf<D>& r) {
    return repeatedIssueText(r.repeatedIssue, r.otherLine, r.otherText, r.failedLine, r.failedText);
}

}  // namespace history
}  // namespace common
