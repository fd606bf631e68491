#include "digitpick/prize/prizerecord.h"

namespace digitpick::prize {

namespace {

constexpr int BetsPerLine = 4;

void appendBet(QByteArray& out, betlist::Packed bet, int positions) {
    out.append("    ", 4);
    for (int i = 0; i < positions; ++i) out.append(char('0' + betlist::place(bet, i) % 10));
    out.append("     ", 5);
}

}  // namespace

QString drawLine(const DigitDraw& draw) {
    QStringList digits;
    for (int p = 0; p < draw.positions; ++p) digits << QString::number(draw.digits[size_t(p)]);
    return QStringLiteral("开奖结果") + digits.join(QLatin1Char(' '));
}

QStringList recordHeader(const QDateTime& when, const DigitDraw& draw, const PrizeSummary& summary) {
    QStringList lines;
    lines << QStringLiteral("兑奖日期:") + when.date().toString(QStringLiteral("yyyy-M-d"));
    lines << QStringLiteral("兑奖时间:") + when.time().toString(QStringLiteral("H:mm:ss"));
    lines << QStringLiteral("组号方式:组合缩水");
    lines << QStringLiteral("开奖期数:") + QString::number(draw.issue);
    lines << drawLine(draw);
    for (const LevelRow& r : summary.rows)
        lines << r.name + QStringLiteral("中出") + QString::number(r.count) + QStringLiteral("注");
    lines << common::prizeSummaryLines(summary.keptBets, summary.cost, summary.income);
    return lines;
}

QStringList betLines(const std::vector<betlist::Packed>& bets, int positions) {
    QStringList lines;
    QByteArray line;
    for (std::size_t i = 0; i < bets.size(); ++i) {
        appendBet(line, bets[i], positions);
        if ((i + 1) % BetsPerLine == 0 || i + 1 == bets.size()) {
            lines << QString::fromLatin1(line);
            line.clear();
        }
    }
    return lines;
}

common::RecordWrite writeDigitPrizeRecord(const QString& userFolder, const QDateTime& when,
                                          const DigitPrizeCheck& check, Order order,
                                          const betlist::Progress& progress) {
    const int positions = check.draw().positions;
    const long long total = check.summary().keptBets;
    return common::writePrizeRecordFile(
        common::prizeRecordFolder(userFolder), when, recordHeader(when, check.draw(), check.summary()),
        [&](common::RecordSink& sink) {
            long long done = 0;
            bool cancelled = false;
            check.classes().forEach({Side::Remaining, order, std::nullopt}, [&](long long, betlist::Packed bet) {
                appendBet(sink.buffer, bet, positions);
                if (++done % BetsPerLine == 0) sink.buffer.append("\r\n", 2);
                if (!sink.flushIfFull()) return false;
                if (progress && done % 65536 == 0 && !progress(done, total)) {
                    cancelled = true;
                    return false;
                }
                return true;
            });
            if (done % BetsPerLine) sink.buffer.append("\r\n", 2);
            return !cancelled;
        });
}

}  // namespace digitpick::prize
