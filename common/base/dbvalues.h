#pragma once
// Values read from a database column into the programs' typed arrays, as the
// engine converts them: integers round half to even, and a value that is
// NULL, not a number or too wide for the target gives nothing (the caller
// leaves its element as it was).

#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

namespace common {
inline namespace base {

inline std::optional<double> toReal(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

template <typename Int>
std::optional<Int> toInteger(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const long long x = v.toLongLong();
        if (x < std::numeric_limits<Int>::min() || x > std::numeric_limits<Int>::max()) return std::nullopt;
        return static_cast<Int>(x);
    }
    const auto d = toReal(v);
    if (!d) return std::nullopt;
    const double r = std::nearbyint(*d);
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(r);
}

// A yes/no column: any nonzero number is yes.
inline std::optional<bool> toFlag(const QVariant& v) {
    const auto d = toReal(v);
    if (!d) return std::nullopt;
    return *d != 0;
}

}  // namespace base
}  // namespace common
