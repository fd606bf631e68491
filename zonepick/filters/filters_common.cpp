#include "zonepick/filters/filters_common.h"

#include "common/lists/listtable.h"
#include "common/platform/numbers.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace zonepick::filters {

namespace {

const QString kInputError = QStringLiteral("输入错误");

BoxVerdict accept(int v) { return {BoxVerdict::Accept, v, {}, {}}; }
BoxVerdict end() { return {BoxVerdict::End, 0, {}, {}}; }
BoxVerdict complain(const QString& message) { return {BoxVerdict::Complain, 0, message, kInputError}; }

QString rangeMessage(int hi) { return QStringLiteral("请输入1~") + QString::number(hi) + QStringLiteral("之间的数字"); }

// The whole number an answer gives, rounded as a 16-bit field takes it;
// nullopt for letters and for numbers a 16-bit field cannot hold.
std::optional<int> whole16(const QString& text) { return plat::toInt16(text); }

// A count box: empty ends, letters complain with `notNumber`, outside lo..hi
// complains with `outOfRange`.
BoxVerdict countBox(const QString& text, int lo, int hi, const QString& notNumber, const QString& outOfRange) {
    if (text.trimmed().isEmpty()) return end();
    if (!plat::isNumeric(text)) return complain(notNumber);
    const auto v = whole16(text);
    if (!v || *v < lo || *v > hi) return complain(outOfRange);
    return accept(*v);
}

}  // namespace

QString failureMessage(const QString& what, const QString& error, int errorNumber, int sqliteCode) {
    return common::failureMessage(what, error, errorNumber, sqliteCode);
}

RunResult runResult(const betlist::CommandResult& c) {
    RunResult r;
    r.outcome = c.outcome == betlist::CommandResult::Done        ? RunResult::Done
                : c.outcome == betlist::CommandResult::Cancelled ? RunResult::Cancelled
                                                                 : RunResult::Failed;
    r.removed = c.removed;
    r.remaining = c.remaining;
    r.error = c.error;
    r.errorNumber = c.dbError;
    r.sqliteCode = c.sqliteCode;
    return r;
}

bool zoneFromInt(int value, Zone* zone) {
    if (value < 1 || value > 3) return false;
    if (zone) *zone = static_cast<Zone>(value);
    return true;
}

BoxVerdict checkNumberCount(const QString& text) {
    return countBox(text, 1, 5, QStringLiteral("请按照号码排列依次输入数字"), QStringLiteral("请输入1~5的数字"));
}

BoxVerdict checkEnteredNumber(const QString& text, int maxNumber) {
    if (text.trimmed().isEmpty() || !plat::isNumeric(text)) return end();
    const double raw = plat::leadingNumber(text.trimmed());
    const auto v = whole16(text);
    if (v && *v == 0) return end();
    if (!v || *v < 1 || *v > maxNumber) {
        // A value that rounds to 0 ends the routine like 0 itself.
        if (!v && std::isfinite(raw) && std::fabs(raw) < 0.5) return end();
        return complain(rangeMessage(maxNumber));
    }
    return accept(*v);
}

BoxVerdict checkHistoryDepth(const QString& text) {
    if (text.trimmed().isEmpty()) return end();
    if (!plat::isNumeric(text)) return complain(QStringLiteral("请输入数字"));
    const double v = plat::leadingNumber(text.trimmed());
    if (v < 0) return complain(QStringLiteral("请输入一个正数"));
    if (v >= double(std::numeric_limits<int>::max())) return accept(std::numeric_limits<int>::max());
    return accept(plat::roundHalfEven(v));
}

BoxVerdict checkGroupCount(const QString& text) {
    return countBox(text, 1, 9, QStringLiteral("请输入数字"), QStringLiteral("请输入1~9之间的数字"));
}

BoxVerdict checkGroupSize(const QString& text, int count) {
    if (!plat::isNumeric(text)) return complain(QStringLiteral("请输入数字"));
    const auto v = whole16(text);
    if (!v || *v < 1 || *v > count) return complain(rangeMessage(count));
    return accept(*v);
}

BoxVerdict checkBankerCount(const QString& text) {
    // The box takes 0..9; the message names that range (not 1~9).
    return countBox(text, 0, 9, QStringLiteral("请输入数字"), QStringLiteral("请输入0~9之间的数字"));
}

int numberLimit(Zone, int bitnum, int) {
    // The prompts take any number of the game on every tab; on the back tab
    // a number beyond the back zone simply matches no bet.
    return bitnum;
}

}  // namespace zonepick::filters
