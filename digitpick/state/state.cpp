/*
 * Keeps the process's one State on the heap, built at the first state() call, with the parameter
 * arrays sized to take every history row. resetState() destroys the old record, so a reference
 * obtained from state() earlier must not be used afterwards.
 */
#include "digitpick/state/state.h"

#include "common/platform/db.h"

#include <algorithm>

namespace digitpick::state {

namespace {
constexpr int Rows = cap::MaxDraws + 1;

std::unique_ptr<State>& slot() {
    static std::unique_ptr<State> s = std::make_unique<State>();
    return s;
}
}  // namespace

// Defaulted here, where db.h is included: the header only forward-declares Database, and
// unique_ptr needs the whole type to delete one.
DatabaseSet::DatabaseSet() = default;
DatabaseSet::~DatabaseSet() = default;
DatabaseSet::DatabaseSet(DatabaseSet&&) noexcept = default;
DatabaseSet& DatabaseSet::operator=(DatabaseSet&&) noexcept = default;

void DatabaseSet::closeHistory() { HistoryDb.reset(); }

void DatabaseSet::closeAll() {
    ListRecordset.reset();
    common::checkpointAndClose({&HistoryDb, &CombinationDb});
}

FigParamArrays::FigParamArrays() : Sumjonum(Rows), Div3(Rows), Div5(Rows), Lcz(Rows), Bitsml(Rows), Bitj(Rows) {
    for (const ParamColumn<Col16>& c : kFigParamColumns<Col16>) this->*c.values = Col16(Rows);
}

// With DrawCount 0 this reads row 0, which no draw occupies.
std::int32_t DrawHistory::lastIssue() const { return HistoryDraws(std::clamp(DrawCount, 0, cap::MaxDraws), 0); }

State& state() { return *slot(); }

void resetState() { slot() = std::make_unique<State>(); }

}  // namespace digitpick::state
