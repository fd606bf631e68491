/*
 * Charts the draw history either with all positions together or for a single one, as the shared
 * TrendPosition says. Form_Load must run before a single position is drawn, since the means it
 * computes are zero until then. The buttons store a position and redraw; activation redraws too,
 * so a position set elsewhere shows up when the window comes forward.
 */
#include "zonepick/analysis/FrmBigb.h"

#include "zonepick/analysis/trendviews.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace zonepick::analysis {

FrmBigb::FrmBigb(QWidget* parent) : plat::ChartWindow(parent) {
    setObjectName(QStringLiteral("FrmBigb"));
    setWindowTitle(QStringLiteral(
        "历史号码各位走势观察放大图(单独位观察时,黄线为理想均值,红线为样本均值,绿线为加权平均K线走势):"));
    setDesignSize(11880, 8490);

    Picture1 = new plat::ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // laidOut computes label heights from the same kPositionScaleHeight, so the canvas scale and
    // that formula must change together.
    Picture1->setScale({0, 0, kPositionScaleWidth, kPositionScaleHeight});
    Picture1->setToolTip(QStringLiteral("鼠标右键可以选择打印"));
    place(Picture1, 80, 0, 11580, 7860);
    connect(Picture1, &plat::ChartCanvas::mouseReleased, this, &FrmBigb::PopupPrintMenu);

    // Label k shows 2k, from 0 at the bottom to 36 at the top. These are design positions; laidOut
    // later moves each label vertically to its grid line.
    for (int k = 0; k <= 18; ++k) {
        auto* l = new QLabel(QString::number(2 * k), this);
        l->setObjectName(QStringLiteral("Label8_%1").arg(k));
        Label8[static_cast<std::size_t>(k)] = l;
        place(l, 11685, k == 0 ? 7680 : (18 - k) * 426, 255, 255);
    }

    static const char* const captions[8] = {"",
                                            "第一位走势(&O)",
                                            "第二位走势(&T)",
                                            "第三位走势(&R)",
                                            "第四位走势(&F)",
                                            "第五位走势(&V)",
                                            "第六位走势(&X)",
                                            "第七位走势(&S)"};
    // Slot 0 stays empty so that the button index is the draw position itself.
    for (int i = 1; i <= 7; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[static_cast<std::size_t>(i)] = b;
        place(b, 840 + (i - 1) * 1440, 7920, 1455, 495);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

void FrmBigb::laidOut() {
    // Label8[18] is the last label created, so once it exists the others do too.
    if (!Picture1 || !Label8[18]) return;
    const QRect area = Picture1->contentsRect().translated(Picture1->pos());
    for (int k = 0; k <= 18; ++k) {
        QLabel* l = Label8[static_cast<std::size_t>(k)];
        // Chart values grow upwards and pixels downwards, hence the subtraction. For k = 0 the
        // fraction is 1 and y is the bottom of the picture: with a top of 0 and a height of 400, y
        // is 400, and a label 16 high would start at 392. The clamp then keeps it inside the
        // window.
        const double y = area.top() + (kPositionScaleHeight - 2 * k) / kPositionScaleHeight * area.height();
        const int top = std::clamp(int(std::lround(y - l->height() / 2.0)), 0, std::max(0, height() - l->height()));
        l->move(l->x(), top);
    }
}

// The means are a snapshot: a redraw does not recompute them, so this must run again after the
// history or the zone sizes change.
void FrmBigb::Form_Load() {
    const state::State& s = state::state();
    SampleMean = sampleMeans(s.history);
    for (int p = 1; p <= 7; ++p)
        IdealMean[static_cast<std::size_t>(p)] = idealMean(p, s.shape.Bitnum, s.shape.BitnumHou);
}

void FrmBigb::Form_Activate() { Redraw(); }

void FrmBigb::Command1_Click(int Index) {
    if (Index < 1 || Index > 7) return;
    // Kept in the shared state and not in the window, so later activations draw the same position.
    state::state().analysis.TrendPosition = Index;
    Redraw();
}

void FrmBigb::Redraw() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const state::State& s = state::state();
    Picture1->Cls();
    Picture1->addMarks(positionGrid().marks);
    const int p = s.analysis.TrendPosition;
    plat::ChartPicture view;
    // Any value outside 1 to 7 selects the view of all positions; the test also keeps the two
    // array lookups in range.
    if (p >= 1 && p <= 7) {
        setWindowTitle(singlePositionCaption(p));
        view = singlePositionView(s.history, p, SampleMean[static_cast<std::size_t>(p)],
                                  IdealMean[static_cast<std::size_t>(p)]);
    } else {
        setWindowTitle(allPositionsCaption());
        view = allPositionsView(s.history);
    }
    Picture1->draw(view);
    QApplication::restoreOverrideCursor();
}

}  // namespace zonepick::analysis
