#pragma once
// The probability bar of a number: a low box on a scale a few units wide, in
// which a blue bar grows with the number's figure. The length is
// slope * figure - offset units, cut at 0 and at the box's width, and the bar
// fills the box's height. The figure is written over the bar by a BarLabel,
// in one colour where the bar lies under it and another elsewhere, so that it
// reads on both.

#include <QColor>
#include <QFrame>
#include <QLabel>

namespace common {
inline namespace analysis {

struct BarScale {
    double slope = 2;
    double offset = 2;
    double width = 6;  // the box, in the same units

    // Units of bar for `figure`, within 0..width.
    double length(double figure) const;
    // The share of the box's width the bar covers, 0..1.
    double fraction(double figure) const;
};

// The scale of a number's share of the drawn numbers, in percent, in a zone
// of `zoneSize` numbers: a number drawn at the zone's expected share
// (100 / zoneSize) fills half the box, one at two thirds of it or less shows
// no bar and one at four thirds or more fills the box. Tied to the zone size,
// so that the bars move over any history of any game; no bar without numbers.
BarScale shareScale(int zoneSize, double width = 6);

// The box. It keeps its bar across repaints; children (a value label over
// the bar) are the caller's.
class ProbabilityBar : public QFrame {
    Q_OBJECT
public:
    explicit ProbabilityBar(QWidget* parent = nullptr);

    // Draws the bar of `figure` on `scale`.
    void setFigure(double figure, const BarScale& scale);
    // No bar.
    void clearBar();
    double fraction() const { return fraction_; }
    void setBarColour(const QColor& c);
    QColor barColour() const { return colour_; }
    // The part of the box the bar covers, in the box's coordinates; empty without a bar.
    QRect filledRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void barChanged();

    double fraction_ = 0;
    QColor colour_{0, 0, 255};
};

// A label laid over a ProbabilityBar (its parent): its text is drawn in
// `onBar` over the filled part and in `onBox` over the rest. Over any other
// parent it is drawn in `onBox` only.
class BarLabel : public QLabel {
    Q_OBJECT
public:
    explicit BarLabel(QWidget* parent = nullptr);

    void setTextColours(const QColor& onBox, const QColor& onBar);
    QColor onBoxColour() const { return onBox_; }
    QColor onBarColour() const { return onBar_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor onBox_{192, 0, 0};
    QColor onBar_{255, 255, 255};
};

}  // namespace analysis
}  // namespace common
