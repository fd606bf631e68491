#include "zonepick/history/dbkinds.h"

#include "common/platform/db.h"
#include "common/platform/dbversion.h"

namespace zonepick::history {

// Each list holds the steps in order; a new step goes at the end, as a
// function that runs its statements on the file (plat::Database::execute).

const plat::DatabaseKind& historyKind() {
    static const plat::DatabaseKind kind{"zonepick history", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& savedPicksKind() {
    static const plat::DatabaseKind kind{"zonepick saved picks", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& workingKind() {
    static const plat::DatabaseKind kind{"zonepick working", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& frequencyKind() {
    static const plat::DatabaseKind kind{"zonepick frequency", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind* templateKind(const QString& fileName) {
    if (fileName == QLatin1String("Lishihaoma.mdb")) return &historyKind();
    if (fileName == QLatin1String("numsave.mdb")) return &savedPicksKind();
    if (fileName == QLatin1String("filnum.mdb") || fileName == QLatin1String("filnumR.mdb")) return &workingKind();
    if (fileName == QLatin1String("Gailv.mdb")) return &frequencyKind();
    return nullptr;
}

}  // namespace zonepick::history
