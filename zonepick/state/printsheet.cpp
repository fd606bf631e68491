#include "zonepick/state/printsheet.h"

#include "zonepick/state/state.h"

#include <QDateTime>

#include <algorithm>
#include <cstddef>

namespace zonepick::state {

namespace {

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The sheet of the entries, with the last stored issue, in the user's folder.
PrintRoad printEntries(const QStringList& entries, int PerLine) {
    State& s = state();
    const QStringList lines =
        common::buildPrintSheet(entries, PerLine, s.history.lastIssue(), QDateTime::currentDateTime());
    return common::printSheet(lines, s.user.userFolder());
}

}  // namespace

QString zuheEntry(const std::vector<int>& front, const std::vector<int>& back) {
    QStringList parts;
    for (int n : front) parts << twoDigits(n);
    QString text = parts.join(QLatin1Char(' '));
    if (!back.empty()) {
        QStringList b;
        for (int n : back) b << twoDigits(n);
        text += QStringLiteral(" + ") + b.join(QLatin1Char(' '));
    }
    return text + QStringLiteral("    ");
}

QString rowsEntry(const QString& text) { return text + QStringLiteral("  "); }

PrintRoad PrintZuhe(int PerLine, bool SixNumbers) {
    QStringList entries;
    if (const ListedRows& rows = state().db.ListRecordset) {
        rows.forEach([&](const std::vector<int>& n) {
            const std::size_t front = std::min<std::size_t>(n.size(), SixNumbers ? 6 : 5);
            std::vector<int> back;
            if (!SixNumbers && n.size() >= 7) back = {n[5], n[6]};
            entries << zuheEntry(std::vector<int>(n.begin(), n.begin() + std::ptrdiff_t(front)), back);
        });
    }
    return printEntries(entries, PerLine);
}

PrintRoad PrintRows(int PerLine, int EntryCount) {
    State& s = state();
    const int count = std::clamp(EntryCount, 0, cap::MaxRotationEntries);
    QStringList entries;
    for (int k = 1; k <= count; ++k) entries << rowsEntry(s.rotation.RotationBetText[k]);
    return printEntries(entries, PerLine);
}

}  // namespace zonepick::state
