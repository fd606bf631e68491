/*
 * Runs hover borders and clicks through one event filter, installed on the frame and on each
 * label. The label's frame style is the only record of the hover state. A move that reaches the
 * frame resets it for the whole set through showBorders.
 */
#include "common/shell/hovereffects.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace common {
inline namespace shell {

HoverLabels::HoverLabels(QWidget* frame, std::vector<QLabel*> labels, QObject* parent)
    : QObject(parent), frame_(frame), labels_(std::move(labels)) {
    // Without tracking, Qt reports moves only while a button is down, so plain hovering would go
    // unnoticed.
    frame_->setMouseTracking(true);
    frame_->installEventFilter(this);
    for (QLabel* l : labels_) {
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    showBorders();
}

void HoverLabels::showBorders() {
    for (QLabel* l : labels_) l->setFrameStyle(QFrame::Box | QFrame::Plain);
}

bool HoverLabels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_) {
        if (event->type() == QEvent::MouseMove) showBorders();
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    switch (event->type()) {
    case QEvent::Enter: label->setFrameStyle(QFrame::NoFrame); break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) label->setFrameStyle(QFrame::NoFrame);
        // A label ignores the move, which would reach the frame and bring the
        // borders back at once.
        return true;
    case QEvent::MouseButtonPress: label->setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The pressed label gets the release even when the pointer has left it; the position test
        // lets dragging off cancel the click.
        if (me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) emit clicked(label);
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace shell
}  // namespace common
