/*
 * Prepares what the main window shows from the settings, the loaded history and the probability
 * table, without touching a widget. The functions keep no state between calls; callers pass in the
 * history and the arrays to fill. The two filling functions differ on failure:
 * countDigitFrequencies clears its output first and leaves a partial count at a bad digit, while
 * readDigitProbabilities writes its output after reading has succeeded.
 */
#include "digitpick/state/mainload.h"

#include "common/base/dbvalues.h"
#include "common/base/printsheet.h"
#include "common/platform/db.h"
#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "digitpick/state/gameshape.h"

#include <algorithm>

namespace digitpick::state {

namespace {
int readNumber(const QString& user, const char* section, const char* key, int def, int lo, int hi) {
    const auto v = plat::toInt16(
        plat::GetSetting(userApp(user), QLatin1String(section), QLatin1String(key), QString::number(def)));
    // The default is used twice: GetSetting gets it for a missing key, and here it replaces text
    // that is no number. A number out of range goes to the nearer end, so 50 search years become
    // 10.
    if (!v) return def;
    return std::clamp(*v, lo, hi);
}
}  // namespace

// readNumber would clamp 0 to the lower limit of 1; here 0 gives the default 6 instead. No upper
// limit is set beyond that of a 16-bit number.
int readPrintPerLine(const QString& user) {
    const auto v = plat::toInt16(
        plat::GetSetting(userApp(user), QStringLiteral("setup"), QStringLiteral("dayin"), QStringLiteral("6")));
    // A line holds at least one bet: 0 or less is no width at all.
    return v && *v >= 1 ? *v : 6;
}

int readSearchYears(const QString& user) { return readNumber(user, "IniSetting", "IniSerchDay", 3, 2, 10); }

std::int32_t nextEntryIssue(std::int32_t lastIssue, const QDate& today) {
    // An empty history has no issue to follow, so common::nextIssue is not asked.
    if (lastIssue <= 0) return 1;
    return common::nextIssue(lastIssue, today);
}

QString nextIssueCaption(std::int32_t lastIssue, const QDate& today) {
    return QStringLiteral("在下面输入") + QString::number(nextEntryIssue(lastIssue, today)) +
           QStringLiteral(" 期历史号码:");
}

std::optional<BadDigit> countDigitFrequencies(const DrawHistory& history, int positions,
                                              PositionDigits<int>& frequency) {
    // All seven positions are cleared, even those beyond the ones counted, so no counts of a
    // longer game remain.
    for (int p = 1; p <= cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d) frequency(p, d) = 0;
    const int n = std::clamp(positions, 0, cap::MaxPositions);
    const int rows = std::clamp(history.DrawCount, 0, cap::MaxDraws);
    for (int r = 1; r <= rows; ++r)
        for (int p = 1; p <= n; ++p) {
            const std::int32_t d = history.HistoryDraws(r, p);
            // The test must come before the count, because d is used as an index. Column 0 of the
            // same row holds the issue.
            if (d < 0 || d > 9) return BadDigit{r, p, history.HistoryDraws(r, 0), d};
            ++frequency(p, d);
        }
    return std::nullopt;
}

QString badDigitMessage(const BadDigit& bad) {
    return QStringLiteral(
               "历史号码第%1期(开奖期号%2)第%3位的号码是%4，不在0~9之间，历史号码列表无法显示。\n"
               "请用“选择修改历史号码文本”改正历史号码文本后，用“整体读取历史号码文本”重新读入。")
        .arg(bad.row)
        .arg(bad.issue)
        .arg(bad.position)
        .arg(bad.digit);
}

bool readDigitProbabilities(plat::Recordset& gailv, int positions, PositionDigits<double>& probability) {
    const int n = std::clamp(positions, 0, cap::MaxPositions);
    // Values are gathered here first, so a DbError halfway leaves probability as it was.
    PositionDigits<double> read(cap::MaxPositions + 1);
    try {
        if (gailv.recordCount() < cap::Digits) return false;
        for (int p = 1; p <= n; ++p)
            if (!gailv.hasField(QStringLiteral("Gailv%1").arg(p))) return false;
        gailv.moveFirst();
        // The digit is the row's place in the table, not a stored value. A field that cannot be
        // read as a number counts as 0.0.
        for (int d = 0; d <= 9 && !gailv.eof(); ++d, gailv.moveNext())
            for (int p = 1; p <= n; ++p)
                read(p, d) = common::toReal(gailv.field(QStringLiteral("Gailv%1").arg(p))).value_or(0.0);
    } catch (const plat::DbError&) {
        return false;
    }
    for (int p = 1; p <= n; ++p)
        for (int d = 0; d <= 9; ++d) probability(p, d) = read(p, d);
    return true;
}

plat::GridCell historyGridCell(const DrawHistory& history, int positions, int row, int col) {
    if (row == 0) {
        if (col == 0) return {QStringLiteral("录入期数"), {}, {}};
        if (col == 1) return {QStringLiteral("开奖期号"), {}, {}};
        return {QStringLiteral("第%1位").arg(col - 1), {}, {}};
    }
    if (row > cap::MaxDraws || col > positions + 1) return {};
    if (col == 0) return {QStringLiteral("%1期").arg(row), {}, {}};
    // Grid column 1 is history column 0, the issue, and grid column 2 is position 1, hence col -
    // 1.
    return {QString::number(history.HistoryDraws(row, col - 1)), {}, {}};
}

}  // namespace digitpick::state
