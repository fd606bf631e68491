/*
 * Turns the rows of a wheel into bet texts and works out their layout for the grid and the print.
 * Both layouts put five bets side by side.
 */
#include "zonepick/prize/wheelbets.h"

namespace zonepick::prize {

std::optional<QStringList> wheelBets(const std::vector<WheelRow>& rows, const std::vector<int>& chosen, QString* why) {
    QStringList texts;
    texts.reserve(qsizetype(rows.size()));
    const int count = int(chosen.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QString text;
        for (int pos : rows[r]) {
            // Positions count from 1, so this test guards the index below. One bad position gives
            // up the whole wheel, not just its row.
            if (pos < 1 || pos > count) {
                if (why)
                    *why = QStringLiteral("旋转矩阵第%1行的位置%2超出了所选的%3个前区号码。")
                               .arg(r + 1)
                               .arg(pos)
                               .arg(count);
                return std::nullopt;
            }
            text += QLatin1Char(' ') + QString::number(chosen[size_t(pos - 1)]).rightJustified(2, QLatin1Char('0'));
        }
        texts << text;
    }
    return texts;
}

// Rounds up: 5 bets take one row, 6 take two.
int wheelGridRows(long long count) { return count <= 0 ? 1 : int((count - 1) / 5 + 1); }

QStringList directPrintLines(const QStringList& texts) {
    const long long count = texts.size();
    const int width = int(QString::number(count).size());
    QStringList lines;
    QString line;
    // Four places more are enough to fill up a begun line. Seven bets run to place 11: lines end
    // at 5 and 10, and place 11 is dropped. No bets give no line.
    for (long long i = 1; i <= count + 4; ++i) {
        line += QLatin1Char('<') + QString::number(i).rightJustified(width, QLatin1Char('0')) + QLatin1Char('>');
        if (i <= count) line += texts[qsizetype(i - 1)];
        line += QStringLiteral("  ");
        if (i % 5 == 0) {
            lines << line;
            line.clear();
        }
    }
    return lines;
}

}  // namespace zonepick::prize
