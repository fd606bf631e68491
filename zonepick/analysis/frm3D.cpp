#include "zonepick/analysis/frm3D.h"

#include "zonepick/analysis/trendviews.h"
#include "zonepick/state/state.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zonepick::analysis {

frm3D::frm3D(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm3D"));
    setWindowTitle(QStringLiteral("历史号码走势3D跟踪显示"));
    setModal(true);
    resize(792, 567);

    MSChart1 = new plat::Chart3D(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setChartType(plat::ChartType::Line3D);
    MSChart1->setToolTip(QStringLiteral("按住鼠标左键拖动可以旋转三维图形"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    static const char* const captions[12] = {"3D条形(时变)", "3D折线(时变)", "3D梯形(时变)", "2D条形(时变)",
                                             "2D折线(时变)", "3D面积(时变)", "3D梯形(位变)", "3D条形(位变)",
                                             "3D折线(位变)", "3D面积(位变)", "2D条形(位变)", "2D折线(位变)"};
    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(captions[i]), Frame1);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[static_cast<std::size_t>(i)] = b;
        grid->addWidget(b, i / 6, i % 6);
        connect(b, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // The chart opens as a 3-D line chart.
    Option1[1]->setChecked(true);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(MSChart1, 1);
    layout->addLayout(bottom);
}

void frm3D::Form_Load() {
    const state::State& s = state::state();
    plat::ChartData data = trendChartData(s.history, s.analysis.AnalysisZone);
    const bool built = data.seriesCount() > 0;
    MSChart1->setData(std::move(data));
    MSChart1->setLegendShown(built);
}

void frm3D::Option1_Click(int Index) {
    const auto type = optionIndexToChartType(Index);
    if (!type) return;
    Option1[static_cast<std::size_t>(Index)]->setChecked(true);
    MSChart1->setChartType(*type);
}

}  // namespace zonepick::analysis
