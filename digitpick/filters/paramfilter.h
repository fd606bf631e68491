#pragma once
// The routine every parameter filter of a digit list window runs: one member
// of the table in paramtable.h over the list, through the run both programs
// share (common/filters/paramfilter.h), as RunFilter (a press on the member's
// option button, with any mouse button: the members record no template step,
// RecordStep runs as RunFilter): the undo copy, then every remaining bet
// outside the bounds (keep) or inside them (exclude), or outside / inside the
// value list in the most-probable mode, excluded; the list shows the member's
// value beside the bets afterwards (the position members show none). The
// integrated filter counts the misses of its members in one pass of its own
// (integrated.h).
// Before anything runs, what the user typed is checked: an empty bound or
// one that is no number (blanks in it are skipped), a value list with an
// entry that is no whole number or a value no bet of the game can give
// (possibleValues, named in the message), a position the game does not have, or a
// comparison with the latest draw without any draw is refused with a message
// and changes nothing. A position's value list reads an entry of several
// digits as each of those digits; the other members match whole entries.

#include "common/betlist/betlist.h"
#include "common/filters/paramfilter.h"
#include "common/lists/listtable.h"
#include "digitpick/filters/paramtable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace digitpick::state {
struct State;
}

namespace digitpick::filters {

using common::filters::FilterCallMode;

// The context of the values from the process state: the latest draw and the
// omission figures before the next one; `positions` the list's.
DigitParamContext contextOf(const state::State& s, int positions);

struct DigitParamRun {
    DigitParam member = DigitParam::Sum;
    bool keep = true;           // KeepMode
    bool mostProbable = false;  // the value list (Option36) rather than the bounds
    QString low, high, list;    // the member's lower, upper and value-list boxes as typed
    DigitParamContext ctx;
};

// Why the filter cannot run, told to the user as it stands; nullopt when it can.
std::optional<QString> refusal(const DigitParamRun& run);

// The test of a value the run applies (the run must not be refused): its
// bounds, or its value list in the most-probable mode, over valueRange.
common::filters::ValueTest valueTestOf(const DigitParamRun& run);

// RunFilter as one command of the list; a refused run fails with the
// refusal as its error and changes nothing.
betlist::CommandResult runDigitParamFilter(betlist::BetList& list, const DigitParamRun& run,
                                           const betlist::Progress& progress = {});
betlist::CommandResult runDigitParamFilter(common::StoredList& list, const DigitParamRun& run,
                                           const betlist::Progress& progress = {});

// The values a member leaves beside the bets.
class DigitParamValues : public betlist::ValueSource {
public:
    DigitParamValues(DigitParam member, DigitParamContext ctx) : member_(member), ctx_(ctx) {}
    int value(betlist::Packed bet) const override { return digitParamValue(member_, bet, ctx_); }
    QString kind() const override;
    QByteArray save() const override;
    static std::shared_ptr<const betlist::ValueSource> load(const QByteArray& data);

private:
    DigitParam member_;
    DigitParamContext ctx_;
};

}  // namespace digitpick::filters
