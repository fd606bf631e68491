#pragma once
// common/prize/: the prize check's shared parts: the amount boxes of the rule
// editors, the prize records and the profit report that lists them. It uses
// analysis/ and what lies below.
//
// The prize records of one user folder as the profit report lists them: the
// files "*兑奖.txt" of its `duijiang` folder, oldest first. A record's name
// tells when it was made ("16-8-10日14.5.33秒兑奖.txt", "-2" before "兑奖"
// for a later record of the same second); a file whose name does not is
// placed by its modification time.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QSaveFile;

namespace common {

// The moment in a record's name and its copy number (1 without a suffix).
struct RecordStamp {
    QDateTime when;
    int copy = 1;
};
std::optional<RecordStamp> recordStampOf(const QString& fileName);
// The name of a record made at `when`; `copy` 2, 3, ... for a later record
// of the same second.
QString prizeRecordFileName(const QDateTime& when, int copy = 1);
// The lines of a record after its level lines: bets bought, cost, income,
// balance, then "个人购买情况如下:", which the bets follow.
QStringList prizeSummaryLines(long long bets, long long cost, long long income);
// The folder of the records below a user folder.
QString prizeRecordFolder(const QString& userFolder);

// Where a record's writer puts its bytes: a buffer written out in pieces.
class RecordSink {
public:
    explicit RecordSink(QSaveFile& file) : file_(file) {}
    QByteArray buffer;
    // Writes the buffer out once it is large; false once a write failed.
    bool flushIfFull();
    bool flush();
    // Writes `size` bytes after what the buffer holds; false once a write failed.
    bool write(const char* data, qint64 size);
    bool failed() const { return failed_; }

private:
    QSaveFile& file_;
    bool failed_ = false;
};

struct RecordWrite {
    enum Outcome { Written, Cancelled, Failed } outcome = Failed;
    QString path;   // the record written
    QString error;  // for the user: what failed, what to do, then the system's words
    bool ok() const { return outcome == Written; }
};

// Writes a record into `folder` (made when missing) under the first name
// of `when` no file has: the header lines (UTF-8, CRLF), then what `body`
// appends to the sink (false from body: cancelled). The file appears whole
// or not at all.
RecordWrite writePrizeRecordFile(const QString& folder, const QDateTime& when, const QStringList& header,
                                 const std::function<bool(RecordSink&)>& body);

// Full paths of the records in `folder`, oldest first.
QStringList listPrizeRecordFiles(const QString& folder);

// The list text of a record: its first line, five blanks, its second line
// (what there is of them); empty when the file cannot be read.
QString recordCaption(const QString& path);

// Characters the view is given at a time.
constexpr qsizetype kRecordPiece = 64 * 1024;

// A record as the view shows it: read and decoded whole at once, handed out
// a piece at a time, each ending after a line end. A record of a big list
// runs to megabytes, which a text view takes seconds to lay out; its head
// shows at once and the rest comes when asked for. A record that cannot be
// read is one line saying so.
class RecordText {
public:
    explicit RecordText(const QString& path = {});
    // The next piece of about `chars` characters; empty at the end.
    QString next(qsizetype chars = kRecordPiece);
    // All that is not handed out yet.
    QString rest();
    bool atEnd() const { return shown_ >= text_.size(); }
    qsizetype shown() const { return shown_; }
    qsizetype total() const { return text_.size(); }

private:
    QString text_;
    qsizetype shown_ = 0;
};

// The list and the shown record of the profit report (RecordPaths,
// RecordCount, ShownRecord).
class PrizeRecordList {
public:
    explicit PrizeRecordList(QString folder = {});
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    // Reads the folder anew; the last record becomes the shown one.
    void load();
    const QStringList& paths() const { return paths_; }
    const QStringList& captions() const { return captions_; }
    int count() const { return int(paths_.size()); }
    // -1 while the list is empty.
    int shown() const { return shown_; }

    // False when there is no such record (nothing changes).
    bool show(int index);
    bool previous();
    bool next();

    // Deletes the records whose entry is true, then reads the folder anew.
    // The number of records that could not be deleted (they stay listed).
    int deleteTicked(const std::vector<bool>& ticked);
    // Deletes every record of the folder; empty list, nothing shown. The
    // number that could not be deleted.
    int deleteAll();

private:
    QString folder_;
    QStringList paths_;
    QStringList captions_;
    int shown_ = -1;
};

}  // namespace common
