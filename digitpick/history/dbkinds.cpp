#include "digitpick/history/dbkinds.h"

#include "common/platform/db.h"
#include "common/platform/dbversion.h"

namespace digitpick::history {

// Each list holds the steps in order; a new step goes at the end, as a
// function that runs its statements on the file (plat::Database::execute).

const plat::DatabaseKind& historyKind() {
    static const plat::DatabaseKind kind{"digitpick history", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& savedPicksKind() {
    static const plat::DatabaseKind kind{"digitpick saved picks", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& workingKind() {
    static const plat::DatabaseKind kind{"digitpick working", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind& frequencyKind() {
    static const plat::DatabaseKind kind{"digitpick frequency", {{plat::unversionedToFirst}}};
    return kind;
}

const plat::DatabaseKind* templateKind(const QString& fileName) {
    if (fileName == QLatin1String("Lishihaoma.mdb")) return &historyKind();
    if (fileName == QLatin1String("numsave.mdb")) return &savedPicksKind();
    if (fileName == QLatin1String("filnum.mdb")) return &workingKind();
    if (fileName == QLatin1String("Gailv.mdb")) return &frequencyKind();
    return nullptr;
}

}  // namespace digitpick::history
