/*
 * Reads a yearly results page into draws and passes the update itself to the shared runner.
 * readResultsPage works in stages, from raw bytes to document to table to rows, and a stage that
 * fails returns at once with its flags telling how far it came. pageIssue and pageDigits turn
 * single cells into values, and a row becomes a draw only when both succeed.
 */
#include "digitpick/history/update.h"

#include "common/history/updateplan.h"
#include "common/platform/web.h"
#include "common/shell/servicesite.h"
#include "digitpick/history/historygame.h"

namespace digitpick::history {

QUrl resultsSite() { return common::siteSetting(QStringLiteral("KXDRPW"), QString::fromLatin1(kResultsSiteKey)); }

QUrl resultsPageUrl(const QUrl& site, int year) {
    QUrl url(site);
    // The site's own path is kept in front, so a site under /a is asked for
    // /a/lottery/draw/list/4.
    url.setPath(site.path() + QStringLiteral("/lottery/draw/list/4"));
    url.setQuery(QStringLiteral("d=%1-01-01").arg(year));
    return url;
}

std::optional<std::int32_t> pageIssue(const QString& cell) {
    const QString t = cell.trimmed();
    // Six digits at most keep the issue at or below 2999999, so the sum below cannot overflow.
    if (t.isEmpty() || t.size() > 6) return std::nullopt;
    std::int32_t v = 0;
    for (QChar c : t) {
        // Compared with the plain digits, since QChar::isDigit would also accept the digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v + 2000000;
}

std::optional<Digits> pageDigits(const QString& cell, int positions) {
    Digits d{};
    int k = 0;
    for (QChar c : cell) {
        if (c.isSpace() || c == QChar(0xA0)) continue;
        // k is counted and checked before it serves as an index, so nothing is written past
        // `positions`, which must itself be at most 7. For three positions "1 2 3" is taken, while
        // "1234" fails here and "12" at the count below.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++k > positions) return std::nullopt;
        d[static_cast<std::size_t>(k)] = c.unicode() - '0';
    }
    if (k != positions) return std::nullopt;
    return d;
}

PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType, int positions) {
    PageRows page;
    if (!plat::looksLikeMarkup(html)) {
        page.unreadable = page.notAPage = true;
        return page;
    }
    plat::HtmlRefusal refusal = plat::HtmlRefusal::None;
    const plat::HtmlDocument doc =
        plat::HtmlDocument::parse(html, contentType, common::resultsPageLimits(kMaxResultsPageBytes), &refusal);
    if (refusal != plat::HtmlRefusal::None) {
        page.unreadable = true;
        return page;
    }
    // No flag is set here, so an empty document looks the same as a page without the table.
    if (doc.isNull()) return page;
    const plat::HtmlElement table = doc.elementById(QStringLiteral("draw_list"));
    if (table.isNull() || table.tagName() != QLatin1String("TABLE")) return page;
    page.hasTable = true;
    const QList<plat::HtmlElement> rows = table.rows();
    // One more than the limit, for the heading row.
    if (rows.size() > kMaxPageRows + 1) {
        page.tooManyRows = true;
        return page;
    }
    // Bottom up, as the list runs newest first; row 0 is the heading.
    for (qsizetype i = rows.size() - 1; i >= 1; --i) {
        const QList<plat::HtmlElement> cells = rows[i].cells();
        const auto issue = cells.size() > 2 ? cells[1].shortInnerText(16, 50) : std::nullopt;
        const auto digits = cells.size() > 2 ? cells[2].shortInnerText(40, 100) : std::nullopt;
        const auto i1 = issue ? pageIssue(*issue) : std::nullopt;
        const auto d = digits ? pageDigits(*digits, positions) : std::nullopt;
        if (!i1 || !d) {
            ++page.badRows;
            continue;
        }
        page.draws.push_back({*i1, *d, static_cast<int>(i)});
    }
    return page;
}

UpdateOutcome runOnlineUpdate(state::State& s, plat::Database& historyDb, plat::Database* working,
                              const UpdateOptions& options) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb, working);
    return common::runOnlineUpdate(game, store, options);
}

}  // namespace digitpick::history
