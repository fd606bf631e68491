#include "zonepick/analysis/frmTec5.h"

#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/stripload.h"
#include "zonepick/state/state.h"

#include <QLabel>

namespace zonepick::analysis {

frmTec5::frmTec5(QWidget* parent) : common::StripChartWindow(parent) {
    setObjectName(QStringLiteral("frmTec5"));
    setWindowTitle(QStringLiteral("和数分类参数"));
    setDesignSize(11880, 8490);
    // No print command: a release anywhere does nothing.
    setPrintMenuOnBackground(false);

    Picture1 = addPicture(QStringLiteral("Picture1"), {480, 0, 11055, 2625},
                          sumClassScaleHeight(QStringLiteral("Picture1")), false);
    Picture2 = addPicture(QStringLiteral("Picture2"), {480, 2745, 11055, 1785},
                          sumClassScaleHeight(QStringLiteral("Picture2")), false);
    Picture3 = addPicture(QStringLiteral("Picture3"), {480, 4635, 11055, 1785},
                          sumClassScaleHeight(QStringLiteral("Picture3")), false);
    Picture4 = addPicture(QStringLiteral("Picture4"), {480, 6540, 11055, 1785},
                          sumClassScaleHeight(QStringLiteral("Picture4")), false);

    QFont caption = font();
    caption.setFamily(QStringLiteral("宋体"));
    caption.setPointSizeF(10.5);
    addLabel(QStringLiteral("Label1_2"), QStringLiteral("遗漏之和"), {120, 600, 255, 1455}, true)->setFont(caption);
    addLabel(QStringLiteral("Label1_3"), QStringLiteral("奇数之和"), {120, 3000, 255, 1095}, true)->setFont(caption);
    addLabel(QStringLiteral("Label1_5"), QStringLiteral("偶数之和"), {120, 5040, 255, 1095}, true)->setFont(caption);
    addLabel(QStringLiteral("Label1_4"), QStringLiteral("个位数之和"), {120, 6840, 255, 1335}, true)->setFont(caption);
    struct Value {
        const char* name;
        const char* text;
        int top;
    };
    const Value values[] = {{"Label7_5", "80", 0},     {"Label7_0", "40", 1230},  {"Label6", "0", 2520},
                            {"Label7_4", "150", 2700}, {"Label5_4", "100", 3270}, {"Label5_3", "50", 3840},
                            {"Label4", "0", 4410},     {"Label7_3", "150", 4600}, {"Label5_2", "100", 5166},
                            {"Label5_1", "50", 5732},  {"Label5_0", "0", 6300},   {"Label7_2", "50", 6480},
                            {"Label2", "0", 8240}};
    for (const Value& v : values) addLabel(QLatin1String(v.name), QLatin1String(v.text), {11560, v.top, 375, 255});
}

std::map<QString, plat::ChartCanvas*> frmTec5::pictures() const {
    return {{QStringLiteral("Picture1"), Picture1},
            {QStringLiteral("Picture2"), Picture2},
            {QStringLiteral("Picture3"), Picture3},
            {QStringLiteral("Picture4"), Picture4}};
}

void frmTec5::Form_Load() {
    loadStripPictures(pictures(),
                      [](const state::State& s) { return sumClassViews(s.history, s.analysis.AnalysisZone); });
}

}  // namespace zonepick::analysis
