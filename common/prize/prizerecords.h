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

#include <optional>
#include <vector>

namespace common {

// The moment in a record's name and its copy number (1 without a suffix).
struct RecordStamp {
    QDateTime when;
    int copy = 1;
};
std::optional<RecordStamp> recordStampOf(const QString& fileName);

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
