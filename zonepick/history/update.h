#pragma once
// Online update of the draw history from the results site, one page a year.
//
// The results site is a setting (application "KXZRSQ", section "Option",
// key "ResultsSite", beside the service site's "Site"): a host ("127.0.0.1", "draws.example.org:8080") or a
// base address with its scheme ("https://draws.example.org"). Default
// 127.0.0.1, so nothing leaves the machine until the user sets it. The page
// of year y is <site>/lottery/draw/list/1?type=range&start=<yy>001&end=<yy>365.
//
// A page lists the draws of its year newest first, each in its own TBODY
// whose text is "ffffffffff bb bb" plus at most four further characters:
// the n-th draw row from the bottom is draw n of the year (issue y*1000+n).
//
// Invariants:
// - Every page is fetched (bounded by a time-out, cancellable) before
//   anything changes; a failed, cancelled or unreadable page ends the update
//   with a message and the history as it was. Then the draws are stored in
//   one transaction. A page without TBODY, or one the site refused, is asked
//   for once more; a site that cannot be reached ends the update at the
//   first page, without a second try.
// - A page is read only within fixed bounds (size, nesting, nodes), so a
//   hostile page costs a refusal, not the window.
// - Every update that ran past the confirmation ends with a message: what was
//   added, that nothing is new, or why nothing changed.
// - A draw row whose places are not digits, or whose numbers fail the range
//   and order check, keeps its place in the count (later draws keep their
//   issues) but is skipped and counted, each reason apart.
// - A row of an issue already stored must give the stored draw, else the
//   page is refused whole (common/history/onlineupdate.h).
// - The update cannot start while it runs or while another fetch waits; it
//   gives up when the history changed while it waited for a page.
// - Stored draws are never removed unless the user chose so explicitly, and
//   then only after the history text and database were copied aside
//   (common/history/updateplan.h).

#include "common/history/fetchmonitor.h"
#include "common/history/onlineupdate.h"
#include "common/history/searchyears.h"
#include "common/history/updateplan.h"
#include "common/platform/alias.h"
#include "common/platform/htmldom.h"
#include "common/shell/servicesite.h"
#include "zonepick/history/import.h"
#include "zonepick/state/state.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::history {

using common::FetchMonitor;

inline const char* const kWebSettingsApp = "KXZRSQ";
inline const char* const kWebSettingsSection = "Option";
inline const char* const kResultsSiteKey = "ResultsSite";
inline const char* const kDefaultSiteHost = "127.0.0.1";

// A stored site value as a base address (common/shell/servicesite.h).
using common::siteBase;
// The results site from the settings.
QUrl resultsSite();
QUrl resultsPageUrl(const QUrl& site, int year);

// 16 to 20 characters, the 11th and 14th a blank (a space, or the tab a DOM
// reports between table cells).
bool isDrawRow(const QString& text);
// The seven numbers of a draw row (characters 1-10 five pairs, 12-13 and
// 15-16); nullopt when the text is no draw row or a place is not a digit.
std::optional<std::array<int, 7>> parseDrawRow(const QString& text);

constexpr int kMaxPageRows = 365;
// A year's page is a few hundred short rows; these bounds leave room for
// the site's own furnishings and keep the reading of a page short.
constexpr qint64 kMaxResultsPageBytes = 2 * 1024 * 1024;
plat::HtmlLimits resultsPageLimits();

struct PageRows {
    bool unreadable = false;  // refused before parsing: too large or too deeply nested, or no page at all
    bool notAPage = false;    // what came is not a text with markup (random bytes, a binary file)
    bool hasTable = false;    // the page holds at least one TBODY
    // Draw rows in page order (newest first); nullopt for a row whose places
    // are not all digits.
    std::vector<std::optional<std::array<int, 7>>> rows;
};
PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType = {});

using common::planUpdate;
using common::UpdatePlan;
// The first draw of `year` that is new under the plan.
int firstNewDraw(const UpdatePlan& plan, int year);

// The new draws of one page: draw n (from firstNew up to the row count) is
// the n-th row from the bottom, issue year*1000+n. Rows that fail the check
// are counted in *bad, those among them with a place that is not a digit
// also in *notDigits.
std::vector<TextDraw> assignIssues(int year, const PageRows& page, int firstNew, int bitnum, int bitnumHou, int* bad,
                                   int* notDigits = nullptr);

using common::UpdateOptions;
using common::UpdateOutcome;

// The whole update behind "历史号码网上更新" (common/history/onlineupdate.h):
// confirmation, for a history reaching back further than the years searched
// the choice to keep it (default) or to clear and refill it (after copying
// its text and database aside), the pages, the store, and the user's history
// text rewritten. Messages go through plat::prompter().
UpdateOutcome runOnlineUpdate(state::State& s, plat::Database& historyDb, const UpdateOptions& options);

using common::onlineUpdateRunning;

// Years searched by the update, settings "ZR<user>" / IniSetting / IniSerchDay.
using common::parseSearchYears;            // a whole number 2..10
int readSearchYears(const QString& user);  // 6 when absent or invalid
// Asks until a valid answer or an empty one; stores a valid one. Returns the
// years now in force.
int askSearchYears(const QString& user);

}  // namespace zonepick::history
