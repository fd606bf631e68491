#include "zonepick/analysis/zonedraws.h"

#include <algorithm>

namespace zonepick::analysis {

QString ZoneDraws::label(int value) const {
    if (zone == CountZone::Whole && value > frontNumbers) return QStringLiteral("后%1").arg(value - frontNumbers);
    return QString::number(value);
}

ZoneDraws zoneDraws(const state::DrawHistory& h, const state::GameShape& shape, CountZone zone) {
    ZoneDraws z;
    z.zone = zone;
    const int front = std::max(shape.Bitnum, 0);
    const int back = std::max(shape.BitnumHou, 0);
    z.frontNumbers = front;
    const int first = zone == CountZone::Back ? 6 : 1;
    const int last = zone == CountZone::Front ? 5 : 7;
    switch (zone) {
    case CountZone::Front: z.range = {1, front}; break;
    case CountZone::Back: z.range = {1, back}; break;
    case CountZone::Whole: z.range = {1, front + back}; break;
    }
    const int draws = std::clamp(h.DrawCount, 0, h.HistoryDraws.rows() - 1);
    z.draws = common::DrawValues(draws, last - first + 1);
    for (int d = 1; d <= draws; ++d) {
        const auto& row = h.HistoryDraws.row(d);
        for (int c = first; c <= last; ++c) {
            const int v = row[static_cast<std::size_t>(c)];
            const bool isBack = c >= 6;
            if (v < 1 || v > (isBack ? back : front)) continue;  // stays no value
            z.draws.set(d, c - first + 1, zone == CountZone::Whole && isBack ? front + v : v);
        }
    }
    return z;
}

}  // namespace zonepick::analysis
