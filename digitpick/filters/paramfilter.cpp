/*
 * Runs one parameter member over a bet list as a single command and keeps what is needed to show
 * its values afterwards. The process state is condensed into a context and the typed boxes are
 * checked against it; only a run that passes is turned into a test by value and applied to the
 * remaining bets. That order matters, because the later steps read the bounds without reporting a
 * bad one. The values beside the bets are computed on demand from member and context, so saving
 * them writes those inputs and not a number per bet.
 */
#include "digitpick/filters/paramfilter.h"

#include "digitpick/history/parabatch.h"
#include "digitpick/state/state.h"

#include <QDataStream>
#include <QIODevice>

namespace digitpick::filters {

namespace cf = common::filters;

DigitParamContext contextOf(const state::State& s, int positions) {
    DigitParamContext c;
    c.positions = std::clamp(positions, 1, state::cap::MaxPositions);
    const state::DrawHistory& h = s.history;
    // With no draws `last` stays empty, which is how refusal() tells a missing draw from a draw of
    // zeros.
    if (h.DrawCount > 0) {
        // Places count from 1, so d[0] stays 0; all MaxPositions places are filled, whatever
        // `positions` is.
        history::Digits d{};
        for (int p = 1; p <= state::cap::MaxPositions; ++p) d[size_t(p)] = h.HistoryDraws(h.DrawCount, p);
        c.last = d;
    }
    c.omission = history::omissionOf(s.figures);
    c.shape = s.shape;
    c.draws = h.DrawCount;
    return c;
}

std::optional<QString> refusal(const DigitParamRun& run) {
    const DigitParamInfo& info = digitParam(run.member);
    const QString caption = QString::fromUtf8(info.caption);
    if (isPosition(run.member) && positionOf(run.member) > run.ctx.positions)
        return QStringLiteral("这个游戏只有%1位，没有“%2”可以过滤。").arg(run.ctx.positions).arg(caption);
    // Must be caught here: the value functions would otherwise compare every bet with a draw of
    // all zeros.
    if (usesLastDraw(run.member) && !run.ctx.last)
        return QStringLiteral("还没有历史号码，“%1”没有上期号码可以比较。请先录入或导入历史号码。").arg(caption);
    if (run.mostProbable) {
        // Entries are checked against what this game's bets can give, which may be narrower than
        // the valueRange the test is built over.
        const PossibleValues possible = possibleValues(run.member, run.ctx);
        return cf::valueListRefusal(
            caption, run.list, isPosition(run.member), [&](int v) { return possible.contains(v); }, possible.text());
    }
    // Only the boxes of the active mode are checked, the lower one first, so unusable text in the
    // value list does not block a run by bounds.
    if (auto why = cf::boundRefusal(caption, QStringLiteral("下限"), run.low)) return why;
    if (auto why = cf::boundRefusal(caption, QStringLiteral("上限"), run.high)) return why;
    return std::nullopt;
}

common::filters::ValueTest valueTestOf(const DigitParamRun& run) {
    if (run.mostProbable) {
        // The range covers digits 0..9 at each position and not just the game's own, since the
        // list may hold bets from elsewhere.
        const auto [min, max] = valueRange(run.member, run.ctx);
        // A position holds one digit: an entry of several digits lists each of them.
        return cf::listTest(run.keep, cf::readValueList(run.list, isPosition(run.member)).numbers, min, max);
    }
    // The fallback 0 does not tell an unreadable bound from a typed 0, hence the need for
    // refusal() to have passed.
    return cf::boundsTest(run.keep, cf::boundNumber(run.low).value_or(0), cf::boundNumber(run.high).value_or(0));
}

namespace {

bool applyDigitParam(betlist::Edit& e, const DigitParamRun& run, const betlist::Progress& progress) {
    const DigitParamInfo& info = digitParam(run.member);
    const auto [min, max] = valueRange(run.member, run.ctx);
    cf::ValuePass p;
    p.min = min;
    p.max = max;
    p.scope = betlist::Scope::Remaining;
    const QString caption = QString::fromUtf8(info.caption);
    p.test = std::make_shared<const cf::ValueTest>(valueTestOf(run));
    if (run.mostProbable) {
        // The lambda holds its own copies of caption, mode and list text, so it does not depend on
        // `run` staying alive.
        p.reason = [caption, keep = run.keep, list = run.list](int v) {
            return cf::listReasonText(caption, v, keep, list);
        };
    } else {
        // Dereferenced without a check: refusal() has already established that both bounds read as
        // numbers.
        const double lo = *cf::boundNumber(run.low), hi = *cf::boundNumber(run.high);
        p.reason = [caption, keep = run.keep, lo, hi](int v) { return cf::reasonText(caption, v, keep, lo, hi); };
    }
    if (info.header) p.values = std::make_shared<DigitParamValues>(run.member, run.ctx);
    // The member and game size are resolved once here, so the pass is instantiated for one
    // concrete value function and does not switch per bet.
    return withValueFunction(run.member, run.ctx,
                             [&](auto value) { return cf::applyValuePass(e, value, p, progress); });
}

}  // namespace

betlist::CommandResult runDigitParamFilter(betlist::BetList& list, const DigitParamRun& run,
                                           const betlist::Progress& progress) {
    if (auto why = refusal(run)) {
        betlist::CommandResult r;
        // A refused run still reports the list's current count, as nothing was removed.
        r.remaining = list.remaining();
        r.error = *why;
        return r;
    }
    return cf::runAsCommand(
        list, [&](betlist::Edit& e) { return applyDigitParam(e, run, progress); }, progress);
}

betlist::CommandResult runDigitParamFilter(common::StoredList& list, const DigitParamRun& run,
                                           const betlist::Progress& progress) {
    return list.run([&](betlist::BetList& l) { return runDigitParamFilter(l, run, progress); });
}

// ------------------------------------------------------------ stored values

QString DigitParamValues::kind() const { return QStringLiteral("digitparam"); }

// Layout: version, member, positions, a flag for the last draw, its digits, then the omission
// rows. The digits are written even without a last draw, as zeros, so the length does not vary.
// The member goes out as its enum number, so renumbering DigitParam would change what saved data
// means. Shape and draws are left out because no value function reads them.
QByteArray DigitParamValues::save() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(1) << qint32(member_) << qint32(ctx_.positions) << bool(ctx_.last);
    const history::Digits last = ctx_.last.value_or(history::Digits{});
    for (int v : last) s << qint32(v);
    for (const auto& row : ctx_.omission)
        for (int v : row) s << qint32(v);
    return out;
}

std::shared_ptr<const betlist::ValueSource> DigitParamValues::load(const QByteArray& data) {
    QDataStream s(data);
    qint32 version = 0, member = 0, positions = 0;
    bool hasLast = false;
    s >> version >> member >> positions >> hasLast;
    // Checked before the cast to DigitParam and before positions is used to index digits.
    if (version != 1 || member < 0 || member >= DigitParamCount || positions < 1 ||
        positions > state::cap::MaxPositions)
        return nullptr;
    DigitParamContext c;
    c.positions = positions;
    history::Digits last{};
    for (int& v : last) {
        qint32 x = 0;
        s >> x;
        // Digits are forced into 0..9 and, below, omission figures to 0 or more, so altered data
        // cannot bring in values outside those limits.
        v = std::clamp(int(x), 0, 9);
    }
    if (hasLast) c.last = last;
    for (auto& row : c.omission)
        for (int& v : row) {
            qint32 x = 0;
            s >> x;
            v = std::max(0, int(x));
        }
    // One check after all the reads is enough, because QDataStream keeps its first error status;
    // truncated data ends here.
    if (s.status() != QDataStream::Ok) return nullptr;
    return std::make_shared<DigitParamValues>(DigitParam(member), c);
}

}  // namespace digitpick::filters
