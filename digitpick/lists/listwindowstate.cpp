/*
 * Keeps the window records in one map for the whole process, so a window opened again finds the
 * values it left.
 */
#include "digitpick/lists/listwindowstate.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <utility>

namespace digitpick::lists {

namespace {
using Key = std::pair<QString, QString>;
std::map<Key, std::shared_ptr<DigitListWindowState>>& records() {
    static std::map<Key, std::shared_ptr<DigitListWindowState>> r;
    return r;
}
}  // namespace

std::shared_ptr<DigitListWindowState> digitListWindowState(const QString& databasePath, const QString& form) {
    // The path is made absolute and cleaned, so that different spellings of one file share a
    // record.
    const Key key{QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()), form};
    auto& slot = records()[key];
    if (!slot) slot = std::make_shared<DigitListWindowState>();
    return slot;
}

// A window still holding its record keeps it; later openings get a new one.
void forgetDigitListWindowStates() { records().clear(); }

}  // namespace digitpick::lists
