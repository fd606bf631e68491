#include "digitpick/filters/storedkinds.h"

#include "common/betlist/filters.h"
#include "digitpick/filters/paramfilter.h"

namespace digitpick::filters {

void registerStoredKinds() {
    // The engine's own: what the history filters leave.
    betlist::registerBuiltinValueSources();
    // The parameter filters and the integrated filter.
    betlist::registerValueSource(QStringLiteral("digitparam"), &DigitParamValues::load);
}

}  // namespace digitpick::filters
