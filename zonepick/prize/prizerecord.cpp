#include "zonepick/prize/prizerecord.h"

#include "common/platform/failuretext.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zonepick::prize {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

    QByteArray buffer;
    buffer.reserve(1 << 20);
    bool writeFailed = false;
    auto flush = [&] {
        if (!buffer.isEmpty() && file.write(buffer) != buffer.size()) writeFailed = true;
        buffer.clear();
    };
    const QStringList header = recordHeader(when, table, check.hits().draw(), check.summary());
    for (const QString& line : header) buffer += (line + kCrLf).toUtf8();

    const betlist::Shape& shape = check.hits().list().shape();
    const long long total = check.summary().keptBets;
    long long done = 0;
    bool cancelled = false;
    // Bets are plain digits: written as bytes, they need no text conversion.
    check.hits().forEach(Side::Remaining, order, [&](long long, betlist::Packed bet) {
        buffer.append("    ", 4);
        for (int i = 0; i < shape.places; ++i) {
            if (i) buffer.append(' ');
            const int n = betlist::place(bet, i);
            if (n >= 100) buffer.append(char('0' + n / 100));
            buffer.append(char('0' + n / 10 % 10));
            buffer.append(char('0' + n % 10));
        }
        buffer.append("     ", 5);
        if (++done % 2 == 0) buffer.append("\r\n", 2);
        if (buffer.size() >= (1 << 20)) {
            flush();
            if (writeFailed) return false;
        }
        if (progress && done % 65536 == 0 && !progress(done, total)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled) {
        file.cancelWriting();
        r.outcome = RecordWrite::Cancelled;
        return r;
    }
    if (done % 2) buffer.append("\r\n", 2);
    flush();
    if (writeFailed) return failed(QStringLiteral("记录文件写入失败."));
    if (!file.commit()) return failed(QStringLiteral("记录文件无法保存."));
    r.outcome = RecordWrite::Written;
    r.path = path;
    return r;
}

}  // namespace zonepick::prize
