#include "zonepick/prize/prizerecord.h"

#include "common/betlist/parallel.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace zonepick::prize {

namespace {


// Each number's text, at least two digits, and its length.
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
        t.text[n][k] = ' ';
        t.size[n] = std::uint8_t(k);
    }
    return t;
}();

// One bet as the record writes it (see betSegment), the line's end after
// every second bet; `ordinal` counts the bets written before it. Every
// number is copied with the blank after it, the last blank then overwritten.
char* formatBet(char* o, betlist::Packed bet, int places, long long ordinal) {
    std::memcpy(o, "    ", 4);
    o += 4;
    for (int i = 0; i < places; ++i) {
        const unsigned n = unsigned(bet >> (8 * i)) & 0xFF;
        std::memcpy(o, kNumberTexts.text[n], 4);
        o += kNumberTexts.size[n] + 1;
    }
    --o;
    std::memcpy(o, "     \r\n", 8);
    o += ordinal % 2 ? 7 : 5;
    return o;
}

// Bets of chunk bytes `cl` whose class is `cls`, passing 8 bytes at a time
// where none of them is.
template <typename F>
void forEachOfClass(const std::uint8_t* cl, std::uint32_t n, int cls, F&& f) {
    const std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t want = ones * std::uint64_t(cls);
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, cl + i, 8);
        const std::uint64_t x = w ^ want;
        // No byte of x is zero: none of these bets is of the class.
        if (!((x - ones) & ~x & (ones << 7))) continue;
        for (std::uint32_t j = i; j < i + 8; ++j)
            if (cl[j] == cls) f(j);
    }
    for (; i < n; ++i)
        if (cl[i] == cls) f(i);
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
        // Two sets of slices: one group is written on its own thread while
        // the next is formatted, so the disk, not the formatting, sets the pace.
        constexpr std::size_t groupChunks = 16;
        const std::size_t sliceBytes = betlist::ChunkBets * std::size_t(11 + 4 * places);
        struct Group {
            std::vector<std::unique_ptr<char[]>> slices{groupChunks};
            std::vector<std::size_t> size = std::vector<std::size_t>(groupChunks, 0);
            std::size_t count = 0;
        };
        Group sets[2];
        int cur = 0;
        std::future<void> writing;
        bool failed = false;  // read only once the writer is done
        auto settle = [&] {
            if (writing.valid()) writing.get();
            failed = sink.failed();
        };
        std::vector<long long> before(groupChunks + 1, 0);
        long long done = 0;  // bets formatted
        bool cancelled = false;
        const int firstClass = order == Order::ByHits ? HitCheck::Classes - 1 : 0;
        for (int cls = firstClass; cls >= 0 && !cancelled && !failed; --cls) {
            if (order == Order::ByHits && hc.count(Side::Remaining, cls) == 0) continue;
            for (std::size_t g = 0; g < chunks && !cancelled && !failed; g += groupChunks) {
                const std::size_t k = std::min(groupChunks, chunks - g);
                betlist::parallelFor(
                    k,
                    [&](std::size_t j) {
                        const std::uint8_t* cl = classes.data() + (g + j) * betlist::ChunkBets;
                        long long n = 0;
                        forEachOfClass(cl, list.chunkSize(g + j), cls, [&](std::uint32_t) { ++n; });
                        before[j + 1] = n;
                    },
                    {}, {}, 0);
                for (std::size_t j = 0; j < k; ++j) before[j + 1] += before[j];
                if (before[k] == 0) continue;
                Group& set = sets[cur];
                betlist::parallelFor(
                    k,
                    [&](std::size_t j) {
                        if (!set.slices[j]) set.slices[j].reset(new char[sliceBytes]);
                        const std::uint8_t* cl = classes.data() + (g + j) * betlist::ChunkBets;
                        const betlist::Packed* bets = list.chunkBets(g + j);
                        char* o = set.slices[j].get();
                        long long ordinal = done + before[j];
                        forEachOfClass(cl, list.chunkSize(g + j), cls,
                                       [&](std::uint32_t i) { o = formatBet(o, bets[i], places, ordinal++); });
                        set.size[j] = std::size_t(o - set.slices[j].get());
                    },
                    {}, {}, 0);
                set.count = k;
                settle();
                writing = std::async(std::launch::async, [&sink, &set] {
                    for (std::size_t j = 0; j < set.count; ++j) sink.write(set.slices[j].get(), qint64(set.size[j]));
                });
                cur = 1 - cur;
                done += before[k];
                if (progress && !progress(done, total)) cancelled = true;
            }
        }
        settle();
        if (done % 2) sink.write("\r\n", 2);
        return !cancelled;
    });
}

}  // namespace zonepick::prize
