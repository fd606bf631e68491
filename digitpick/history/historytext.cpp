/*
 * Writes the history as a text file, one draw per line, and reads single lines of such texts back.
 * A line is an optional seven-digit issue, a space and the digits written together; the writer and
 * parseHistoryLine must agree on this layout. SaveHistoryText picks the user's file and passes
 * through writeHistoryText and formatHistoryText down to formatHistoryLine.
 */
#include "digitpick/history/historytext.h"

#include "common/platform/apppaths.h"
#include "common/platform/textio.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace digitpick::history {

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

QString historyTextFolder() { return QDir(plat::appFolder()).filePath(QStringLiteral("数字历史号码")); }

QString historyTextPath(const QString& user) {
    return QDir(historyTextFolder()).filePath(user + QStringLiteral(" 数字号码.TXT"));
}

QString formatHistoryLine(std::int32_t issue, const Digits& digits, int positions) {
    const int n = std::clamp(positions, 0, state::cap::MaxPositions);
    QString line;
    line.reserve(8 + n);
    // Zeros pad the issue to seven places, which the parser needs to recognise it: 24001 becomes
    // "0024001 ". A draw without an issue gets the digits alone.
    if (issue > 0) line += QStringLiteral("%1 ").arg(issue, 7, 10, QLatin1Char('0'));
    for (int p = 1; p <= n; ++p) line += QChar(u'0' + digits[static_cast<std::size_t>(p)] % 10);
    return line;
}

QString formatHistoryText(const state::DrawHistory& history, int positions) {
    QString text;
    const int rows = std::clamp(history.DrawCount, 0, state::cap::MaxDraws);
    text.reserve(rows * (10 + positions));
    for (int r = 1; r <= rows; ++r) {
        const auto& row = history.HistoryDraws.row(r);
        // Index 0 stays unused here, while in the stored row it holds the issue; both copies
        // therefore start at 1.
        Digits d{};
        std::copy(row.begin() + 1, row.end(), d.begin() + 1);
        text += formatHistoryLine(row[0], d, positions);
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeHistoryText(const QString& path, const state::DrawHistory& history, int positions) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return plat::writeText(path, formatHistoryText(history, positions));
}

bool SaveHistoryText(const state::State& s) {
    // The file name contains the user, so without one nothing is written.
    if (s.user.CurrentUser.isEmpty()) return false;
    return writeHistoryText(historyTextPath(s.user.CurrentUser), s.history, s.shape.PositionCount);
}

ParsedLine parseHistoryLine(const QString& line, std::int32_t previousIssue, int positions) {
    ParsedLine out;
    const int n = std::clamp(positions, 1, state::cap::MaxPositions);
    // Eleven characters are seven for the issue, one separator and at least three more; a shorter
    // line is taken as digits alone.
    bool issue = line.size() >= 11;
    for (int k = 0; k < 7 && issue; ++k) issue = isAsciiDigit(line[k]);
    QString part;
    if (issue) {
        // 0000000 is no issue (the writer writes none for a draw without
        // one): the line follows the one before it, as a line without one does.
        out.issue = line.left(7).toInt();
        out.hasIssue = out.issue > 0;
        if (!out.hasIssue) out.issue = previousIssue + 1;
        // Skips the character at index 7 without looking at it: "2024005 047" gives issue 2024005
        // and part "047".
        part = line.mid(8, 9);
    } else {
        out.issue = previousIssue + 1;
        part = line;
    }
    part = part.trimmed();
    if (part.isEmpty()) {
        out.fault = LineFault::Blank;
        return out;
    }
    // One to eight digits, or nine with a leading zero: a number up to 99999999.
    const bool digitsOnly = std::all_of(part.begin(), part.end(), isAsciiDigit);
    if (!digitsOnly || part.size() > 9 || (part.size() == 9 && part[0] != QLatin1Char('0'))) {
        out.fault = LineFault::NotDigits;
        return out;
    }
    // Must come before the loop, which indexes n characters. Extra digits are ignored: "0475" with
    // three positions gives 0, 4, 7.
    if (part.size() < n) {
        out.fault = LineFault::TooFewDigits;
        return out;
    }
    for (int p = 1; p <= n; ++p) out.digits[static_cast<std::size_t>(p)] = part[p - 1].unicode() - '0';
    return out;
}

QString lineFaultText(LineFault fault, int positions) {
    switch (fault) {
    case LineFault::Blank: return QStringLiteral("没有号码");
    case LineFault::NotDigits: return QStringLiteral("号码部分应是连写的数字(中间不能有空格、字母或符号)");
    case LineFault::TooFewDigits: return QStringLiteral("号码不足%1位").arg(positions);
    case LineFault::None: break;
    }
    return {};
}

}  // namespace digitpick::history
