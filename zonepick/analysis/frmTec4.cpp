#include "zonepick/analysis/frmTec4.h"

#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/paramstrips.h"
#include "zonepick/analysis/stripload.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace zonepick::analysis {

QCursor pieCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 192, 0), QColor(0, 0, 255),
                                     QColor(255, 0, 255)};
    static const int spans[] = {110, 70, 80, 60, 40};
    int start = 90;
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < 5; ++k) {
        p.setBrush(colours[k]);
        p.drawPie(QRectF(3, 3, 26, 26), start * 16, spans[k] * 16);
        start += spans[k];
    }
    p.end();
    return QCursor(pm, 16, 16);
}

frmTec4::frmTec4(QWidget* parent) : common::StripChartWindow(parent) {
    setObjectName(QStringLiteral("frmTec4"));
    setWindowTitle(QStringLiteral("区间分布"));
    setDesignSize(11880, 8505);

    static const int tops[7] = {0, 0, 1440, 2880, 5760, 4320, 7200};
    for (int k = 1; k <= 6; ++k) {
        auto* p = addPicture(QStringLiteral("Picture%1").arg(k), {840, tops[k], 10815, 1305}, 5, true);
        Picture[static_cast<std::size_t>(k)] = p;
        if (k <= 3) {
            p->setChartCursor(pieCursor());
            p->setToolTip(QStringLiteral("单击左键显示历史号码区间概率饼形图"));
            connect(p, &plat::ChartCanvas::mouseMoved, p, &plat::ChartCanvas::ShowChartCursor);
            connect(p, &plat::ChartCanvas::mouseReleased, this, [this, k](Qt::MouseButton b) {
                if (b == Qt::LeftButton) Picture_Click(k);
            });
        }
    }
    static const int captionTops[3] = {480, 2040, 3360};
    static const char* const captionNames[3] = {"Label3_7", "Label3_6", "Label3_2"};
    for (int k = 0; k < 3; ++k)
        intervalCaption[static_cast<std::size_t>(k)] = addLabel(
            QLatin1String(captionNames[k]), QString::fromUtf8(kIntervalCaptions[k]), {120, captionTops[k], 615, 255});

    const QColor yellow(255, 255, 0), magenta(255, 0, 255);
    struct Legend {
        const char* line;
        int y;
        QColor colour;
        const char* label;
        const char* text;
        int top, width, height;
    };
    const Legend legends[] = {
        {"Line1_4", 4440, yellow, "Label3_4", "奇数个数", 4560, 735, 255},
        {"Line1_5", 5040, magenta, "Label3_5", "偶数个数", 5160, 735, 255},
        {"Line1_2", 5880, yellow, "Label3_3", "小数个数", 6000, 735, 255},
        {"Line1_3", 6480, magenta, "Label3_8", "大数个数", 6600, 735, 255},
        {"Line1_1", 7320, yellow, "Label3_1", "个位小数个数", 7440, 855, 375},
        {"Line1_0", 7920, magenta, "Label3_0", "个位大数个数", 8040, 855, 375},
    };
    for (const Legend& l : legends) {
        addLegendLine(QLatin1String(l.line), {0, l.y}, {720, l.y}, l.colour);
        QLabel* label = addLabel(QLatin1String(l.label), QString::fromUtf8(l.text), {0, l.top, l.width, l.height});
        label->setWordWrap(true);
    }
    // Beside Picture1, 2, 3, 5, 4, 6, top to bottom.
    static const int order[6] = {1, 2, 3, 5, 4, 6};
    static const int fiveTops[6] = {0, 1440, 2880, 4320, 5760, 7160};
    static const int zeroTops[6] = {1200, 2640, 4080, 5520, 6960, 8400};
    static const int topNames[6] = {5, 4, 3, 1, 2, 0};
    static const char* const zeroNames[6] = {"Label6", "Label4", "Label5", "Label1", "Label8_1", "Label8_0"};
    for (int k = 0; k < 6; ++k) {
        topLabel[static_cast<std::size_t>(order[k])] =
            addLabel(QStringLiteral("Label7_%1").arg(topNames[k]), QStringLiteral("5"), {11670, fiveTops[k], 375, 255});
        addLabel(QLatin1String(zeroNames[k]), QStringLiteral("0"), {11670, zeroTops[k], 375, 255});
    }
}

std::map<QString, plat::ChartCanvas*> frmTec4::pictures() const {
    std::map<QString, plat::ChartCanvas*> out;
    for (int k = 1; k <= 6; ++k) out[QStringLiteral("Picture%1").arg(k)] = Picture[static_cast<std::size_t>(k)];
    return out;
}

void frmTec4::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state::State& s = state::state();
    for (const auto& [name, p] : pictures()) p->Cls();
    loadFiguresIfNeeded();
    const int zone = s.analysis.AnalysisZone;
    const int top = intervalScaleHeight(zone);
    for (int k = 1; k <= 6; ++k) {
        Picture[static_cast<std::size_t>(k)]->setScaleHeight(top);
        topLabel[static_cast<std::size_t>(k)]->setText(QString::number(top));
    }
    const StripViews views = intervalViews(s.history, zone);
    for (const auto& [name, p] : pictures()) p->addMarks(views.at(name).marks);
    QApplication::restoreOverrideCursor();
}

void frmTec4::Picture_Click(int index) {
    if (index < 1 || index > 3) return;
    state::state().analysis.PieMode = 0;
    openAnalysisWindow(AnalysisWindow::firCir, ShowHow::Modal);
}

}  // namespace zonepick::analysis
