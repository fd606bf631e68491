#include "zonepick/analysis/frmTec3.h"

#include "common/analysis/stripchart.h"
#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/stripload.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLabel>

namespace zonepick::analysis {

frmTec3::frmTec3(QWidget* parent) : common::StripChartWindow(parent) {
    setObjectName(QStringLiteral("frmTec3"));
    setWindowTitle(QStringLiteral("轴距走势"));
    setDesignSize(11880, 8595);

    Picture1 = addPicture(QStringLiteral("Picture1"), {840, 0, 10815, 4185}, 35, true);
    Picture2 = addPicture(QStringLiteral("Picture2"), {840, 4320, 10815, 4185}, 35, true);
    QFont caption = font();
    caption.setFamily(QStringLiteral("宋体"));
    caption.setPointSizeF(12);
    addLabel(QStringLiteral("Label3"), QStringLiteral("最大差值走势"), {240, 1200, 375, 1935}, true)->setFont(caption);
    Label9 = addLabel(QStringLiteral("Label9"), axisDistanceCaption(state::FrontZone), {240, 5520, 375, 2655}, true);
    Label9->setFont(caption);
    Label7_5 = addLabel(QStringLiteral("Label7_5"), QStringLiteral("7"), {11670, 0, 375, 255});
    addLabel(QStringLiteral("Label5"), QStringLiteral("0"), {11670, 4080, 375, 255});
    Label7_2 = addLabel(QStringLiteral("Label7_2"), QStringLiteral("7"), {11670, 4320, 375, 255});
    addLabel(QStringLiteral("Label8"), QStringLiteral("0"), {11670, 8400, 375, 255});
}

void frmTec3::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state::State& s = state::state();
    Picture1->Cls();
    Picture2->Cls();
    const int bitnum = s.shape.Bitnum;
    for (plat::ChartCanvas* p : {Picture1, Picture2}) p->setScaleHeight(bitnum > 0 ? bitnum : 1);
    Label7_2->setText(QString::number(bitnum));
    Label7_5->setText(QString::number(bitnum));
    loadFiguresIfNeeded();
    const int zone = s.analysis.AnalysisZone;
    if (zone == state::FrontZone || zone == state::WholeZone)
        Label9->setText(common::verticalText(axisDistanceCaption(zone)));
    const StripViews views = axisDistanceViews(s.history, zone, bitnum);
    Picture1->addMarks(views.at(QStringLiteral("Picture1")).marks);
    Picture2->addMarks(views.at(QStringLiteral("Picture2")).marks);
    QApplication::restoreOverrideCursor();
}

}  // namespace zonepick::analysis
