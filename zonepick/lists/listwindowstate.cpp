/*
 * Keeps a process-wide map from cleaned absolute database path and lower-cased list name to a
 * shared record, made on first request and handed out again afterwards.
 */
#include "zonepick/lists/listwindowstate.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>
#include <utility>

namespace zonepick::lists {

namespace {

using Key = std::pair<QString, QString>;

std::map<Key, std::shared_ptr<ListWindowState>>& records() {
    static std::map<Key, std::shared_ptr<ListWindowState>> r;
    return r;
}

}  // namespace

std::shared_ptr<ListWindowState> listWindowState(const QString& databasePath, const QString& name) {
    // Table names compare without case, as the list tables' columns do.
    const Key key{QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()), name.toLower()};
    // operator[] inserts a null pointer for a new key; the reference lets the next line fill that
    // same slot.
    auto& slot = records()[key];
    if (!slot) slot = std::make_shared<ListWindowState>();
    return slot;
}

void forgetListWindowStates() { records().clear(); }

}  // namespace zonepick::lists
