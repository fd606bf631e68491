#pragma once
// Reading and writing the columns of saved filter settings and template
// steps: a box's text, a switch, a small count. A column that holds no value
// (NULL) reads as nullopt and leaves its control as it is; an empty text is a
// value and empties its box.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "common/platform/alias.h"

namespace common::platform {
class Statement;
}

namespace common {
inline namespace filters {

// A column as a box text: nullopt for NULL.
std::optional<QString> textOf(const QVariant& v);
// A column as a truth value: integers (0 false), "true"/"false", "-1"/"0"/"1";
// nullopt for NULL and anything else.
std::optional<bool> truthOf(const QVariant& v);
// A column as a 16-bit whole number; nullopt for NULL or anything else.
std::optional<int> int16Of(const QVariant& v);
// A box's text as a column value: the empty text stays '' and never becomes NULL.
QVariant textValue(const QString& s);

// A row as a map of column name (lower case) to value.
QVariantMap rowMap(const QStringList& names, const QVariantList& values);

}  // namespace filters
}  // namespace common
