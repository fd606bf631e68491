#include "zonepick/prize/prizerecord.h"

#include "common/betlist/parallel.h"
#include "common/platform/failuretext.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zonepick::prize {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

QString recordFolder(const QString& userFolder) { return QDir(userFolder).filePath(QStringLiteral("duijiang")); }

QString recordFileName(const QDateTime& when, int copy) {
    const QDate d = when.date();
    const QTime t = when.time();
    QString name = QStringLiteral("%1-%2-%3日%4.%5.%6秒")
                       .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                       .arg(d.month())
                       .arg(d.day())
                       .arg(t.hour())
                       .arg(t.minute())
                       .arg(t.second());
    if (copy > 1) name += QLatin1Char('-') + QString::number(copy);
    return name + QStringLiteral("兑奖.txt");
}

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
    lines << QStringLiteral("购买") + QString::number(summary.keptBets) + QStringLiteral("注");
    lines << QStringLiteral("支出") + QString::number(summary.cost) + QStringLiteral("圆");
    lines << QStringLiteral("收入") + QString::number(summary.income) + QStringLiteral("圆");
    lines << QStringLiteral("盈亏") + QString::number(summary.balance()) + QStringLiteral("圆");
    lines << QStringLiteral("个人购买情况如下:");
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
    RecordWrite r;
    const QString folder = recordFolder(userFolder);
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("盈亏报告的记录没有写成:无法建立文件夹 %1.\n请检查用户文件夹是否存在、是否允许写入.")
                      .arg(QDir::toNativeSeparators(folder));
        return r;
    }
    // The moment is read once, for the name and the lines alike.
    QString path;
    for (int copy = 1;; ++copy) {
        path = QDir(folder).filePath(recordFileName(when, copy));
        if (!QFileInfo::exists(path)) break;
    }
    QSaveFile file(path);
    auto failed = [&](const QString& what) {
        file.cancelWriting();
        r.outcome = RecordWrite::Failed;
        r.error = plat::withDetails(
            QStringLiteral("盈亏报告的记录没有写成:%1\n请检查磁盘空间和文件夹 %2 是否允许写入.")
                .arg(what, QDir::toNativeSeparators(folder)),
            file.errorString());
        return r;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed(QStringLiteral("无法建立记录文件."));

    bool writeFailed = false;
    auto put = [&](const char* data, qint64 size) {
        if (!writeFailed && size && file.write(data, size) != size) writeFailed = true;
    };
    QByteArray head;
    for (const QString& line : recordHeader(when, table, check.hits().draw(), check.summary()))
        head += (line + kCrLf).toUtf8();
    put(head.constData(), head.size());

    // The bets are gathered in blocks in the record's order; each block is
    // cut into slices formatted on every thread at once, then written in order.
    const int places = check.hits().list().shape().places;
    const long long total = check.summary().keptBets;
    constexpr std::size_t blockBets = 1 << 20, sliceBets = 1 << 14;
    std::vector<betlist::Packed> block;
    block.reserve(blockBets);
    const std::size_t sliceBytes = sliceBets * std::size_t(11 + 4 * places);
    std::vector<std::unique_ptr<char[]>> slices(blockBets / sliceBets);
    std::vector<std::size_t> sliceSize(slices.size(), 0);
    long long done = 0;  // bets written
    bool cancelled = false;
    auto writeBlock = [&] {
        const std::size_t n = block.size();
        const std::size_t parts = (n + sliceBets - 1) / sliceBets;
        betlist::parallelFor(
            parts,
            [&](std::size_t k) {
                const std::size_t from = k * sliceBets, to = std::min(n, from + sliceBets);
                if (!slices[k]) slices[k].reset(new char[sliceBytes]);
                char* o = slices[k].get();
                for (std::size_t i = from; i < to; ++i) o = formatBet(o, block[i], places, done + (long long)i);
                sliceSize[k] = std::size_t(o - slices[k].get());
            },
            {}, {}, 0);
        for (std::size_t k = 0; k < parts && !writeFailed; ++k) put(slices[k].get(), qint64(sliceSize[k]));
        done += (long long)n;
        block.clear();
        if (progress && !progress(done, total)) cancelled = true;
    };
    check.hits().forEach(Side::Remaining, order, [&](long long, betlist::Packed bet) {
        block.push_back(bet);
        if (block.size() < blockBets) return true;
        writeBlock();
        return !writeFailed && !cancelled;
    });
    if (!writeFailed && !cancelled && !block.empty()) writeBlock();
    if (cancelled) {
        file.cancelWriting();
        r.outcome = RecordWrite::Cancelled;
        return r;
    }
    if (done % 2) put("\r\n", 2);
    if (writeFailed) return failed(QStringLiteral("记录文件写入失败."));
    if (!file.commit()) return failed(QStringLiteral("记录文件无法保存."));
    r.outcome = RecordWrite::Written;
    r.path = path;
    return r;
}

}  // namespace zonepick::prize
