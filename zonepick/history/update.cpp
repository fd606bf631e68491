/*
 * Builds the address of a year's results page, turns the fetched HTML into draw rows and numbers
 * those rows as issues. readResultsPage filters TBODY texts through isDrawRow and parseDrawRow;
 * assignIssues then counts the kept rows from the bottom, beginning at the draw firstNewDraw
 * derives from the plan. The run as a whole is driven by common::runOnlineUpdate, which receives a
 * game and a store built on the caller's state. The number of years to search is a setting kept
 * per user.
 */
#include "zonepick/history/update.h"

#include "common/history/searchyears.h"
#include "common/history/updateplan.h"
#include "common/platform/htmldom.h"
#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "zonepick/history/historygame.h"

#include <algorithm>

namespace zonepick::history {

namespace {

constexpr qsizetype kMaxRowNodes = 500;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The caller must make sure that at + 1 lies inside the text. Only ASCII digits pass, since the
// value is computed by subtracting '0'; on failure *value is left alone.
bool twoDigits(const QString& t, int at, int* value) {
    const QChar a = t[at], b = t[at + 1];
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9')) return false;
    *value = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return true;
}

QString userApp(const QString& user) { return QStringLiteral("ZR") + user; }

}  // namespace

QUrl resultsSite() {
    return common::siteSetting(QString::fromLatin1(kWebSettingsApp), QString::fromLatin1(kResultsSiteKey));
}

QUrl resultsPageUrl(const QUrl& site, int year) {
    // The double remainder keeps even a negative year within 0..99, and the fill keeps two places:
    // 2007 gives "07".
    const QString yy = QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/lottery/draw/list/1"));
    url.setQuery(QStringLiteral("type=range&start=") + yy + QStringLiteral("001&end=") + yy + QStringLiteral("365"));
    return url;
}

bool isDrawRow(const QString& text) {
    const auto n = text.size();
    // The length test must come first: it makes text[10] and text[13] valid, and also index 15,
    // the last one parseDrawRow reads.
    return n >= 16 && n <= 20 && isBlank(text[10]) && isBlank(text[13]);
}

std::optional<std::array<int, 7>> parseDrawRow(const QString& text) {
    if (!isDrawRow(text)) return std::nullopt;
    std::array<int, 7> out{};
    // Offsets of the first digit of each pair: "0108152230 04 11" gives 1, 8, 15, 22, 30 and 4,
    // 11.
    static constexpr int kAt[7] = {0, 2, 4, 6, 8, 11, 14};
    for (int k = 0; k < 7; ++k)
        if (!twoDigits(text, kAt[k], &out[static_cast<std::size_t>(k)])) return std::nullopt;
    return out;
}

plat::HtmlLimits resultsPageLimits() { return common::resultsPageLimits(kMaxResultsPageBytes); }

PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType) {
    PageRows page;
    if (!plat::looksLikeMarkup(html)) {
        page.unreadable = page.notAPage = true;
        return page;
    }
    plat::HtmlRefusal refusal = plat::HtmlRefusal::None;
    const plat::HtmlDocument doc = plat::HtmlDocument::parse(html, contentType, resultsPageLimits(), &refusal);
    if (refusal != plat::HtmlRefusal::None) {
        page.unreadable = true;
        return page;
    }
    if (doc.isNull()) return page;
    const QList<plat::HtmlElement> bodies = doc.elementsByTagName(QStringLiteral("TBODY"));
    page.hasTable = !bodies.isEmpty();
    for (const plat::HtmlElement& e : bodies) {
        // A draw row is at most 20 characters in a handful of elements: the
        // text of a larger TBODY is never needed whole.
        const std::optional<QString> text = e.shortInnerText(20, kMaxRowNodes);
        if (!text || !isDrawRow(*text)) continue;
        page.rows.push_back(parseDrawRow(*text));
        // Tested after the push, so an overfull page ends with 366 rows and stays distinguishable
        // from a full one of 365.
        if (static_cast<int>(page.rows.size()) > kMaxPageRows) break;  // more than a year holds: refused
    }
    return page;
}

int firstNewDraw(const UpdatePlan& plan, int year) {
    if (plan.clear || plan.lastIssue / 1000 < year) return 1;
    return plan.lastIssue % 1000 + 1;
}

std::vector<TextDraw> assignIssues(int year, const PageRows& page, int firstNew, int bitnum, int bitnumHou, int* bad,
                                   int* notDigits) {
    std::vector<TextDraw> out;
    const int count = static_cast<int>(page.rows.size());
    // Starting below 1 would index past the end. With 3 rows and firstNew 2, n = 2 reads rows[1]
    // and n = 3 reads rows[0], the newest, so the result ascends by issue.
    for (int n = std::max(firstNew, 1); n <= count; ++n) {
        const auto& row = page.rows[static_cast<std::size_t>(count - n)];
        if (!row || !isValidDraw(*row, bitnum, bitnumHou)) {
            // The counters are added to, not reset, so the caller must initialise them and can sum
            // over several pages.
            if (bad) ++*bad;
            if (!row && notDigits) ++*notDigits;
            continue;
        }
        out.push_back({year * 1000 + n, *row});
    }
    return out;
}

UpdateOutcome runOnlineUpdate(state::State& s, plat::Database& historyDb, const UpdateOptions& options) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::runOnlineUpdate(game, store, options);
}

int readSearchYears(const QString& user) {
    const QString stored = plat::GetSetting(userApp(user), QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay"),
                                            QStringLiteral("6"));
    // The default above covers a missing setting, this one a stored text that does not parse; both
    // must stay the same number.
    return common::parseSearchYears(stored).value_or(6);
}

int askSearchYears(const QString& user) { return common::askSearchYears(userApp(user), readSearchYears(user)); }

}  // namespace zonepick::history
