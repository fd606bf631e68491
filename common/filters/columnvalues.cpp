#include "common/filters/columnvalues.h"

#include "common/platform/db.h"
#include "common/platform/numbers.h"

namespace common {
inline namespace filters {

std::optional<QString> textOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

std::optional<bool> truthOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong() != 0;
    case QMetaType::Double: return v.toDouble() != 0;
    default: break;
    }
    const QString t = v.toString().trimmed().toLower();
    if (t == QStringLiteral("true") || t == QStringLiteral("-1") || t == QStringLiteral("1")) return true;
    if (t == QStringLiteral("false") || t == QStringLiteral("0")) return false;
    return std::nullopt;
}

std::optional<int> int16Of(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: d = v.toDouble(&ok); break;
    default: d = v.toString().trimmed().toDouble(&ok); break;
    }
    if (!ok) return std::nullopt;
    return plat::toInt16(d);
}

QVariant textValue(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

QVariantMap rowMap(const QStringList& names, const QVariantList& values) {
    QVariantMap m;
    for (int i = 0; i < names.size() && i < values.size(); ++i) m.insert(names[i].toLower(), values[i]);
    return m;
}

}  // namespace filters
}  // namespace common
