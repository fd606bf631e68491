#include "digitpick/history/dbkinds.h"

#include "common/history/dbkinds.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"

namespace digitpick::history {

namespace {

// Each list holds the steps in order; a new step goes at the end, as a
// function that runs its statements on the file (plat::Database::execute).
const common::ProgramDbKinds& kinds() {
    static const common::ProgramDbKinds k{
        {{"digitpick history", {{plat::unversionedToFirst}}}, {"Lishihaoma.mdb"}},
        {{"digitpick saved picks", {{plat::unversionedToFirst}}}, {"numsave.mdb"}},
        {{"digitpick working", {{plat::unversionedToFirst}}}, {"filnum.mdb"}},
        {{"digitpick frequency", {{plat::unversionedToFirst}}}, {"Gailv.mdb"}},
    };
    return k;
}

}  // namespace

const plat::DatabaseKind& historyKind() { return kinds().history.kind; }

const plat::DatabaseKind& savedPicksKind() { return kinds().savedPicks.kind; }

const plat::DatabaseKind& workingKind() { return kinds().working.kind; }

const plat::DatabaseKind* templateKind(const QString& fileName) { return kinds().templateKind(fileName); }

}  // namespace digitpick::history
