#pragma once
// The per-user settings store: application / section / key, all strings, with
// the default given at reading. One INI file per application under a root
// folder: <root>/<app>.ini.
//
// Invariants:
// - Sections and keys are matched without regard to case, as the registry
//   did; a write to an existing entry keeps the spelling first stored.
// - '/', '\' and '%' in sections and keys are escaped before they reach
//   QSettings, so any string round-trips exactly.
// - Every write is on disk when the call returns: another process may read.
// - The application name becomes a file name. One that is not a single plain
//   file name component (see isValidSettingsApp) is refused: reads give the
//   default, GetAllSettings gives nothing, writes and deletes do nothing and
//   log a warning. No exception: these calls sit in window handlers.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "common/platform/alias.h"

namespace common::platform {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});

// An empty section or key is refused (nothing written).
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// key empty: the whole section; section empty too: the whole application
// (its file is removed). A key with an empty section is refused.
void DeleteSetting(const QString& app, const QString& section = {}, const QString& key = {});

// Every key and value of a section. The store keeps no insertion order, so
// keys come sorted: case-insensitively, runs of digits by their value
// ("2" before "10"), which gives numbered keys in the order they were made.
// Every key listed reads back through GetSetting: of a file edited by hand,
// an empty key is not listed and one spelled twice (a bare '%' beside the
// escaped one) is listed once.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString& app, const QString& section);

// Every section of an application that holds at least one key, decoded, in
// natural order.
QStringList GetAllSections(const QString& app);

// Makes `to` an exact copy of `from` (every section and key, spellings kept),
// replacing whatever `to` held; with nothing stored under `from`, `to` ends
// up empty too. False when a name is refused or the copy could not be
// written; `to` is then left as it was.
bool CopySettingsApp(const QString& from, const QString& to);

// Empty restores the default root: $ZONEPICK_SETTINGS_ROOT if set, else
// ~/.config/zonepick-digitpick.
void setSettingsRoot(const QString& dir);
QString settingsRoot();

// Not empty, not starting with '.', no '/', '\', NUL or other control
// character, valid UTF-16, and short enough for a file name with ".ini".
bool isValidSettingsApp(const QString& app);

// The file that holds an application's settings (empty for a refused name).
QString settingsFile(const QString& app);

}  // namespace common::platform
