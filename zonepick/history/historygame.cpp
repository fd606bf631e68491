/*
 * Connects one game's draw history to the shared history code: HistoryGame supplies its rules,
 * wording and readers, and HistoryStore exposes and changes the draws held in the state. Draws
 * cross that border as common::Draw, so parsed text and page rows go out through sharedDraw and
 * come back through textDraw. HistoryGame's readers report what they found and store nothing.
 * Draws are written by HistoryStore, through store for updates and imports and through
 * installDownload for a whole downloaded database.
 */
#include "zonepick/history/historygame.h"

#include "common/history/downloads.h"
#include "common/history/historyimport.h"
#include "common/history/updateplan.h"
#include "common/platform/prompter.h"
#include "zonepick/history/download.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/update.h"

#include <QDir>

namespace zonepick::history {

namespace {

common::HistoryPolicy policy() {
    common::HistoryPolicy p;
    p.updateQuestion = QStringLiteral(
        "确实要在线更新最新历史号码吗？更新可能要花费一段时间，网络不通或者我方服务器更新不及时可能都造成更新失败！");
    p.searchYears = 6;
    p.pageAttempts = 2;
    // A full history is refused, and the limit is state::cap::MaxDraws, the same bound the history
    // grid clamps its rows to. The two must stay equal, or draws could be accepted that the grid
    // does not show.
    p.capacity = common::Capacity::Refuse;
    p.maxDraws = state::cap::MaxDraws;
    return p;
}

// The two site hints point to different keys of the same [Option] section, ResultsSite and Site.
// If a key is renamed where it is read, its hint must change too, or the user is sent to a setting
// that has no effect.
common::HistoryWords words() {
    common::HistoryWords w;
    w.updateTitle = QStringLiteral("在线更新");
    w.resultsSiteHint = QStringLiteral("请检查设置文件KXZRSQ.ini中[Option]一节的ResultsSite(开奖网站地址)。");
    w.serviceSiteHint = QStringLiteral("请检查设置文件KXZRSQ.ini中[Option]一节的Site(服务网站地址)。");
    return w;
}

}  // namespace

// Copies as many numbers as a TextDraw holds into the front of the shared array, which must be at
// least that long. Any slots after them keep the value a new common::Draw starts with.
common::Draw sharedDraw(const TextDraw& d) {
    common::Draw out;
    out.issue = d.issue;
    std::copy(d.numbers.begin(), d.numbers.end(), out.numbers.begin());
    out.line = d.line;
    return out;
}

// The reverse of sharedDraw. It takes the first seven slots, the five front and two back numbers,
// and drops whatever the shared array holds after them.
TextDraw textDraw(const common::Draw& d) {
    TextDraw out;
    out.issue = d.issue;
    std::copy(d.numbers.begin(), d.numbers.begin() + 7, out.numbers.begin());
    out.line = d.line;
    return out;
}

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

HistoryGame::HistoryGame(const state::State& s) : s_(s) {
    // The history:: prefix is required: inside the constructor the plain names policy and words
    // mean the members being assigned, not the functions above.
    policy = history::policy();
    words = history::words();
    maxPageRows = kMaxPageRows;
    maxPageBytes = kMaxResultsPageBytes;
}

// Here and in the other forwarding methods of the same name, history:: picks the free function.
// Without it the method would call itself without end.
QUrl HistoryGame::resultsSite() const { return history::resultsSite(); }

QUrl HistoryGame::resultsPageUrl(const QUrl& site, int year) const { return history::resultsPageUrl(site, year); }

// The checks run from the broadest failure to the narrowest, and each one returns at once with its
// kind set and no draws. A page that passes them all keeps the kind a new PageDraws starts with.
common::PageDraws HistoryGame::readPage(const QByteArray& body, const QByteArray& contentType, int year,
                                        const common::UpdatePlan& plan) const {
    using Kind = common::PageDraws::Kind;
    const PageRows rows = readResultsPage(body, contentType);
    common::PageDraws page;
    if (rows.unreadable) {
        page.kind = rows.notAPage ? Kind::NotAPage : Kind::Unreadable;
        return page;
    }
    if (!rows.hasTable) {
        page.kind = Kind::NoTable;
        return page;
    }
    if (static_cast<int>(rows.rows.size()) > kMaxPageRows) {
        page.kind = Kind::TooManyRows;
        return page;
    }
    page.rows = static_cast<int>(rows.rows.size());
    const int bitnum = s_.shape.Bitnum, bitnumHou = s_.shape.BitnumHou;
    // This is a draw number within the year, not a full issue. With year 2024 and firstNew 15, the
    // bound used below is 2024 * 1000 + 15 = 2024015.
    const int firstNew = firstNewDraw(plan, year);
    // This pass does the counting of bad rows. The second pass reads the same rows from draw 1 and
    // is given a null counter, so a bad row is not counted twice. Its filter keeps issues below
    // the bound, 2024014 but not 2024015, because the first pass covers the rest.
    std::vector<TextDraw> draws = assignIssues(year, rows, firstNew, bitnum, bitnumHou, &page.badRows, &page.notDigits);
    // The rows of issues already stored, for the update to hold against the stored draws.
    for (const TextDraw& d : assignIssues(year, rows, 1, bitnum, bitnumHou, nullptr))
        if (d.issue < year * 1000 + firstNew) draws.push_back(d);
    // When both passes yield draws, the new ones stand first and the stored ones follow, so the
    // list as a whole is not in issue order.
    page.draws = sharedDraws(draws);
    return page;
}

// notDigits is a part of rows, not an addition to it: with rows 5 and notDigits 2 the text reports
// 2 rows with odd characters and 3 out of range or order. Callers need rows above 0, since
// otherwise just the closing words are left.
QString HistoryGame::skippedRows(int rows, int notDigits) const {
    QStringList why;
    if (notDigits > 0) why << QStringLiteral("有%1行开奖号码中有不是数字的字符").arg(notDigits);
    if (rows > notDigits)
        why << QStringLiteral("有%1行开奖号码超出选号范围或者没有按照由小到大的顺序排列").arg(rows - notDigits);
    return why.join(QStringLiteral("，")) + QStringLiteral("，已跳过。");
}

QString HistoryGame::drawText(const common::Draw& d) const {
    QStringList numbers;
    // Padding to two digits turns 3 into 03, so the texts of all draws line up.
    for (std::size_t k = 0; k < 7; ++k) numbers << QStringLiteral("%1").arg(d.numbers[k], 2, 10, QLatin1Char('0'));
    return numbers.join(QLatin1Char(' '));
}

// Every reader has checked the numbers of each draw it took.
QString HistoryGame::breach(const std::vector<common::Draw>&, const QString&) const { return {}; }

// A whole text is read on its own, while an appended one is also given the last issue, the draw
// count and the stored numbers. These come from s_, so the store argument is not used.
common::ReadText HistoryGame::readText(const QStringList& lines, bool append, const common::HistoryStore&) const {
    const int bitnum = s_.shape.Bitnum, bitnumHou = s_.shape.BitnumHou;
    if (!append) return toldRead(readWholeText(lines, bitnum, bitnumHou), false, bitnum, bitnumHou);
    std::vector<std::array<int, 7>> stored;
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    stored.reserve(static_cast<std::size_t>(std::max(0, s_.history.DrawCount)));
    for (int row = 1; row <= s_.history.DrawCount; ++row) {
        std::array<int, 7> n{};
        // Column 0 of HistoryDraws is the issue, so number c sits in column c + 1. The entry for
        // row 1 lands at index 0 of stored.
        for (int c = 0; c < 7; ++c) n[static_cast<std::size_t>(c)] = s_.history.HistoryDraws(row, c + 1);
        stored.push_back(n);
    }
    return toldRead(readAppendText(lines, s_.history.lastIssue(), bitnum, bitnumHou, s_.history.DrawCount, stored),
                    true, bitnum, bitnumHou);
}

// Builds the failed result by hand so that a file that cannot be opened gets its message and
// buttons from toldRead like the other failures.
common::ReadText HistoryGame::unreadableText(const QString& path, bool append) const {
    TextReadResult r;
    r.failure = TextFailure::Unreadable;
    r.failedText = QDir::toNativeSeparators(path);
    return toldRead(r, append, s_.shape.Bitnum, s_.shape.BitnumHou);
}

QString HistoryGame::importFolder() const { return history::importFolder(); }

QUrl HistoryGame::serviceSite() const { return history::serviceSite(); }

QString HistoryGame::serviceSiteUnset() const { return history::serviceSiteUnset(); }

QString HistoryGame::downloadedTextPath(const QString& entry) const { return history::downloadedTextPath(entry); }

QString HistoryGame::userFolder() const { return s_.user.userFolder(); }

QString HistoryGame::userName() const { return s_.user.CurrentUser; }

QString HistoryGame::textWord() const { return QStringLiteral("大乐透号码"); }

// The result always holds a file, so a caller never sees an empty choice for this game. The target
// path lies in the current user's folder.
std::optional<common::DatabaseFile> HistoryGame::chooseDatabase(const QUrl& site, const common::ListChooser&) const {
    // One game, one file: nothing to choose.
    common::DatabaseFile f;
    f.urls = {databaseDownloadUrl(site)};
    f.path = downloadedDatabasePath(userFolder());
    return f;
}

QString HistoryGame::databaseConfirmText(const common::DatabaseFile&, std::int32_t first, std::int32_t last) const {
    return downloadConfirmText(first, last);
}

common::DownloadedHistory HistoryGame::readDownloaded(const QString& path) const {
    return common::readDownloadedHistory(path, historyLayout(s_.shape.Bitnum, s_.shape.BitnumHou));
}

// Bad lines are reported on success as well, since a text can be accepted with some lines left
// out. append affects nothing but the wording of a failure.
common::ReadText toldRead(const TextReadResult& r, bool append, int bitnum, int bitnumHou) {
    common::ReadText t;
    t.read = common::sharedRead(r, sharedDraw);
    t.badLines = badLinesText(r, bitnum, bitnumHou);
    if (!r.ok()) {
        t.failure.text = readFailureText(r, append);
        // A wrong count gets a plain OK box with its own title; every other failure shows the
        // critical icon.
        if (r.failure == TextFailure::WrongCount) {
            t.failure.buttons = plat::mb::OKOnly;
            t.failure.title = QStringLiteral("历史号码文本错误");
        } else {
            t.failure.buttons = plat::mb::OKOnly | plat::mb::Critical;
            t.failure.title = QStringLiteral("输入错误");
        }
    }
    return t;
}

// historyDb is held as a plain pointer that store and database dereference, so it must be set
// before either is called. The release callback is handed on by installDownload.
HistoryStore::HistoryStore(state::State& s, plat::Database* historyDb, std::function<void()> releaseHistory)
    : s_(s), db_(historyDb), release_(std::move(releaseHistory)) {}

int HistoryStore::drawCount() const { return s_.history.DrawCount; }

std::int32_t HistoryStore::lastIssue() const { return s_.history.lastIssue(); }

std::vector<common::Draw> HistoryStore::storedDraws() const {
    std::vector<common::Draw> out;
    out.reserve(static_cast<std::size_t>(std::max(0, s_.history.DrawCount)));
    for (int row = 1; row <= s_.history.DrawCount; ++row) {
        common::Draw d;
        // Rows count from 1, with the issue in column 0 and the seven numbers in columns 1 to 7.
        // The line field is not set, as a stored draw has no source line.
        d.issue = s_.history.HistoryDraws(row, 0);
        for (int c = 0; c < 7; ++c) d.numbers[static_cast<std::size_t>(c)] = s_.history.HistoryDraws(row, c + 1);
        out.push_back(d);
    }
    return out;
}

common::Status HistoryStore::store(const std::vector<common::Draw>& draws, bool replace) {
    return replace ? replaceHistory(s_, *db_, textDraws(draws)) : appendHistory(s_, *db_, textDraws(draws));
}

bool HistoryStore::saveText() { return SaveHistoryText(s_); }

QString HistoryStore::textPath() const { return historyTextPath(s_.user.CurrentUser); }

plat::Database& HistoryStore::database() { return *db_; }

// Only the download's issues and numbers are taken: a history database is
// built from them here, with every parameter, omission and frequency the
// program computes, and swapped in. The download's own tables of them are
// what a file made elsewhere says, which the program never reads.
common::Installed HistoryStore::installDownload(const QString& path, const std::vector<common::Draw>& draws) {
    // The callbacks give the shared code this game's steps: build a database from the draws,
    // install it with release_, and tell whether the state holds no history database. They capture
    // locals by reference, so they must not be kept after this call.
    return common::installRebuiltDownload(
        path, s_.user.CurrentUser,
        [&](const QString& built) { return buildHistoryDatabase(built, s_.shape, textDraws(draws)); },
        [&](const QString& built) { return installHistoryDatabase(s_, built, release_); },
        [&] { return !s_.db.HistoryDb; });
}

}  // namespace zonepick::history
