/*
 * Describes the two-zone history database to the shared download code, and checks, builds and
 * installs such databases. A layout names the required tables, the query and the record reader;
 * the same layout serves every check made here. Installing runs in a fixed order: check the built
 * file, release and close the open history, swap the files, then refresh the working database's
 * copy of the draws. The two download commands wrap the state in a game and a store and leave the
 * sequence of steps to the shared code.
 */
#include "zonepick/history/download.h"

#include "common/history/downloadcommands.h"
#include "common/history/downloads.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/shell/servicesite.h"
#include "zonepick/history/historygame.h"
#include "zonepick/history/opendb.h"
#include "zonepick/history/update.h"
#include "zonepick/state/loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace zonepick::history {

namespace {

// Tables a history database must hold; the frequency tables with their rows.
struct Required {
    // With minRows 0 the table has to exist but may be empty.
    const char* table;
    int minRows;
};
const Required kRequired[] = {{"fig", 1},      {"figHou", 0}, {"figQuan", 0},   {"Ylqs", 0},      {"YlqsHou", 0},
                              {"YlqsQuan", 0}, {"Gailv", 36}, {"GailvHou", 24}, {"GailvQuan", 36}};

// The numbers of a record of the draws' query: the issue, then the five
// front and two back numbers.
bool readRecord(const QVariantList& r, int bitnum, int bitnumHou, common::Draw* d) {
    // Column 0 of the record is the issue, so number k is read from column k + 1: k = 0..4 are the
    // front numbers, k = 5 and 6 the back ones.
    std::array<int, 7> numbers{};
    for (int k = 0; k < 7; ++k) {
        bool ok = false;
        const QVariant& v = r.value(k + 1);
        // A null leaves ok false, so the record is refused on the next line. This is how a draw
        // without a figHou row fails, since the LEFT JOIN gives it null back numbers.
        numbers[static_cast<std::size_t>(k)] = v.isNull() ? 0 : v.toInt(&ok);
        if (!ok) return false;
    }
    // The draw is written after the range and order check has passed, so a refused record leaves d
    // as it was.
    if (!isValidDraw(numbers, bitnum, bitnumHou)) return false;
    std::copy(numbers.begin(), numbers.end(), d->numbers.begin());
    return true;
}

// Rewrites the working database's copy of the draws from the new history.
void copyDrawsToWorkingDb(plat::Database& working, const QString& historyPath) {
    // The rows are read from the history file, opened read-only, before the working database is
    // touched; an error while reading leaves the old copy alone.
    auto src = plat::Database::open(historyPath, plat::Database::Mode::ReadOnly);
    // The column order must match the insert below, which binds by position: h.fig1 and h.fig2
    // land in fig6 and fig7. A draw without a back row is still copied, with nulls there.
    const auto rows =
        src->rows(QStringLiteral("SELECT f.Idx, f.fig0, f.fig1, f.fig2, f.fig3, f.fig4, f.fig5, h.fig1, h.fig2 "
                                 "FROM fig f LEFT JOIN figHou h ON h.Idx = f.Idx ORDER BY f.rowid"));
    // Drop, create and inserts share one transaction, so the new table takes effect as a whole at
    // the commit.
    plat::Transaction tx(working);
    working.execute(QStringLiteral("DROP TABLE IF EXISTS [fig]"));
    working.execute(
        QStringLiteral("CREATE TABLE [fig]([idx] integer,[fig0] integer,[fig1] integer,[fig2] integer,[fig3] integer,"
                       "[fig4] integer,[fig5] integer,[fig6] integer,[fig7] integer)"));
    plat::Statement ins(
        working, QStringLiteral("INSERT INTO [fig]([idx],[fig0],[fig1],[fig2],[fig3],[fig4],[fig5],[fig6],[fig7]) "
                                "VALUES (?,?,?,?,?,?,?,?,?)"));
    for (const QVariantList& r : rows) {
        ins.bindAll(r);
        ins.exec();
    }
    tx.commit();
}

}  // namespace

// An entry's text is also the name of its downloaded file (downloadedTextPath), so rewording one
// changes where its text is stored. The list is built on the first call and the reference stays
// good afterwards.
const QStringList& textDownloadEntries() {
    static const QStringList list = {
        QStringLiteral("安徽风采15选5"),     QStringLiteral("安徽风采25选5"),     QStringLiteral("安徽体育21选5"),
        QStringLiteral("楚天风采22选5"),     QStringLiteral("福建风采20选5"),     QStringLiteral("福建体育22选5"),
        QStringLiteral("广西风采21选5"),     QStringLiteral("广西体育20选5"),     QStringLiteral("贵州体育21选5"),
        QStringLiteral("河北体育20选5"),     QStringLiteral("河南体育21选5"),     QStringLiteral("湖北体育21选5"),
        QStringLiteral("湖南风采22选5"),     QStringLiteral("湖南体育21选5"),     QStringLiteral("黄河风采20选5"),
        QStringLiteral("吉林风采21选5"),     QStringLiteral("吉林体育21选5"),     QStringLiteral("江苏风采15选5"),
        QStringLiteral("江苏体育22选5"),     QStringLiteral("江西风采21选5"),     QStringLiteral("江西体育20选5"),
        QStringLiteral("辽宁风采25选4"),     QStringLiteral("龙江风采22选5"),     QStringLiteral("龙江体育21选5"),
        QStringLiteral("内蒙风采22选5"),     QStringLiteral("南粤风采26选5"),     QStringLiteral("齐鲁风采23选5"),
        QStringLiteral("区域体育联网22选5"), QStringLiteral("三晋风采21选5"),     QStringLiteral("山东体育21选5"),
        QStringLiteral("陕西风采21选5"),     QStringLiteral("上海体育22选5"),     QStringLiteral("天津风采15选5"),
        QStringLiteral("天津风采25选5"),     QStringLiteral("天津体育21选5"),     QStringLiteral("西北体育22选5"),
        QStringLiteral("燕赵风采20选5"),     QStringLiteral("云贵川天天乐22选5"), QStringLiteral("云南体育21选5"),
        QStringLiteral("浙江风采15选5"),     QStringLiteral("浙江体育20选5"),     QStringLiteral("中原风采22选5"),
        QStringLiteral("重庆风采20选5"),     QStringLiteral("重庆体育15选5"),
    };
    return list;
}

QUrl serviceSite() {
    return common::siteSetting(QString::fromLatin1(kWebSettingsApp), QString::fromLatin1(kServiceSiteKey));
}

QString serviceSiteUnset() { return common::siteNeverSetText(QString::fromLatin1(kWebSettingsApp)); }

QUrl databaseDownloadUrl(const QUrl& site) {
    QUrl url(site);
    // The site's own path is kept in front: a base address with path /a gives /a/download/lshm/
    // and the file name.
    url.setPath(site.path() + QStringLiteral("/download/lshm/中国体彩大乐透.mdb"));
    return url;
}

QString downloadedTextPath(const QString& entry) {
    return QDir(historyTextFolder()).filePath(entry + QStringLiteral(".Txt"));
}

QString downloadedDatabasePath(const QString& userFolder) {
    return QDir(userFolder).filePath(QStringLiteral("中国体彩大乐透.mdb"));
}

QString predownloadBackupPath(const QString& userDbPath) { return userDbPath + QStringLiteral(".predownload.bak"); }

QString downloadConfirmText(std::int32_t firstIssue, std::int32_t lastIssue) {
    return QStringLiteral("您下载的是：中国体彩大乐透历史号码 截至  %1 至 %2期，是否确认为当前历史号码？")
        .arg(firstIssue)
        .arg(lastIssue);
}

common::HistoryLayout historyLayout(int bitnum, int bitnumHou) {
    common::HistoryLayout layout;
    for (const Required& r : kRequired) layout.tables.emplace_back(QLatin1String(r.table), r.minRows);
    // These are the columns the query below and the working copy read; a change to either query
    // has to be matched here.
    layout.columns = {{QStringLiteral("fig"), {"Idx", "fig0", "fig1", "fig2", "fig3", "fig4", "fig5"}},
                      {QStringLiteral("figHou"), {"Idx", "fig1", "fig2"}}};
    // An empty text means the rows passed; otherwise the status message becomes the reason for
    // refusal.
    layout.check = [](plat::Database& db) {
        const common::Status st = state::checkHistoryRows(db);
        return st ? QString() : st.message;
    };
    // readRecord counts on this order: fig0 as the issue, five front numbers, two back numbers.
    // Sorting is by Idx, whereas the working copy follows the rowid.
    layout.select = QStringLiteral(
        "SELECT f.fig0, f.fig1, f.fig2, f.fig3, f.fig4, f.fig5, h.fig1, h.fig2 "
        "FROM fig f LEFT JOIN figHou h ON h.Idx = f.Idx ORDER BY f.Idx");
    // The limits are captured by value because the layout is returned and outlives this call's
    // parameters.
    layout.readRecord = [bitnum, bitnumHou](const QVariantList& row, common::Draw* d) {
        return readRecord(row, bitnum, bitnumHou, d);
    };
    layout.badRecords = [](int count) {
        return QStringLiteral("有%1期历史号码超出选号范围或者没有按照由小到大的顺序排列").arg(count);
    };
    layout.maxDraws = state::cap::MaxDraws;
    return layout;
}

HistoryDbCheck checkHistoryDatabase(const QString& path, int bitnum, int bitnumHou) {
    const common::DownloadedHistory h = common::readDownloadedHistory(path, historyLayout(bitnum, bitnumHou));
    HistoryDbCheck c;
    c.ok = h.ok;
    c.problem = h.problem;
    c.detail = h.detail;
    c.firstIssue = h.firstIssue;
    c.lastIssue = h.lastIssue;
    c.draws = h.records;
    c.badRows = h.badRecords;
    return c;
}

common::Status buildHistoryDatabase(const QString& path, const state::GameShape& shape,
                                    const std::vector<TextDraw>& draws) {
    return common::buildHistoryFromTemplate(path, QLatin1String(kHistoryTemplate), [&](plat::Database& db) {
        // The import works on a state of its own that takes over just the game's shape, so
        // building the file does not disturb the state the windows are using.
        auto scratch = std::make_unique<state::State>();
        scratch->shape = shape;
        return replaceHistory(*scratch, db, draws);
    });
}

common::Status installHistoryDatabase(state::State& s, const QString& builtPath,
                                      const std::function<void()>& releaseHistory) {
    // Checking comes before anything is closed, so a refusal here, or a missing user below, leaves
    // the running history usable.
    const HistoryDbCheck check = checkHistoryDatabase(builtPath, s.shape.Bitnum, s.shape.BitnumHou);
    if (!check.ok) return common::Status::refused(check.problem);
    const QString target = s.user.UserDbPath;
    if (target.isEmpty()) return common::Status::refused(QStringLiteral("没有用户"));

    // The caller's handles go first, then the state's own, since the file is about to be renamed.
    // The callback may be empty when the caller holds none.
    if (releaseHistory) releaseHistory();
    s.db.closeHistory();
    s.history.HistoryLoaded = false;
    s.history.HistoryLoadedHou = false;
    s.history.HistoryLoadedQuan = false;

    // A failed swap returns with the history already closed and its flags off; the caller has to
    // load again in that case too.
    if (common::Status st = common::swapInDatabase(builtPath, target, predownloadBackupPath(target)); !st) return st;
    // The target path names the new history only from here on, so the copy cannot be made earlier.
    // Without an open working database it is skipped, and a failed copy still counts as success.
    if (s.db.CombinationDb) {
        try {
            copyDrawsToWorkingDb(*s.db.CombinationDb, target);
        } catch (const std::exception&) {
            // The copy serves the typed-draw entry; the history itself is in place.
        }
    }
    return common::Status::success();
}

ImportOutcome runTextDownload(state::State& s, plat::Database& historyDb,
                              const std::function<std::optional<QString>()>& chooseEntry, const QUrl& site,
                              int timeoutMs, FetchMonitor* monitor, const common::AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::runTextDownload(game, store, chooseEntry, site, timeoutMs, monitor, afterStore);
}

bool runDatabaseDownload(state::State& s, const std::function<void()>& releaseHistory, const QUrl& site, int timeoutMs,
                         FetchMonitor* monitor) {
    const HistoryGame game(s);
    // The store gets a plain pointer; the state keeps ownership of HistoryDb. The release callback
    // travels with the store, because replacing the file requires the caller's handles to be
    // dropped.
    HistoryStore store(s, s.db.HistoryDb.get(), releaseHistory);
    return common::runDatabaseDownload(game, store, {}, site, timeoutMs, monitor);
}

}  // namespace zonepick::history
