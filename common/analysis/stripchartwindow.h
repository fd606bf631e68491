#pragma once
// What the strip chart windows of both programs share: pictures and labels
// placed in twips, the activation that puts the window's pointer back to the
// arrow, and the mouse-up of a picture, which is the window's own mouse-up
// (the print menu on the right button).

#include "common/platform/charts/chartcanvas.h"
#include "common/platform/charts/chartwindow.h"

#include <QColor>
#include <QRect>

class QLabel;

namespace common {
inline namespace analysis {

class StripChartWindow : public plat::ChartWindow {
    Q_OBJECT
public:
    explicit StripChartWindow(QWidget* parent = nullptr);

    // The window's pointer back to the default arrow.
    void Form_Activate() override;
    // A button released over the window's background: the print menu on the right button.
    virtual void Form_MouseUp(Qt::MouseButton button) { PopupPrintMenu(button); }
    // A button released over a picture that passes it on.
    void Picture_MouseUp(Qt::MouseButton button) { Form_MouseUp(button); }

protected:
    // A picture 100 units wide and `scaleHeight` high at its designed place;
    // with `passMouseUp` a release over it runs Picture_MouseUp.
    plat::ChartCanvas* addPicture(const QString& name, const QRect& twips, double scaleHeight, bool passMouseUp);
    // A label at its designed place. A vertical label shows one character a line.
    QLabel* addLabel(const QString& name, const QString& text, const QRect& twips, bool vertical = false);
    // A short coloured line of a legend, between two designed points.
    QWidget* addLegendLine(const QString& name, const QPoint& from, const QPoint& to, const QColor& colour);
};

// The text of a label whose characters run down a narrow strip.
QString verticalText(const QString& text);

}  // namespace analysis
}  // namespace common
