/*
 * Fills a list window's edit boxes from the history database held by state(). The statistics come
 * back as finished text, and a box is set only when it exists. The low box's input mask alone sets
 * the format of both bounds.
 */
#include "zonepick/state/rangeboxes.h"

#include "zonepick/state/rangestats.h"
#include "zonepick/state/state.h"

#include <QLineEdit>

namespace zonepick::state {

int maskPlaces(const QLineEdit* box) {
    if (!box) return 0;
    const QString mask = box->inputMask().section(QLatin1Char(';'), 0, 0);
    int places = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // A backslash escapes the next mask character, so the pair makes one place: "\900" has
        // three.
        if (c == QLatin1Char('\\')) {
            ++i;
            ++places;
        } else if (c != QLatin1Char('<') && c != QLatin1Char('>') && c != QLatin1Char('!')) {
            ++places;
        }
    }
    return places;
}

void FillRange(int mode, QLineEdit* lowBox, QLineEdit* highBox, const QString& column, int n, const QString& table,
               int p) {
    State& s = state();
    if (!lowBox || !highBox || !s.db.HistoryDb) return;
    const BoundTexts t =
        fillRangeTexts(*s.db.HistoryDb, mode, column, n, table, p, maskPlaces(lowBox), lowBox->isEnabled());
    if (!t.write) return;
    lowBox->setText(t.low);
    highBox->setText(t.high);
}

void BuildCsGailv(int count, QLineEdit* listBox, const QString& column, int n, const QString& table) {
    if (!listBox) return;
    State& s = state();
    // Without a database the box gets the same single blank as a failed query.
    listBox->setText(s.db.HistoryDb ? csGailvText(*s.db.HistoryDb, count, column, n, table) : QStringLiteral(" "));
}

}  // namespace zonepick::state
