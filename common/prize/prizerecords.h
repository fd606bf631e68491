#pragma once
// common/prize/: the prize check's shared parts: the pass that sorts a list's
// bets into prize classes and its grid, the prize-rule editor, the prize
// records with their bodies, and the profit report that lists them. It uses
// analysis/ and what lies below.
//
// The prize records of one user folder as the profit report lists them: the
// files "*兑奖.txt" of its `duijiang` folder, oldest first. A record's name
// tells when it was made ("16-8-10日14.5.33秒兑奖.txt", "-2" before "兑奖"
// for a later record of the same second); a file whose name does not is
// placed by its modification time.

#include "common/betlist/parallel.h"
#include "common/platform/textio.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPrinter;

namespace common {
inline namespace prize {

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

// The bytes of a record the view is given at a time, at most: a page.
constexpr qsizetype kRecordPageBytes = 64 * 1024;
// A line longer than a page still ends a page of its own up to this; a
// longer one is cut there, at a character's end.
constexpr qsizetype kLongestRecordLine = 1024 * 1024;

// A record as the view shows it, a page at a time. A record of a big list
// runs to hundreds of megabytes, which neither memory nor a text view
// holds: only the page shown is read (from where the one before ended, each
// ending after a line end) and decoded, and what is kept of the file is
// where the pages seen so far start. The head (the lines up to
// "个人购买情况如下:", the record's figures) is read once and stands above
// every page; a file without that line near its start has no head and its
// pages are the whole file. Line ends come as "\n". The encoding is guessed
// once, from the first page, for every page, the print and the caption. A
// record that cannot be read is one line saying so.
class RecordText {
public:
    explicit RecordText(const QString& path = {});

    const QString& head() const { return head_; }
    // The bets of the page shown: from the first page on, one after another,
    // they are the record after its head.
    const QString& page() const { return page_; }
    // The head and the page, as the view shows them.
    QString shownText() const { return head_ + page_; }
    // Page numbers from 0; no page is passed at either end.
    int pageNumber() const { return int(starts_.size()) - 1; }
    bool nextPage();
    bool previousPage();
    bool atStart() const { return starts_.size() <= 1; }
    bool atEnd() const { return pageEnd_ >= size_; }
    // The file's bytes, and how far the page shown reaches into them.
    qint64 size() const { return size_; }
    qint64 shownTo() const { return pageEnd_; }

    // The whole record in order, from its first byte, a page at a time:
    // each piece (line ends "\n") goes to `piece` with the bytes read so
    // far; false from it stops the walk. False when the record could not be
    // read to its end or the walk was stopped.
    bool forEachPiece(const std::function<bool(const QString& piece, qint64 done, qint64 total)>& piece) const;

private:
    bool readPage(qint64 from);

    QString path_;
    plat::TextGuess encoding_;  // of the whole record, from its first page
    QString head_;
    QString page_;
    qint64 size_ = 0;
    qint64 bodyStart_ = 0;
    qint64 pageEnd_ = 0;
    std::vector<qint64> starts_;  // of the pages shown so far, the last the one shown
};

// Prints the whole record, its lines as printLines lays them out, reading
// it a page at a time; `progress` (bytes read, bytes in all) is asked after
// each page, and false from it drops the job (and a file printed to).
enum class RecordPrint { Printed, Cancelled, Failed };
RecordPrint printRecord(QPrinter& printer, const QFont& font, const RecordText& record,
                        const betlist::Progress& progress = {});

// The list and the shown record of the profit report (RecordPaths,
// RecordCount, ShownRecord).
class PrizeRecordList {
public:
    explicit PrizeRecordList(QString folder = {});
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

}  // namespace prize
}  // namespace common
