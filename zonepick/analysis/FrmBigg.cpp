/*
 * Charts the deviation of one draw position at a time, on request. Form_Load sees to it that both
 * the front and the back history are loaded, and each button then clears the picture and draws its
 * own position from that shared history. The choice is not stored, and activation draws nothing,
 * so the picture has no curve until a button is pressed.
 */
#include "zonepick/analysis/FrmBigg.h"

#include "zonepick/analysis/trendviews.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace zonepick::analysis {

FrmBigg::FrmBigg(QWidget* parent) : plat::ChartWindow(parent) {
    setObjectName(QStringLiteral("FrmBigg"));
    setWindowTitle(QStringLiteral("历史号理想标准差走势(绿线为加权平均K线走势)"));
    setDesignSize(11880, 8505);

    Picture1 = new plat::ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The view drawn later is expressed in this scale, so it has to be set before the first draw.
    Picture1->setScale({0, 0, kDeviationScaleWidth, kDeviationScaleHeight});
    place(Picture1, 0, 0, 11655, 7815);

    Label1 = new QLabel(QStringLiteral("+20"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The scale's ends, right-aligned to the window's edge, wide enough for
    // their sign and two digits.
    place(Label1, 11460, 0, 420, 255);
    Label2 = new QLabel(QStringLiteral("-20"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    place(Label2, 11460, 7680, 420, 255);
    // Both labels get the same fixed pixel size, so the text does not grow with the system font
    // and outrun the narrow space at the edge.
    for (QLabel* l : {Label1, Label2}) {
        QFont small = l->font();
        small.setPixelSize(10);
        l->setFont(small);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    static const char* const captions[8] = {"",
                                            "第一位标准差(&O)",
                                            "第二位标准差(&T)",
                                            "第三位标准差(&R)",
                                            "第四位标准差(&F)",
                                            "第五位标准差(&V)",
                                            "第六位标准差(&S)",
                                            "第七位标准差(&E)"};
    // Buttons step by 1680 but are 1695 wide, so neighbours overlap by 15 units and leave no gap.
    // The seventh ends at 10080 + 1695 = 11775, within the design width of 11880.
    for (int k = 1; k <= 7; ++k) {
        auto* b = new QPushButton(QString::fromUtf8(captions[k]), this);
        b->setObjectName(QStringLiteral("cmdbzc_%1").arg(k));
        cmdbzc[static_cast<std::size_t>(k)] = b;
        place(b, 1680 * (k - 1), 7920, 1695, 495);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdbzc_Click(k); });
    }
    // Only the window's own background pops the print menu here, not the picture.
}

// The two flags are tested separately because front and back are loaded by separate calls; a part
// that is already loaded is not read again.
void FrmBigg::Form_Load() {
    Picture1->hideLabels();
    state::DrawHistory& h = state::state().history;
    if (!h.HistoryLoaded) (void)state::LoadFig();
    // The back positions read figHou's deviations.
    if (!h.HistoryLoadedHou) (void)state::LoadFigHou();
}

void FrmBigg::Form_Activate() {
    // The pointer of a redraw left behind by another window returns to the arrow.
    unsetCursor();
}

void FrmBigg::cmdbzc_Click(int Index) {
    // Index 0 is an unused slot in the button array and no position, so it is turned away with the
    // rest.
    if (Index < 1 || Index > 7) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The old curve and labels go first; otherwise the new position would be drawn over the
    // previous one.
    Picture1->Cls();
    Picture1->hideLabels();
    Picture1->draw(deviationView(state::state().history, Index));
    // Override cursors form a stack, so each set needs exactly one restore; a return added between
    // the two would leave the wait cursor on the whole application.
    QApplication::restoreOverrideCursor();
}

}  // namespace zonepick::analysis
