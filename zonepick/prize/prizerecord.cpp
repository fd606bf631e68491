#include "zonepick/prize/prizerecord.h"

#include "common/betlist/parallel.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zonepick::prize {

namespace {


// One bet as the record writes it (see betSegment), the line's end after
// every second bet; `ordinal` counts the bets written before it.
char* formatBet(char* o, betlist::Packed bet, int places, long long ordinal) {
    std::memcpy(o, "    ", 4);
    o += 4;
    for (int i = 0; i < places; ++i) {
        if (i) *o++ = ' ';
        const int n = betlist::place(bet, i);
        if (n >= 100) *o++ = char('0' + n / 100);
        *o++ = char('0' + n / 10 % 10);
        *o++ = char('0' + n % 10);
    }
    std::memcpy(o, "     ", 5);
    o += 5;
    if (ordinal % 2) {
        *o++ = '\r';
        *o++ = '\n';
    }
    return o;
}

void appendTwoDigits(QString& out, int n) {
    if (n >= 0 && n < 10) out += QLatin1Char('0');
    out += QString::number(n);
}

}  // namespace

QString recordFolder(const QString& userFolder) { return common::prizeRecordFolder(userFolder); }

QString recordFileName(const QDateTime& when, int copy) { return common::prizeRecordFileName(when, copy); }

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

QString betSegment(const betlist::Shape& shape, betlist::Packed bet) {
    QString s = QStringLiteral("    ");
    for (int i = 0; i < shape.places; ++i) {
        if (i) s += QLatin1Char(' ');
        appendTwoDigits(s, betlist::place(bet, i));
    }
    return s + QStringLiteral("     ");
}

QStringList betLines(const betlist::Shape& shape, const std::vector<betlist::Packed>& bets) {
    QStringList lines;
    for (std::size_t i = 0; i < bets.size(); i += 2) {
        QString line = betSegment(shape, bets[i]);
        if (i + 1 < bets.size()) line += betSegment(shape, bets[i + 1]);
        lines << line;
    }
    return lines;
}

RecordWrite writePrizeRecord(const QString& userFolder, const QDateTime& when, const QString& table,
                             const PrizeCheck& check, Order order, const betlist::Progress& progress) {
    const QStringList header = recordHeader(when, table, check.hits().draw(), check.summary());
    return common::writePrizeRecordFile(recordFolder(userFolder), when, header, [&](common::RecordSink& sink) {
        // The remaining bets in the record's order: by hits, class after class
        // from the most hits down, each class in list order. A class is written
        // a group of chunks at a time: its bets in each chunk counted, then
        // formatted on every thread at once, then written in chunk order.
        const HitCheck& hc = check.hits();
        const betlist::BetList& list = hc.list();
        const int places = list.shape().places;
        const long long total = check.summary().keptBets;
        const std::size_t chunks = list.chunkCount();
        constexpr std::uint8_t none = 0xFF;
        // Per bet its class (ByHits) or 0 (List); `none` for a filtered bet.
        std::vector<std::uint8_t> classes(std::size_t(list.size()));
        betlist::parallelFor(
            chunks,
            [&](std::size_t c) {
                const betlist::Packed* bets = list.chunkBets(c);
                const betlist::Block* ex = list.chunkState(c).flags[size_t(betlist::Flag::Excluded)].get();
                std::uint8_t* out = classes.data() + c * betlist::ChunkBets;
                for (std::uint32_t i = 0, n = list.chunkSize(c); i < n; ++i) {
                    const bool filtered = ex && ((ex->w[i / 64] >> (i % 64)) & 1);
                    out[i] = filtered ? none : order == Order::ByHits ? std::uint8_t(HitCheck::classOf(hc.hits(bets[i]))) : 0;
                }
            },
            {}, {}, 0);
        constexpr std::size_t groupChunks = 16;
        const std::size_t sliceBytes = betlist::ChunkBets * std::size_t(11 + 4 * places);
        std::vector<std::unique_ptr<char[]>> slices(groupChunks);
        std::vector<std::size_t> sliceSize(groupChunks, 0);
        std::vector<long long> before(groupChunks + 1, 0);
        long long done = 0;  // bets written
        bool cancelled = false;
        const int firstClass = order == Order::ByHits ? HitCheck::Classes - 1 : 0;
        for (int cls = firstClass; cls >= 0 && !cancelled && !sink.failed(); --cls) {
            if (order == Order::ByHits && hc.count(Side::Remaining, cls) == 0) continue;
            for (std::size_t g = 0; g < chunks && !cancelled && !sink.failed(); g += groupChunks) {
                const std::size_t k = std::min(groupChunks, chunks - g);
                betlist::parallelFor(
                    k,
                    [&](std::size_t j) {
                        const std::uint8_t* cl = classes.data() + (g + j) * betlist::ChunkBets;
                        long long n = 0;
                        for (std::uint32_t i = 0, m = list.chunkSize(g + j); i < m; ++i) n += cl[i] == cls;
                        before[j + 1] = n;
                    },
                    {}, {}, 0);
                for (std::size_t j = 0; j < k; ++j) before[j + 1] += before[j];
                if (before[k] == 0) continue;
                betlist::parallelFor(
                    k,
                    [&](std::size_t j) {
                        if (!slices[j]) slices[j].reset(new char[sliceBytes]);
                        const std::uint8_t* cl = classes.data() + (g + j) * betlist::ChunkBets;
                        const betlist::Packed* bets = list.chunkBets(g + j);
                        char* o = slices[j].get();
                        long long ordinal = done + before[j];
                        for (std::uint32_t i = 0, m = list.chunkSize(g + j); i < m; ++i)
                            if (cl[i] == cls) o = formatBet(o, bets[i], places, ordinal++);
                        sliceSize[j] = std::size_t(o - slices[j].get());
                    },
                    {}, {}, 0);
                for (std::size_t j = 0; j < k; ++j) sink.write(slices[j].get(), qint64(sliceSize[j]));
                done += before[k];
                if (progress && !progress(done, total)) cancelled = true;
            }
        }
        if (done % 2) sink.write("\r\n", 2);
        return !cancelled;
    });
}

}  // namespace zonepick::prize
