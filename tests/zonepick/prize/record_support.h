#pragma once
// The plain writer a prize record's bet lines are checked against: what the
// record writer streams fast, built one bet at a time.

#include "common/betlist/betlist.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace zonepick_test {

// One bet as a record holds it: four blanks, the numbers "00" one blank
// apart, five blanks.
inline QString betSegment(const common::betlist::Shape& shape, common::betlist::Packed bet) {
    QString s = QStringLiteral("    ");
    for (int i = 0; i < shape.places; ++i) {
        if (i) s += QLatin1Char(' ');
        s += QString::number(common::betlist::place(bet, i)).rightJustified(2, QLatin1Char('0'));
    }
    return s + QStringLiteral("     ");
}

// Bet lines, two segments a line (the last may hold one).
inline QStringList betLines(const common::betlist::Shape& shape, const std::vector<common::betlist::Packed>& bets) {
    QStringList lines;
    for (std::size_t i = 0; i < bets.size(); i += 2) {
        QString line = betSegment(shape, bets[i]);
        if (i + 1 < bets.size()) line += betSegment(shape, bets[i + 1]);
        lines << line;
    }
    return lines;
}

}  // namespace zonepick_test
