#include "zonepick/history/historytext.h"

#include "common/platform/apppaths.h"
#include "common/platform/textio.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zonepick::history {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int digitValue(QChar c) { return c.unicode() - '0'; }

// Published result lists carry the draw date beside the numbers, and many
// write the issue as YYNNN. A date is no number of the draw: it is blanked
// out. Where a date was found, a five-digit first field is the issue of the
// year 20YY, widened to the seven digits the scan below takes as an issue.
QString withoutDate(const QString& line) {
    static const QRegularExpression date(QStringLiteral("(?<![0-9])[0-9]{4}[-/.][0-9]{1,2}[-/.][0-9]{1,2}(?![0-9])"));
    static const QRegularExpression shortIssue(QStringLiteral("^(\\s*)([0-9]{5})(?![0-9])"));
    const QRegularExpressionMatch m = date.match(line);
    if (!m.hasMatch()) return line;
    QString out = line;
    out.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    const QRegularExpressionMatch issue = shortIssue.match(out);
    if (issue.hasMatch()) out.replace(issue.capturedStart(2), 5, QStringLiteral("20") + issue.captured(2));
    return out;
}

}  // namespace

QString historyTextFolder() { return QDir(plat::appFolder()).filePath(QStringLiteral("五星历史号码")); }

QString historyTextPath(const QString& user) {
    return QDir(historyTextFolder()).filePath(user + QStringLiteral(" 大乐透号码.TXT"));
}

QString formatHistoryLine(std::int32_t issue, const std::array<int, 7>& numbers) {
    QString line;
    line.reserve(29);
    if (issue > 1000000) line += QStringLiteral("%1 ").arg(issue, 7, 10, QLatin1Char('0'));
    for (int n : numbers) line += QStringLiteral("%1 ").arg(n, 2, 10, QLatin1Char('0'));
    return line;
}

QString formatHistoryText(const state::DrawHistory& history) {
    QString text;
    text.reserve(history.DrawCount * 31);
    for (int r = 1; r <= history.DrawCount; ++r) {
        const auto& row = history.HistoryDraws.row(r);
        std::array<int, 7> numbers{};
        for (int c = 0; c < 7; ++c) numbers[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c + 1)];
        text += formatHistoryLine(row[0], numbers);
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeHistoryText(const QString& path, const state::DrawHistory& history) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    return plat::writeText(path, formatHistoryText(history));
}

bool SaveHistoryText(const state::State& s) {
    if (s.user.CurrentUser.isEmpty()) return false;
    return writeHistoryText(historyTextPath(s.user.CurrentUser), s.history);
}

ParsedLine ParseHistoryLine(const QString& text, std::int32_t previousIssue) {
    const QString line = withoutDate(text);
    ParsedLine out;
    out.issue = previousIssue + 1;
    const int len = static_cast<int>(line.size());
    // 0-based index i stands for position i + 1; the scan runs while the
    // position is below the length, so the last character never starts a field.
    int i = 0;
    while (i < len - 1) {
        if (i + 6 < len) {
            bool seven = true;
            for (int k = i; k <= i + 6 && seven; ++k) seven = isAsciiDigit(line[k]);
            if (seven) {
                std::int32_t issue = 0;
                for (int k = i; k <= i + 6; ++k) issue = issue * 10 + digitValue(line[k]);
                // 0000000 is no issue (the writer writes none for a draw
                // without one): the line follows the one before it.
                if (issue > 0) {
                    out.issue = issue;
                    out.hasIssue = true;
                }
                i += 8;
                continue;
            }
        }
        if (isAsciiDigit(line[i]) && isAsciiDigit(line[i + 1])) {
            if (out.count == 7) {
                out.tooMany = true;
                return out;
            }
            out.numbers[static_cast<std::size_t>(out.count)] = digitValue(line[i]) * 10 + digitValue(line[i + 1]);
            ++out.count;
            i += 2;
            continue;
        }
        ++i;
    }
    return out;
}

DrawCheck validateDraw(const std::array<int, 7>& numbers, int bitnum, int bitnumHou) {
    const int front = std::clamp(bitnum, 0, state::cap::MaxNumber);
    const int back = std::clamp(bitnumHou, 0, state::cap::MaxNumberHou);
    for (int p = 0; p < 5; ++p) {
        const int v = numbers[static_cast<std::size_t>(p)];
        if (v < 1 || v > front) return DrawCheck::FrontOutOfRange;
    }
    for (int p = 5; p < 7; ++p) {
        const int v = numbers[static_cast<std::size_t>(p)];
        if (v < 1 || v > back) return DrawCheck::BackOutOfRange;
    }
    for (int p = 1; p < 5; ++p)
        if (numbers[static_cast<std::size_t>(p)] <= numbers[static_cast<std::size_t>(p - 1)])
            return DrawCheck::FrontNotAscending;
    if (numbers[6] <= numbers[5]) return DrawCheck::BackNotAscending;
    return DrawCheck::Ok;
}

}  // namespace zonepick::history
