#pragma once
// The real histories kept in tests/data/real for fixtures and benchmarks.
// Two-zone: one draw a line, "YYNNN YYYY-MM-DD f1 f2 f3 f4 f5 b1 b2", newest
// first. Digit: CSV "period,date,winningNumber" with a header line, oldest
// first. Header-only, so the benchmarks can read it too.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace testing_support {

struct RealDraw {
    std::int32_t issue = 0;        // year * 1000 + draw of the year
    std::array<int, 7> numbers{};  // five front, two back
};

inline QString realTwoZoneHistoryPath() { return QStringLiteral(REAL_DATA_DIR "/twozone-35-12-history.txt"); }
inline QString realDigitHistoryPath() { return QStringLiteral(REAL_DATA_DIR "/digit-5-history.csv"); }

// A program that needs the real history cannot mean anything without it: it
// stops with the reason instead of running on an empty list.
[[noreturn]] inline void realDataMissing(const QString& path, const QString& why) {
    std::fprintf(stderr, "cannot read the real draw history %s: %s\n", qPrintable(path), qPrintable(why));
    std::exit(2);
}

// Every draw, oldest first.
inline const std::vector<RealDraw>& realTwoZoneHistory() {
    static const std::vector<RealDraw> draws = [] {
        std::vector<RealDraw> out;
        QFile f(realTwoZoneHistoryPath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) realDataMissing(f.fileName(), f.errorString());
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
        if (out.empty()) realDataMissing(f.fileName(), QStringLiteral("no draw in the file"));
        std::reverse(out.begin(), out.end());
        return out;
    }();
    return draws;
}

struct RealDigitDraw {
    std::int32_t issue = 0;   // year * 1000 + draw of the year
    std::vector<int> digits;  // position 1 first
};

// Every digit draw, oldest first.
inline const std::vector<RealDigitDraw>& realDigitHistory() {
    static const std::vector<RealDigitDraw> draws = [] {
        std::vector<RealDigitDraw> out;
        QFile f(realDigitHistoryPath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) realDataMissing(f.fileName(), f.errorString());
        QTextStream in(&f);
        in.readLine();  // the header
        while (!in.atEnd()) {
            const QStringList p = in.readLine().trimmed().split(QLatin1Char(','));
            if (p.size() != 3) continue;
            RealDigitDraw d;
            d.issue = p[0].toInt();
            for (QChar c : p[2].trimmed())
                if (c.isDigit()) d.digits.push_back(c.digitValue());
            if (d.issue > 0 && !d.digits.empty()) out.push_back(d);
        }
        if (out.empty()) realDataMissing(f.fileName(), QStringLiteral("no draw in the file"));
        return out;
    }();
    return draws;
}

}  // namespace testing_support
