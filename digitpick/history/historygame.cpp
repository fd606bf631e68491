/*
 * Lets the shared history commands work on the digit game. HistoryGame answers their questions
 * from a read-only view of the state: where results are found, how a page, a text or a downloaded
 * database is read, and what the user is told. HistoryStore takes the draws so obtained and
 * changes the state and the history database; the working database's copy is touched once that has
 * succeeded. Draws cross between the two sides through sharedDraw and textDraw. Both classes hold
 * a reference to the state, which must outlive them.
 */
#include "digitpick/history/historygame.h"

#include "common/history/downloads.h"
#include "common/history/historyimport.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "digitpick/history/download.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"
#include "digitpick/state/gameshape.h"

#include <QDir>

#include <algorithm>

namespace digitpick::history {

namespace {

const QString kDownloadTitle = QStringLiteral("历史更新");

// KeepNewest lets new draws push out the oldest once MaxDraws is reached;
// HistoryStore::storeDroppingOldest is the matching way to store them.
common::HistoryPolicy policy() {
    common::HistoryPolicy p;
    p.searchYears = 3;
    p.pageAttempts = kPageAttempts;
    p.capacity = common::Capacity::KeepNewest;
    p.maxDraws = state::cap::MaxDraws;
    p.databaseQuestion = QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，可能需要花费一段时间！");
    return p;
}

common::HistoryWords words() {
    common::HistoryWords w;
    w.updateTitle = QStringLiteral("历史更新");
    w.resultsSiteHint = QStringLiteral("请检查设置文件KXDRPW.ini中[Option]一节的ResultsSite(开奖网站地址)。");
    w.serviceSiteHint = QStringLiteral("请检查设置文件KXDRPW.ini中[Option]一节的Site(服务网站地址)。");
    return w;
}

}  // namespace

// Index p means position p on both sides, so the digits are copied without shifting and textDraw
// gives back the same draw.
common::Draw sharedDraw(const TextDraw& d) {
    common::Draw out;
    out.issue = d.issue;
    out.numbers = d.digits;
    out.line = d.line;
    return out;
}

TextDraw textDraw(const common::Draw& d) { return {d.issue, d.numbers, d.line}; }

std::vector<common::Draw> sharedDraws(const std::vector<TextDraw>& draws) {
    std::vector<common::Draw> out;
    out.reserve(draws.size());
    for (const TextDraw& d : draws) out.push_back(sharedDraw(d));
    return out;
}

std::vector<TextDraw> textDraws(const std::vector<common::Draw>& draws) {
    std::vector<TextDraw> out;
    out.reserve(draws.size());
    for (const common::Draw& d : draws) out.push_back(textDraw(d));
    return out;
}

// Shape, user and history are read through the reference at each call, so a later change of the
// state shows in the answers without building a new object.
HistoryGame::HistoryGame(const state::State& s) : s_(s) {
    // The inherited members policy and words hide the functions of the same names here; without
    // history:: the line would name the member itself.
    policy = history::policy();
    words = history::words();
    maxPageRows = kMaxPageRows;
    maxPageBytes = kMaxResultsPageBytes;
}

// The history:: is needed: inside the class the plain name finds this method first, which would
// then call itself without end. The same holds for the other one-line forwards below.
QUrl HistoryGame::resultsSite() const { return history::resultsSite(); }

QUrl HistoryGame::resultsPageUrl(const QUrl& site, int year) const { return history::resultsPageUrl(site, year); }

// Rows carry their own issues: every row read is offered, the plan's last
// issue decides which are new.
common::PageDraws HistoryGame::readPage(const QByteArray& body, const QByteArray& contentType, int,
                                        const common::UpdatePlan&) const {
    using Kind = common::PageDraws::Kind;
    // The position count decides how many digits a row must have, so a page is read for the game
    // now in the state.
    const PageRows rows = readResultsPage(body, contentType, s_.shape.PositionCount);
    common::PageDraws page;
    // The first condition met decides the kind, so a page that could not be read is not reported
    // as one without a table. Any kind other than Read goes back without draws or row counts.
    if (rows.unreadable)
        page.kind = rows.notAPage ? Kind::NotAPage : Kind::Unreadable;
    else if (!rows.hasTable)
        page.kind = Kind::NoTable;
    else if (rows.tooManyRows)
        page.kind = Kind::TooManyRows;
    if (page.kind != Kind::Read) return page;
    page.draws = sharedDraws(rows.draws);
    page.badRows = rows.badRows;
    // Counts the rows passed over as well: 28 draws taken and 2 bad rows give 30.
    page.rows = static_cast<int>(rows.draws.size()) + rows.badRows;
    return page;
}

// The one sentence names both reasons a row is passed over for.
QString HistoryGame::skippedRows(int rows, int) const {
    return QStringLiteral("有%1行开奖号码不是%2位数字或者没有期号，已跳过。").arg(rows).arg(s_.shape.PositionCount);
}

// Joins the digits without separators and keeps leading zeros: with three positions, digits 0, 4
// and 7 give "047". Numbers start at index 1, as index 0 is unused.
QString HistoryGame::drawText(const common::Draw& d) const {
    QString digits;
    for (int p = 1; p <= s_.shape.PositionCount; ++p) digits += QString::number(d.numbers[static_cast<std::size_t>(p)]);
    return digits;
}

QString HistoryGame::breach(const std::vector<common::Draw>& draws, const QString& place) const {
    return shapeBreach(s_.shape, textDraws(draws), place);
}

common::ReadText HistoryGame::readText(const QStringList& lines, bool append, const common::HistoryStore&) const {
    const int n = s_.shape.PositionCount;
    // Replacing needs nothing from the stored history. Appending also hands the reader the last
    // issue and the digits already stored, gathered below.
    if (!append) return toldRead(readWholeText(lines, n), n);
    std::vector<Digits> stored;
    // The max keeps a negative count from turning into a huge unsigned size.
    stored.reserve(static_cast<std::size_t>(std::max(0, s_.history.DrawCount)));
    // Stored rows count from 1 and the vector from 0, so draw r ends up at index r - 1.
    for (int row = 1; row <= s_.history.DrawCount; ++row) stored.push_back(digitsAt(s_.history, row));
    return toldRead(readAppendText(lines, s_.history.lastIssue(), n, stored), n);
}

common::ReadText HistoryGame::unreadableText(const QString& path, bool) const {
    // A failed result is made up by hand so that the message takes the same way through toldRead
    // as a reader's own failure, with the advice on the file's name and place added there.
    TextReadResult r;
    r.failure = TextFailure::Unreadable;
    r.failedText = QDir::toNativeSeparators(path);
    return toldRead(r, s_.shape.PositionCount);
}

QString HistoryGame::importFolder() const {
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // it can run on each call.
    QDir().mkpath(historyTextFolder());
    return historyTextFolder();
}

QUrl HistoryGame::serviceSite() const { return history::serviceSite(); }

QString HistoryGame::serviceSiteUnset() const { return history::serviceSiteUnset(); }

QString HistoryGame::downloadedTextPath(const QString& entry) const { return history::downloadedTextPath(entry); }

QString HistoryGame::userFolder() const { return s_.user.userFolder(); }

QString HistoryGame::userName() const { return s_.user.CurrentUser; }

QString HistoryGame::textWord() const { return QStringLiteral("数字号码"); }

// The remembered game when the user keeps it, else the one chosen in the
// list, remembered at once; the file named after it first, then the one
// numbered by its place in the list.
std::optional<common::DatabaseFile> HistoryGame::chooseDatabase(const QUrl& site,
                                                                const common::ListChooser& choose) const {
    // The choice is remembered under the current user's own settings, so users do not share it.
    const QString app = state::userApp(s_.user.CurrentUser);
    const QString remembered = plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("SelectHst"));
    std::optional<common::ListChoice> game;
    // With nothing remembered the question is skipped, as && stops at the first false. Any answer
    // but OK leads to the list, whose choice then replaces the remembered one.
    if (!remembered.isEmpty() && plat::prompter().message(QStringLiteral("您将更新的历史号码文件：") + remembered,
                                                          plat::mb::OKCancel, kDownloadTitle) == plat::mb::OK) {
        bool ok = false;
        const int index =
            plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("Selectint"), QStringLiteral("5"))
                .trimmed()
                .toInt(&ok);
        // A missing, unreadable or negative index becomes 5, while 0 is kept: "abc" and "-1" both
        // give 5, "0" gives 0.
        game = common::ListChoice{remembered, ok && index >= 0 ? index : 5};
    } else {
        // Without a chooser the result is the same as a cancelled list. The return comes before
        // the settings are saved, so backing out leaves the remembered game as it was.
        game = choose ? choose() : std::nullopt;
        if (!game || game->name.isEmpty()) return std::nullopt;
        plat::SaveSetting(app, QStringLiteral("Initial"), QStringLiteral("SelectHst"), game->name);
        plat::SaveSetting(app, QStringLiteral("Initial"), QStringLiteral("Selectint"), QString::number(game->index));
    }
    common::DatabaseFile f;
    f.name = game->name;
    // The order matters: the address made from the name comes before the fallback made from the
    // index.
    f.urls = {databaseDownloadUrl(site, game->name), fallbackDatabaseUrl(site, game->index)};
    f.path = downloadedDatabasePath(userFolder(), game->name);
    return f;
}

QString HistoryGame::databaseConfirmText(const common::DatabaseFile& file, std::int32_t first,
                                         std::int32_t last) const {
    return downloadConfirmText(file.name, first, last);
}

common::DownloadedHistory HistoryGame::readDownloaded(const QString& path) const {
    return common::readDownloadedHistory(path, historyLayout(s_.shape.PositionCount));
}

// The sentence on bad lines is filled in for a successful read too, since a text can be taken with
// some lines passed over. The failure fields are set just when the read failed.
common::ReadText toldRead(const TextReadResult& r, int positions) {
    common::ReadText t;
    t.read = common::sharedRead(r, sharedDraw);
    t.badLines = badLinesText(r, positions);
    if (!r.ok()) {
        // The advice on the file's name and place fits only a file that could not be read.
        t.failure.text = readFailureText(r);
        if (r.failure == TextFailure::Unreadable) t.failure.text += QStringLiteral("\n\n") + importErrorText(positions);
        t.failure.buttons = plat::mb::OKOnly | plat::mb::Critical;
        t.failure.title = QStringLiteral("输入错误");
    }
    return t;
}

// Both databases are borrowed pointers and must stay valid while the store is used; the release
// callback is owned by the store.
HistoryStore::HistoryStore(state::State& s, plat::Database* historyDb, plat::Database* working,
                           std::function<void()> releaseHistory)
    : s_(s), db_(historyDb), working_(working), release_(std::move(releaseHistory)) {}

int HistoryStore::drawCount() const { return s_.history.DrawCount; }

long long HistoryStore::storedRows() const { return s_.history.storedRows(); }

std::int32_t HistoryStore::lastIssue() const { return s_.history.lastIssue(); }

std::vector<common::Draw> HistoryStore::storedDraws() const { return sharedDraws(history::storedDraws(s_)); }

common::Status HistoryStore::store(const std::vector<common::Draw>& draws, bool replace) {
    // A refused store returns before the copy is touched, so the copy does not run ahead of the
    // history. After an append DrawCount already includes the new draws: with 103 draws after
    // adding 3, rows 101 to 103 go to the copy.
    const common::Status st =
        replace ? replaceHistory(s_, *db_, textDraws(draws)) : appendHistory(s_, *db_, textDraws(draws));
    if (!st) return st;
    // The working database keeps a copy for the typed entry and the history filters.
    if (replace)
        rewriteCopyTable(working_, s_.history);
    else
        appendCopyRows(working_, s_.history, s_.history.DrawCount - static_cast<int>(draws.size()) + 1,
                       s_.history.DrawCount);
    return st;
}

// `drop` is what the limit of 4096 gives: appendKeepingNewest counts it alike.
common::Status HistoryStore::storeDroppingOldest(const std::vector<common::Draw>& fresh, int) {
    // Dropping the oldest draws moves the rest to lower rows, so adding the new rows to the copy
    // would not do and it is written anew. With a full history and 2 fresh draws, old row 3
    // becomes row 1.
    const common::Status st = appendKeepingNewest(s_, *db_, textDraws(fresh));
    // The copy follows the history, which moved on.
    if (st) rewriteCopyTable(working_, s_.history);
    return st;
}

// False when no user is set, as the text file is named after the user.
bool HistoryStore::saveText() { return SaveHistoryText(s_); }

QString HistoryStore::textPath() const { return historyTextPath(s_.user.CurrentUser); }

// Needs a store built with a history database; one built with null for a download must not be
// asked for it.
plat::Database& HistoryStore::database() { return *db_; }

// Only the download's issues and digits are taken: a history database is
// built from them here, with every parameter, and swapped in.
common::Installed HistoryStore::installDownload(const QString& path, const std::vector<common::Draw>& draws) {
    // The first step builds a database from the draws, the second swaps it into the state after
    // release_ has been handed over, and the third tells whether the state is left without a
    // history database. The lambdas capture by reference, so they must not be kept beyond this
    // call.
    return common::installRebuiltDownload(
        path, s_.user.CurrentUser,
        [&](const QString& built) { return buildHistoryDatabase(built, s_.shape, textDraws(draws)); },
        [&](const QString& built) { return installHistoryDatabase(s_, built, release_); },
        [&] { return !s_.db.HistoryDb; });
}

}  // namespace digitpick::history
