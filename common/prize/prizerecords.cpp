#include "common/prize/prizerecords.h"

#include "common/platform/textio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
