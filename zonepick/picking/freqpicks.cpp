/*
 * Turns draw history or stored statistics into lists of numbers to tick. The frequency path starts
 * from counts made in memory or from a stored table, both held as number and value pairs;
 * pickOrder ranks them and selectUnchosen takes the first usable ones. The omission path reads the
 * last stored row and filters it by a bound. The picks are only read here, so the caller does the
 * ticking.
 */
#include "zonepick/picking/freqpicks.h"

#include "common/platform/db.h"

#include <algorithm>

namespace zonepick::picking {

std::vector<int> countFrequencies(const state::DrawHistory& h, Zone z, const CountRange& range, int maxNumber) {
    std::vector<int> counts(static_cast<std::size_t>(std::max(maxNumber, 0) + 1), 0);
    // The clamp keeps the row index inside the history array, whatever DrawCount holds.
    const int drawCount = std::clamp(h.DrawCount, 0, state::cap::MaxDraws);
    int firstRow = 1;
    if (range.kind == FreqRange::Last) {
        if (range.last <= 0) return counts;
        // With 100 draws and last = 30 the first row is 100 - 30 + 1 = 71, so rows 71..100 are
        // counted. A `last` beyond the stored draws gives zero or less, which is raised to row 1.
        firstRow = static_cast<int>(std::max<long long>(1, drawCount - range.last + 1));
    }
    const int c0 = z == Zone::Front ? 1 : 6;
    const int c1 = z == Zone::Front ? 5 : 7;
    for (int r = firstRow; r <= drawCount; ++r) {
        if (range.kind == FreqRange::Interval) {
            // Each row is tested by its own issue number, so the interval needs no sorted rows.
            const long long issue = h.HistoryDraws(r, 0);
            if (issue < range.issueMin || issue > range.issueMax) continue;
        }
        for (int c = c0; c <= c1; ++c) {
            const int n = h.HistoryDraws(r, c);
            // A cell outside 1..maxNumber is passed over; it would otherwise index past `counts`
            // or fill the unused slot 0.
            if (n >= 1 && n <= maxNumber) ++counts[static_cast<std::size_t>(n)];
        }
    }
    return counts;
}

NumberValues fromCounts(const std::vector<int>& counts) {
    NumberValues out;
    for (std::size_t n = 1; n < counts.size(); ++n) out.emplace_back(static_cast<int>(n), counts[n]);
    return out;
}

NumberValues readFrequencyTable(plat::Database& db, Zone z) {
    NumberValues out;
    try {
        const QString table = z == Zone::Front ? QStringLiteral("Gailv") : QStringLiteral("GailvHou");
        for (const QVariantList& row : db.rows(QStringLiteral("SELECT Number, gailv FROM ") + plat::quoteId(table)))
            out.emplace_back(row.value(0).toInt(), row.value(1).toDouble());
    } catch (const plat::DbError&) {
        // The caller gets the whole table or nothing, not the pairs gathered before a failure.
        out.clear();
    }
    return out;
}

std::vector<int> pickOrder(const NumberValues& values, bool descending) {
    NumberValues v = values;
    // The tie rule makes the result independent of the input order: (3, 8), (1, 8), (2, 9)
    // descending gives 2, 1, 3.
    std::stable_sort(v.begin(), v.end(), [descending](const auto& a, const auto& b) {
        if (a.second != b.second) return descending ? a.second > b.second : a.second < b.second;
        return a.first < b.first;
    });
    std::vector<int> out;
    out.reserve(v.size());
    for (const auto& [n, value] : v) out.push_back(n);
    return out;
}

std::vector<int> selectUnchosen(const std::vector<int>& order, int count, const state::PickSet& p, int zoneSize) {
    std::vector<int> out;
    for (int n : order) {
        if (static_cast<int>(out.size()) >= count) break;
        // The range tests stand before ChosenFlags[n] because n is its index. A number passed over
        // does not use up `count`: order 7, 3, 9 with 3 chosen and count 2 gives 7, 9.
        if (n < 1 || n > zoneSize || n > state::cap::MaxNumber || p.ChosenFlags[n]) continue;
        // A number listed twice in `order` is taken once.
        if (std::find(out.begin(), out.end(), n) != out.end()) continue;
        out.push_back(n);
    }
    return out;
}

std::vector<int> readLastOmission(plat::Database& db, Zone z) {
    const int maxNumber = boxCount(z);
    const QString table = z == Zone::Front ? QStringLiteral("Ylqs") : QStringLiteral("YlqsHou");
    try {
        QStringList cols;
        // The columns are asked for in number order, so number n comes back as value n - 1 of the
        // row.
        for (int n = 1; n <= maxNumber; ++n) cols << QStringLiteral("ylqs%1").arg(n);
        const auto rows = db.rows(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                  plat::quoteId(table) + QStringLiteral(" ORDER BY rowid DESC LIMIT 1"));
        if (rows.empty()) return {};
        std::vector<int> out(static_cast<std::size_t>(maxNumber + 1), 0);
        for (int n = 1; n <= maxNumber; ++n) out[static_cast<std::size_t>(n)] = rows.front().value(n - 1).toInt();
        return out;
    } catch (const plat::DbError&) {
        return {};
    }
}

std::vector<int> omissionPicks(const std::vector<int>& omission, int bound, bool high, const state::PickSet& p,
                               int zoneSize) {
    std::vector<int> out;
    // A list of omissions shorter than the zone ends the loop early; an empty one gives no picks.
    for (int n = 1; n <= zoneSize && n < static_cast<int>(omission.size()) && n <= state::cap::MaxNumber; ++n) {
        const int o = omission[static_cast<std::size_t>(n)];
        // The bound itself counts on both sides: with 6, high takes 6 and more, low takes 6 and
        // less.
        if ((high ? o >= bound : o <= bound) && !p.ChosenFlags[n]) out.push_back(n);
    }
    return out;
}

QString frequencyPrompt(bool high) {
    return high ? QStringLiteral(
                      "请在下面填写需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到底自动检索相应个"
                      "数的号码并选号")
                : QStringLiteral(
                      "请在下面填写需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从高到底自动检索相应个"
                      "数的号码并选号");
}
QString frequencyTitle(bool high) { return high ? QStringLiteral("高频选号") : QStringLiteral("低频选号"); }
QString omissionPrompt(bool high) {
    return high ? QStringLiteral(
                      "请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于或等于“6”的号码），软件将自"
                      "动检索相应号码并选号")
                : QStringLiteral(
                      "请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于或等于“3”的号码），软件将自"
                      "动检索相应号码并选号");
}
QString omissionTitle(bool high) { return high ? QStringLiteral("高次遗漏选号") : QStringLiteral("低次遗漏选号"); }

}  // namespace zonepick::picking
