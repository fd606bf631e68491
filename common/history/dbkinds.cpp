/*
 * Finds a template's kind by its exact, case-sensitive file name; the first match in the list
 * wins.
 */
#include "common/history/dbkinds.h"

namespace common {
inline namespace history {

const plat::DatabaseKind* kindOfTemplate(const QString& fileName, std::initializer_list<TemplateOfKind> templates) {
    for (const TemplateOfKind& t : templates)
        if (fileName == QLatin1String(t.fileName)) return t.kind;
    return nullptr;
}

}  // namespace history
}  // namespace common
