#include "zonepick/analysis/firCir.h"

#include "zonepick/state/state.h"

#include <QVBoxLayout>

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>

namespace zonepick::analysis {

firCir::firCir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("firCir"));
    setWindowTitle(QStringLiteral("历史号码概率饼形图"));
    setModal(true);
    resize(8880 / 15, 7770 / 15);
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    MSChart1 = new QChartView(c, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(MSChart1);
}

QChart* firCir::chart() const { return MSChart1->chart(); }

void firCir::Form_Load() {
    const state::State& s = state::state();
    slices_ = pieSlices(s.analysis.PieMode, s.figures.NumberFrequency, s.shape.Bitnum);
    QChart* previous = chart();
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    MSChart1->setChart(c);
    delete previous;
    auto* series = new QPieSeries;
    long long total = 0;
    for (const PieSlice& p : slices_) total += p.value;
    const bool few = slices_.size() <= 4;
    const int n = int(slices_.size());
    for (int k = 0; k < n; ++k) {
        const PieSlice& p = slices_[static_cast<std::size_t>(k)];
        const double share = total > 0 ? 100.0 * double(p.value) / double(total) : 0.0;
        // On the slice its share (a slice per number: its number); in the legend what it counts.
        QPieSlice* slice = series->append(few ? QStringLiteral("%1%").arg(share, 0, 'f', 1) : p.label, double(p.value));
        slice->setLabelPosition(few ? QPieSlice::LabelInsideHorizontal : QPieSlice::LabelInsideNormal);
        slice->setLabelColor(Qt::black);
        // Neighbours differ in hue and in lightness, so that thin slices stay apart.
        slice->setColor(QColor::fromHsv(k * 330 / std::max(1, n), k % 2 ? 110 : 170, k % 2 ? 250 : 215));
        slice->setBorderColor(Qt::white);
    }
    series->setLabelsVisible(total > 0);
    series->setPieSize(0.85);
    c->addSeries(series);
    c->setTitle(total > 0 ? QString() : QStringLiteral("还没有历史号码"));
    QLegend* legend = c->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignRight);
    const QList<QLegendMarker*> markers = legend->markers(series);
    for (int k = 0; k < markers.size() && k < int(slices_.size()); ++k) {
        const PieSlice& p = slices_[static_cast<std::size_t>(k)];
        markers[k]->setLabel(few ? QStringLiteral("%1：%2次").arg(p.label).arg(p.value)
                                 : QStringLiteral("%1: %2").arg(p.label).arg(p.value));
    }
    // A slice per number needs the room of its 28 to 36 legend lines.
    resize(few ? QSize(8880 / 15, 7770 / 15) : QSize(760, 740));
    if (!few) {
        QFont f = legend->font();
        f.setPointSizeF(7);
        legend->setFont(f);
    }
}

}  // namespace zonepick::analysis
