#include "common/prize/prizerecords.h"

#include "common/platform/failuretext.h"
#include "common/platform/printing.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace common {
inline namespace prize {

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
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2})-(\\d{1,2})-(\\d{1,2})日(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})秒(?:-(\\d{1,6}))?兑奖\\.txt$"));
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

QString prizeRecordFolder(const QString& userFolder) { return QDir(userFolder).filePath(QStringLiteral("duijiang")); }

namespace {

std::atomic<bool> g_unnamedFiles{true};
std::atomic<bool> g_mapped{true};

QString folderKey(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

// The whole pages of [from, to) of a file's mapping made ready for writing
// in one call. Taken one fault a page, as the formatting first writes each,
// the pages of a 400 MB record cost four fifths of its time. A kernel that
// does not know the call leaves the faults to the writes.
void prepareForWriting(char* from, char* to) {
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    char* a = from + (page - reinterpret_cast<std::uintptr_t>(from) % page) % page;
    char* b = to - reinterpret_cast<std::uintptr_t>(to) % page;
    if (b > a) ::madvise(a, std::size_t(b - a), MADV_POPULATE_WRITE);
}

QString systemWords(int error) { return qt_error_string(error); }

QString failedText(const QString& what, const QString& folder) {
    return QStringLiteral("盈亏报告的记录没有写成：%1\n请检查磁盘空间和文件夹 %2 是否允许写入。")
        .arg(what, QDir::toNativeSeparators(folder));
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// A record written, not yet synced and named.
struct Save {
    int fd = -1;
    QByteArray temp;  // the temporary name; empty for a file without one
    QString folder;   // as folderKey gives it
    QString path;
    QDateTime when;
    void* map = nullptr;
    std::size_t mapBytes = 0;
};

// The background writer: one thread, started with the first save, that
// syncs each record, names it and syncs its folder, in the order written.
// Every record between its name being chosen and the end of its save is
// pending here, so a second record of the same second takes another name
// and a listing of its folder can wait for it.
class Saves {
public:
    static Saves& instance() {
        static Saves s;
        return s;
    }
    ~Saves() {
        {
            std::lock_guard<std::mutex> g(lock_);
            held_ = false;
            stopping_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    // The first name of `when` in `folder` that no file and no pending
    // record has, now pending (not yet queued).
    QString reserve(const QString& folder, const QDateTime& when) {
        std::lock_guard<std::mutex> g(lock_);
        const QString path = freeName(folder, when);
        pending_.push_back({folder, path, false});
        return path;
    }
    void release(const QString& path) {
        {
            std::lock_guard<std::mutex> g(lock_);
            drop(path);
        }
        changed_.notify_all();
    }
    void enqueue(Save s) {
        {
            std::lock_guard<std::mutex> g(lock_);
            for (Pending& p : pending_)
                if (p.path == s.path) p.queued = true;
            queue_.push_back(std::move(s));
            if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
        }
        changed_.notify_all();
    }
    // Only queued saves are waited for: a record still being written (its
    // progress hook may run this) is no save yet.
    void wait(const QString& folder) {
        std::unique_lock<std::mutex> g(lock_);
        changed_.wait(g, [&] {
            return std::none_of(pending_.begin(), pending_.end(),
                                [&](const Pending& p) { return p.queued && (folder.isEmpty() || p.folder == folder); });
        });
    }
    QStringList takeFailures(const QString& folder) {
        std::lock_guard<std::mutex> g(lock_);
        QStringList out;
        auto keep = failures_.begin();
        for (auto& f : failures_) {
            if (folder.isEmpty() || f.first == folder)
                out << f.second;
            else
                *keep++ = std::move(f);
        }
        failures_.erase(keep, failures_.end());
        return out;
    }
    void hold(bool held) {
        {
            std::lock_guard<std::mutex> g(lock_);
            held_ = held;
        }
        changed_.notify_all();
    }

private:
    struct Pending {
        QString folder, path;
        bool queued = false;
    };

    QString freeName(const QString& folder, const QDateTime& when) const {
        const QDir dir(folder);
        for (int copy = 1;; ++copy) {
            const QString path = dir.filePath(prizeRecordFileName(when, copy));
            const bool taken =
                std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path == path; });
            if (!taken && !QFileInfo::exists(path)) return path;
        }
    }
    void drop(const QString& path) {
        pending_.erase(
            std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path == path; }),
            pending_.end());
    }

    void loop() {
        std::unique_lock<std::mutex> g(lock_);
        for (;;) {
            changed_.wait(g, [&] { return (!queue_.empty() && !held_) || (stopping_ && queue_.empty()); });
            if (queue_.empty()) return;
            Save s = std::move(queue_.front());
            queue_.pop_front();
            g.unlock();
            // A name taken meanwhile moves the save and its pending entry to
            // the next free one together: the entry to drop is the save's.
            const QString error = finish(s);
            g.lock();
            drop(s.path);
            if (!error.isEmpty()) failures_.emplace_back(s.folder, error);
            g.unlock();
            changed_.notify_all();
            g.lock();
        }
    }

    // Syncs the file, names it and syncs the folder; the message for the
    // user when that failed (the file is then gone).
    QString finish(Save& s) {
        if (s.map) ::munmap(s.map, s.mapBytes);
        auto fail = [&](const QString& what, int error) {
            ::close(s.fd);
            if (!s.temp.isEmpty()) ::unlink(s.temp.constData());
            return plat::withDetails(
                QStringLiteral(
                    "盈亏报告的记录 %1 没有写成：%2\n请检查磁盘空间和文件夹 %3 是否还在、是否允许写入，然后重新兑奖。")
                    .arg(QFileInfo(s.path).fileName(), what, QDir::toNativeSeparators(s.folder)),
                systemWords(error));
        };
        if (::fsync(s.fd) != 0) return fail(QStringLiteral("记录文件无法存到磁盘。"), errno);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(s.fd);
        for (int tries = 0;; ++tries) {
            const QByteArray to = QFile::encodeName(s.path);
            const int rc = s.temp.isEmpty()
                               ? ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW)
                               : ::renameat2(AT_FDCWD, s.temp.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            if (rc == 0) break;
            const int error = errno;
            if (error == EINVAL && !s.temp.isEmpty() && !QFileInfo::exists(s.path)) {
                // A file system without a rename that refuses to replace.
                if (::rename(s.temp.constData(), to.constData()) == 0) break;
                return fail(QStringLiteral("记录文件无法改成它的名字。"), errno);
            }
            if (error != EEXIST || tries >= 1000) return fail(QStringLiteral("记录文件无法改成它的名字。"), error);
            // Another program took the name meanwhile.
            std::lock_guard<std::mutex> g(lock_);
            const QString next = freeName(s.folder, s.when);
            for (Pending& p : pending_)
                if (p.path == s.path) p.path = next;
            s.path = next;
        }
        ::close(s.fd);
        // The name on disk too; a file system that cannot sync a folder has
        // nothing to sync there.
        const int dir = ::open(QFile::encodeName(s.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {};
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Pending> pending_;
    std::deque<Save> queue_;
    std::vector<std::pair<QString, QString>> failures_;
    bool held_ = false, stopping_ = false;
    std::thread worker_;
};

// A new file in `folder` for a record: without a name where the file
// system and /proc allow it (a crash then leaves nothing behind), else
// under a hidden temporary name that no listing takes for a record.
int openRecordFile(const QString& folder, const QString& path, QByteArray& temp, int& error) {
    const QByteArray dir = QFile::encodeName(folder);
    if (g_unnamedFiles) {
        const int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            if (::access(self.constData(), F_OK) == 0) return fd;
            ::close(fd);
        }
    }
    static std::atomic<unsigned> serial{0};
    for (int tries = 0; tries < 100; ++tries) {
        temp = QFile::encodeName(QDir(folder).filePath(
            QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1Char('.') + QString::number(::getpid()) +
            QLatin1Char('-') + QString::number(serial++) + QStringLiteral(".tmp")));
        const int fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = errno;
    temp.clear();
    return -1;
}

}  // namespace

RecordWrite writePrizeRecordFile(const QString& folderIn, const QDateTime& when, const QStringList& header,
                                 const RecordBody& body, const betlist::Progress& progress) {
    RecordWrite r;
    if (!QDir().mkpath(folderIn)) {
        r.error =
            QStringLiteral("盈亏报告的记录没有写成：无法建立文件夹 %1。\n请检查用户文件夹是否存在、是否允许写入。")
                .arg(QDir::toNativeSeparators(folderIn));
        return r;
    }
    const QString folder = folderKey(folderIn);
    QByteArray head;
    for (const QString& line : header) head += (line + QStringLiteral("\r\n")).toUtf8();
    // Where each piece starts; the last entry is where the tail starts.
    std::vector<std::size_t> at(body.pieces + 1);
    at[0] = std::size_t(head.size());
    for (std::size_t i = 0; i < body.pieces; ++i) at[i + 1] = at[i] + body.size(i);
    const std::size_t total = at[body.pieces] + std::size_t(body.tail.size());

    Saves& saves = Saves::instance();
    const QString path = saves.reserve(folder, when);
    Save s;
    s.folder = folder;
    s.path = path;
    s.when = when;
    int error = 0;
    s.fd = openRecordFile(folder, path, s.temp, error);
    // Whatever ends the write before its save is queued (a failure, a
    // cancel, an exception) leaves no file and frees the name.
    struct Discard {
        Save& s;
        Saves& saves;
        const QString& path;
        bool armed = true;
        ~Discard() {
            if (!armed) return;
            if (s.map) ::munmap(s.map, s.mapBytes);
            if (s.fd >= 0) ::close(s.fd);
            if (!s.temp.isEmpty()) ::unlink(s.temp.constData());
            saves.release(path);
        }
    } discard{s, saves, path};
    auto failed = [&](const QString& what, int why) {
        r.outcome = RecordWrite::Failed;
        r.error = plat::withDetails(failedText(what, folder), why ? systemWords(why) : QString());
        return r;
    };
    if (s.fd < 0) return failed(QStringLiteral("无法建立记录文件。"), error);

    std::atomic<bool> misfit{false};
    auto put = [&](std::size_t i, char* out) {
        if (body.format(i, out) != out + body.size(i)) misfit = true;
    };
    const std::function<long long(std::size_t)> weight = body.bets;
    bool done = true;
    // Mapped: every piece formatted straight into the file's pages on every
    // thread, which is what lets the page cache fill at memory speed (one
    // writer copying buffers in takes several times as long). The space is
    // taken first, so a full disk is an error here and never a fault of a
    // page written later; on a nearly full disk, where a file system may
    // still want room of its own when a page is first written, the record
    // is streamed instead.
    bool mapped = false;
    struct statvfs room {};
    const bool roomy = ::fstatvfs(s.fd, &room) == 0 &&
                       (unsigned long long)room.f_bavail * room.f_frsize > total + (std::size_t(256) << 20);
    if (g_mapped && roomy && body.pieces > 0) {
        if (::fallocate(s.fd, 0, 0, off_t(total)) == 0) {
            void* map = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
            if (map != MAP_FAILED) {
                mapped = true;
                s.map = map;
                s.mapBytes = total;
                char* base = static_cast<char*>(map);
                std::memcpy(base, head.constData(), std::size_t(head.size()));
                done = betlist::parallelFor(
                    body.pieces,
                    [&](std::size_t i) {
                        prepareForWriting(base + at[i], base + at[i + 1]);
                        put(i, base + at[i]);
                    },
                    weight, progress, body.totalBets);
                std::memcpy(base + at[body.pieces], body.tail.constData(), std::size_t(body.tail.size()));
            }
        } else if (errno != EOPNOTSUPP && errno != ENOSYS) {
            return failed(QStringLiteral("记录文件写入失败。"), errno);
        }
    }
    if (!mapped) {
        // Streamed: a window of pieces formatted on every thread, then written.
        constexpr std::size_t window = std::size_t(16) << 20;
        std::vector<char> buffer;
        if (!writeAll(s.fd, head.constData(), std::size_t(head.size())))
            return failed(QStringLiteral("记录文件写入失败。"), errno);
        long long before = 0;
        for (std::size_t i = 0; i < body.pieces && done && !misfit;) {
            std::size_t j = i + 1;
            while (j < body.pieces && at[j + 1] - at[i] <= window) ++j;
            const std::size_t bytes = at[j] - at[i];
            if (buffer.size() < bytes) buffer.resize(bytes);
            char* base = buffer.data();
            done = betlist::parallelFor(
                j - i, [&](std::size_t k) { put(i + k, base + (at[i + k] - at[i])); },
                [&](std::size_t k) { return weight ? weight(i + k) : 1; }, progress, body.totalBets, before);
            if (done && !misfit && !writeAll(s.fd, buffer.data(), bytes))
                return failed(QStringLiteral("记录文件写入失败。"), errno);
            for (std::size_t k = i; k < j; ++k) before += weight ? weight(k) : 1;
            i = j;
        }
        if (done && !writeAll(s.fd, body.tail.constData(), std::size_t(body.tail.size())))
            return failed(QStringLiteral("记录文件写入失败。"), errno);
    }
    if (misfit) return failed(QStringLiteral("记录的内容与预先算出的长度不符。"), 0);
    // A cancel pressed while the last pieces were formatted still counts.
    if (done && progress && !progress(body.totalBets, body.totalBets)) done = false;
    if (!done) {
        r.outcome = RecordWrite::Cancelled;
        return r;
    }
    discard.armed = false;
    saves.enqueue(std::move(s));
    r.outcome = RecordWrite::Written;
    r.path = path;
    return r;
}

void waitForPendingRecords(const QString& folder) {
    Saves::instance().wait(folder.isEmpty() ? QString() : folderKey(folder));
}

QStringList takeRecordSaveFailures(const QString& folder) {
    const QString key = folder.isEmpty() ? QString() : folderKey(folder);
    Saves::instance().wait(key);
    return Saves::instance().takeFailures(key);
}

void finishPrizeRecords() {
    for (const QString& message : takeRecordSaveFailures())
        plat::prompter().message(message, plat::mb::Exclamation, QStringLiteral("盈亏报告"));
}

void setRecordFileWays(const RecordFileWays& ways) {
    g_unnamedFiles = ways.unnamedFile;
    g_mapped = ways.mapped;
}

void holdRecordSaves(bool held) { Saves::instance().hold(held); }

QStringList listPrizeRecordFiles(const QString& folder) {
    if (folder.isEmpty()) return {};
    waitForPendingRecords(folder);
    const QDir dir(folder);
    if (!dir.exists()) return {};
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

namespace {

const QString kBetsFollow = QStringLiteral("个人购买情况如下:");
QString unreadableText(const QString& path) {
    return QStringLiteral("这份盈亏记录已经无法读取(文件可能已被删除或移走):%1\n").arg(QDir::toNativeSeparators(path));
}

// The first page's bytes, unsplit; empty when unreadable.
QByteArray firstBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(kRecordPageBytes) : QByteArray();
}

// The record's encoding, guessed once from its first page for its caption,
// its view and its print alike.
plat::TextGuess encodingOf(const QString& path) { return plat::guessEncoding(firstBytes(path)); }

bool wide(plat::TextEncoding e) { return e == plat::TextEncoding::Utf16LE || e == plat::TextEncoding::Utf16BE; }

// A line end at `i` (a character boundary).
bool lineEndAt(const QByteArray& b, qsizetype i, plat::TextEncoding e) {
    if (!wide(e)) return b[i] == '\n';
    if (i + 1 >= b.size()) return false;
    return e == plat::TextEncoding::Utf16LE ? b[i] == '\n' && b[i + 1] == 0 : b[i] == 0 && b[i + 1] == '\n';
}

// Past the first line end of `b` from `from` (a character boundary); -1
// when there is none.
qsizetype lineEndFrom(const QByteArray& b, qsizetype from, plat::TextEncoding e) {
    if (!wide(e)) {
        const qsizetype at = b.indexOf('\n', from);
        return at < 0 ? -1 : at + 1;
    }
    for (qsizetype i = from; i + 1 < b.size(); i += 2)
        if (lineEndAt(b, i, e)) return i + 2;
    return -1;
}

// Past the last line end of `b`; -1 when there is none.
qsizetype lastLineEnd(const QByteArray& b, plat::TextEncoding e) {
    if (!wide(e)) {
        const qsizetype at = b.lastIndexOf('\n');
        return at < 0 ? -1 : at + 1;
    }
    for (qsizetype i = (b.size() & ~qsizetype(1)) - 2; i >= 0; i -= 2)
        if (lineEndAt(b, i, e)) return i + 2;
    return -1;
}

// The end of the last whole character of `b` (which starts at one), for a
// line cut without a line end; never 0.
qsizetype lastCharEnd(const QByteArray& b, plat::TextEncoding e) {
    const auto at = [&](qsizetype i) { return uchar(b[i]); };
    qsizetype end = b.size();
    switch (e) {
    case plat::TextEncoding::Utf8:
        for (int back = 0; back < 3 && end > 1 && (at(end - 1) & 0xC0) == 0x80; ++back) --end;
        if (end > 1 && at(end - 1) >= 0xC0) --end;
        break;
    case plat::TextEncoding::Utf16LE:
    case plat::TextEncoding::Utf16BE: {
        end &= ~qsizetype(1);
        const int hi = e == plat::TextEncoding::Utf16LE ? 1 : 0;
        if (end > 2 && (at(end - 2 + hi) & 0xFC) == 0xD8) end -= 2;  // the first half of a pair
        break;
    }
    case plat::TextEncoding::Gb18030: {
        qsizetype i = 0, last = 0;
        while (i < end) {
            const uchar c = at(i);
            qsizetype len = 1;
            if (c >= 0x81 && c <= 0xFE) len = i + 1 < end && at(i + 1) >= 0x30 && at(i + 1) <= 0x39 ? 4 : 2;
            if (i + len > end) break;
            i += len;
            last = i;
        }
        end = last;
        break;
    }
    }
    return end > 0 ? end : b.size();
}

// The bytes of the record from `from` (a character boundary): a page's
// worth ending after a line end, or up to the end of the file. Empty at the
// end or when unreadable (*ok false).
QByteArray readPiece(const QString& path, qint64 from, plat::TextEncoding e, bool* ok) {
    *ok = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from)) return {};
    QByteArray bytes = f.read(kRecordPageBytes);
    if (f.error() != QFileDevice::NoError) return {};
    *ok = true;
    if (f.atEnd()) return bytes;
    qsizetype cut = lastLineEnd(bytes, e);
    while (cut < 0 && bytes.size() < kLongestRecordLine && !f.atEnd()) {
        const qsizetype before = wide(e) ? bytes.size() & ~qsizetype(1) : bytes.size();
        bytes += f.read(kRecordPageBytes);
        cut = lineEndFrom(bytes, before, e);
    }
    bytes.truncate(cut >= 0 ? cut : f.atEnd() ? bytes.size() : lastCharEnd(bytes, e));
    return bytes;
}

// A piece as the view shows it; `atStart` when it starts the file (and
// any byte-order mark).
QString viewText(const QByteArray& bytes, const plat::TextGuess& guess, bool atStart) {
    QString text =
        plat::decodeAs(QByteArrayView(bytes).sliced(atStart ? std::min(guess.bom, bytes.size()) : 0), guess.encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Where the bets start in the record's first bytes: after the line
// "个人购买情况如下:" in the record's encoding; 0 when there is no such line.
qsizetype betsStart(const QByteArray& bytes, const plat::TextGuess& guess) {
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = lineEndFrom(bytes, start, guess.encoding);
        if (end < 0) end = bytes.size();
        QString line = viewText(bytes.sliced(start, end - start), guess, start == 0);
        if (line.endsWith(u'\n')) line.chop(1);
        if (line == kBetsFollow) return end;
        start = end;
    }
    return 0;
}

}  // namespace

QString recordCaption(const QString& path) {
    // Only the first two lines: a record of a big list runs to many megabytes.
    waitForPendingRecords(QFileInfo(path).absolutePath());
    const QByteArray first = firstBytes(path);
    const plat::TextGuess guess = plat::guessEncoding(first);
    qsizetype end = lineEndFrom(first, 0, guess.encoding);
    if (end >= 0) end = lineEndFrom(first, end, guess.encoding);
    const QStringList lines = plat::splitLines(viewText(first.left(end < 0 ? first.size() : end), guess, true));
    if (lines.isEmpty()) return {};
    if (lines.size() == 1) return lines[0];
    return lines[0] + QStringLiteral("     ") + lines[1];
}

RecordText::RecordText(const QString& path) : path_(path) {
    if (path.isEmpty()) return;
    waitForPendingRecords(QFileInfo(path).absolutePath());
    size_ = QFileInfo(path).size();
    encoding_ = encodingOf(path);
    bool ok = false;
    const QByteArray first = readPiece(path, 0, encoding_.encoding, &ok);
    if (!ok) {
        head_ = unreadableText(path);
        size_ = 0;
        return;
    }
    bodyStart_ = betsStart(first, encoding_);
    head_ = viewText(first.left(bodyStart_), encoding_, true);
    readPage(bodyStart_);
}

bool RecordText::readPage(qint64 from) {
    bool ok = false;
    const QByteArray bytes = readPiece(path_, from, encoding_.encoding, &ok);
    if (!ok) {
        page_ = unreadableText(path_);
        return false;
    }
    starts_.push_back(from);
    pageEnd_ = from + bytes.size();
    page_ = viewText(bytes, encoding_, from == 0);
    return true;
}

bool RecordText::nextPage() {
    if (atEnd() || starts_.empty()) return false;
    return readPage(pageEnd_);
}

bool RecordText::previousPage() {
    if (atStart()) return false;
    const std::vector<qint64> seen = starts_;
    const qint64 from = starts_[starts_.size() - 2];
    starts_.resize(starts_.size() - 2);
    if (readPage(from)) return true;
    starts_ = seen;
    return false;
}

bool RecordText::forEachPiece(const std::function<bool(const QString&, qint64, qint64)>& piece) const {
    if (path_.isEmpty()) return true;
    const qint64 total = QFileInfo(path_).size();
    for (qint64 at = 0; at < total;) {
        bool ok = false;
        const QByteArray bytes = readPiece(path_, at, encoding_.encoding, &ok);
        if (!ok || bytes.isEmpty()) return false;
        const bool atStart = at == 0;
        at += bytes.size();
        if (!piece(viewText(bytes, encoding_, atStart), at, total)) return false;
    }
    return true;
}

RecordPrint printRecord(QPrinter& printer, const QFont& font, const RecordText& record,
                        const betlist::Progress& progress) {
    plat::LinePrinter out(printer, font);
    if (!out.begin()) return RecordPrint::Failed;
    bool stopped = false, failed = false;
    const bool whole = record.forEachPiece([&](const QString& piece, qint64 done, qint64 total) {
        QStringView rest(piece);
        while (!rest.isEmpty()) {
            const qsizetype nl = rest.indexOf(u'\n');
            const QStringView line = nl < 0 ? rest : rest.first(nl);
            if (!out.add(line.toString())) {
                failed = true;
                return false;
            }
            rest = nl < 0 ? QStringView() : rest.sliced(nl + 1);
        }
        if (progress && !progress(done, total)) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (stopped) {
        out.abort();
        return RecordPrint::Cancelled;
    }
    if (failed || !whole) {
        out.abort();
        return RecordPrint::Failed;
    }
    return out.end() ? RecordPrint::Printed : RecordPrint::Failed;
}

PrizeRecordList::PrizeRecordList(QString folder) : folder_(std::move(folder)) {}

void PrizeRecordList::load() {
    paths_ = listPrizeRecordFiles(folder_);
    if (!folder_.isEmpty()) saveFailures_ << takeRecordSaveFailures(folder_);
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
    if (folder_.isEmpty()) return 0;
    waitForPendingRecords(folder_);
    const QDir dir(folder_);
    if (!dir.exists()) return 0;
    for (const QString& name : dir.entryList({kPattern}, QDir::Files | QDir::Hidden))
        if (!QFile::remove(dir.filePath(name))) ++kept;
    return kept;
}

}  // namespace prize
}  // namespace common
