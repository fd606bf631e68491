#pragma once
// Labels used as flat buttons on a frame: the mouse over a label takes its
// border away, a press gives it back, the mouse over the frame outside the
// labels gives every label its border back. A release over the pressed label
// is its click.

#include <QObject>

#include <vector>

class QLabel;
class QWidget;

namespace common {
inline namespace shell {

class HoverLabels : public QObject {
    Q_OBJECT
public:
    HoverLabels(QWidget* frame, std::vector<QLabel*> labels, QObject* parent = nullptr);

    void showBorders();

signals:
    void clicked(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* frame_;
    std::vector<QLabel*> labels_;
};

}  // namespace shell
}  // namespace common
