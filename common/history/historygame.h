#pragma once
// What a program hands the history commands of common/history/ (the online
// update, the two downloads and the text import): its game and its store.
//
// The game says how its results page, its text lines and its downloaded
// records read as draws, which draws it takes, its words and its policy.
// The store keeps the draws with their per-draw parameters and writes the
// history text.
//
// Invariants:
// - A draw is an issue and up to eight numbers whose meaning only the game
//   knows: the shared steps compare two draws for equality and order them
//   by issue, nothing else.
// - HistoryStore::store() lands whole or not at all: on any failure the
//   tables, the in-memory history and its figures are as they were.

#include "common/base/checked.h"
#include "common/platform/alias.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace common {
inline namespace history {

struct UpdatePlan;

struct Draw {
    std::int32_t issue = 0;
    std::array<int, 8> numbers{};
    int line = 0;  // where it came from: a text's line, a page's row, a record's place (from 1); 0: none
    bool operator==(const Draw& o) const { return issue == o.issue && numbers == o.numbers; }
};

enum class Capacity {
    Refuse,      // a change that takes the history past maxDraws is refused whole
    KeepNewest,  // the oldest draws go, after one question naming them
};

struct HistoryPolicy {
    QString updateQuestion;  // asked before an online update; empty: none
    int searchYears = 6;     // years an update searches when it is given none
    int pageAttempts = 2;    // times one results page is asked for before the update ends
    Capacity capacity = Capacity::Refuse;
    int maxDraws = 0;
    QString databaseQuestion;  // asked before a database download; empty: none
};

struct HistoryWords {
    QString updateTitle;      // the update's title, which its messages also call it by
    QString resultsSiteHint;  // where the user sets the results site
    QString serviceSiteHint;  // where the user sets the service site
};

// One results page as the game reads it.
struct PageDraws {
    enum class Kind {
        Read,
        NotAPage,     // no text with markup at all
        Unreadable,   // refused before parsing: too large or too deeply nested
        NoTable,      // no results table: the page is asked for again
        TooManyRows,  // more rows than a year holds
    };
    Kind kind = Kind::Read;
    // The rows that may be new, and those of issues already stored (the
    // update holds them against the stored draws), in any order.
    std::vector<Draw> draws;
    int rows = 0;       // draw rows on the page, passed over or not
    int badRows = 0;    // new rows passed over for what they hold
    int notDigits = 0;  // of badRows: those with a place that is not a digit
};

// A message as the user is told it.
struct Told {
    QString text;
    int buttons = 0;  // plat::mb buttons and icon
    QString title;
};

// The counts and draws of a history text as read for an import. A program's
// own result type derives from it with the draw type it reads into.
enum class TextFailure {
    None,
    Unreadable,     // the file could not be opened or read
    WrongCount,     // a taken line with too few numbers
    TooMany,        // a number too many on a line
    TooManyDraws,   // the history would pass its capacity
    RepeatedIssue,  // two lines of one issue with different numbers
};

template <class D>
struct TextReadOf {
    TextFailure failure = TextFailure::None;
    int failedLine = 0;  // 1-based line where it failed, with its text
    QString failedText;
    int otherLine = 0;  // RepeatedIssue: the earlier line of that issue
    QString otherText;
    std::int32_t repeatedIssue = 0;

    std::vector<D> draws;  // the draws taken, in the order they are stored
    int badLines = 0;      // lines passed over for their numbers
    int firstBadLine = 0;  // the first of them, with its text
    QString firstBadText;
    int olderLines = 0;      // append: at or below the last stored issue
    int mergedLines = 0;     // same issue and numbers as an earlier line: taken once
    int alreadyStored = 0;   // append without issues: leading draws equal to the last stored ones
    int droppedOldest = 0;   // over the capacity: older draws left out
    bool reordered = false;  // the text was not in ascending issue order
    bool numbered = false;   // the text holds no issue: the draws were numbered
    bool ok() const { return failure == TextFailure::None; }
};
using TextRead = TextReadOf<Draw>;

// A program's text read over to the shared draw; `convert` maps one draw.
template <class D, class Convert>
TextRead sharedRead(const TextReadOf<D>& r, Convert convert) {
    TextRead out;
    out.failure = r.failure;
    out.failedLine = r.failedLine;
    out.failedText = r.failedText;
    out.otherLine = r.otherLine;
    out.otherText = r.otherText;
    out.repeatedIssue = r.repeatedIssue;
    out.draws.reserve(r.draws.size());
    for (const D& d : r.draws) out.draws.push_back(convert(d));
    out.badLines = r.badLines;
    out.firstBadLine = r.firstBadLine;
    out.firstBadText = r.firstBadText;
    out.olderLines = r.olderLines;
    out.mergedLines = r.mergedLines;
    out.alreadyStored = r.alreadyStored;
    out.droppedOldest = r.droppedOldest;
    out.reordered = r.reordered;
    out.numbered = r.numbered;
    return out;
}

// A text as the game read it, with what only the game can word.
struct ReadText {
    TextRead read;
    QString badLines;  // the sentence on the lines passed over ("" when none)
    Told failure;      // what the user is told when !read.ok()
};

// A history database the service site offers.
struct DatabaseFile {
    QString name;            // the game it holds, as the download list names it ("" : the program's own)
    std::vector<QUrl> urls;  // the next tried only when the fetch of one failed
    QString path;            // where the download lands, never the user's own history file
};

// A downloaded history database as read: its draws in stored order (line:
// the record's place), or why it was refused.
struct DownloadedHistory {
    bool ok = false;
    QString problem;  // why it was refused
    QString detail;   // the engine's own words, when it failed
    std::vector<Draw> draws;
    std::int32_t firstIssue = 0;  // of the first and last stored record
    std::int32_t lastIssue = 0;
    int records = 0;
    int badRecords = 0;
};

// Shows the download list: the entry chosen and its place, nullopt when it
// was closed without a choice.
struct ListChoice {
    QString name;
    int index = 0;
};
using ListChooser = std::function<std::optional<ListChoice>()>;

class HistoryStore;

class HistoryGame {
public:
    virtual ~HistoryGame() = default;

    HistoryPolicy policy;
    HistoryWords words;
    int maxPageRows = 0;      // the most draw rows a results page may list
    qint64 maxPageBytes = 0;  // the largest results page read

    virtual QUrl resultsSite() const = 0;
    virtual QUrl resultsPageUrl(const QUrl& site, int year) const = 0;
    // The draws of one results page of `year` that the plan may take.
    virtual PageDraws readPage(const QByteArray& body, const QByteArray& contentType, int year,
                               const UpdatePlan& plan) const = 0;
    // The sentence on `rows` page rows passed over, `notDigits` of them for
    // a place that is not a digit.
    virtual QString skippedRows(int rows, int notDigits) const = 0;
    // A draw's numbers as the user reads them in a message.
    virtual QString drawText(const Draw& draw) const = 0;

    // The first of `draws` the game does not take, told as `place` with the
    // draw's line for %1; "" when it takes them all.
    virtual QString breach(const std::vector<Draw>& draws, const QString& place) const = 0;

    // A history text read for the whole import or the append.
    virtual ReadText readText(const QStringList& lines, bool append, const HistoryStore& store) const = 0;
    // A text that could not be read at `path`.
    virtual ReadText unreadableText(const QString& path, bool append) const = 0;
    // The folder the import's open dialog starts in (made when missing).
    virtual QString importFolder() const = 0;
    // The signed-in user, whose name a chosen text takes on import.
    virtual QString userName() const = 0;
    // The word of that name, "<user> <word>.TXT" ("大乐透号码").
    virtual QString textWord() const = 0;

    virtual QUrl serviceSite() const = 0;
    // What the user is told when the service site was never set and the
    // default one failed (where to set it); "" once it is set.
    virtual QString serviceSiteUnset() const = 0;
    // Where a downloaded text of a list entry lands.
    virtual QString downloadedTextPath(const QString& entry) const = 0;
    // The signed-in user's folder, where downloads land; "" without a user.
    virtual QString userFolder() const = 0;
    // The database a download fetches from `site`, nullopt when the user chose none.
    virtual std::optional<DatabaseFile> chooseDatabase(const QUrl& site, const ListChooser& choose) const = 0;
    // The question before a checked download takes the history's place.
    virtual QString databaseConfirmText(const DatabaseFile& file, std::int32_t first, std::int32_t last) const = 0;
    virtual DownloadedHistory readDownloaded(const QString& path) const = 0;
};

// How a store put a downloaded history in place.
struct Installed {
    bool closed = false;  // the history database was closed: the window opens it again
    QString failure;      // what the user is told when it was not put in place ("" : it was)
};

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    virtual int drawCount() const = 0;
    // Every draw the history table holds: those the history shows and, in a
    // store that keeps them, the older ones before them, unread. A write that
    // replaces the history deletes them all.
    virtual long long storedRows() const { return drawCount(); }
    // The stored draws before those the history shows.
    long long olderRows() const { return storedRows() - drawCount(); }
    virtual std::int32_t lastIssue() const = 0;
    // The stored draws, oldest first.
    virtual std::vector<Draw> storedDraws() const = 0;
    // Stores `draws` after the stored ones, or in their place with `replace`,
    // with every per-draw parameter in one transaction (see the invariants).
    virtual Status store(const std::vector<Draw>& draws, bool replace) = 0;
    // Stores `fresh` after the stored draws where they take the history past
    // its limit: the oldest `drop` of them all leave the history, as a
    // question named them. By default the history is stored anew from the
    // draws that remain; a store may keep those that leave, unread.
    virtual Status storeDroppingOldest(const std::vector<Draw>& fresh, int drop);
    // Whether storeDroppingOldest keeps the draws that leave the history,
    // unread: what the question before it and the message after it tell.
    virtual bool keepsLeavingDraws() const { return false; }
    // Writes the user's history text from the stored history; false when it could not.
    virtual bool saveText() = 0;
    virtual QString textPath() const = 0;
    virtual plat::Database& database() = 0;
    // Puts the checked download at `path`, holding `draws`, in the place of
    // the user's history database.
    virtual Installed installDownload(const QString& path, const std::vector<Draw>& draws) = 0;
};

// The texts a store tells when a downloaded history could not take the old one's place.
inline const char* const kNotReplacedText =
    "历史号码数据库未能替换，原有历史号码保持不变。请关闭其他使用历史号码文件的程序，检查磁盘空间和文件夹的权限后再试。"
    "\n";
inline const char* const kNotBuiltText = "下载的历史号码未能存入新的历史号码数据库，原有历史号码保持不变。\n";

// The sentence the question before a write that replaces the history says
// of the stored draws it takes away: every one of them, the shown and the
// older alike, after `lead` ("读入将删除", "确认后将替换"):
// "读入将删除现有的全部5000期历史号码(显示的4096期和更早的904期)。". "" when none
// is stored.
QString replacedDrawsSentence(const HistoryStore& store, const QString& lead);
QString replacedDrawsSentence(long long shown, long long stored, const QString& lead);

// What a command tells when the store refused: the store's own words after.
QString storeFailureText(const Status& st);
// What a command tells when the draws were stored but the history text at
// `textPath` could not be written.
QString textNotWrittenText(const QString& textPath);
// Tells it, when `written` is false.
void tellUnlessTextWritten(bool written, const QString& textPath);

}  // namespace history
}  // namespace common
