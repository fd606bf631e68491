/*
 * Draws three kinds of two-level wave with one window class, the kind choosing texts, layout and
 * data. The constructor creates the pictures and labels once, a single tall strip for the sum
 * parity or one strip per possible position. Each activation then makes sure the history is
 * loaded, clears the pictures and draws the waves again from the shared state.
 */
#include "digitpick/analysis/pulsecharts.h"

#include "digitpick/state/loaders.h"
#include "digitpick/state/state.h"

#include <QLabel>

namespace digitpick::analysis {

namespace {

struct PulseTexts {
    const char* name;
    const char* caption;
    const char* upper;
    const char* lower;
    const char* side;  // the position's label, after "p "
};

// The upper text names even or big and the lower one odd or small, matching pulseLevels, where
// true means the lower level.
PulseTexts textsOf(PulseKind k) {
    switch (k) {
    case PulseKind::SumParity:
        return {"FrmSumjo", "码和奇偶脉冲走势（鼠标右键可以选择打印）", "偶", "奇", "各码数和奇偶性"};
    case PulseKind::BigSmall: return {"Frmbm", "各位大小脉冲走势（鼠标右键可以选择打印）", "大", "小", "位大小性"};
    case PulseKind::OddEven: return {"Frmjo", "各位奇偶脉冲走势（鼠标右键可以选择打印）", "偶", "奇", "位奇偶性"};
    }
    // Only a value outside the enum gets here, and its texts are all null.
    return {};
}

}  // namespace

PulseChart::PulseChart(PulseKind kind, QWidget* parent) : StripChartWindow(parent), kind_(kind) {
    const PulseTexts t = textsOf(kind);
    setObjectName(QString::fromLatin1(t.name));
    setWindowTitle(QString::fromUtf8(t.caption));
    setDesignSize(11880, 7560);
    if (kind == PulseKind::SumParity) {
        // The sum parity uses slot 0, while the position strips use slots 1 and up.
        Picture1[0] = addPicture(QStringLiteral("Picture1_0"), {360, 0, 11295, 7290}, 1.2, true);
        lb1[0] = addLabel(QStringLiteral("lb1_0"), QString::fromUtf8(t.side), {120, 2640, 255, 1575}, true);
        Label2[0] = addLabel(QStringLiteral("Label2_0"), QString::fromUtf8(t.upper), {11680, 480, 255, 255});
        Label2[1] = addLabel(QStringLiteral("Label2_1"), QString::fromUtf8(t.lower), {11680, 6720, 255, 255});
        return;
    }
    // Strips are made for every possible position, whatever the game; activation shows or hides
    // them, so a changed position count needs no new widgets.
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        // Strips 1050 high at steps of 1080 leave a gap of 30; the seventh starts at 6480 and ends
        // at 7530, inside the height of 7560.
        const int top = 1080 * (p - 1);
        const int left = p == 1 ? 11680 : 11685;
        const auto i = static_cast<std::size_t>(p);
        Picture1[i] = addPicture(QStringLiteral("Picture1_%1").arg(p), {360, top, 11295, 1050}, 1.2, true);
        lb1[i - 1] = addLabel(QStringLiteral("lb1_%1").arg(p - 1),
                              QStringLiteral("%1 ").arg(p) + QString::fromUtf8(t.side), {120, top, 255, 975}, true);
        // Labels go in pairs, upper then lower: position 3 has Label2[4] and Label2[5].
        Label2[2 * (i - 1)] =
            addLabel(QStringLiteral("Label2_%1").arg(2 * (p - 1)), QString::fromUtf8(t.upper), {left, top, 255, 255});
        Label2[2 * (i - 1) + 1] = addLabel(QStringLiteral("Label2_%1").arg(2 * (p - 1) + 1), QString::fromUtf8(t.lower),
                                           {left, top + 840, 255, 255});
    }
}

void PulseChart::Form_Activate() {
    StripChartWindow::Form_Activate();
    state::State& s = state::state();
    // Loads only when no history is in memory and its database is there. The result is dropped, so
    // the strips draw whatever the history then holds.
    if (!s.history.HistoryLoaded && s.db.HistoryDb) (void)state::LoadFig();
    // Slots this kind does not use hold no picture, hence the null test.
    for (plat::ChartCanvas* c : Picture1)
        if (c) c->Cls();
    if (kind_ == PulseKind::SumParity) {
        Picture1[0]->draw(pulseSegments(pulseLevels(s.history, kind_, 1)));
        shown_ = 1;
        return;
    }
    // Only the positions the game has: the others hold no flags.
    shown_ = pulseStrips(kind_, s.shape.PositionCount);
    // Runs over all positions, not just those shown, so that strips hidden for a smaller game come
    // back. With five positions, strips 6 and 7 are hidden and stay cleared.
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const bool on = p <= shown_;
        const auto i = static_cast<std::size_t>(p);
        Picture1[i]->setVisible(on);
        lb1[i - 1]->setVisible(on);
        Label2[2 * (i - 1)]->setVisible(on);
        Label2[2 * (i - 1) + 1]->setVisible(on);
        if (on) Picture1[i]->draw(pulseSegments(pulseLevels(s.history, kind_, p)));
    }
}

}  // namespace digitpick::analysis
