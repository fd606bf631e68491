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

#include "common/betlist/parallel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace common::inline prize {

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

// The bets of a record: pieces laid end to end after the header lines,
// each formatted on its own by some worker thread. size(i) is exact:
// format(i, out) writes that many bytes from `out` and returns their end.
struct RecordBody {
    std::size_t pieces = 0;
    std::function<std::size_t(std::size_t)> size;
    std::function<char*(std::size_t, char*)> format;
    // What piece i adds to the progress count, of totalBets.
    std::function<long long(std::size_t)> bets;
    long long totalBets = 0;
    QByteArray tail;  // after the last piece
};

struct RecordWrite {
    enum Outcome { Written, Cancelled, Failed } outcome = Failed;
    // The record written. It has this name once its save ends (see
    // waitForPendingRecords); should another program take the name first,
    // the save moves on to the next free one.
    QString path;
    QString error;  // for the user: what failed, what to do, then the system's words
    bool ok() const { return outcome == Written; }
};

// Writes a record into `folder` (made when missing) under the first name of
// `when` that neither a file nor a record still being saved has: the header
// lines (UTF-8, CRLF), then the body. The bytes are written into a file
// without a name (a hidden temporary one where the file system has no such
// files) and the call returns; a background writer syncs it to disk, gives
// it its name and syncs the folder. So the record appears whole or not at
// all: a cancel (false from progress), a failure or a crash before the sync
// leaves no part of it under a record's name.
RecordWrite writePrizeRecordFile(const QString& folder, const QDateTime& when, const QStringList& header,
                                 const RecordBody& body, const betlist::Progress& progress = {});

// Returns once every record being saved into `folder` (every folder when
// empty) has ended its save, named on disk or failed. Whatever lists or
// reads records waits so first.
void waitForPendingRecords(const QString& folder = {});
// What went wrong with the saves into `folder` (every folder when empty)
// that was not told yet, one message each, after waiting for them.
QStringList takeRecordSaveFailures(const QString& folder = {});
// At the program's exit: waits for every record being saved and tells of
// each save that failed through the prompter.
void finishPrizeRecords();

// For tests: the ways of writing that a machine may lack (a file without a
// name, the file mapped into memory) can be turned off, and the background
// saves held back (queued, not started) until released. Waiting for a held
// save does not return.
struct RecordFileWays {
    bool unnamedFile = true;
    bool mapped = true;
};
void setRecordFileWays(const RecordFileWays& ways);
void holdRecordSaves(bool held);

// Full paths of the records in `folder`, oldest first (after waiting for
// the records being saved there).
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
    // The messages of the saves into the folder that failed, as the loads
    // since the last call found them.
    QStringList takeSaveFailures() { return std::exchange(saveFailures_, {}); }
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
    QStringList saveFailures_;
    int shown_ = -1;
};

}  // namespace common::prize
