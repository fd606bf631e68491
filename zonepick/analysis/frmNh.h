#pragma once
// The fitted-line reference window: the fitted line of the front numbers of
// each of the eight latest draws in a small chart of its own, all of them
// laid over each other in the average chart with the line of the rounded
// per-position means in black, and an entry chart for any draw row typed
// into four one-digit boxes. Drawn on the window's own surface in twips;
// the draw charts and the average chart once, when it loads.

#include "common/platform/charts/chartwindow.h"
#include "zonepick/analysis/fittedlineview.h"

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zonepick::analysis {

class frmNh : public plat::ChartWindow {
    Q_OBJECT
public:
    explicit frmNh(QWidget* parent = nullptr);

    void Form_Load();
    // The focus into the first entry box.
    void Form_Activate() override;
    // Box k (1..4) changed: boxes 1..3 pass the focus on; box 4 draws the
    // row the four boxes name, if they name one.
    void MaskEdBox1_Change(int k);
    void Command2_Click();

    // Chart i: 0 the average chart, 1..8 the draw charts; 9 the entry chart.
    std::array<QLabel*, 10> Label5{};        // "A=" (0..8)
    std::array<QLabel*, 10> Label6{};        // "B="
    std::array<QLabel*, 10> Label7{};        // "R="
    std::array<QLabel*, 10> Label8{};        // titles; Label8(9) "输入期号:"
    std::array<QLineEdit*, 5> MaskEdBox1{};  // 1..4
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command2 = nullptr;

    // What is drawn on the surface beyond the axes, in drawing order.
    const std::vector<TwipStroke>& strokes() const { return strokes_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawChart(const std::array<int, 5>& values, int chart, const QColor& line, const QColor& points,
                   int firstPoint, bool copyToAverage);
    void setTexts(int chart, const FitTexts& t);

    std::vector<TwipStroke> axes_;
    std::vector<TwipStroke> strokes_;
};

}  // namespace zonepick::analysis
