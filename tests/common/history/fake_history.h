/*
 * Lets the shared update, import and download steps run on plain lines of text. FakeGame turns
 * page bodies, text lines and downloaded files into draws through one parser, fakeDraw, and its
 * public fields set what the overrides answer. FakeStore holds its draws as a vector and their
 * issues as rows of fig; store() commits the table first and changes the vector after. With
 * keepsLeaving set the table may hold more rows than the vector, and older counts the surplus.
 * Counters such as pagesRead and stores show a test how often a step was reached.
 */
#pragma once
// A small game and store for the shared history commands: the game reads a
// page, a text line and a downloaded record as "<issue> <n> <n> ..." (any
// whole numbers: only equality means anything to the shared steps), and the
// store keeps its draws in memory and their issues in a SQLite table fig, as
// the update's plan reads them. Both record what they were asked.

#include "common/history/historygame.h"
#include "common/history/historyimport.h"
#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace testing_support {

// "2026001 1 2 3", the line a fake page, text or record holds.
inline std::optional<common::Draw> fakeDraw(const QString& line, int lineNo = 0) {
    // Runs of blanks count as one separator. Two to nine parts mean an issue and one to eight
    // numbers, so the index k - 1 below never passes 7; "2026001 1 2 3" sets places 0 to 2 and
    // leaves the others as Draw starts them.
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 9) return std::nullopt;
    common::Draw d;
    bool ok = false;
    d.issue = parts[0].toInt(&ok);
    if (!ok) return std::nullopt;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        d.numbers[static_cast<std::size_t>(k - 1)] = parts[k].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    d.line = lineNo;
    return d;
}

inline std::vector<common::Draw> fakeDraws(std::initializer_list<const char*> lines) {
    std::vector<common::Draw> out;
    // Each line has to be one that fakeDraw accepts, as the result is dereferenced without a
    // check.
    for (const char* l : lines) out.push_back(*fakeDraw(QString::fromUtf8(l)));
    return out;
}

inline std::vector<std::int32_t> issuesOf(const std::vector<common::Draw>& draws) {
    std::vector<std::int32_t> out;
    for (const common::Draw& d : draws) out.push_back(d.issue);
    return out;
}

// A test shapes a run by setting the public fields before it. The overrides are const, so of the
// fields only the mutable pagesRead changes while a command runs.
class FakeGame : public common::HistoryGame {
public:
    FakeGame() {
        policy.updateQuestion.clear();
        policy.searchYears = 2;
        policy.pageAttempts = 3;
        policy.capacity = common::Capacity::Refuse;
        policy.maxDraws = 100;
        words.updateTitle = QStringLiteral("假更新");
        words.resultsSiteHint = QStringLiteral("[开奖网站]");
        words.serviceSiteHint = QStringLiteral("[服务网站]");
        // The limits are low enough for a test to pass them with little data; readPage applies the
        // row limit itself.
        maxPageRows = 50;
        maxPageBytes = 1 << 20;
    }

    QUrl results;
    QUrl service;
    QString textFolder;
    QString folder;  // the user folder
    QString user = QStringLiteral("张三");
    QString word = QStringLiteral("假号码");
    QString siteUnset;  // what a site never set is told as; "": the site is set
    std::optional<common::DatabaseFile> database;
    // breach compares every number with this, so the default matches nothing as long as the draws
    // hold no -1.
    int refusedNumber = -1;  // a number the game does not take (breach)
    mutable int pagesRead = 0;
    // With 2 here, reads one and two report no table whatever the body holds, and the third is
    // parsed. The count behind it runs over the whole life of the game object, not per command.
    int tableAfterReads = 0;  // the first reads find no table, as a page still loading

    QUrl resultsSite() const override { return results; }
    QUrl resultsPageUrl(const QUrl& site, int year) const override {
        // Only the path is replaced, so the host and port of the site stay; year 2026 gives
        // /page/2026.
        QUrl url(site);
        url.setPath(QStringLiteral("/page/%1").arg(year));
        return url;
    }
    // "TABLE" on the first line, then a draw a line; "?" marks a row passed over.
    common::PageDraws readPage(const QByteArray& body, const QByteArray&, int,
                               const common::UpdatePlan&) const override {
        // Counted before the body is looked at, so reads that find no table count as well.
        ++pagesRead;
        common::PageDraws page;
        const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (pagesRead <= tableAfterReads || lines.isEmpty() || lines[0].trimmed() != QLatin1String("TABLE")) {
            page.kind = common::PageDraws::Kind::NoTable;
            return page;
        }
        // The TABLE line is no row: 51 lines are 50 rows and pass, 52 are refused before a single
        // row is parsed.
        if (lines.size() - 1 > maxPageRows) {
            page.kind = common::PageDraws::Kind::TooManyRows;
            return page;
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            ++page.rows;
            // The line number of a draw is its place below the TABLE line, starting at 1, with
            // empty lines left out. A row that does not parse still counts in rows and adds to
            // badRows.
            if (auto d = fakeDraw(lines[i], static_cast<int>(i)))
                page.draws.push_back(*d);
            else
                ++page.badRows;
        }
        return page;
    }
    QString skippedRows(int rows, int) const override { return QStringLiteral("跳过%1行。").arg(rows); }
    QString drawText(const common::Draw& d) const override {
        QStringList n;
        for (int v : d.numbers) n << QString::number(v);
        return n.join(QLatin1Char(' '));
    }
    QString breach(const std::vector<common::Draw>& draws, const QString& place) const override {
        // The first match in draw order is the one told, with place as the template whose marker
        // takes the line number. An empty text means that no draw holds the refused number.
        for (const common::Draw& d : draws)
            for (int n : d.numbers)
                if (n == refusedNumber) return place.arg(d.line) + QStringLiteral("有%1").arg(n);
        return {};
    }
    common::ReadText readText(const QStringList& lines, bool append, const common::HistoryStore& store) const override {
        common::ReadText t;
        std::vector<common::Draw> taken;
        // Blank lines are skipped but still counted, so the numbers kept in draws and in
        // firstBadLine are those of the text itself, from 1.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty()) continue;
            if (auto d = fakeDraw(lines[i], static_cast<int>(i + 1))) {
                taken.push_back(*d);
            } else if (t.read.badLines++ == 0) {
                // The increment in the condition counts every bad line but lets only the first one
                // in here, so the line told is the earliest.
                t.read.firstBadLine = static_cast<int>(i + 1);
                t.read.firstBadText = lines[i];
            }
        }
        // Two draws are the same when their numbers agree. The line is left out, since a repeat
        // further down the text would differ in it.
        auto same = [](const common::Draw& a, const common::Draw& b) { return a.numbers == b.numbers; };
        // Appending weighs the text against the last issue and the stored draws. Replacing does
        // not consult the store: it only settles repeats within the text, and sorts by issue only
        // if dropRepeats returns true.
        if (append) {
            common::takeAppended(t.read, taken, true, store.lastIssue(), store.storedDraws(), lines, same, same);
        } else {
            t.read.draws = taken;
            if (common::dropRepeats(t.read, lines, same)) common::sortByIssue(t.read);
        }
        if (t.read.badLines > 0) t.badLines = QStringLiteral("坏行%1。").arg(t.read.badLines);
        if (!t.read.ok()) t.failure = {common::repeatedIssueText(t.read), plat::mb::OKOnly, QStringLiteral("假错误")};
        return t;
    }
    common::ReadText unreadableText(const QString& path, bool) const override {
        common::ReadText t;
        t.read.failure = common::TextFailure::Unreadable;
        t.failure = {QStringLiteral("读不了") + path, plat::mb::OKOnly, QStringLiteral("假错误")};
        return t;
    }
    QString importFolder() const override { return textFolder; }
    QString userName() const override { return user; }
    QString textWord() const override { return word; }
    QUrl serviceSite() const override { return service; }
    QString serviceSiteUnset() const override { return siteUnset; }
    QString downloadedTextPath(const QString& entry) const override {
        return QDir(textFolder).filePath(entry + QStringLiteral(".Txt"));
    }
    QString userFolder() const override { return folder; }
    std::optional<common::DatabaseFile> chooseDatabase(const QUrl& site,
                                                       const common::ListChooser& choose) const override {
        // The chooser is asked only when a database is set whose name is empty; otherwise the
        // field is returned as it stands. The chosen name goes into a copy, so the field keeps its
        // empty name and the next call asks again.
        if (!database || !database->name.isEmpty() || !choose) return database;
        const auto c = choose();
        if (!c) return std::nullopt;
        common::DatabaseFile f = *database;
        f.name = c->name;
        return f;
    }
    QString databaseConfirmText(const common::DatabaseFile& file, std::int32_t first,
                                std::int32_t last) const override {
        return QStringLiteral("下载的是%1 %2至%3").arg(file.name).arg(first).arg(last);
    }
    // A downloaded "database" here is a text of draws, one a line.
    common::DownloadedHistory readDownloaded(const QString& path) const override {
        common::DownloadedHistory h;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            h.problem = QStringLiteral("打不开");
            return h;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines) {
            ++h.records;
            // records was raised just before, so it doubles as the line number, from 1.
            if (auto d = fakeDraw(l, h.records))
                h.draws.push_back(*d);
            else
                ++h.badRecords;
        }
        // One bad record rejects the whole file. The empty case has to be turned away here as
        // well, because front() and back() below need at least one draw.
        if (h.draws.empty() || h.badRecords > 0) {
            h.problem = QStringLiteral("坏记录");
            return h;
        }
        h.ok = true;
        // First and last go by place in the file, not by size, so a file in descending order gives
        // a first issue above its last.
        h.firstIssue = h.draws.front().issue;
        h.lastIssue = h.draws.back().issue;
        return h;
    }
};

class FakeStore : public common::HistoryStore {
public:
    explicit FakeStore(const QString& dbPath)
        : db(QFile::exists(dbPath) ? plat::Database::open(dbPath) : plat::Database::create(dbPath)) {
        // A second store on the same path finds the table and its rows already there, while its
        // draws in memory start empty.
        db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS fig (fig0 INTEGER)"));
        text = dbPath + QStringLiteral(".txt");
    }

    std::unique_ptr<plat::Database> db;
    std::vector<common::Draw> draws;
    QString text;
    int stores = 0;
    int textsSaved = 0;
    bool failStore = false;  // store() refuses, changing nothing
    bool failText = false;   // saveText() fails
    // Past the capacity the draws that leave the history stay in fig,
    // unread, as digitpick's store keeps them; else the history is stored
    // anew from those that remain (the shared default).
    bool keepsLeaving = false;
    long long older = 0;  // rows of fig before the draws, unread
    std::vector<std::vector<common::Draw>> installed;

    // Sets the history a test starts from, then puts stores back to 0 so that it counts only what
    // the command does. failStore has to be off at this point, or mustStore throws.
    void seed(const std::vector<common::Draw>& d) {
        draws.clear();
        db->execute(QStringLiteral("DELETE FROM fig"));
        mustStore(store(d, true));
        stores = 0;
    }

    int drawCount() const override { return static_cast<int>(draws.size()); }
    std::int32_t lastIssue() const override { return draws.empty() ? 0 : draws.back().issue; }
    std::vector<common::Draw> storedDraws() const override { return draws; }
    long long storedRows() const override { return static_cast<long long>(draws.size()) + older; }
    bool keepsLeavingDraws() const override { return keepsLeaving; }
    common::Status storeDroppingOldest(const std::vector<common::Draw>& fresh, int drop) override {
        if (!keepsLeaving) return HistoryStore::storeDroppingOldest(fresh, drop);
        // Past the stored ones the oldest new draws are not stored at all.
        const auto leaving = std::min<std::ptrdiff_t>(drop, std::ssize(draws));
        // With 3 stored, 5 fresh and a drop of 4, leaving is 3, so the oldest 4 - 3 = 1 of the
        // fresh is passed over and 4 are stored. The drop must not exceed stored and fresh
        // together, or the start would pass the end.
        const std::vector<common::Draw> taken(fresh.begin() + (drop - leaving), fresh.end());
        // The fresh draws go in behind the old ones, so the first ones in the vector are still
        // those that leave. A refusal returns before any of them is erased or counted in older.
        if (const common::Status st = store(taken, false); !st) return st;
        draws.erase(draws.begin(), draws.begin() + leaving);
        older += leaving;
        return common::Status::success();
    }
    common::Status store(const std::vector<common::Draw>& d, bool replace) override {
        // Counted before the refusal below, so a failed attempt shows in the count too.
        ++stores;
        if (failStore) return common::Status::refused(QStringLiteral("假存储失败"));
        plat::Transaction tx(*db);
        if (replace) db->execute(QStringLiteral("DELETE FROM fig"));
        for (const common::Draw& x : d) db->execute(QStringLiteral("INSERT INTO fig (fig0) VALUES (?)"), {x.issue});
        tx.commit();
        // Memory changes only after the commit, so an exception from the database leaves draws as
        // they were. Replacing resets older as well, because the DELETE took those unread rows
        // too.
        if (replace) draws.clear(), older = 0;
        draws.insert(draws.end(), d.begin(), d.end());
        return common::Status::success();
    }
    bool saveText() override {
        ++textsSaved;
        if (failText) return false;
        QFile f(text);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        // The file is not opened in text mode, so the line ends are written exactly as given. Only
        // the issues are saved, one a line.
        for (const common::Draw& d : draws) f.write(QByteArray::number(d.issue) + "\r\n");
        return true;
    }
    QString textPath() const override { return text; }
    // db owns the connection, so the reference is good only while this store lives.
    plat::Database& database() override { return *db; }
    // The file at path is gone once this returns. Only the draws in memory are replaced; fig and
    // older are not touched.
    common::Installed installDownload(const QString& path, const std::vector<common::Draw>& d) override {
        installed.push_back(d);
        QFile::remove(path);
        draws = d;
        return {true, {}};
    }

private:
    // seed returns nothing, so a store that fails there is thrown, and a test cannot go on with a
    // history it did not get.
    static void mustStore(const common::Status& st) {
        if (!st) throw std::runtime_error(st.message.toStdString());
    }
};

}  // namespace testing_support
