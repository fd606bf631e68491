#include "common/prize/prizerecords.h"

#include "common/platform/failuretext.h"
#include "common/platform/textio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace common {

namespace {

const QString kPattern = QStringLiteral("*兑奖.txt");

struct Entry {
    QString path;
    QDateTime when;
    int copy = 1;
    QString name;
};

}  // namespace

std::optional<RecordStamp> recordStampOf(const QString& fileName) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{2})-(\\d{1,2})-(\\d{1,2})日(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})秒(?:-(\\d{1,6}))?兑奖\\.txt$"));
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    RecordStamp s;
    s.when = QDateTime(date, time);
    s.copy = m.captured(7).isEmpty() ? 1 : m.captured(7).toInt();
    return s;
}

QString prizeRecordFileName(const QDateTime& when, int copy) {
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

QStringList prizeSummaryLines(long long bets, long long cost, long long income) {
    return {QStringLiteral("购买") + QString::number(bets) + QStringLiteral("注"),
            QStringLiteral("支出") + QString::number(cost) + QStringLiteral("圆"),
            QStringLiteral("收入") + QString::number(income) + QStringLiteral("圆"),
            QStringLiteral("盈亏") + QString::number(income - cost) + QStringLiteral("圆"),
            QStringLiteral("个人购买情况如下:")};
}

QString prizeRecordFolder(const QString& userFolder) {
    return QDir(userFolder).filePath(QStringLiteral("duijiang"));
}

bool RecordSink::flush() {
    if (!failed_ && !buffer.isEmpty() && file_.write(buffer) != buffer.size()) failed_ = true;
    buffer.clear();
    return !failed_;
}

bool RecordSink::write(const char* data, qint64 size) {
    if (!flush()) return false;
    if (size > 0 && file_.write(data, size) != size) failed_ = true;
    return !failed_;
}

bool RecordSink::flushIfFull() { return buffer.size() < (1 << 20) ? !failed_ : flush(); }

RecordWrite writePrizeRecordFile(const QString& folder, const QDateTime& when, const QStringList& header,
                                 const std::function<bool(RecordSink&)>& body) {
    RecordWrite r;
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("盈亏报告的记录没有写成:无法建立文件夹 %1.\n请检查用户文件夹是否存在、是否允许写入.")
                      .arg(QDir::toNativeSeparators(folder));
        return r;
    }
    QString path;
    for (int copy = 1;; ++copy) {
        path = QDir(folder).filePath(prizeRecordFileName(when, copy));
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
    RecordSink sink(file);
    sink.buffer.reserve(1 << 20);
    for (const QString& line : header) sink.buffer += (line + QStringLiteral("\r\n")).toUtf8();
    const bool done = body ? body(sink) : true;
    if (sink.failed()) return failed(QStringLiteral("记录文件写入失败."));
    if (!done) {
        file.cancelWriting();
        r.outcome = RecordWrite::Cancelled;
        return r;
    }
    if (!sink.flush()) return failed(QStringLiteral("记录文件写入失败."));
    if (!file.commit()) return failed(QStringLiteral("记录文件无法保存."));
    r.outcome = RecordWrite::Written;
    r.path = path;
    return r;
}

QStringList listPrizeRecordFiles(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return {};
    std::vector<Entry> entries;
    for (const QFileInfo& fi : dir.entryInfoList({kPattern}, QDir::Files | QDir::Readable | QDir::Hidden)) {
        Entry e;
        e.path = fi.absoluteFilePath();
        e.name = fi.fileName();
        if (const auto stamp = recordStampOf(e.name)) {
            e.when = stamp->when;
            e.copy = stamp->copy;
        } else {
            e.when = fi.lastModified();
        }
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.when != b.when) return a.when < b.when;
        if (a.copy != b.copy) return a.copy < b.copy;
        return a.name < b.name;
    });
    QStringList out;
    for (const Entry& e : entries) out << e.path;
    return out;
}

QString recordCaption(const QString& path) {
    // Only the first two lines: a record of a big list runs to many megabytes.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray head = f.readLine(4096);
    head += f.readLine(4096);
    const QStringList lines = plat::splitLines(plat::decodeText(head));
    if (lines.isEmpty()) return {};
    if (lines.size() == 1) return lines[0];
    return lines[0] + QStringLiteral("     ") + lines[1];
}

RecordText::RecordText(const QString& path) {
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        text_ = QStringLiteral("这份盈亏记录已经无法读取(文件可能已被删除或移走):%1\n").arg(QDir::toNativeSeparators(path));
        return;
    }
    text_ = plat::decodeText(f.readAll());
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString RecordText::next(qsizetype chars) {
    if (atEnd()) return {};
    qsizetype end = std::min(text_.size(), shown_ + std::max<qsizetype>(chars, 1));
    if (end < text_.size()) {
        // After a line end, so the view never shows half a line.
        const qsizetype nl = text_.lastIndexOf(u'\n', end - 1);
        if (nl >= shown_) end = nl + 1;
    }
    const QString piece = text_.mid(shown_, end - shown_);
    shown_ = end;
    return piece;
}

QString RecordText::rest() { return next(text_.size()); }

PrizeRecordList::PrizeRecordList(QString folder) : folder_(std::move(folder)) {}

void PrizeRecordList::load() {
    paths_ = listPrizeRecordFiles(folder_);
    captions_.clear();
    for (const QString& p : paths_) captions_ << recordCaption(p);
    shown_ = paths_.isEmpty() ? -1 : int(paths_.size()) - 1;
}

bool PrizeRecordList::show(int index) {
    if (index < 0 || index >= count()) return false;
    shown_ = index;
    return true;
}

bool PrizeRecordList::previous() { return shown_ > 0 && show(shown_ - 1); }

bool PrizeRecordList::next() { return shown_ >= 0 && shown_ < count() - 1 && show(shown_ + 1); }

int PrizeRecordList::deleteTicked(const std::vector<bool>& ticked) {
    int kept = 0;
    for (int i = 0; i < count() && i < int(ticked.size()); ++i)
        if (ticked[size_t(i)] && !QFile::remove(paths_[i])) ++kept;
    load();
    return kept;
}

int PrizeRecordList::deleteAll() {
    paths_.clear();
    captions_.clear();
    shown_ = -1;
    int kept = 0;
    const QDir dir(folder_);
    if (folder_.isEmpty() || !dir.exists()) return 0;
    for (const QString& name : dir.entryList({kPattern}, QDir::Files | QDir::Hidden))
        if (!QFile::remove(dir.filePath(name))) ++kept;
    return kept;
}

}  // namespace common
