#include "zonepick/state/printsheet.h"

#include "common/platform/db.h"
#include "zonepick/state/state.h"

#include <QDateTime>

#include <algorithm>

namespace zonepick::state {

namespace {

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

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

QStringList zuheEntries(plat::Recordset& rows, bool sixNumbers) {
    QStringList entries;
    auto number = [&rows](const char* field) {
        return static_cast<int>(rows.field(QLatin1String(field)).toLongLong());
    };
    const bool hasBack = !sixNumbers && rows.hasField(QStringLiteral("fig6")) && rows.hasField(QStringLiteral("fig7"));
    if (rows.recordCount() == 0) return entries;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        std::vector<int> front = {number("fig1"), number("fig2"), number("fig3"), number("fig4"), number("fig5")};
        std::vector<int> back;
        if (sixNumbers) {
            front.push_back(number("fig6"));
        } else if (hasBack) {
            const QVariant b1 = rows.field(QStringLiteral("fig6"));
            const QVariant b2 = rows.field(QStringLiteral("fig7"));
            if (!b1.isNull() && !b2.isNull())
                back = {static_cast<int>(b1.toLongLong()), static_cast<int>(b2.toLongLong())};
        }
        entries << zuheEntry(front, back);
    }
    return entries;
}

PrintRoad PrintZuhe(int PerLine, bool SixNumbers) {
    return PrintZuhe(state().db.ListRecordset.get(), PerLine, SixNumbers);
}

PrintRoad PrintZuhe(plat::Recordset* rows, int PerLine, bool SixNumbers) {
    QStringList entries;
    if (rows) {
        try {
            entries = zuheEntries(*rows, SixNumbers);
        } catch (const plat::DbError&) {
            // rows that can no longer be read end the list where they start
        }
    }
    return PrintZuhe(entries, PerLine);
}

PrintRoad PrintZuhe(const QStringList& entries, int PerLine) {
    State& s = state();
    const QStringList lines =
        common::buildPrintSheet(entries, PerLine, s.history.lastIssue(), QDateTime::currentDateTime());
    return common::printSheet(lines, s.user.userFolder());
}

PrintRoad PrintRows(int PerLine, int EntryCount) {
    State& s = state();
    const int count = std::clamp(EntryCount, 0, cap::MaxRotationEntries);
    QStringList entries;
    for (int k = 1; k <= count; ++k) entries << rowsEntry(s.rotation.RotationBetText[k]);
    return PrintZuhe(entries, PerLine);
}

}  // namespace zonepick::state
