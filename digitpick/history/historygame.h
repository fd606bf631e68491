#pragma once
// The digit game and history store as the shared history commands
// (common/history/historygame.h) see them: a draw's number p is the digit of
// position p (1..7), number 0 unused; the store also keeps the working
// database's copy of the draws.

#include "common/history/historygame.h"
#include "common/platform/alias.h"
#include "digitpick/history/import.h"
#include "digitpick/state/state.h"

#include <functional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::history {

common::Draw sharedDraw(const TextDraw& d);
TextDraw textDraw(const common::Draw& d);
std::vector<common::Draw> sharedDraws(const std::vector<TextDraw>& draws);
std::vector<TextDraw> textDraws(const std::vector<common::Draw>& draws);

class HistoryGame : public common::HistoryGame {
public:
    explicit HistoryGame(const state::State& s);

    QUrl resultsSite() const override;
    QUrl resultsPageUrl(const QUrl& site, int year) const override;
    common::PageDraws readPage(const QByteArray& body, const QByteArray& contentType, int year,
                               const common::UpdatePlan& plan) const override;
    QString skippedRows(int rows, int notDigits) const override;
    QString drawText(const common::Draw& draw) const override;
    QString breach(const std::vector<common::Draw>& draws, const QString& place) const override;
    common::ReadText readText(const QStringList& lines, bool append, const common::HistoryStore& store) const override;
    common::ReadText unreadableText(const QString& path, bool append) const override;
    QString importFolder() const override;
    QString userName() const override;
    QString textWord() const override;
    QUrl serviceSite() const override;
    QString serviceSiteUnset() const override;
    QString downloadedTextPath(const QString& entry) const override;
    QString userFolder() const override;
    std::optional<common::DatabaseFile> chooseDatabase(const QUrl& site,
                                                       const common::ListChooser& choose) const override;
    QString databaseConfirmText(const common::DatabaseFile& file, std::int32_t first, std::int32_t last) const override;
    common::DownloadedHistory readDownloaded(const QString& path) const override;

private:
    const state::State& s_;
};

// What an import tells of `r`: the sentence on its lines passed over and,
// when it failed, the message.
common::ReadText toldRead(const TextReadResult& r, int positions);

class HistoryStore : public common::HistoryStore {
public:
    // `releaseHistory` drops the caller's handles on the history database
    // before a download takes its place; `historyDb` may be null only for a
    // database download, which never reads it.
    HistoryStore(state::State& s, plat::Database* historyDb, plat::Database* working,
                 std::function<void()> releaseHistory = {});

    int drawCount() const override;
    long long storedRows() const override;
    std::int32_t lastIssue() const override;
    std::vector<common::Draw> storedDraws() const override;
    common::Status store(const std::vector<common::Draw>& draws, bool replace) override;
    // The draws that leave the history stay in fig, unread (appendKeepingNewest).
    common::Status storeDroppingOldest(const std::vector<common::Draw>& fresh, int drop) override;
    bool keepsLeavingDraws() const override { return true; }
    bool saveText() override;
    QString textPath() const override;
    plat::Database& database() override;
    common::Installed installDownload(const QString& path, const std::vector<common::Draw>& draws) override;

private:
    state::State& s_;
    plat::Database* db_;
    plat::Database* working_;
    std::function<void()> release_;
};

}  // namespace digitpick::history
