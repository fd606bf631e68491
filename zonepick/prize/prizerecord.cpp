#include "zonepick/prize/prizerecord.h"

#include "common/betlist/shape.h"
#include "common/prize/recordbody.h"

#include <QDir>

#include <cstdint>
#include <cstring>

namespace zonepick::prize {

namespace {

// Each number's text, at least two digits, a blank after it, then one
// byte of no meaning; its length with the blank.
struct NumberTexts {
    char text[256][4];
    std::uint8_t size[256];
};
constexpr NumberTexts kNumberTexts = [] {
    NumberTexts t{};
    for (int n = 0; n < 256; ++n) {
        int k = 0;
        if (n >= 100) t.text[n][k++] = char('0' + n / 100);
        t.text[n][k++] = char('0' + n / 10 % 10);
        t.text[n][k++] = char('0' + n % 10);
        t.text[n][k++] = ' ';
        t.size[n] = std::uint8_t(k);
    }
    return t;
}();

// A bet's text as the record writes it: four blanks, the numbers "00" one
// blank apart, five blanks; two bets a line.
struct BetText {
    int places;
    std::size_t width(betlist::Packed bet) const {
        // Numbers of three digits: a byte with its top bit set, or whose low
        // seven bits reach 100 (adding 28 carries into the top bit).
        const std::uint64_t bytes = places >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * places)) - 1;
        const std::uint64_t x = bet & bytes;
        const std::uint64_t top = 0x8080808080808080ULL;
        const std::uint64_t wide = (x | ((x & ~top) + 0x1C1C1C1C1C1C1C1CULL)) & top & bytes;
        return std::size_t(8 + 3 * places + betlist::bitCount(wide));
    }
    // Every number is copied four bytes at a time; the byte past a two-digit
    // number's blank is overwritten by the next number or the closing blanks,
    // so nothing is written past the bet's own text.
    char* write(char* o, betlist::Packed bet) const {
        std::memcpy(o, "    ", 4);
        o += 4;
        for (int i = 0; i < places; ++i) {
            const unsigned n = unsigned(bet >> (8 * i)) & 0xFF;
            std::memcpy(o, kNumberTexts.text[n], 4);
            o += kNumberTexts.size[n];
        }
        std::memcpy(o - 1, "     ", 5);
        return o + 4;
    }
};

}  // namespace

QString recordFolder(const QString& userFolder) { return common::prizeRecordFolder(userFolder); }

QString sourceLine(const QString& table) {
    if (table == u"zuhe") return QStringLiteral("组号方式:复选/胆拖组合缩水");
    if (table == u"zuheRote") return QStringLiteral("组号方式:旋转矩阵组合缩水");
    if (table == u"zuheRead") return QStringLiteral("组号方式:调用文本组合缩水");
    if (table == u"zuheMoban") return QStringLiteral("组号方式:组号模版组合缩水");
    return {};
}

QString drawLine(const DrawNumbers& draw) {
    QStringList front, back;
    for (int n : draw.front) front << QString::number(n);
    for (int n : draw.back) back << QString::number(n);
    return QStringLiteral("开奖结果") + front.join(QLatin1Char(' ')) + QStringLiteral("  +  ") +
           back.join(QLatin1Char(' '));
}

QStringList recordHeader(const QDateTime& when, const QString& table, const DrawNumbers& draw,
                         const PrizeSummary& summary) {
    QStringList lines;
    lines << QStringLiteral("兑奖日期:") + when.date().toString(QStringLiteral("yyyy-M-d"));
    lines << QStringLiteral("兑奖时间:") + when.time().toString(QStringLiteral("H:mm:ss"));
    if (const QString source = sourceLine(table); !source.isEmpty()) lines << source;
    lines << QStringLiteral("开奖期数:") + QString::number(draw.issue);
    lines << drawLine(draw);
    for (const LevelCount& l : summary.levels)
        lines << l.name + QStringLiteral("中出") + QString::number(l.kept) + QStringLiteral("注");
    lines << common::prizeSummaryLines(summary.keptBets, summary.cost, summary.income);
    return lines;
}

RecordWrite writePrizeRecord(const QString& userFolder, const QDateTime& when, const QString& table,
                             const PrizeCheck& check, Order order, const betlist::Progress& progress) {
    // By hits: class after class from the most hits down, each class in list order.
    const HitCheck& hc = check.hits();
    const BetText text{hc.list().shape().places};
    const common::RecordBody body = common::prize::remainingBetsBody(
        hc.classes(), order == Order::ByHits ? common::prize::Order::BestFirst : common::prize::Order::List, 2,
        [&hc](betlist::Packed bet) { return HitCheck::classOf(hc.hits(bet)); },
        [text](betlist::Packed bet) { return text.width(bet); },
        [text](char* o, betlist::Packed bet) { return text.write(o, bet); });
    return common::writePrizeRecordFile(recordFolder(userFolder), when,
                                        recordHeader(when, table, hc.draw(), check.summary()), body, progress);
}

}  // namespace zonepick::prize
