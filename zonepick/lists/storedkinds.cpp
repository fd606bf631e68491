#include "zonepick/lists/storedkinds.h"

#include "common/betlist/filters.h"
#include "zonepick/lists/paramvalues.h"
#include "zonepick/lists/sixnumber.h"

namespace zonepick::lists {

void registerStoredKinds() {
    // The engine's own: what the history filters leave.
    betlist::registerBuiltinValueSources();
    // The parameter filters and the integrated filter of the bet lists.
    betlist::registerValueSource(QStringLiteral("param"), &lists::ParamValues::load);
    // The six-number list's parameter filters.
    betlist::registerValueSource(QStringLiteral("six"), &six::SixValues::load);
}

}  // namespace zonepick::lists
