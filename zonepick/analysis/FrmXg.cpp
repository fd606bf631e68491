#include "zonepick/analysis/FrmXg.h"

#include "zonepick/analysis/zonedraws.h"
#include "zonepick/state/state.h"

namespace zonepick::analysis {

std::optional<common::CooccurrenceSource> cooccurrenceSource(int zone) {
    CountZone z;
    switch (zone) {
    case state::FrontZone: z = CountZone::Front; break;
    case state::BackZone: z = CountZone::Back; break;
    case state::WholeZone: z = CountZone::Whole; break;
    default: return std::nullopt;
    }
    const state::State& s = state::state();
    ZoneDraws d = zoneDraws(s.history, s.shape, z);
    common::CooccurrenceSource src;
    src.shown = d.range;
    // The chosen number of the triple list is a front number, in the whole draw too.
    if (z != CountZone::Back) src.asked = {1, s.shape.Bitnum};
    src.zeroCancels = true;
    src.diagonal = false;
    src.columnTwips = 450;
    if (z == CountZone::Whole) {
        ZoneDraws labels;  // the zone without its draws
        labels.zone = d.zone;
        labels.frontNumbers = d.frontNumbers;
        src.label = [labels](int v) { return labels.label(v); };
    }
    src.draws = std::move(d.draws);
    return src;
}

FrmXg::FrmXg(int zone, QWidget* parent)
    : CooccurrenceWindow([zone] { return cooccurrenceSource(zone); }, parent), zone_(zone) {}

void FrmXg::Form_Load() {
    setTriplesOffered(zone_ != state::BackZone);
    XG2();
}

}  // namespace zonepick::analysis
