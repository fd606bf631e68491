/*
 * Turns the lines of a text into draws, checks them against the game's shape and puts them into
 * the history table and memory together. Both readers go through takeLines, which parses the lines
 * and counts the ones passed over; repeats and issue order are then settled by shared code.
 * Storing runs inside common::storeInOneTransaction: storeDraws replaces or appends within the
 * limit, appendKeepingNewest shifts the history when the limit would be passed. Both write the new
 * rows into HistoryDraws first and run the batch over them afterwards. The two import commands
 * only bind the game and the store and leave the course of the import to common::runImportCommand.
 */
#include "digitpick/history/import.h"

#include "common/base/rownumbers.h"
#include "common/history/historyimport.h"
#include "common/history/keepnewest.h"
#include "common/history/storeframe.h"
#include "common/platform/db.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/parabatch.h"

#include <QDir>

#include <algorithm>

namespace digitpick::history {

namespace {}  // namespace

QString importErrorText(int positions) {
    return QStringLiteral(
               "文件不存在,名字有冲突或格式不正确，请在本软件目录下察看是否存在历史号码的文本文件(前面顶格"
               "[可以有7位的历史期号{如2002001}]按顺序每行一期历史号码(中间无空格)。%1个数).然后稍后再次读入.")
        .arg(positions);
}

namespace {

bool isBlankLine(const QString& line) { return line.trimmed().isEmpty(); }

// Counts a line passed over. The post-increment yields 0 on the first call alone, so line number,
// text and fault stay those of the first bad line however many follow.
void countBad(TextReadResult& r, int lineNo, const QString& text, LineFault fault) {
    if (r.badLines++ == 0) {
        r.firstBadLine = lineNo;
        r.firstBadText = text;
        r.firstBadFault = fault;
    }
}

// Every usable line in text order, each without an issue following the one
// taken before it (`previous` the issue before the first).
std::vector<TextDraw> takeLines(const QStringList& lines, int positions, std::int32_t previous, TextReadResult& r,
                                bool* anyIssue) {
    std::vector<TextDraw> out;
    *anyIssue = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Skipped before parsing, so that empty lines, such as one at the end of a text, are not
        // counted as bad.
        if (isBlankLine(line)) continue;
        // A line without an issue gets previous + 1: after 2004001 the line "12345" becomes
        // 2004002.
        const ParsedLine p = parseHistoryLine(line, previous, positions);
        if (!p.ok()) {
            countBad(r, i + 1, line, p.fault);
            continue;
        }
        *anyIssue = *anyIssue || p.hasIssue;
        out.push_back({p.issue, p.digits, i + 1});
        // Moved on only by a usable line. A bad line between two unnumbered ones therefore leaves
        // no gap: with previous 7, a bad line and then a good one, the good one is 8.
        previous = p.issue;
    }
    return out;
}

bool sameDigits(const TextDraw& a, const TextDraw& b) { return a.digits == b.digits; }

// Replaces the stored draws, or appends after them, and runs the batch, all
// in one transaction; on failure memory is put back as it was.
common::Status storeDraws(state::State& s, plat::Database& db, const std::vector<TextDraw>& draws, bool replace) {
    // Nothing to store is an error only for a replacement, which would otherwise empty the
    // history; an append simply has nothing to do. Both end here, before a transaction starts.
    const int n = static_cast<int>(draws.size());
    if (n == 0)
        return replace ? common::Status::refused(QStringLiteral("没有可以读入的历史号码。"))
                       : common::Status::success();
    // Rows in front of the new draws. Appending 3 draws to 100 fills rows 101 to 103, and the
    // batch is called for 101..103; a replacement starts at row 1.
    const int base = replace ? 0 : s.history.DrawCount;
    // Checked before anything is touched. With 4090 draws stored, 6 more fill the 4096 exactly and
    // 7 are refused.
    if (base + n > state::cap::MaxDraws)
        return common::Status::refused(fullHistoryText(static_cast<long long>(base) + n));

    return common::storeInOneTransaction(s, db, [&] {
        if (replace) {
            db.execute(QStringLiteral("DELETE FROM [fig]"));
            db.execute(QStringLiteral("DELETE FROM [Ylqs]"));
            // A history counts its omission and frequencies from nothing.
            s.history.DrawCount = 0;
            // The fig table was just emptied, so no rows older than the history are left to count.
            s.history.OlderRows = 0;
            setOmission(s.figures, OmissionTable{});
            recountFigures(s);
        }
        for (int i = 0; i < n; ++i) {
            const TextDraw& d = draws[static_cast<std::size_t>(i)];
            auto& row = s.history.HistoryDraws.row(base + 1 + i);
            // Cleared first, because the row may still hold digits of an earlier history and the
            // loop below writes only the positions of this game. Column 0 is the issue, columns 1
            // and up the digits.
            row = {};
            row[0] = d.issue;
            for (int p = 1; p <= s.shape.PositionCount; ++p)
                row[static_cast<std::size_t>(p)] = d.digits[static_cast<std::size_t>(p)];
        }
        // The status returned here is the outcome of the whole transaction step. DrawCount is not
        // raised in this function when appending; the row range tells the batch which rows are
        // new.
        return ParaBatch(s, db, base + 1, base + n);
    });
}

}  // namespace

TextReadResult readWholeText(const QStringList& lines, int positions) {
    TextReadResult r;
    bool anyIssue = false;
    // Starting from issue 0 makes the first line without an issue number 1.
    r.draws = takeLines(lines, positions, 0, r, &anyIssue);
    r.numbered = !anyIssue && !r.draws.empty();
    // Sorting makes sense only once each issue stands for one draw, so it is left out when
    // dropRepeats refuses the text.
    if (common::dropRepeats(r, lines, sameDigits)) common::sortByIssue(r);
    return r;
}

// Numbering goes on from lastIssue: after 2004010 the first line without an issue is 2004011. The
// parsed lines are kept apart from r.draws, since takeAppended decides which of them are really
// new. Its last argument compares digits only, because the issues of an unnumbered text were
// merely assigned here and prove nothing about a repeat.
TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int positions,
                              const std::vector<Digits>& stored) {
    TextReadResult r;
    bool anyIssue = false;
    std::vector<TextDraw> taken = takeLines(lines, positions, lastIssue, r, &anyIssue);
    common::takeAppended(r, std::move(taken), anyIssue, lastIssue, stored, lines, sameDigits,
                         [](const TextDraw& d, const Digits& st) { return d.digits == st; });
    return r;
}

QString shapeBreach(const state::GameShape& shape, const std::vector<TextDraw>& draws, const QString& place) {
    // firstBreach gives a position from 1 up, or 0 when the draw fits, so p both decides and names
    // the offending digit. The search ends at the first breach.
    for (const TextDraw& d : draws)
        if (const int p = state::firstBreach(shape, d.digits))
            return place.arg(d.line) + QStringLiteral("(第%1期)").arg(d.issue) +
                   state::breachText(shape, p, d.digits[static_cast<std::size_t>(p)]);
    return {};
}

std::vector<TextDraw> storedDraws(const state::State& s) {
    std::vector<TextDraw> out;
    // A negative count turned into size_t would ask for an enormous reserve; max keeps it at 0.
    out.reserve(static_cast<std::size_t>(std::max(0, s.history.DrawCount)));
    for (int row = 1; row <= s.history.DrawCount; ++row) {
        TextDraw d;
        d.issue = s.history.HistoryDraws(row, 0);
        const Digits all = digitsAt(s.history, row);
        // Positions beyond the game's stay 0, which matters because comparing two draws compares
        // the whole digit array. The line stays 0 too, as these draws come from no text.
        for (int p = 1; p <= s.shape.PositionCount; ++p)
            d.digits[static_cast<std::size_t>(p)] = all[static_cast<std::size_t>(p)];
        out.push_back(d);
    }
    return out;
}

bool agreeToDropOldest(const state::State& s, const std::vector<TextDraw>& fresh, bool replace, const QString& title,
                       common::FetchMonitor* monitor) {
    // appendKeepingNewest keeps the draws that leave the history.
    return common::agreeToDropOldest(sharedDraws(storedDraws(s)), sharedDraws(fresh), replace, state::cap::MaxDraws,
                                     true, title, monitor);
}

common::Status appendKeepingNewest(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& fresh,
                                   int* dropped) {
    state::DrawHistory& h = s.history;
    const int count = h.DrawCount;
    // Reckoned as long long, so a very long text cannot overflow the sum.
    const long long total = count + static_cast<long long>(fresh.size());
    if (dropped) *dropped = 0;
    if (total <= state::cap::MaxDraws) return appendHistory(s, historyDb, fresh);
    const long long drop = total - state::cap::MaxDraws;
    // The history's oldest leave it first; past them, the oldest new ones
    // are not stored at all.
    const int leaving = static_cast<int>(std::min<long long>(drop, count));
    // With 4096 stored and 3 new, drop and leaving are 3 and skipped is 0. With 10 stored and 5000
    // new, drop is 914: all 10 leave, 904 new ones are skipped and the remaining 4096 fill the
    // history.
    const auto skipped = static_cast<std::size_t>(drop - leaving);
    const int n = s.shape.PositionCount;
    const common::Status st = common::storeInOneTransaction(s, historyDb, [&] {
        // The new draws join the table after every stored row; the rows
        // that leave the history stay, unread.
        plat::Statement ins(historyDb,
                            QStringLiteral("INSERT INTO [fig] ([idx],[fig0],[fig1],[fig2],[fig3],[fig4],[fig5],"
                                           "[fig6],[fig7]) VALUES (?,?,?,?,?,?,?,?,?)"));
        // New rows are numbered on from the largest number in the table, which keeps them behind
        // the rows that leave the history but remain stored.
        long long idx = common::largestRowNumber(historyDb, QStringLiteral("fig"));
        // Copying upwards from row 1 is sound because the source is always ahead of the target: a
        // row is read before it is overwritten.
        for (int r = 1; r <= count - leaving; ++r) h.HistoryDraws.row(r) = h.HistoryDraws.row(r + leaving);
        int r = count - leaving;
        for (std::size_t i = skipped; i < fresh.size(); ++i) {
            auto& row = h.HistoryDraws.row(++r);
            row = {};
            row[0] = fresh[i].issue;
            for (int p = 1; p <= n; ++p)
                row[static_cast<std::size_t>(p)] = fresh[i].digits[static_cast<std::size_t>(p)];
            // The row number and then every column of the row are bound, so the row's width must
            // match the eight fig columns of the statement.
            QVariantList v{++idx};
            for (const std::int32_t x : row) v << x;
            ins.bindAll(v).exec();
        }
        // Only rows that are in the table count as older; the skipped new draws were never
        // inserted.
        h.OlderRows += leaving;
        // Rows kept plus new rows stored are total minus drop, which is exactly the limit.
        h.DrawCount = state::cap::MaxDraws;
        // Only the new rows are checked. By now memory is shifted and the table written to, so a
        // refusal relies on the surrounding transaction to put both back.
        if (common::Status bad = checkRows(s, count - leaving + 1, h.DrawCount); !bad) return bad;
        // Every figure of the history as a whole import of its draws gives it.
        return Paracount(s, historyDb, 1);
    });
    // Set on success only; the count covers the stored draws that left and the new ones skipped.
    // After a failure it stays 0.
    if (st && dropped) *dropped = static_cast<int>(drop);
    return st;
}

common::Status storeKeepingNewest(state::State& s, plat::Database& historyDb, plat::Database* working,
                                  const std::vector<TextDraw>& fresh, bool replace, int* dropped) {
    HistoryStore store(s, &historyDb, working);
    return common::storeKeepingNewest(store, sharedDraws(fresh), replace, state::cap::MaxDraws, dropped);
}

common::Status replaceHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, true);
}

common::Status appendHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, false);
}

ImportOutcome ImportHistoryText(state::State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb, working);
    // false puts the text in place of the stored draws; AppendHistoryText passes true and is
    // otherwise the same.
    return common::runImportCommand(game, store, false, afterStore);
}

ImportOutcome AppendHistoryText(state::State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb, working);
    return common::runImportCommand(game, store, true, afterStore);
}

QString badLinesText(const TextReadResult& r, int positions) {
    if (r.badLines == 0) return {};
    // The last two values go in with a single arg call. Filled in one after the other, a "%4"
    // inside the user's own line would be taken for a placeholder.
    return QStringLiteral("有%1行不是%2位的历史号码，已跳过；第一处是%3:%4。")
        .arg(r.badLines)
        .arg(positions)
        .arg(common::lineRef(r.firstBadLine, r.firstBadText), lineFaultText(r.firstBadFault, positions));
}

QString readFailureText(const TextReadResult& r) {
    switch (r.failure) {
    case TextFailure::Unreadable: return QStringLiteral("无法读取文件 %1。\n原有历史号码保持不变。").arg(r.failedText);
    case TextFailure::RepeatedIssue: return common::repeatedIssueText(r);
    default: return {};  // a digit text fails in no other way
    }
}

}  // namespace digitpick::history
