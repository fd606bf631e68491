/*
 * Lays a label over the corner of a table view and keeps it there. showGridCorner finds the label
 * by its object name or makes it together with a CornerFollower, an event filter that places it
 * again when the view or a header moves, resizes, shows or hides. The view owns the label and the
 * label owns the follower, so they are destroyed together.
 */
#include "common/base/gridcorner.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace common {
inline namespace base {

namespace {

const char* const kCornerName = "gridCorner";

// Keeps the label over the corner as the headers move and resize.
class CornerFollower : public QObject {
public:
    CornerFollower(QTableView* view, QLabel* label) : QObject(label), view_(view), label_(label) {
        for (QObject* o : {static_cast<QObject*>(view), static_cast<QObject*>(view->horizontalHeader()),
                           static_cast<QObject*>(view->verticalHeader())})
            o->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest: place(); break;
        default: break;
        }
        return false;
    }

    void place() {
        const QHeaderView* h = view_->horizontalHeader();
        const QHeaderView* v = view_->verticalHeader();
        const int f = view_->frameWidth();
        // A hidden header counts as zero: with a frame of 1, a row header 40 wide and a column
        // header 25 high the label is 40 by 25 at (1, 1), and with the row header hidden its width
        // is 0.
        label_->setGeometry(f, f, v->isVisible() ? v->width() : 0, h->isVisible() ? h->height() : 0);
        label_->raise();
    }

private:
    QTableView* view_;
    QLabel* label_;
};

}  // namespace

QLabel* showGridCorner(QTableView* view, const QString& text, const QColor& colour) {
    auto* label = view->findChild<QLabel*>(QLatin1String(kCornerName), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(view);
        label->setObjectName(QLatin1String(kCornerName));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setPalette(view->horizontalHeader()->palette());
        label->setFont(view->horizontalHeader()->font());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        new CornerFollower(view, label);
        label->show();
    }
    // Without a valid colour the label keeps the one it has, even one set by an earlier call.
    if (colour.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
    label->setText(text);
    return label;
}

QString gridCornerText(const QTableView* view) {
    const auto* label = view->findChild<QLabel*>(QLatin1String(kCornerName), Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

}  // namespace base
}  // namespace common
