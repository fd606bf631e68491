/*
 * Gives the windows of the program one shared object for each stored bet list and keeps its
 * memory, state and table in step. openList finds or creates that object and the connection its
 * file's lists share, and nothing is read until open() or the first command. open() loads the
 * stored list or converts an old table, and leaves a notice when neither works. Commands go
 * through run and finish, which record the result and emit changed() on success; build replaces
 * the whole list.
 */
#include "common/lists/listtable.h"

#include "common/betlist/store.h"
#include "common/lists/grouptemplate.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace common {
inline namespace lists {

namespace {

// The names openList accepts; for another one it returns null.
const QStringList& listNames() {
    static const QStringList names{QStringLiteral("zuhe"), QStringLiteral("zuheRead"), QStringLiteral("zuheRote"),
                                   QStringLiteral("zuheMoban"), QStringLiteral("zuhef")};
    return names;
}

// Works on the path text alone, so the file need not exist yet. Relative paths and dot segments
// come down to one key, without which one file would get several connections.
QString canonicalPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Lists and connections by file (and name), held by their users alone.
struct Registry {
    // Weak, so the registry keeps no list alive. An expired entry stays in the map until openList
    // fills it again.
    std::map<std::pair<QString, QString>, std::weak_ptr<StoredList>> lists;
    // Keyed by file only: the lists of one database share a connection, which ends with the last
    // of them.
    std::map<QString, std::weak_ptr<plat::Database>> connections;
};
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

bool isListTable(const QString& name) { return !listName(name).isEmpty(); }

// Gives the spelling of the table above whatever the case asked for: "ZUHE" becomes "zuhe". Empty
// means that there is no such list.
QString listName(const QString& name) {
    for (const QString& n : listNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

// Gives nullopt for text that is no number in the form asked for. The result is not bound to the
// pages there are: 0, negative and huge numbers come back too, for clampPage to bring into range.
std::optional<long long> pageNumber(const QString& text, PageText how) {
    const QString s = text.trimmed();
    double v = 0;
    bool ok = false;
    switch (how) {
    case PageText::Digits:
        if (s.isEmpty()) return std::nullopt;
        // Compared with the ASCII digits alone, so signs, points and full-width digits are
        // refused.
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = s.toDouble(&ok);
        break;
    case PageText::Number: v = s.toDouble(&ok); break;
    case PageText::LeadingNumber: {
        // Takes the number at the front and ignores the rest: "12abc" gives 12. Exponents are not
        // read, so "1e3" gives 1 here but 1000 under Number. Without a match `ok` stays false.
        static const QRegularExpression number(QStringLiteral("^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
        const QRegularExpressionMatch m = number.match(s);
        if (m.hasMatch()) v = m.captured(1).toDouble(&ok);
        break;
    }
    }
    if (!ok || !std::isfinite(v)) return std::nullopt;
    const double far = double(FarPage);
    // The clamp comes before the cast, as converting a double outside the range of long long is
    // undefined. The half is rounded on v - 1, not on v: "2.5" gives 1.5, then 2, so page 3; "3.5"
    // gives 2.5, then 2, so page 3 as well.
    return (long long)std::nearbyint(std::clamp(v - 1.0, -far, far)) + 1;  // the default rounding: a half to even
}

std::optional<long long> parsePage(const QString& text) { return pageNumber(text, PageText::Digits); }

// Rounds up without a remainder test: index PageSize is still on page 1 and PageSize + 1 opens
// page 2. An empty list has one page.
long long lastPage(long long maxIdx) { return maxIdx <= 0 ? 1 : (maxIdx - 1) / PageSize + 1; }

// The inner max keeps the upper bound from falling below 1, which std::clamp does not allow; a
// last page of 0 thus gives page 1.
long long clampPage(long long page, long long last) { return std::clamp(page, 1LL, std::max(1LL, last)); }

long long openingPage(const betlist::BetList* list) {
    const long long first = list ? list->selectRemaining(0) : 0;
    // lastPage also tells which page an index stands on, since a list ending at that index would
    // end on that page.
    return first > 0 ? lastPage(first) : 1;
}

QString failureMessage(const QString& what, const QString& error, int errorNumber, int sqliteCode) {
    // The engine's words without the statement the database layer appends
    // in brackets: users get no SQL.
    QString detail = error;
    // Cuts at the first bracket, because the statement may hold brackets of its own: "no such
    // table [SELECT [fig0] FROM [fig]]" becomes "no such table". Text that does not end in a
    // bracket is left whole.
    if (const qsizetype bracket = detail.indexOf(QStringLiteral(" ["));
        bracket >= 0 && detail.endsWith(QLatin1Char(']')))
        detail.truncate(bracket);
    const QString retry = QStringLiteral("请再试一次；若仍不行，请关闭列表窗口后重新打开。");
    // Without either code the failure did not come from the database, and only the advice to try
    // again fits.
    if (errorNumber == 0 && sqliteCode == 0) return plat::withDetails(what + retry, detail);
    // A failure with a known cause says what to do; any other gets the retry.
    const QString cause = plat::describeDbFailure(errorNumber, sqliteCode, {});
    // The text for codes 0 and 0 is the general one, so a cause equal to it explains nothing and
    // the retry advice is added.
    const bool known = cause != plat::describeDbFailure(0, 0, {});
    return plat::withDetails(what + QLatin1Char('\n') + cause + (known ? QString() : retry), detail);
}

// ------------------------------------------------------------- StoredList

StoredList::StoredList(QString path, QString name, ListKind kind, std::shared_ptr<plat::Database> db,
                       QString connectError)
    : path_(std::move(path)), name_(std::move(name)), kind_(kind), db_(std::move(db)),
      connectError_(std::move(connectError)) {
    // Before any command has run, the last result must not look like a failure.
    last_.outcome = betlist::CommandResult::Done;
}

StoredList::~StoredList() = default;

// The swap empties the member, so a notice is handed out once and not shown again on the next
// look.
std::optional<QString> StoredList::takeNotice() {
    std::optional<QString> n;
    n.swap(notice_);
    return n;
}

// Only a list in memory is kept as it is: after Absent, Damaged, Failed or a cancelled read the
// next call tries the database again. changed() is emitted just when a list has come in.
StoredList::State StoredList::open(const Progress& progress) {
    if (state_ == State::Present) return state_;
    // openList creates the object even when the file could not be opened, and this is where the
    // reason reaches the user.
    if (!db_) {
        state_ = State::Failed;
        notice_ = failureMessage(QStringLiteral("保存的组合列表没有读出。"), connectError_, connectErrorNumber_,
                                 connectSqliteCode_);
        return state_;
    }
    const auto r = betlist::Store::load(*db_, name_, progress);
    switch (r.status) {
    case betlist::Store::LoadResult::Loaded:
        list_ = r.list;
        state_ = State::Present;
        emit changed();
        return state_;
    case betlist::Store::LoadResult::Damaged:
        list_.reset();
        state_ = State::Damaged;
        damage_ = r.error;
        // Cleared first, so that a count from an earlier attempt cannot stand in when the query
        // below fails or finds nothing.
        storedBets_.reset();
        try {
            // What the user would lose should the list be replaced.
            const QVariant n = db_->scalar(
                QStringLiteral("SELECT bets FROM %1 WHERE name = ?1").arg(betlist::Store::metaTable()), {name_});
            if (n.isValid() && !n.isNull()) storedBets_ = n.toLongLong();
        } catch (const plat::DbError&) {
        }
        // A template is gathered list by list and cannot be generated again.
        notice_ = name_ == GroupTemplateTable
                      ? damagedTemplateNotice(storedBets_, path_)
                      : plat::withDetails(QStringLiteral("保存的组合列表已经损坏，无法读出，现在按没有列表处理。请重新"
                                                         "生成组合列表，数据库里的其他内容不受影响。"),
                                          r.error);
        return state_;
    case betlist::Store::LoadResult::Failed:
        // An empty error is how a cancelled load is told from a failed one; it gets no notice.
        if (r.error.isEmpty()) {  // cancelled: read again next time
            state_ = State::NotRead;
            return state_;
        }
        state_ = State::Failed;
        notice_ = failureMessage(QStringLiteral("保存的组合列表没有读出。"), r.error, r.dbError, r.sqliteCode);
        return state_;
    case betlist::Store::LoadResult::Absent: break;
    }
    // No stored list: the list table of an earlier version becomes it, once.
    bool oldTable = false;
    // If even this question fails, the list counts as absent, not as failed.
    try {
        oldTable = db_->tableExists(name_);
    } catch (const plat::DbError&) {
    }
    if (!oldTable) {
        state_ = State::Absent;
        return state_;
    }
    // The import writes the stored list itself, so the next start takes the Loaded path above.
    const auto m = betlist::importTable(*db_, name_, kind_.shape, progress, kind_.reasons);
    if (m.outcome == betlist::BuildResult::Cancelled) {
        state_ = State::NotRead;
        return state_;
    }
    if (!m.ok()) {
        // An empty table of an earlier version (every new user's copy of the
        // shipped template holds some) has nothing to lose: read as no list.
        if (oldTableEmpty()) {
            state_ = State::Absent;
            return state_;
        }
        state_ = State::Failed;
        notice_ = failureMessage(QStringLiteral("旧版本的组合列表没有转换过来，现在无法显示。请重新生成组合列表。"),
                                 m.error, m.dbError, m.sqliteCode);
        return state_;
    }
    // Only now, with the import done: until then the old table is the one place that holds the
    // bets.
    dropOldTable();
    list_ = m.list;
    state_ = State::Present;
    emit changed();
    return state_;
}

// EXISTS stops at the first row, however long the table. When the query fails the answer is false,
// so that open() reports the failed import instead of passing it off as no list.
bool StoredList::oldTableEmpty() const {
    try {
        return !db_->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(plat::quoteId(name_))).toBool();
    } catch (const plat::DbError&) {
        return false;
    }
}

// Depends on the present state, so it has to be asked before a later open() or build changes that.
QString StoredList::noticeTitle() const {
    return state_ == State::Damaged && name_ == GroupTemplateTable ? DamagedTemplateTitle
                                                                   : QStringLiteral("列表显示错误");
}

void StoredList::dropOldTable() {
    // The list as an earlier version kept it: the stored list holds it all
    // now (or a newer list), and the old table would only come back as a
    // stale list should the stored one ever be lost.
    try {
        if (db_->tableExists(name_)) db_->execute(QStringLiteral("DROP TABLE IF EXISTS ") + plat::quoteId(name_));
    } catch (const plat::DbError&) {
        // left for now: the stored list is read first from here on
    }
}

// Replaces the list by the bets of `source`. Unless the build succeeds, list_, state_ and notice_
// stay untouched and changed() is not emitted; the returned result alone tells of the failure.
betlist::BuildResult StoredList::build(const betlist::Source& source, const Progress& progress) {
    if (!db_) {
        betlist::BuildResult r;
        r.error = connectError_;
        r.dbError = connectErrorNumber_;
        r.sqliteCode = connectSqliteCode_;
        return r;
    }
    betlist::BuildResult r;
    try {
        r = betlist::build(name_, kind_.shape, source, db_.get(), progress, kind_.reasons);
    } catch (const plat::DbError& e) {  // from the source
        r.outcome = betlist::BuildResult::Failed;
        r.error = e.message();
        r.dbError = e.number();
        r.sqliteCode = e.sqliteCode();
    } catch (const std::exception& e) {  // out of memory for a list this long, or from the source
        r.outcome = betlist::BuildResult::Failed;
        r.error = QString::fromUtf8(e.what());
    }
    if (r.ok()) {
        // The old list must stay in place up to here: adding to the template builds from a source
        // that reads this very list.
        list_ = r.list;
        state_ = State::Present;
        // A notice still waiting speaks of the list that has just been replaced.
        notice_.reset();
        dropOldTable();
        emit changed();
    }
    return r;
}

// The result of a command when there is nothing to work on: a failure with the connection's error
// if the file never opened, else Done, as a command on no list has nothing to do.
betlist::CommandResult StoredList::noList() const {
    betlist::CommandResult r;
    if (!db_) {
        r.error = connectError_;
        r.dbError = connectErrorNumber_;
        r.sqliteCode = connectSqliteCode_;
        return r;
    }
    r.outcome = betlist::CommandResult::Done;
    return r;
}

betlist::CommandResult StoredList::finish(betlist::CommandResult r) {
    // Stored before the signal, so that whoever answers changed() already reads the new result.
    last_ = r;
    if (r.ok()) emit changed();
    return r;
}

betlist::CommandResult StoredList::run(const std::function<betlist::CommandResult(betlist::BetList&)>& command) {
    // A command may be the first use of the list. This read has no progress and cannot be
    // cancelled by the user.
    if (state_ == State::NotRead) open();
    if (!list_) return last_ = noList();
    betlist::CommandResult r;
    try {
        r = command(*list_);
    } catch (const std::exception& e) {  // out of memory: the list was not touched
        // Starts from a fresh result, since the default one is no success; the count is filled in
        // so that a display of the remaining bets stays right.
        r = betlist::CommandResult{};
        r.remaining = list_->remaining();
        r.error = QString::fromUtf8(e.what());
    }
    return finish(r);
}

// Gives the new state of the bet, or nullopt when the command failed or there is no list. The
// inner call returns that state instead of a result, so the lambda fetches the result for run
// separately.
std::optional<bool> StoredList::toggleManual(long long idx) {
    std::optional<bool> state;
    run([&](betlist::BetList& l) {
        state = l.toggleManual(idx, ManualReason);
        return l.lastResult();
    });
    return last_.ok() ? state : std::nullopt;
}

// This and the commands down to invertLast add only their own call; reading the list first,
// catching exceptions and the signal are left to run.
betlist::CommandResult StoredList::takeUndoCopy() {
    return run([](betlist::BetList& l) { return l.takeUndoCopy(); });
}

betlist::CommandResult StoredList::undoLastFilter() {
    return run([](betlist::BetList& l) { return l.undoLastFilter(); });
}

betlist::CommandResult StoredList::restoreUndoCopy() {
    return run([](betlist::BetList& l) { return l.restoreUndoCopy(); });
}

betlist::CommandResult StoredList::resetAll() {
    return run([](betlist::BetList& l) { return l.resetAll(); });
}

betlist::CommandResult StoredList::invertAll() {
    return run([](betlist::BetList& l) { return l.invertAll(InvertAllPrefix); });
}

betlist::CommandResult StoredList::invertLast() {
    return run([](betlist::BetList& l) { return l.invertLast(InvertLastPrefix); });
}

// Null only for a name that is no list. For a list already in use `kind` is ignored: the object
// keeps the kind it has.
std::shared_ptr<StoredList> openList(const QString& databasePath, const QString& name, const ListKind& kind) {
    const QString n = listName(name);
    if (n.isEmpty()) return nullptr;
    const QString path = canonicalPath(databasePath);
    Registry& reg = registry();
    const auto key = std::make_pair(path, n.toLower());
    if (auto l = reg.lists[key].lock()) return l;
    std::shared_ptr<plat::Database> db = reg.connections[path].lock();
    QString error;
    int number = 0, code = 0;
    if (!db) {
        // A failed open is kept in the object instead of being thrown. Such an object stays
        // registered without a connection, so a new attempt is made only after its users have let
        // it go, which is why the retry text says to close the window and open it again.
        try {
            // Closed by the last list of the file to go.
            db = std::shared_ptr<plat::Database>(plat::Database::open(path).release());
            reg.connections[path] = db;
        } catch (const plat::DbError& e) {
            error = e.message();
            number = e.number();
            code = e.sqliteCode();
        }
    }
    std::shared_ptr<StoredList> l(new StoredList(path, n, kind, db, error));
    l->connectErrorNumber_ = number;
    l->connectSqliteCode_ = code;
    // Overwrites the empty or expired entry that the lookup above left under this key.
    reg.lists[key] = l;
    return l;
}

}  // namespace lists
}  // namespace common
