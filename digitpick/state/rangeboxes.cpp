/*
 * Fills a parameter's range boxes and its value list box from the draws of the loaded history.
 * Both fillers get the column's values from parameterValues, where n is the number of oldest draws
 * to leave out; periodThreshold derives such a number from a chosen period. FillRange writes the
 * smallest and largest value, BuildCsGailv the text made from common::topValues.
 */
#include "digitpick/state/rangeboxes.h"

#include "common/filters/valuecounts.h"
#include "digitpick/state/paramrows.h"

#include <QLineEdit>

#include <algorithm>

namespace digitpick::state {

const QStringList& filterParameters() {
    // Built once, on the first call, from the column names of the parameter table.
    static const QStringList names = [] {
        QStringList l;
        for (const DigitParamInfo& p : digitParams()) l << QString::fromLatin1(p.column);
        return l;
    }();
    return names;
}

bool isFilterParameter(const QString& column) { return filterParameters().contains(column, Qt::CaseInsensitive); }

std::optional<std::vector<int>> parameterValues(const State& s, const QString& column, int n) {
    if (!isFilterParameter(column)) return std::nullopt;
    const DrawHistory& h = s.history;
    const int last = std::clamp(h.DrawCount, 0, cap::MaxDraws);
    // With 100 draws and n = 90 the values are those of draws 91..100; a negative n counts as 0.
    const int first = std::max(n, 0) + 1;
    std::vector<int> out;
    // A known column without draws gives an empty vector, an unknown one nullopt.
    if (first > last) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    auto take = [&](auto value) {
        for (int r = first; r <= last; ++r) out.push_back(value(r));
    };
    const QString c = column.toLower();
    if (c.startsWith(QLatin1String("fig"))) {
        // The name check above lets just fig1..fig7 get here, so the number is a valid position.
        const int p = c.mid(3).toInt();
        take([&](int r) { return h.HistoryDraws(r, p); });
    } else if (c.startsWith(QLatin1String("div3"))) {
        const int m = c.mid(4).toInt();
        take([&](int r) { return int(h.FigParams.Div3(r, m)); });
    } else if (const ParamColumn<Col16>* p = findParamColumn<Col16>(column)) {
        const Col16& col = h.FigParams.*p->values;
        take([&](int r) { return int(col[r]); });
    } else {
        return std::nullopt;
    }
    return out;
}

ValueRange rangeOf(const std::vector<int>& values) {
    if (values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return {true, *lo, *hi};
}

QString valueCountsText(const std::vector<int>& values, int count) {
    return common::valueListText(common::topValues(std::vector<double>(values.begin(), values.end()), count));
}

// For 100 draws and a period of 30 this gives 70, so draws 71..100 are read; 0 stands for the
// whole history. A period longer than the history gives a negative number, which parameterValues
// treats as 0.
int periodThreshold(int drawCount, int itemData) { return itemData == 0 ? 0 : drawCount - itemData; }

void FillRange(QLineEdit* lowerBox, QLineEdit* upperBox, const QString& column, int n) {
    if (!lowerBox || !upperBox || !lowerBox->isEnabled()) return;
    const auto values = parameterValues(state(), column, n);
    if (!values) return;
    const ValueRange r = rangeOf(*values);
    // Without values the boxes keep the text they have.
    if (!r.any) return;
    lowerBox->setText(QString::number(r.min));
    upperBox->setText(QString::number(r.max));
}

void BuildCsGailv(int count, QLineEdit* listBox, const QString& column, int n) {
    if (!listBox) return;
    const auto values = parameterValues(state(), column, n);
    // An unknown column puts a single blank in the box, whereas FillRange leaves its boxes alone.
    listBox->setText(values ? valueCountsText(*values, count) : QStringLiteral(" "));
}

}  // namespace digitpick::state
