/*
 * Turns a finished check into the text of its prize record and hands it to the shared record
 * writer. The header lines come from the draw and the summary, while the bets come from the class
 * counts in the order asked for. Each bet takes a fixed number of bytes, which the sizing and the
 * writing callbacks must agree on.
 */
#include "digitpick/prize/prizerecord.h"

#include "common/prize/recordbody.h"

#include <cstring>

namespace digitpick::prize {

namespace {

constexpr int BetsPerLine = 4;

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
    // Rows with no winner are written too, with a count of 0.
    for (const LevelRow& r : summary.rows)
        lines << r.name + QStringLiteral("中出") + QString::number(r.count) + QStringLiteral("注");
    lines << common::prizeSummaryLines(summary.keptBets, summary.cost, summary.income);
    return lines;
}

common::RecordWrite writeDigitPrizeRecord(const QString& userFolder, const QDateTime& when,
                                          const DigitPrizeCheck& check, Order order,
                                          const betlist::Progress& progress) {
    const int positions = check.draw().positions;
    const ClassCheck& classes = check.classes();
    // The size callback promises 9 + positions bytes, and the next one must write exactly that: 4
    // blanks, the digits, 5 blanks. With five positions a bet takes 14 bytes. Change both
    // together.
    const common::RecordBody body = common::prize::remainingBetsBody(
        classes, order, BetsPerLine, [&classes](betlist::Packed bet) { return classes.classOf(bet); },
        [positions](betlist::Packed) { return std::size_t(9 + positions); },
        [positions](char* o, betlist::Packed bet) {
            std::memcpy(o, "    ", 4);
            o += 4;
            // The remainder keeps each place to a single character, so the promised size holds
            // whatever the byte contains.
            for (int i = 0; i < positions; ++i) *o++ = char('0' + betlist::place(bet, i) % 10);
            std::memcpy(o, "     ", 5);
            return o + 5;
        });
    return common::writePrizeRecordFile(common::prizeRecordFolder(userFolder), when,
                                        recordHeader(when, check.draw(), check.summary()), body, progress);
}

}  // namespace digitpick::prize
