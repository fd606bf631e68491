#include "zonepick/analysis/frmNh.h"

#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

namespace zonepick::analysis {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kDarkGreen(0, 128, 0);
constexpr int kDesignWidth = 11880;
constexpr int kDesignHeight = 8595;

void colour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}  // namespace

frmNh::frmNh(QWidget* parent) : plat::ChartWindow(parent) {
    setObjectName(QStringLiteral("frmNh"));
    setWindowTitle(QStringLiteral("拟合直线参考"));
    setDesignSize(kDesignWidth, kDesignHeight);
    setPrintMenuOnBackground(false);
    setAutoFillBackground(true);

    QFont small = font();
    small.setFamily(QStringLiteral("宋体"));
    small.setPointSizeF(10.5);
    const QColor highlight = palette().color(QPalette::Highlight);

    auto label = [&](const QString& name, const QString& text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAttribute(Qt::WA_TranslucentBackground);
        place(l, at.left(), at.top(), at.width(), at.height());
        return l;
    };
    auto line = [&](QPoint a, QPoint b) { axes_.push_back({a, b, kBlack}); };

    for (int i = 0; i <= 8; ++i) {
        const int L = kFitChartCorner[static_cast<std::size_t>(i)].x(),
                  T = kFitChartCorner[static_cast<std::size_t>(i)].y();
        line({L, T - 190}, {L, T + 2010});
        line({L, T + 2000}, {L + 2700, T + 2000});
        line({L, T - 190}, {L + 50, T - 40});
        line({L + 5, T - 190}, {L - 45, T - 40});
        line({L + 2505, T + 1955}, {L + 2705, T + 2005});
        line({L + 2505, T + 2050}, {L + 2705, T + 2000});
        label(QStringLiteral("Label10_%1").arg(i), QStringLiteral("Y"), {L - 240, T - 115, 135, 255});
        label(QStringLiteral("Label9_%1").arg(i), QStringLiteral("X"), {L + 2520, T + 1565, 135, 255});
        QLabel* title =
            label(QStringLiteral("Label8_%1").arg(i), QStringLiteral("     Y----X图像"), {L + 120, T - 235, 2000, 255});
        title->setFont(small);
        if (i > 0) colour(title, kDarkGreen);
        Label8[static_cast<std::size_t>(i)] = title;
        const QRect places[3] = {i == 0 ? QRect(6480, 6600, 2700, 255) : QRect(L - 120, T - 895, 2700, 255),
                                 i == 0 ? QRect(6480, 6960, 2700, 255) : QRect(L - 120, T - 700, 2700, 255),
                                 i == 0 ? QRect(6480, 7320, 2700, 255) : QRect(L - 120, T - 490, 2700, 255)};
        std::array<QLabel*, 10>* arrays[3] = {&Label5, &Label6, &Label7};
        static const char* const names[3] = {"Label5_%1", "Label6_%1", "Label7_%1"};
        for (int k = 0; k < 3; ++k) {
            QLabel* l = label(QString::fromLatin1(names[k]).arg(i), QString(), places[k]);
            l->setFont(small);
            if (i == 0) colour(l, highlight);
            (*arrays[k])[static_cast<std::size_t>(i)] = l;
        }
    }
    // The entry chart.
    line({240, 6180}, {240, 8380});
    line({240, 8415}, {2940, 8415});
    line({240, 6180}, {290, 6330});
    line({245, 6180}, {195, 6330});
    line({2760, 8370}, {2960, 8420});
    line({2760, 8465}, {2960, 8415});
    label(QStringLiteral("Label10_9"), QStringLiteral("Y"), {0, 6255, 135, 255});
    label(QStringLiteral("Label9_9"), QStringLiteral("X"), {2760, 7980, 135, 255});
    Label8[9] = label(QStringLiteral("Label8_9"), QStringLiteral("输入期号:"), {360, 6000, 1035, 255});
    Label8[9]->setFont(small);
    colour(Label8[9], kDarkGreen);
    QFont entry = font();
    entry.setFamily(QStringLiteral("宋体"));
    entry.setPointSizeF(14.25);
    static const int lefts[5] = {0, 1320, 1650, 1980, 2310};
    for (int k = 1; k <= 4; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(k));
        box->setInputMask(QStringLiteral("9;_"));
        box->setFont(entry);
        box->setAlignment(Qt::AlignCenter);
        box->setTextMargins(0, 0, 0, 0);
        MaskEdBox1[static_cast<std::size_t>(k)] = box;
        place(box, lefts[k], 5940, 285, 375);
        connect(box, &QLineEdit::textChanged, this, [this, k] { MaskEdBox1_Change(k); });
    }

    Label2 =
        label(QStringLiteral("Label2"),
              QStringLiteral("说明:直线拟合表示的是各组号码排除个别特例号码而表现出的整体趋势,具有很高的参考价值.其中A "
                             "表示拟合直线在纵轴的截距,B表示坐标单位距离,R表示直线度(R值越大,分布点越接近直线,"
                             "样本标准差越小)"),
              {8880, 6360, 2775, 1335});
    Label1 =
        label(QStringLiteral("Label1"), QStringLiteral("本图为各位数平均值拟和直线以及参数与前八期拟和直线的对比."),
              {6240, 7800, 2415, 615});
    for (QLabel* l : {Label1, Label2}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        colour(l, highlight);
    }
    Command2 = new QPushButton(QStringLiteral("关闭(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    QFont button = font();
    button.setFamily(QStringLiteral("宋体"));
    button.setPointSizeF(12);
    Command2->setFont(button);
    place(Command2, 8880, 7800, 2655, 615);
    connect(Command2, &QPushButton::clicked, this, &frmNh::Command2_Click);
}

void frmNh::setTexts(int chart, const FitTexts& t) {
    Label5[static_cast<std::size_t>(chart)]->setText(t.A);
    Label6[static_cast<std::size_t>(chart)]->setText(t.B);
    Label7[static_cast<std::size_t>(chart)]->setText(t.R);
}

void frmNh::drawChart(const std::array<int, 5>& values, int chart, const QColor& line, const QColor& points,
                      int firstPoint, bool copyToAverage) {
    strokeFitChart(strokes_, placeFitChart(values, kFitChartCorner[static_cast<std::size_t>(chart)]), line, points,
                   firstPoint);
    if (copyToAverage) strokeFitChart(strokes_, placeFitChart(values, kFitChartCorner[0]), line, points, firstPoint);
}

void frmNh::Form_Load() {
    state::State& s = state::state();
    state::DrawHistory& h = s.history;
    if (!h.HistoryLoaded) {
        (void)state::LoadFig();
        (void)state::LoadFigQuan();
        (void)state::LoadFigHou();
    }
    strokes_.clear();
    const int n = h.DrawCount;
    if (n < 1) return;
    const int m = std::min(n, 8);
    // With eight draws or more the origin is not marked: it is every chart's corner.
    const int firstPoint = n >= 8 ? 1 : 0;
    for (int i = 1; i <= m; ++i) {
        const int r = n - i + 1;
        Label8[static_cast<std::size_t>(i)]->setText(drawChartTitle(r));
        const std::array<int, 5> v = frontNumbers(h, r);
        // A draw whose numbers are all 0 has no straightness: its chart keeps its empty labels.
        if (const auto t = fitTexts(placeFitChart(v, kFitChartCorner[static_cast<std::size_t>(i)]).fit))
            setTexts(i, *t);
        drawChart(v, i, kBlue, kRed, firstPoint, true);
    }
    const std::array<int, 5> means = roundedMeans(h);
    if (const auto t = fitTexts(placeFitChart(means, kFitChartCorner[0]).fit)) setTexts(0, *t);
    drawChart(means, 0, kBlack, kBlack, 0, false);
    update();
}

void frmNh::Form_Activate() {
    MaskEdBox1[1]->setFocus();
    MaskEdBox1[1]->selectAll();
}

void frmNh::MaskEdBox1_Change(int k) {
    if (k >= 1 && k <= 3) {
        QLineEdit* next = MaskEdBox1[static_cast<std::size_t>(k + 1)];
        next->setFocus();
        next->selectAll();
        return;
    }
    if (k != 4) return;
    std::array<QString, 4> texts;
    for (int b = 1; b <= 4; ++b)
        texts[static_cast<std::size_t>(b - 1)] = MaskEdBox1[static_cast<std::size_t>(b)]->text();
    const state::DrawHistory& h = state::state().history;
    const auto row = entryRow(texts, h.DrawCount);
    if (!row) return;
    const std::array<int, 5> v = frontNumbers(h, *row);
    const FitChart chart = placeFitChart(v, kFitChartCorner[9]);
    const auto t = fitTexts(chart.fit);
    if (!t) return;  // all five 0: no straightness, nothing changes
    setTexts(0, *t);
    strokeFitChart(strokes_, chart, kBlue, kRed, 0);
    update();
}

void frmNh::Command2_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmNh::paintEvent(QPaintEvent* event) {
    ChartWindow::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / double(kDesignWidth), height() / double(kDesignHeight));
    auto draw = [&](const std::vector<TwipStroke>& strokes) {
        for (const TwipStroke& s : strokes) {
            QPen pen(s.colour, 0);  // one pixel at any size
            p.setPen(pen);
            p.drawLine(s.a, s.b);
        }
    };
    draw(axes_);
    draw(strokes_);
}

}  // namespace zonepick::analysis
