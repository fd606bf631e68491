#include "common/platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>

namespace common::platform {

namespace {

QMutex rootMutex;
QString rootOverride;

QString defaultRoot() {
    const QString env = qEnvironmentVariable("ZONEPICK_SETTINGS_ROOT");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zonepick-digitpick");
}

// QSettings reads '/' and '\' as group separators; hide them (and the escape
// character itself) so sections and keys are opaque strings.
QString encodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'/')
            out += QLatin1String("%2F");
        else if (c == u'\\')
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString decodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'%' && i + 2 < name.size()) {
            const QStringView hex = QStringView(name).mid(i + 1, 2);
            if (hex == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
            if (hex == u"2F") {
                out += u'/';
                i += 2;
                continue;
            }
            if (hex == u"5C") {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// The stored spelling among `names` that reads as `wanted` (decoded), as
// the registry matches: the spelling we write first, then any that decodes
// to it (a file edited by hand may hold a bare '%'), then one that does
// without case. Empty when absent.
QString findName(const QStringList& names, const QString& wanted) {
    if (wanted.isEmpty()) return {};
    const QString written = encodeName(wanted);
    if (names.contains(written)) return written;
    for (const QString& n : names)
        if (decodeName(n) == wanted) return n;
    for (const QString& n : names)
        if (decodeName(n).compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

QString storedGroup(QSettings& s, const QString& section) { return findName(s.childGroups(), section); }

QString storedKey(QSettings& s, const QString& key) { return findName(s.childKeys(), key); }

// The keys of the group `s` is in, decoded, each once and readable: a name
// refused (empty) or spelled twice (a bare '%' beside "%25") is listed once,
// under the spelling GetSetting reads.
QStringList readableKeys(QSettings& s) {
    QStringList out;
    for (const QString& k : s.childKeys()) {
        const QString name = decodeName(k);
        if (!name.isEmpty() && !out.contains(name)) out << name;
    }
    return out;
}

// Values we write are quoted strings; a hand-edited "a,b" reads as a list.
QString asText(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
}

void checkStatus(const QSettings& s, const char* what) {
    if (s.status() != QSettings::NoError) qWarning("settings: %s failed for %s", what, qPrintable(s.fileName()));
}

// Natural order: digit runs by value, the rest without case.
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit()) ++ie;
            while (je < b.size() && b[je].isDigit()) ++je;
            // Compare by value without converting: strip leading zeros, then
            // the longer run is larger, then digit by digit.
            qsizetype is = i, js = j;
            while (is + 1 < ie && a[is] == u'0') ++is;
            while (js + 1 < je && b[js] == u'0') ++js;
            if (ie - is != je - js) return ie - is < je - js;
            const int c = QStringView(a).mid(is, ie - is).compare(QStringView(b).mid(js, je - js));
            if (c != 0) return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;  // ties (case, leading zeros) in a fixed order
}

}  // namespace

bool isValidSettingsApp(const QString& app) {
    if (app.isEmpty() || app.startsWith(u'.')) return false;
    for (QChar c : app)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    if (!app.isValidUtf16()) return false;
    // NAME_MAX is in bytes; ".ini" and the ".lock" QSettings adds must fit.
    return app.toUtf8().size() + 9 <= 255;
}

void setSettingsRoot(const QString& dir) {
    QMutexLocker lock(&rootMutex);
    rootOverride = dir;
}

QString settingsRoot() {
    QMutexLocker lock(&rootMutex);
    return rootOverride.isEmpty() ? defaultRoot() : rootOverride;
}

QString settingsFile(const QString& app) {
    if (!isValidSettingsApp(app)) return {};
    return QDir(settingsRoot()).filePath(app + QStringLiteral(".ini"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
    const QString file = settingsFile(app);
    if (file.isEmpty() || section.isEmpty() || key.isEmpty() || !QFileInfo::exists(file)) return def;
    QSettings s(file, QSettings::IniFormat);
    const QString encSection = encodeName(section), encKey = encodeName(key);
    // Exact spelling is the common case and needs no listing.
    const QString exact = encSection + u'/' + encKey;
    if (s.contains(exact)) return asText(s.value(exact));
    const QString group = storedGroup(s, section);
    if (group.isEmpty()) return def;
    s.beginGroup(group);
    const QString k = storedKey(s, key);
    return k.isEmpty() ? def : asText(s.value(k));
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    const QString file = settingsFile(app);
    if (file.isEmpty() || section.isEmpty() || key.isEmpty()) {
        qWarning("settings: refused to save [%s] %s in application \"%s\"", qPrintable(section), qPrintable(key),
                 qPrintable(app));
        return;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    QString group = storedGroup(s, section);
    if (group.isEmpty()) group = encodeName(section);
    s.beginGroup(group);
    QString k = storedKey(s, key);
    if (k.isEmpty()) k = encodeName(key);
    s.setValue(k, value);
    s.endGroup();
    s.sync();
    checkStatus(s, "save");
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString file = settingsFile(app);
    if (file.isEmpty() || (section.isEmpty() && !key.isEmpty())) {
        qWarning("settings: refused to delete [%s] %s in application \"%s\"", qPrintable(section), qPrintable(key),
                 qPrintable(app));
        return;
    }
    if (!QFileInfo::exists(file)) return;
    {
        QSettings s(file, QSettings::IniFormat);
        if (section.isEmpty()) {
            s.clear();
        } else {
            const QString group = storedGroup(s, section);
            if (group.isEmpty()) return;
            if (key.isEmpty()) {
                s.remove(group);
            } else {
                s.beginGroup(group);
                const QString k = storedKey(s, key);
                if (k.isEmpty()) return;
                s.remove(k);
                s.endGroup();
            }
        }
        s.sync();
        checkStatus(s, "delete");
    }
    if (section.isEmpty()) QFile::remove(file);
}

QStringList GetAllSections(const QString& app) {
    QStringList out;
    const QString file = settingsFile(app);
    if (file.isEmpty() || !QFileInfo::exists(file)) return out;
    QSettings s(file, QSettings::IniFormat);
    // A section once, under the spelling GetAllSettings reads, when that
    // lists a key.
    const QStringList groups = s.childGroups();
    for (const QString& g : groups) {
        const QString name = decodeName(g);
        if (name.isEmpty() || out.contains(name)) continue;
        s.beginGroup(storedGroup(s, name));
        const bool hasKeys = !readableKeys(s).isEmpty();
        s.endGroup();
        if (hasKeys) out << name;
    }
    std::sort(out.begin(), out.end(), naturalLess);
    return out;
}

bool CopySettingsApp(const QString& from, const QString& to) {
    const QString src = settingsFile(from), dest = settingsFile(to);
    if (src.isEmpty() || dest.isEmpty()) {
        qWarning("settings: refused to copy \"%s\" to \"%s\"", qPrintable(from), qPrintable(to));
        return false;
    }
    if (src == dest) return true;
    if (!QFileInfo::exists(src)) {
        DeleteSetting(to);
        return !QFileInfo::exists(dest);
    }
    QSettings in(src, QSettings::IniFormat);
    if (in.status() != QSettings::NoError) return false;
    QDir().mkpath(QFileInfo(dest).absolutePath());
    QSettings out(dest, QSettings::IniFormat);
    // One sync writes the whole file in one step: a failed copy leaves `to` as it was.
    out.clear();
    // Keys as stored (already escaped), so every spelling comes along unchanged.
    for (const QString& k : in.allKeys()) out.setValue(k, in.value(k));
    out.sync();
    checkStatus(out, "copy");
    return out.status() == QSettings::NoError;
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString& app, const QString& section) {
    std::vector<std::pair<QString, QString>> out;
    const QString file = settingsFile(app);
    if (file.isEmpty() || section.isEmpty() || !QFileInfo::exists(file)) return out;
    QSettings s(file, QSettings::IniFormat);
    const QString group = storedGroup(s, section);
    if (group.isEmpty()) return out;
    s.beginGroup(group);
    const QStringList keys = readableKeys(s);
    out.reserve(keys.size());
    for (const QString& k : keys) out.emplace_back(k, asText(s.value(storedKey(s, k))));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
    return out;
}

}  // namespace common::platform
