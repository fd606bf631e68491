/*
 * Detaches a window's own filter objects: the window and its non-widget descendants are gathered
 * first, then each is removed from the window and from every object below it.
 */
#include "common/base/teardown.h"

#include <QList>
#include <QObject>
#include <QWidget>

namespace common {
inline namespace base {

void dropEventFilters(QObject* window) {
    if (!window) return;
    const QList<QObject*> below = window->findChildren<QObject*>();
    QList<QObject*> filters{window};
    for (QObject* o : below)
        if (!o->isWidgetType()) filters << o;
    auto drop = [&](QObject* watched) {
        for (QObject* f : filters) watched->removeEventFilter(f);
    };
    drop(window);
    for (QObject* o : below) drop(o);
}

}  // namespace base
}  // namespace common
