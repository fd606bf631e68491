/*
 * Turns pasted or loaded text into packed bets and stores them as one list. Each line is parsed on
 * its own from a chosen column, then checked against the shape of the game, so a bad line is
 * counted and passed over without stopping the rest. The counts feed the message shown to the
 * user.
 */
#include "digitpick/picking/betstext.h"

#include "common/lists/bettext.h"
#include "digitpick/state/gameshape.h"

#include <algorithm>
#include <array>

namespace digitpick::picking {

namespace {
// The ten decimal digits, also as typed with a Chinese input method (full width).
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'\uFF10' && u <= u'\uFF19') return u - u'\uFF10';
    return -1;
}
}  // namespace

std::optional<std::vector<int>> parseBetLine(const QString& line, int startColumn, int positions) {
    if (startColumn < 1 || positions < 1) return std::nullopt;
    // Columns count from 1: "001 123" from column 5 leaves 7 - 5 + 1 = 3 characters, just enough
    // for 3 positions.
    if (line.size() - startColumn + 1 < positions) return std::nullopt;
    std::vector<int> digits;
    // Separators are passed over and digits after the last needed position are ignored, so
    // "1,2,3,4" with 3 positions gives 1, 2, 3.
    for (qsizetype i = startColumn - 1; i < line.size() && static_cast<int>(digits.size()) < positions; ++i)
        if (const int d = digitValue(line.at(i)); d >= 0) digits.push_back(d);
    if (static_cast<int>(digits.size()) < positions) return std::nullopt;
    return digits;
}

BetsRead readBets(const QString& text, int startColumn, const state::GameShape& shape) {
    BetsRead out;
    const int positions = shape.PositionCount;
    for (const QString& line : common::splitBetLines(text)) {
        if (const auto digits = parseBetLine(line, startColumn, positions)) {
            // Positions count from 1 here, so slot 0 stays unused and at most 7 digits fit.
            std::array<int, 8> d{};
            std::copy_n(digits->begin(), std::min<std::size_t>(digits->size(), 7), d.begin() + 1);
            if (state::firstBreach(shape, d) != 0)
                ++out.outOfShape;
            else
                out.bets.push_back(betlist::pack(*digits));
        } else if (!line.trimmed().isEmpty()) {
            // Blank lines are not counted as skipped.
            ++out.skipped;
        }
    }
    return out;
}

QString betsListName() { return QStringLiteral("zuheRead"); }

betlist::BuildResult storeBets(plat::Database& db, const std::vector<betlist::Packed>& bets, int positions,
                               const betlist::Progress& progress) {
    // With no bets, build is not called, so the stored list stays as it was, as readMessage tells
    // the user.
    if (bets.empty()) {
        betlist::BuildResult r;
        r.outcome = betlist::BuildResult::Built;
        return r;
    }
    return betlist::build(betsListName(), betlist::Shape::digits(std::clamp(positions, 1, 7)), betlist::given(bets),
                          &db, progress, false);
}

QString readMessage(long long bets, long long skipped, long long outOfShape) {
    QString text = bets > 0 ? QStringLiteral("已经从文本读入%1注组号。").arg(bets)
                            : QStringLiteral("文本中没有可以读入的组号，原有的文本组号保持不变。");
    if (skipped > 0)
        text += QStringLiteral("\n有%1行不是组号（从指定的字符起不足应有的号码个数），已经略过。").arg(skipped);
    if (outOfShape > 0)
        text += QStringLiteral("\n有%1行的组号中有号码不在本彩票那一位的号码范围之内，已经略过。").arg(outOfShape);
    return text;
}

}  // namespace digitpick::picking
