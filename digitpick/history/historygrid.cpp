/*
 * Changes draws already stored: edits an issue or a digit, deletes the last draw, clears the
 * history. Each change goes through transacted, which ties the history database and the in-memory
 * state together so that both change or neither does. After that has succeeded, the working
 * database's copy is brought in line. Draw rows count from 1 in memory, while the tables may hold
 * older rows in front of them, so table positions are offset by OlderRows.
 */
#include "digitpick/history/historygrid.h"

#include "common/history/downloads.h"
#include "common/history/historyrollback.h"
#include "common/history/issueedit.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/params.h"
#include "digitpick/state/gameshape.h"

#include <exception>
#include <vector>

namespace digitpick::history {

namespace {

// `lead` says what happened in the user's words; the engine's own follow.
QString failureText(const QString& lead, const std::exception& e) {
    // The pointer form of the cast gives null for another kind of exception instead of throwing,
    // so such errors fall through to their what() text.
    if (const auto* db = dynamic_cast<const plat::DbError*>(&e))
        return lead + QLatin1Char('\n') + plat::describeDbFailure(*db);
    return plat::withDetails(lead, QString::fromUtf8(e.what()));
}

// Runs `change` in one transaction; memory goes back as it was on failure.
template <typename Change>
common::Status transacted(state::State& s, plat::Database& history, const QString& failure, Change&& change) {
    // Must be taken before the change runs, as the changes write to memory while they work.
    common::HistoryRollback saved(s);
    try {
        plat::Transaction t(history);
        // A change can fail in two ways: a failed status goes back with its own message, an
        // exception is turned into one led by `failure`. Both put memory back.
        if (common::Status st = change(); !st) {
            saved.restore();
            return st;
        }
        // The commit stands inside the try, so memory is also restored when the commit itself
        // throws.
        t.commit();
    } catch (const std::exception& e) {
        saved.restore();
        return common::Status::refused(failureText(failure, e));
    }
    return common::Status::success();
}

// The issue of the newest of the older rows the history keeps unread, which
// the first draw shown follows in the table: 0 when there is none or it is
// no issue.
std::int32_t newestOlderIssue(plat::Database& history, const state::DrawHistory& h) {
    if (h.OlderRows <= 0) return 0;
    try {
        // OFFSET counts from 0: with 3 older rows, offset 2 is the third and newest of them.
        // Ordering by idx and then rowid must match the other queries on fig here, or positions
        // would name different rows.
        const QVariant v = history.scalar(
            QStringLiteral("SELECT [fig0] FROM [fig] ORDER BY [idx], rowid LIMIT 1 OFFSET ?"), {h.OlderRows - 1});
        return common::storedIssue(v).value_or(0);
    } catch (const plat::DbError&) {
        // A failed read counts as no known issue, so it does not by itself stop the edit.
        return 0;
    }
}

}  // namespace

CellEditCheck validateDigitCell(const state::GameShape& shape, int column, const QString& text) {
    const QString t = text.trimmed();
    // Column 1 holds the issue, so column 2 is position 1; with three positions, columns 2 to 4
    // pass.
    const int p = column - 1;
    // Comparing with '0' and '9' keeps out full-width and other Unicode digits, which the
    // subtraction below would turn into wrong values.
    const bool digit = t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
    if (p < 1 || p > shape.PositionCount || !digit) return {false, 0, QString::fromUtf8(kCellRangeText)};
    const int v = t[0].unicode() - '0';
    // A corrected draw keeps to the rule every new draw keeps to, so that the
    // store and the text reader take again what the grid stored.
    if (!state::digitAllowed(shape, p, v))
        return {false, v, QString::fromUtf8(kCellRangeText) + QLatin1Char('\n') + state::breachText(shape, p, v)};
    return {true, v, {}};
}

common::Status commitCellEdit(state::State& s, plat::Database& history, plat::Database* working, int row, int column,
                              const QString& text, int* lastRow) {
    state::DrawHistory& h = s.history;
    // Set before any check, so a refused or unchanged edit reports the edited row itself.
    if (lastRow) *lastRow = row;
    if (row < 1 || row > h.DrawCount || column < 1 || column > s.shape.PositionCount + 1)
        return common::Status::refused(QStringLiteral("没有这一期的历史号码。"));

    if (column == 1) {
        std::vector<std::int32_t> issues(static_cast<std::size_t>(h.DrawCount));
        for (int r = 1; r <= h.DrawCount; ++r) issues[static_cast<std::size_t>(r - 1)] = h.HistoryDraws(r, 0);
        QString refusal;
        // A refusal and a cancelled question both come without changes to store, so the refusal
        // text is looked at first.
        const auto changes = common::chooseIssueEdit(issues, row, text, &refusal, newestOlderIssue(history, h));
        if (!refusal.isEmpty()) return common::Status::refused(refusal);
        if (!changes) return common::cancelledEdit();
        const common::Status st = transacted(s, history, QStringLiteral("期号没有保存，原有历史号码保持不变。"), [&] {
            const auto rowids = history.rows(QStringLiteral("SELECT rowid FROM [fig] ORDER BY [idx], rowid"));
            const auto ylqs = history.rows(QStringLiteral("SELECT rowid FROM [Ylqs] ORDER BY rowid"));
            // Guards the indexing below: a table with fewer rows than the history counts on ends
            // the edit before a row is written.
            if (static_cast<long long>(rowids.size()) < static_cast<long long>(h.OlderRows) + h.DrawCount)
                throw plat::DbError(plat::dberr::NoCurrentRecord, QStringLiteral("fig lacks rows of the history"));
            plat::Statement fig(history, QStringLiteral("UPDATE [fig] SET [fig0]=? WHERE rowid=?"));
            plat::Statement om(history, QStringLiteral("UPDATE [Ylqs] SET [qihao]=? WHERE rowid=?"));
            for (const common::IssueChange& c : *changes) {
                // Zero-based place in the table: with 10 older rows, draw 3 is at index 12, the
                // 13th row.
                const auto i = static_cast<std::size_t>(h.OlderRows + c.row - 1);
                fig.bindAll({c.issue, rowids[i].value(0)}).exec();
                // Ylqs may have fewer rows than fig; a draw without a row there is passed over.
                if (i < ylqs.size()) om.bindAll({c.issue, ylqs[i].value(0)}).exec();
                h.HistoryDraws(c.row, 0) = c.issue;
            }
            return common::Status::success();
        });
        if (st) {
            for (const common::IssueChange& c : *changes) updateCopyRow(working, h, c.row);
            // Taking the last entry relies on the changes being in ascending row order.
            if (lastRow && !changes->empty()) *lastRow = changes->back().row;
        }
        return st;
    }

    const CellEditCheck check = validateDigitCell(s.shape, column, text);
    if (!check.ok) {
        // Which draw it is: the grid's row and the draw's issue.
        QString told = check.message;
        // Only a message with a second line, that of a digit the game does not take, gets the
        // draw's row and issue in front of that line; the plain range text stays as it is.
        const qsizetype cut = told.indexOf(QLatin1Char('\n'));
        if (cut >= 0) told.insert(cut + 1, QStringLiteral("第%1行(第%2期)").arg(row).arg(h.HistoryDraws(row, 0)));
        return common::Status::refused(told);
    }
    const int p = column - 1;
    // The same digit again costs no transaction and no recount.
    if (check.value == h.HistoryDraws(row, p)) return common::Status::success();
    const common::Status st = transacted(s, history, QStringLiteral("历史号码没有保存，原有历史号码保持不变。"), [&] {
        // Memory is set first because Paracount works from the state; on failure transacted puts
        // the old digit back.
        h.HistoryDraws(row, p) = check.value;
        // The draw's parameters, the next draw's comparisons, the later
        // omission figures and the probabilities follow the stored digits.
        return Paracount(s, history, row);
    });
    if (st) updateCopyRow(working, h, row);
    return st;
}

common::Status deleteLastDraw(state::State& s, plat::Database& history, plat::Database* working) {
    state::DrawHistory& h = s.history;
    const int r = h.DrawCount;
    if (r <= 0) return common::Status::success();
    // Kept aside because the change lowers h.OlderRows, while the choice of how to update the copy
    // at the end needs the count from before.
    const long long older = h.OlderRows;
    const common::Status st =
        transacted(s, history, QStringLiteral("删除最后一期历史号码失败，历史号码没有改动。"), [&] {
            // The last draw is the newest stored row, after any older ones kept unread.
            if (history.execute(QStringLiteral("DELETE FROM [fig] WHERE rowid = "
                                               "(SELECT rowid FROM [fig] ORDER BY [idx], rowid LIMIT 1 OFFSET ?)"),
                                {older + r - 1}) != 1)
                throw plat::DbError(plat::dberr::NoCurrentRecord, QStringLiteral("fig holds no row of draw %1").arg(r));
            // Keeps the first older + r - 1 rows and drops whatever follows: with 10 older rows
            // and 5 draws, 14 stay.
            history.execute(
                QStringLiteral(
                    "DELETE FROM [Ylqs] WHERE rowid NOT IN (SELECT rowid FROM [Ylqs] ORDER BY rowid LIMIT ?)"),
                {older + r - 1});
            if (older > 0) {
                // The newest of the older rows comes back into the history, as
                // the next start loads it; the history is reckoned anew.
                const auto back = history.rows(QStringLiteral("SELECT [fig0],[fig1],[fig2],[fig3],[fig4],[fig5],"
                                                              "[fig6],[fig7] FROM [fig] ORDER BY [idx], rowid "
                                                              "LIMIT 1 OFFSET ?"),
                                               {older - 1});
                if (back.size() != 1)
                    throw plat::DbError(plat::dberr::NoCurrentRecord, QStringLiteral("fig lacks its older rows"));
                // Runs from the top down so that each row is copied before it is overwritten: with
                // 3 draws, row 2 goes to 3, then row 1 to 2, and row 1 is free for the returning
                // draw. DrawCount stays, as one draw leaves and one comes in.
                for (int k = r; k >= 2; --k) h.HistoryDraws.row(k) = h.HistoryDraws.row(k - 1);
                auto& first = h.HistoryDraws.row(1);
                for (int c = 0; c <= 7; ++c)
                    first[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(back.front().value(c).toLongLong());
                h.OlderRows = static_cast<int>(older - 1);
                // Starts at row 1 because the whole history has moved by one row.
                return Paracount(s, history, 1);
            }
            // Lowered first, since the replay and the recount below go by the draws that remain.
            h.DrawCount = r - 1;
            setOmission(s.figures, replayOmission(h, h.DrawCount, s.shape.PositionCount));
            recountFigures(s);
            // Comes after the recount so that the new probabilities are stored, within the same
            // transaction.
            writeProbabilities(history, s);
            return common::Status::success();
        });
    // With a returning draw each row holds another draw, so the copy is rewritten; otherwise
    // cutting it to the new length is enough.
    if (st && older > 0) rewriteCopyTable(working, h);
    if (st && older == 0) keepCopyRows(working, h.DrawCount);
    return st;
}

common::Status clearHistory(state::State& s, plat::Database& history, plat::Database* working) {
    const common::Status st = transacted(s, history, QStringLiteral("清空历史号码失败，历史号码没有改动。"), [&] {
        history.execute(QStringLiteral("DELETE FROM [fig]"));
        history.execute(QStringLiteral("DELETE FROM [Ylqs]"));
        // The Gailv rows stay and are set to zero, unlike those of the other two tables.
        history.execute(
            QStringLiteral("UPDATE [Gailv] SET [Gailv1]=0,[Gailv2]=0,[Gailv3]=0,[Gailv4]=0,[Gailv5]=0,"
                           "[Gailv6]=0,[Gailv7]=0"));
        s.history.DrawCount = 0;
        // The delete above took the older rows too, so a count left here would offset later
        // lookups wrongly.
        s.history.OlderRows = 0;
        setOmission(s.figures, OmissionTable{});
        recountFigures(s);
        return common::Status::success();
    });
    if (st) keepCopyRows(working, 0);
    return st;
}

}  // namespace digitpick::history
