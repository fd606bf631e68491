#include "digitpick/history/dbkinds.h"

#include "common/history/dbkinds.h"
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

const plat::DatabaseKind* templateKind(const QString& fileName) {
    static const plat::DatabaseKind frequency{"digitpick frequency", {{plat::unversionedToFirst}}};
    return common::kindOfTemplate(fileName, {{"Lishihaoma.mdb", &historyKind()},
                                             {"numsave.mdb", &savedPicksKind()},
                                             {"filnum.mdb", &workingKind()},
                                             {"Gailv.mdb", &frequency}});
}

}  // namespace digitpick::history
