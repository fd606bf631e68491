#include "zonepick/analysis/frmTec2.h"

#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/stripload.h"
#include "zonepick/state/state.h"

#include <QLabel>

namespace zonepick::analysis {

frmTec2::frmTec2(QWidget* parent) : common::StripChartWindow(parent) {
    setObjectName(QStringLiteral("frmTec2"));
    setWindowTitle(QStringLiteral("高阶连号最大阶次及拟合直线参数走势"));
    setDesignSize(11880, 8505);

    Picture4 = addPicture(QStringLiteral("Picture4"), {120, 240, 11535, 2535}, 15, true);
    Picture2 = addPicture(QStringLiteral("Picture2"), {120, 3000, 11535, 2535}, 1, true);
    Picture3 = addPicture(QStringLiteral("Picture3"), {120, 5760, 11535, 2535}, 20, true);

    const QColor highlight = palette().color(QPalette::Highlight);
    auto title = [&](const char* name, const char* text, QRect at) {
        QLabel* l = addLabel(QLatin1String(name), QString::fromUtf8(text), at);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, highlight);
        l->setPalette(p);
    };
    title("Label2", "最近百次开奖号码复杂度走势图:", {120, 45, 6015, 255});
    title("Label3", "最近百次开奖号码拟合直线直线度走势曲线图(Y轴为0~1区间):", {0, 2805, 8055, 255});
    title("Label4", "最近百次开奖号码拟合直线纵轴截距走势曲线图(Y轴为-10~10区间):", {120, 5550, 8055, 255});
    addLabel(QStringLiteral("Label6"), QStringLiteral("15"), {11640, 200, 255, 255});
    addLabel(QStringLiteral("Label5_2"), QStringLiteral("10"), {11655, 1013, 240, 255});
    addLabel(QStringLiteral("Label5_1"), QStringLiteral("5"), {11655, 1826, 135, 255});
    addLabel(QStringLiteral("Label5_0"), QStringLiteral("0"), {11655, 2640, 135, 255});
    addLabel(QStringLiteral("Label7_3"), QStringLiteral("1"), {11655, 2960, 375, 255});
    addLabel(QStringLiteral("Label7_2"), QStringLiteral("0"), {11655, 5400, 375, 255});
    addLabel(QStringLiteral("Label7_1"), QStringLiteral("10"), {11655, 5720, 375, 255});
    addLabel(QStringLiteral("Label7_4"), QStringLiteral("0"), {11655, 6940, 375, 255});
    addLabel(QStringLiteral("Label7_0"), QStringLiteral("-10"), {11655, 8160, 375, 255});
}

std::map<QString, plat::ChartCanvas*> frmTec2::pictures() const {
    return {{QStringLiteral("Picture4"), Picture4},
            {QStringLiteral("Picture2"), Picture2},
            {QStringLiteral("Picture3"), Picture3}};
}

void frmTec2::Form_Load() {
    loadStripPictures(pictures(),
                      [](const state::State& s) { return advancedParameterViews(s.history, s.analysis.AnalysisZone); });
}

}  // namespace zonepick::analysis
