#include "common/history/dbkinds.h"

namespace common::inline history {

const plat::DatabaseKind* ProgramDbKinds::templateKind(const QString& fileName) const {
    for (const TemplatedKind* k : {&history, &savedPicks, &working, &frequency})
        for (const char* name : k->templates)
            if (fileName == QLatin1String(name)) return &k->kind;
    return nullptr;
}

}  // namespace common::inline history
