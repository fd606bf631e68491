#include "zonepick/analysis/frmTec.h"

#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/stripload.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace zonepick::analysis {

frmTec::frmTec(QWidget* parent) : common::StripChartWindow(parent) {
    setObjectName(QStringLiteral("frmTec"));
    setWindowTitle(QStringLiteral("参数参考分析"));
    setDesignSize(11880, 8595);

    Picture1 = addPicture(QStringLiteral("Picture1"), {720, 0, 10815, 1815}, 165, false);
    Picture5 = addPicture(QStringLiteral("Picture5"), {720, 1890, 10815, 1575}, 5, true);
    Picture4 = addPicture(QStringLiteral("Picture4"), {720, 3540, 10815, 1575}, 4, true);
    // The longest run passes no release on: no print menu over it.
    Picture6 = addPicture(QStringLiteral("Picture6"), {720, 5190, 10815, 1575}, 4, false);
    Picture2 = addPicture(QStringLiteral("Picture2"), {720, 6840, 10815, 1575}, 4, true);
    Picture1->setToolTip(QStringLiteral("单击左键将会得到本图带坐标的放大效果"));
    Picture1->setChartCursor(plat::chartCursor());
    connect(Picture1, &plat::ChartCanvas::mouseMoved, this, &frmTec::Picture1_MouseMove);
    connect(Picture1, &plat::ChartCanvas::mouseReleased, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Picture1_Click();
        Picture_MouseUp(b);
    });

    QFont caption = font();
    caption.setFamily(QStringLiteral("宋体"));
    caption.setPointSizeF(10.5);
    QFont big = caption;
    big.setPointSizeF(12);
    addLabel(QStringLiteral("Label1"), QStringLiteral("最近百次历史号总和"), {120, 0, 255, 2295}, true)
        ->setFont(caption);
    addLabel(QStringLiteral("Label2"), QStringLiteral("刻度单位为5"), {360, 360, 255, 1215}, true);
    addLabel(QStringLiteral("Label13"), QStringLiteral("与上期重号个数"), {360, 2040, 255, 1575}, true)
        ->setFont(caption);
    addLabel(QStringLiteral("Label4"), QStringLiteral("连顺号个数"), {360, 3720, 255, 1215}, true)->setFont(big);
    addLabel(QStringLiteral("Label16"), QStringLiteral("最大顺阶次"), {360, 5400, 255, 1215}, true)->setFont(big);
    addLabel(QStringLiteral("Label3"), QStringLiteral("个位同号个数"), {360, 7080, 255, 1335}, true)->setFont(caption);
    Label6 = addLabel(QStringLiteral("Label6"), QStringLiteral("000"), {11565, 0, 375, 255});
    addLabel(QStringLiteral("Label5"), QStringLiteral("0"), {11565, 1650, 375, 255});
    addLabel(QStringLiteral("Label14_1"), QStringLiteral("5"), {11565, 1890, 375, 255});
    addLabel(QStringLiteral("Label15_1"), QStringLiteral("0"), {11565, 3330, 375, 255});
    addLabel(QStringLiteral("Label11"), QStringLiteral("4"), {11565, 3550, 375, 255});
    addLabel(QStringLiteral("Label12"), QStringLiteral("0"), {11565, 4980, 375, 255});
    addLabel(QStringLiteral("Label7_5"), QStringLiteral("4"), {11565, 5160, 375, 255});
    addLabel(QStringLiteral("Label7_4"), QStringLiteral("0"), {11565, 6620, 375, 255});
    addLabel(QStringLiteral("Label14_0"), QStringLiteral("4"), {11565, 6820, 375, 255});
    addLabel(QStringLiteral("Label15_0"), QStringLiteral("0"), {11565, 8280, 375, 255});
}

std::map<QString, plat::ChartCanvas*> frmTec::pictures() const {
    return {{QStringLiteral("Picture1"), Picture1},
            {QStringLiteral("Picture5"), Picture5},
            {QStringLiteral("Picture4"), Picture4},
            {QStringLiteral("Picture6"), Picture6},
            {QStringLiteral("Picture2"), Picture2}};
}

void frmTec::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state::State& s = state::state();
    for (const auto& [name, p] : pictures()) p->Cls();
    SumScaleMax = sumScaleMax(s.shape.Bitnum);
    Label6->setText(QString::number(SumScaleMax));
    for (const auto& [name, p] : pictures())
        p->setScaleHeight(std::max(1.0, standardScaleHeight(name, s.shape.Bitnum)));
    loadFiguresIfNeeded();
    const StripViews views = standardParameterViews(s.history, s.analysis.AnalysisZone, s.shape.Bitnum);
    for (const auto& [name, p] : pictures()) p->addMarks(views.at(name).marks);
    QApplication::restoreOverrideCursor();
}

void frmTec::Picture1_Click() { openAnalysisWindow(AnalysisWindow::frmBigt, ShowHow::Show); }

}  // namespace zonepick::analysis
