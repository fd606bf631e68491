/*
 * Reads bets from plain text, reports what was left out, and stores the result as a list.
 * readBetText splits the text, parses each line with parseBetLine and keeps a bet only if
 * isGameBet accepts it. betTextReport words the outcome from the counts gathered there, and
 * storeBets builds the zuheRead list from the bets.
 */
#include "zonepick/picking/betstext.h"

#include "common/lists/bettext.h"
#include "common/platform/db.h"
#include "zonepick/lists/listtable.h"

namespace zonepick::picking {

std::optional<TextBet> parseBetLine(const QString& line, int startCol) {
    if (startCol < 1) return std::nullopt;
    const qsizetype len = line.size();
    // Counts the characters from startCol on: a line of 8 with startCol 3 leaves 6, too few for
    // seven numbers.
    if (len - startCol + 1 < 7) return std::nullopt;
    TextBet bet{};
    int found = 0;
    // Positions outside the line read as no digit, so a pair at the very end still counts as the
    // end of a run.
    auto digit = [&](qsizetype i) {
        return i >= 0 && i < len && line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9');
    };
    // Only the last two digits of a run count: 123 gives 23, and a lone 5 gives nothing. The scan
    // stops at the seventh number, so later text on the line is ignored.
    for (qsizetype i = startCol - 1; i + 1 < len && found < 7; ++i) {
        // i and i + 1 are the last two digits of a run (or the whole run).
        if (digit(i) && digit(i + 1) && !digit(i + 2)) {
            bet[static_cast<std::size_t>(found++)] =
                (line.at(i).unicode() - '0') * 10 + (line.at(i + 1).unicode() - '0');
            ++i;
        }
    }
    if (found < 7) return std::nullopt;
    return bet;
}

bool isGameBet(const TextBet& bet, int frontSize, int backSize) {
    return betlist::Shape::twoZone(frontSize, backSize).plays(lists::pack(bet));
}

BetTextRead readBetText(const QString& text, int startCol, int frontSize, int backSize) {
    BetTextRead r;
    const QStringList lines = common::splitBetLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        const auto bet = parseBetLine(lines[i], startCol);
        if (bet && isGameBet(*bet, frontSize, backSize)) {
            r.bets.push_back(*bet);
            continue;
        }
        ++r.skipped;
        // Keeps the first five line numbers, counted from 1 with blank lines included, while
        // `skipped` counts them all.
        if (r.skippedLines.size() < 5) r.skippedLines.push_back(static_cast<int>(i + 1));
    }
    return r;
}

QString betTextReport(const BetTextRead& read, int startCol, int frontSize, int backSize) {
    const QString rule =
        QStringLiteral("每行从第%1个字符起应有7个两位数号码：前区5个（01至%2），后区2个（01至%3），同一区内不重复。")
            .arg(startCol)
            .arg(frontSize, 2, 10, QLatin1Char('0'))
            .arg(backSize, 2, 10, QLatin1Char('0'));
    if (read.bets.empty()) return QStringLiteral("这个文本里没有读到一注号码，原有的文本组号保持不变。\n") + rule;
    // An empty report means that bets were read and no line was skipped.
    if (read.skipped == 0) return {};
    QStringList where;
    for (int n : read.skippedLines) where << QString::number(n);
    // With 7 lines skipped, five numbers are shown, followed by the ellipsis.
    if (read.skipped > static_cast<int>(read.skippedLines.size())) where << QStringLiteral("…");
    return QStringLiteral("读入%1注。另有%2行没有读出一注号码（第%3行），已经略去。\n")
               .arg(read.bets.size())
               .arg(read.skipped)
               .arg(where.join(QStringLiteral("、"))) +
           rule;
}

int storeBets(const QString& databasePath, const std::vector<TextBet>& bets) {
    // Returns before the list is opened, so an empty read leaves the stored list as it was.
    if (bets.empty()) return 0;
    const auto list = lists::openList(databasePath, QStringLiteral("zuheRead"));
    const betlist::BuildResult r = list->build(lists::betsSource(bets));
    // A build failure becomes a DbError; one without a database code of its own is given the
    // general Engine code.
    if (!r.ok()) throw plat::DbError(r.dbError ? r.dbError : plat::dberr::Engine, r.error, r.sqliteCode);
    return int(r.count);
}

}  // namespace zonepick::picking
