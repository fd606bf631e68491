/*
 * Supplies the digit game's part of the two downloads, while the shared code in common runs the
 * course of each command. It gives the addresses and file paths, the table layout a downloaded
 * database must have, and the steps that turn its draws into the user's history.
 * readDownloadedHistory checks and reads the draws, buildHistoryDatabase makes a new file from
 * them, and installHistoryDatabase closes the old database and swaps the new one in.
 */
#include "digitpick/history/download.h"

#include "common/history/downloadcommands.h"
#include "common/history/downloads.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/shell/servicesite.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/parabatch.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>
#include <memory>

namespace digitpick::history {

namespace {

// The digits of one stored row; false when a digit is no 0..9.
bool readRow(const QVariantList& row, int positions, common::Draw* out) {
    bool ok = false;
    // Column 0 is the issue (fig0), so the digits start at 1 and keep that index in numbers. A row
    // with too few values is refused as well, since QVariantList::value gives a null variant past
    // the end.
    for (int p = 1; p <= positions; ++p) {
        const QVariant& v = row.value(p);
        const int d = v.toInt(&ok);
        // The null test stands apart because a null variant can convert to 0 and would then pass
        // as a digit. On false, out may already hold the earlier digits.
        if (v.isNull() || !ok || d < 0 || d > 9) return false;
        out->numbers[static_cast<std::size_t>(p)] = d;
    }
    return true;
}

}  // namespace

const QStringList& downloadEntries() {
    // The order is part of the data: a game's position here also names its fallback file, so
    // inserting or moving a name changes which Sz file is asked for other games.
    static const QStringList list = {
        QStringLiteral("安徽风采数字5"),        QStringLiteral("安徽体育10选3"),
        QStringLiteral("安徽体育快乐5"),        QStringLiteral("北京体育数字7"),
        QStringLiteral("楚天风采排列五"),       QStringLiteral("广东幸运七星"),
        QStringLiteral("贵州体育数字7"),        QStringLiteral("海南体育数字7"),
        QStringLiteral("海南体育4+1"),          QStringLiteral("河北体育数字7"),
        QStringLiteral("河南体彩快赢481"),      QStringLiteral("河南体育数字7"),
        QStringLiteral("河南体育快乐5"),        QStringLiteral("湖北体育快乐5"),
        QStringLiteral("吉林风采传统型"),       QStringLiteral("吉林体育数字7"),
        QStringLiteral("江苏风采传统型"),       QStringLiteral("江苏体育数字7"),
        QStringLiteral("江苏体育5+1"),          QStringLiteral("江西体育6+1"),
        QStringLiteral("龙江风采传统型"),       QStringLiteral("龙江体育数字7"),
        QStringLiteral("七星彩电脑体育彩票"),   QStringLiteral("山东体育6+1"),
        QStringLiteral("上海时时乐"),           QStringLiteral("上海天天彩选三"),
        QStringLiteral("上海天天彩选四"),       QStringLiteral("四川体育数字7"),
        QStringLiteral("体育全国联网篮球彩票"), QStringLiteral("体育全国联网排列3"),
        QStringLiteral("体育全国联网排列5"),    QStringLiteral("天津体育数字7"),
        QStringLiteral("天津体育6+1"),          QStringLiteral("燕赵风采传统型"),
        QStringLiteral("燕赵风采排列五"),       QStringLiteral("云南奥运数字7"),
        QStringLiteral("浙江风采5+1"),          QStringLiteral("浙江体育数字7"),
        QStringLiteral("中原风采6+1"),          QStringLiteral("中国福利彩票3D"),
    };
    return list;
}

QUrl serviceSite() { return common::siteSetting(QStringLiteral("KXDRPW"), QString::fromLatin1(kServiceSiteKey)); }

QString serviceSiteUnset() { return common::siteNeverSetText(QStringLiteral("KXDRPW")); }

QUrl databaseDownloadUrl(const QUrl& site, const QString& game) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/") + game + QStringLiteral(".mdb"));
    return url;
}

QUrl fallbackDatabaseUrl(const QUrl& site, int index) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/Sz%1.mdb").arg(index));
    return url;
}

QString downloadedTextPath(const QString& game) {
    return QDir(historyTextFolder()).filePath(game + QStringLiteral(".Txt"));
}

QString downloadedDatabasePath(const QString& userFolder, const QString& game) {
    return QDir(userFolder).filePath(QStringLiteral("download/") + game + QStringLiteral(".mdb"));
}

QString predownloadBackupPath(const QString& userDbPath) { return userDbPath + QStringLiteral(".predownload.bak"); }

QString downloadConfirmText(const QString& game, std::int32_t firstIssue, std::int32_t lastIssue) {
    return QStringLiteral("您下载的是：%1 %2 至 %3期，是否确认为当前历史号码？")
        .arg(game)
        .arg(firstIssue)
        .arg(lastIssue);
}

common::HistoryLayout historyLayout(int positions) {
    common::HistoryLayout layout;
    layout.tables = {{QStringLiteral("fig"), 0}};
    QStringList cols{QStringLiteral("fig0")};
    for (int p = 1; p <= positions; ++p) cols << QStringLiteral("fig%1").arg(p);
    // idx is demanded of the table but not selected, as it serves the order alone. With 3
    // positions the table needs idx and fig0 to fig3, and a record is fig0, fig1, fig2, fig3, the
    // numbering readRow counts on.
    layout.columns = {{QStringLiteral("fig"), QStringList{QStringLiteral("idx")} + cols}};
    QStringList quoted;
    for (const QString& col : cols) quoted << plat::quoteId(col);
    // rowid settles the order of rows with equal idx.
    layout.select = QStringLiteral("SELECT %1 FROM [fig] ORDER BY [idx], rowid").arg(quoted.join(','));
    layout.readRecord = [positions](const QVariantList& row, common::Draw* d) { return readRow(row, positions, d); };
    layout.badRecords = [positions](int count) {
        return QStringLiteral("有%1期的号码不是0~9的%2位数字").arg(count).arg(positions);
    };
    layout.maxDraws = state::cap::MaxDraws;
    // The two limits differ: maxDraws is the size of a history, maxStored the number of rows above
    // which the file is refused.
    layout.maxStored = kMaxDownloadedDraws;
    return layout;
}

HistoryDbCheck readDownloadedHistory(const QString& path, int positions) {
    const common::DownloadedHistory h = common::readDownloadedHistory(path, historyLayout(positions));
    HistoryDbCheck c;
    c.ok = h.ok;
    c.problem = h.problem;
    c.detail = h.detail;
    c.draws = textDraws(h.draws);
    c.firstIssue = h.firstIssue;
    c.lastIssue = h.lastIssue;
    return c;
}

common::Status buildHistoryDatabase(const QString& path, const state::GameShape& shape, std::vector<TextDraw> draws) {
    // The stable sort leaves draws of equal issue in the order given. Ascending order matters
    // below, where the block added last has to be the newest.
    std::stable_sort(draws.begin(), draws.end(),
                     [](const TextDraw& a, const TextDraw& b) { return a.issue < b.issue; });
    // The parameters are computed in a State of their own, so the history loaded in the window is
    // left alone.
    return common::buildHistoryFromTemplate(path, QStringLiteral("Lishihaoma.mdb"), [&](plat::Database& db) {
        auto scratch = std::make_unique<state::State>();
        scratch->shape = shape;
        // Every draw is stored as a history that keeps its newest stores
        // them: the first 4096 read in, the others added after them a
        // history's worth at a time, those that leave the history staying
        // before it, unread.
        const auto whole = static_cast<std::ptrdiff_t>(state::cap::MaxDraws);
        const auto end = static_cast<std::ptrdiff_t>(draws.size());
        common::Status st = replaceHistory(*scratch, db, {draws.begin(), draws.begin() + std::min(whole, end)});
        // With 10000 draws, replaceHistory takes 0 to 4095 and this loop adds 4096 to 8191, then
        // 8192 to 9999; with 4096 or fewer it adds nothing. A failed status ends the loop and is
        // returned to the template builder.
        for (std::ptrdiff_t k = whole; st && k < end; k += whole)
            st = appendKeepingNewest(*scratch, db, {draws.begin() + k, draws.begin() + std::min(k + whole, end)});
        return st;
    });
}

common::Status installHistoryDatabase(state::State& s, const QString& builtPath,
                                      const std::function<void()>& releaseHistory) {
    const QString target = s.user.UserDbPath;
    if (target.isEmpty()) return common::Status::refused(QStringLiteral("没有用户"));
    // Handles on the file have to go before the swap renames it: the caller's first, then the
    // state's own. The refusal above comes earlier, so without a user nothing is closed.
    if (releaseHistory) releaseHistory();
    s.db.closeHistory();
    // Turned off before the outcome of the swap is known, so the caller has to load again even
    // when the old database stays.
    s.history.HistoryLoaded = false;
    return common::swapInDatabase(builtPath, target, predownloadBackupPath(target));
}

ImportOutcome runTextDownload(state::State& s, plat::Database& historyDb, plat::Database* working,
                              const GameChooser& choose, const QUrl& site, int timeoutMs, common::FetchMonitor* monitor,
                              const AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb, working);
    // The text download takes the name alone, so the position is dropped. A missing chooser counts
    // as a list closed without a choice.
    auto entry = [&choose]() -> std::optional<QString> {
        const std::optional<GameChoice> game = choose ? choose() : std::nullopt;
        if (!game) return std::nullopt;
        return game->name;
    };
    return common::runTextDownload(game, store, entry, site, timeoutMs, monitor, afterStore);
}

bool runDatabaseDownload(state::State& s, const GameChooser& choose, const std::function<void()>& releaseHistory,
                         const QUrl& site, int timeoutMs, common::FetchMonitor* monitor) {
    const HistoryGame game(s);
    // The store gets releaseHistory here, unlike in the text download, because this command
    // replaces the database file instead of writing into the open one.
    HistoryStore store(s, s.db.HistoryDb.get(), s.db.CombinationDb.get(), releaseHistory);
    return common::runDatabaseDownload(game, store, choose, site, timeoutMs, monitor);
}

}  // namespace digitpick::history
