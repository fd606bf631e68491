/*
 * Turns five text settings of a user into a GameShape and back, and answers from that shape which
 * digits a position takes. Reading goes through one function per key that brings the text into
 * range, so readGameShape yields a shape within the limits whatever is stored. digitRange works
 * out the limits of a position; digitAllowed, firstBreach and breachText build on it.
 * describeGameShape words the same limits on its own, so a changed limit has to be changed in both
 * places.
 */
#include "digitpick/state/gameshape.h"

#include "common/platform/numbers.h"
#include "common/platform/settings.h"

#include <QStringList>

#include <algorithm>

namespace digitpick::state {

namespace {
const QString kBase = QStringLiteral("Base");

// Passes no default, so what a missing key means is left to the functions that interpret the text.
QString get(const QString& user, const QString& section, const char* key) {
    return plat::GetSetting(userApp(user), section, QLatin1String(key));
}
}  // namespace

QString userApp(const QString& user) { return QStringLiteral("DR") + user; }

int clampPositionCount(const QString& stored) {
    const auto v = plat::toInt16(stored);
    if (!v) return 5;
    // A number outside the range moves to the nearer end: 2 gives 3 and 12 gives 7.
    return std::clamp(*v, 3, cap::MaxPositions);
}

bool readSpecialFlag(const QString& stored) {
    const QString t = stored.trimmed();
    // The words are tried before the number, since neither of them would parse as one. Other text
    // that is no number reads as false, and 2 or -1 as true.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    const auto v = plat::toInt16(t);
    return v && *v != 0;
}

int clampSpecialPositionMax(const QString& stored) {
    const auto v = plat::toInt16(stored);
    if (!v) return 9;
    return std::clamp(*v, 0, 9);
}

int clampLowestDigit(const QString& stored) {
    const auto v = plat::toInt16(stored);
    // A readable number other than 0 becomes 1, so the result can serve directly as the lowest
    // digit.
    return v && *v != 0 ? 1 : 0;
}

int clampFirstPositionMax(const QString& stored) {
    const auto v = plat::toInt16(stored);
    // Unreadable text gives the wide range, while a readable 8 ends up as 6 below.
    if (!v) return 9;
    // Any value but 9 means position 1 runs to 6.
    return *v == 9 ? 9 : 6;
}

GameShape readGameShape(const QString& user) {
    GameShape s;
    s.PositionCount = clampPositionCount(get(user, kBase, "Rulebit"));
    s.HasSpecialNumber = readSpecialFlag(get(user, QStringLiteral("EspeSL"), "Exist"));
    // Read even when there is no special number; digitRange then ignores it.
    s.SpecialPositionMax = clampSpecialPositionMax(get(user, QStringLiteral("Special"), "Rule"));
    s.LowestDigit = clampLowestDigit(get(user, kBase, "Rule"));
    s.FirstPositionMax = clampFirstPositionMax(get(user, kBase, "intFst"));
    return s;
}

void saveGameShape(const QString& user, const GameShape& shape) {
    const QString app = userApp(user);
    // Numbers are written as they stand in shape; the limits are applied on reading.
    plat::SaveSetting(app, kBase, QStringLiteral("Rulebit"), QString::number(shape.PositionCount));
    plat::SaveSetting(app, QStringLiteral("EspeSL"), QStringLiteral("Exist"),
                      shape.HasSpecialNumber ? QStringLiteral("True") : QStringLiteral("False"));
    // Without a special number no largest digit is kept: a value left from an
    // earlier choice would still weigh the last digit's deviation (Lcz7).
    if (shape.HasSpecialNumber)
        plat::SaveSetting(app, QStringLiteral("Special"), QStringLiteral("Rule"),
                          QString::number(shape.SpecialPositionMax));
    else
        plat::DeleteSetting(app, QStringLiteral("Special"), QStringLiteral("Rule"));
    plat::SaveSetting(app, kBase, QStringLiteral("Rule"), QString::number(shape.LowestDigit));
    plat::SaveSetting(app, kBase, QStringLiteral("intFst"), QString::number(shape.FirstPositionMax));
}

QString describeGameShape(const GameShape& shape) {
    const int n = shape.PositionCount;
    const int lo = shape.LowestDigit != 0 ? 1 : 0;
    // The special number takes the last position, so the ordinary ones end at n - 1: with 5
    // positions and a special number the text names positions 2~4 together and then position 5 by
    // itself.
    const int plain = shape.HasSpecialNumber ? n - 1 : n;
    QStringList parts{QStringLiteral("第1位%1~%2").arg(lo).arg(shape.FirstPositionMax == 9 ? 9 : 6)};
    if (plain == 2) parts << QStringLiteral("第2位%1~9").arg(lo);
    if (plain > 2) parts << QStringLiteral("第2~%1位%2~9").arg(plain).arg(lo);
    if (shape.HasSpecialNumber)
        parts << QStringLiteral("第%1位是特别号%2~%3").arg(n).arg(lo).arg(shape.SpecialPositionMax);
    return QStringLiteral("%1位数字，").arg(n) + parts.join(QStringLiteral("，"));
}

DigitRange digitRange(const GameShape& shape, int p) {
    // The default DigitRange is 0..-1, which contains no digit, so digitAllowed is false for such
    // a position.
    if (p < 1 || p > std::min(shape.PositionCount, cap::MaxPositions)) return {};
    DigitRange r{shape.LowestDigit != 0 ? 1 : 0, 9};
    if (p == 1 && shape.FirstPositionMax != 9) r.high = 6;
    // With 5 positions and SpecialPositionMax 5, position 5 takes digits up to 5. The min matters
    // when the last position is also the first, whose limit of 6 must not be raised.
    if (shape.HasSpecialNumber && p == shape.PositionCount)
        r.high = std::min(r.high, std::clamp(shape.SpecialPositionMax, 0, 9));
    return r;
}

bool digitAllowed(const GameShape& shape, int p, int d) { return digitRange(shape, p).contains(d); }

int firstBreach(const GameShape& shape, const std::array<int, 8>& digits) {
    // The array has indexes 0..7 and index 0 is no position; the clamp keeps p inside it. Entries
    // beyond PositionCount are not looked at.
    const int n = std::clamp(shape.PositionCount, 0, cap::MaxPositions);
    for (int p = 1; p <= n; ++p)
        if (!digitAllowed(shape, p, digits[static_cast<std::size_t>(p)])) return p;
    return 0;
}

QString breachText(const GameShape& shape, int p, int d) {
    const DigitRange r = digitRange(shape, p);
    const QString range =
        r.empty() ? QStringLiteral("没有这一位") : QStringLiteral("号码范围(%1~%2)").arg(r.low).arg(r.high);
    return QStringLiteral("第%1位的号码%2不在本彩票这一位的%3之内").arg(p).arg(d).arg(range);
}

}  // namespace digitpick::state
