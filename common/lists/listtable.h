#pragma once
// common/lists/: the bet lists of both programs' list windows: the list table
// on the bet-list engine, the parts the list windows share (grid, filter panel,
// notices), the progress of a long run, the group template and text files of
// bets. It uses history/, base/ and the libraries below them.
//
// The bet lists of the list windows of both programs (`zuhe`, `zuheRead`,
// `zuheRote`, `zuheMoban`): bet-list engine lists kept in the user's working
// database. A bet is addressed by its idx 1..n, the order in which the build
// appended it; after the build only the flags and the reasons change, so an
// excluded bet can always come back.
//
// One StoredList per database file and list name, shared by every window
// that shows the list: a command of one window is the command of all of
// them, and no window writes over a change another one made.

#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/platform/alias.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace common::platform {
class Database;
}

namespace common {
inline namespace lists {

constexpr long long PageSize = betlist::PageSize;
// Lists above this many bets are built only after the user confirms.
constexpr long long ConfirmAbove = betlist::ConfirmAbove;

inline const QString ManualReason = QStringLiteral("手工删除");
inline const QString InvertAllPrefix = QStringLiteral("全部反选-");
inline const QString InvertLastPrefix = QStringLiteral("上次反选-");

// The lists a window may work on; any other name is refused. Only these
// names ever reach SQL as identifiers.
bool isListTable(const QString& name);
// The name as the program spells it ("ZUHEROTE" -> "zuheRote"); empty for
// a name that is no list.
QString listName(const QString& name);

// What the lists of a program hold: the shape of a bet and whether the list
// keeps filter reasons (the two-zone lists do, the digit lists do not).
struct ListKind {
    betlist::Shape shape;
    bool reasons = true;
};

// Called every few ten thousand bets; false cancels.
using Progress = betlist::Progress;

// How a window reads the text of its page box: digits only (the list
// windows' boxes take no other key), the whole text a number, or the number
// the text begins with.
enum class PageText { Digits, Number, LeadingNumber };
// The page the text asks for: a number N read `how`, N - 1 rounded to a
// whole number (a half to the even one), plus 1. nullopt when the text gives
// no number (an empty text, letters). Pages beyond a million million either
// way are that far page: every far page is empty alike.
std::optional<long long> pageNumber(const QString& text, PageText how);
constexpr long long FarPage = 1000000000000LL;
// The page number typed in a list window's box: pageNumber(text, Digits).
std::optional<long long> parsePage(const QString& text);
// The page that holds bet number maxIdx; 1 for an empty list.
long long lastPage(long long maxIdx);
// Where a requested page lands: inside 1..last.
long long clampPage(long long page, long long last);
// The page a list opens on: the one holding its first remaining bet, so a
// list whose first bet numbers were filtered out never opens on an empty
// page; page 1 when no bet remains or there is no list.
long long openingPage(const betlist::BetList* list);

// A failure told to the user: what failed first, then what the failure
// means and what to do, the engine's own words last as details (without the
// statement the database layer appends). errorNumber and sqliteCode are those
// of a database failure, 0 for any other.
QString failureMessage(const QString& what, const QString& error, int errorNumber = 0, int sqliteCode = 0);

class StoredList : public QObject {
    Q_OBJECT
public:
    enum class State {
        NotRead,  // not read from the database yet (or the read was cancelled)
        Present,  // in memory
        Absent,   // no stored list of the name
        Damaged,  // stored, but its rows do not agree: treated as absent
        Failed,   // the database could not be read
    };

    ~StoredList() override;

    const QString& name() const { return name_; }
    const QString& databasePath() const { return path_; }
    // The connection the list is stored through; null when the file could
    // not be opened.
    plat::Database* database() const { return db_.get(); }
    // The shape and reasons of the lists the next build (or the reading of
    // an earlier version's table) makes; a list in memory keeps its own.
    const ListKind& kind() const { return kind_; }
    void setKind(const ListKind& kind) { kind_ = kind; }

    // Reads the stored list unless it is in memory. With no stored list, an
    // SQL list table of the same name (a working database of an earlier
    // version) is turned into the stored list once and then dropped.
    State open(const Progress& progress = {});
    State state() const { return state_; }
    // Why the last read failed, for the user: what failed, what to do and
    // the engine's words; handed out once.
    std::optional<QString> takeNotice();
    // Damaged: what does not agree (the engine's words), and how many bets
    // the stored list says it holds (nullopt when even that is unreadable).
    const QString& damage() const { return damage_; }
    // The title of the box that shows the notice.
    QString noticeTitle() const;
    std::optional<long long> storedBets() const { return storedBets_; }

    // The list; null when there is none.
    std::shared_ptr<betlist::BetList> get() const { return list_; }
    long long size() const { return list_ ? list_->size() : 0; }
    long long remaining() const { return list_ ? list_->remaining() : 0; }

    // Replaces the list by the bets of `source` (one transaction); on cancel
    // or failure the list, in memory and stored, stays as it was. An SQL
    // list table of the name that an earlier version left goes with it.
    betlist::BuildResult build(const betlist::Source& source, const Progress& progress = {});

    // Commands, each one commit; on a missing list they change nothing.
    // The new state of bet idx, nullopt for no such bet or a failure (see
    // lastResult()); the undo copy is taken either way.
    std::optional<bool> toggleManual(long long idx);
    betlist::CommandResult takeUndoCopy();
    // Brings back the bets the last filter excluded.
    betlist::CommandResult undoLastFilter();
    // Every flag as the undo copy holds it (the digit lists' undo).
    betlist::CommandResult restoreUndoCopy();
    betlist::CommandResult resetAll();
    betlist::CommandResult invertAll();
    betlist::CommandResult invertLast();
    // Runs a command of the engine on the list.
    betlist::CommandResult run(const std::function<betlist::CommandResult(betlist::BetList&)>& command);
    const betlist::CommandResult& lastResult() const { return last_; }

signals:
    // After every command that landed, every build and every read that
    // brought a list: the windows showing the list bring their views up to date.
    void changed();

private:
    friend std::shared_ptr<StoredList> openList(const QString& databasePath, const QString& name, const ListKind& kind);
    StoredList(QString path, QString name, ListKind kind, std::shared_ptr<plat::Database> db, QString connectError);
    betlist::CommandResult finish(betlist::CommandResult r);
    betlist::CommandResult noList() const;
    void dropOldTable();
    bool oldTableEmpty() const;

    QString path_;
    QString name_;
    ListKind kind_;
    std::shared_ptr<plat::Database> db_;
    QString connectError_;
    int connectErrorNumber_ = 0;
    int connectSqliteCode_ = 0;
    std::shared_ptr<betlist::BetList> list_;
    State state_ = State::NotRead;
    std::optional<QString> notice_;
    QString damage_;
    std::optional<long long> storedBets_;
    betlist::CommandResult last_;
};

// The list `name` of the working database at `databasePath`: the one object
// every holder shares while any holds it (the first opener's kind stays
// with it). Its connection is shared by the lists of the same file. Null
// for a name that is no list.
std::shared_ptr<StoredList> openList(const QString& databasePath, const QString& name, const ListKind& kind);

}  // namespace lists
}  // namespace common
