#pragma once
// The real two-zone history shipped beside the project for fixtures and
// benchmarks: one draw a line, "YYNNN YYYY-MM-DD f1 f2 f3 f4 f5 b1 b2",
// newest first. Header-only, so the benchmarks can read it too.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace testing_support {

struct RealDraw {
    std::int32_t issue = 0;         // year * 1000 + draw of the year
    std::array<int, 7> numbers{};   // five front, two back
};

// Every draw, oldest first (empty when the file cannot be read).
inline const std::vector<RealDraw>& realTwoZoneHistory() {
    static const std::vector<RealDraw> draws = [] {
        std::vector<RealDraw> out;
        QFile f(QStringLiteral(SHARED_DATA_DIR "/twozone-35-12-history.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (p.size() != 9) continue;
            RealDraw d;
            const int yynnn = p[0].toInt();
            d.issue = (2000 + yynnn / 1000) * 1000 + yynnn % 1000;
            for (int k = 0; k < 7; ++k) d.numbers[static_cast<std::size_t>(k)] = p[k + 2].toInt();
            out.push_back(d);
        }
        std::reverse(out.begin(), out.end());
        return out;
    }();
    return draws;
}

}  // namespace testing_support
