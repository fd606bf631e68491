/*
 * Turns the lines of a history text into checked draws and stores them, with their figures, in the
 * history database and in memory. The two readers fill only a TextReadResult; replaceHistory,
 * appendHistory and rebuildHistory all lead into storeDraws, which does the storing. A reader
 * first settles whether the text has issues, because that decides how its lines are numbered, then
 * reads the lines, deals with repeats and tests the capacity last. The file and command functions
 * join a HistoryGame and a HistoryStore to the shared import steps, and the text functions word a
 * result for the user.
 */
#include "zonepick/history/import.h"

#include "common/history/historyimport.h"
#include "common/history/storeframe.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/history/historygame.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <optional>

namespace zonepick::history {

namespace {

const QString kSevenNumbersText = QStringLiteral("请检查您的历史号码文本都是由7个号码组成，中间由空格分开");
const QString kImportErrorText = QStringLiteral(
    "文件不存在,名字有冲突或格式不正确,请在本软件目录下察看是否存在历史号码的文本文件(前面顶格[可以有7位的历史期号{"
    "如2002001}]"
    "按顺序每行一期历史号码共计7个数[或者4+1基本号码按顺序，特别号码列最后]，中间用空格符分离).然后稍后再次读入.");
const QString kAppendErrorText = QStringLiteral(
    "文件不存在,名字有冲突或格式不正确,请在本软件目录下察看是否存在历史号码的文本文件(前面顶格[可以有7位的历史期号{"
    "如2002001}]"
    "按顺序每行一期历史号码共计5个数[或者4+1基本号码按顺序，特别号码列最后]，中间用空格符分离).然后稍后再次读入.");

// The per-draw tables, in the order they are emptied.
const char* const kDrawTables[] = {"fig", "Ylqs", "figHou", "YlqsHou", "figQuan", "YlqsQuan"};

// Drops the draws gathered so far as well, so a refused text hands back none of the lines read
// before the fault.
void fail(TextReadResult& r, TextFailure why, int lineNo, const QString& text) {
    r.failure = why;
    r.failedLine = lineNo;
    r.failedText = text;
    r.draws.clear();
}

// A line's numbers with each zone in ascending order: published lists often
// give them in the order they were drawn.
std::array<int, 7> sortedZones(std::array<int, 7> n) {
    // The first sort stops before index 5 and the second starts there, so the zones never mix: 35
    // 03 19 11 27 10 04 becomes 03 11 19 27 35 04 10.
    std::sort(n.begin(), n.begin() + 5);
    std::sort(n.begin() + 5, n.end());
    return n;
}

// Checks a draw's numbers; a failing draw is counted as a skipped line.
bool keepDraw(const TextDraw& d, const QString& text, int bitnum, int bitnumHou, TextReadResult& r) {
    const DrawCheck c = validateDraw(d.numbers, bitnum, bitnumHou);
    if (c == DrawCheck::Ok) return true;
    // Later bad lines only raise the count; the line, text and reason kept are those of the first,
    // which badLinesText quotes.
    if (r.badLines++ == 0) {
        r.firstBadLine = d.line;
        r.firstBadText = text;
        r.firstBadWhy = c;
    }
    return false;
}

// Leaves the issue out of the comparison. Position by position is enough because readDraws has
// sorted both zones.
bool sameNumbers(const TextDraw& a, const TextDraw& b) { return a.numbers == b.numbers; }

bool withinCapacity(TextReadResult& r, int existingDraws) {
    // Added as long long so that the sum cannot overflow and drawsWanted can report it. With 32000
    // draws stored, 767 more still fit and 768 are refused as a whole.
    const long long total = static_cast<long long>(existingDraws) + static_cast<long long>(r.draws.size());
    if (total <= state::cap::MaxDraws) return true;
    r.drawsWanted = total;
    r.failure = TextFailure::TooManyDraws;
    r.draws.clear();
    return false;
}

// The draws of a text in text order, each zone sorted: the one reader of
// both imports. In a text with issues a line without one follows the line
// before it; in a text without any issue the draws kept are numbered 1, 2,
// 3 ... Lines at or below `olderThrough` are counted as older and not read
// further. False (and r.failure set) on a line with other than seven numbers.
bool readDraws(const QStringList& lines, bool issues, std::optional<std::int32_t> olderThrough, int bitnum,
               int bitnumHou, TextReadResult& r) {
    std::int32_t previous = 0;  // the issue of the line before
    int kept = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Only a line without a single character is passed over here; a line of blanks is parsed
        // like the others.
        if (line.isEmpty()) continue;
        // The 0 has no effect on the result: p.issue is used only when the line holds an issue of
        // its own.
        const ParsedLine p = ParseHistoryLine(line, 0);
        TextDraw d;
        d.line = i + 1;
        // With issues, a line without one after 2004014 becomes 2004015, even if the line before
        // was skipped for its numbers. Without issues, a skipped line uses up no number: if the
        // second of three lines is bad, the draws are 1 and 2.
        d.issue = p.hasIssue ? p.issue : issues ? previous + 1 : kept + 1;
        previous = d.issue;
        // Tested before the count of numbers, so an older line cannot refuse the text. `previous`
        // is already set, so a line without an issue after the last stored one is still taken as
        // the next draw.
        if (olderThrough && d.issue <= *olderThrough) {
            ++r.olderLines;
            continue;
        }
        // A wrong count ends the whole reading, unlike a number out of range, which costs only its
        // own line.
        if (p.tooMany || p.count != 7) {
            fail(r, p.tooMany ? TextFailure::TooMany : TextFailure::WrongCount, d.line, line);
            r.foundNumbers = p.count;
            return false;
        }
        d.numbers = sortedZones(p.numbers);
        if (!keepDraw(d, line, bitnum, bitnumHou, r)) continue;
        ++kept;
        r.draws.push_back(d);
    }
    return true;
}

// One issue anywhere settles the numbering of every line, so the text is scanned ahead of
// readDraws, up to the first issue found.
bool anyIssue(const QStringList& lines) {
    for (const QString& line : lines)
        if (!line.isEmpty() && ParseHistoryLine(line, 0).hasIssue) return true;
    return false;
}

QString drawCheckText(DrawCheck c, int bitnum, int bitnumHou) {
    switch (c) {
    case DrawCheck::FrontOutOfRange: return QStringLiteral("前区号码应在1到%1之间").arg(bitnum);
    case DrawCheck::BackOutOfRange: return QStringLiteral("后区号码应在1到%1之间").arg(bitnumHou);
    // Worded as a repeated number because the zones are sorted before the check: the only way left
    // to fail the order is an equal pair, such as 03 11 11 19 27.
    case DrawCheck::FrontNotAscending: return QStringLiteral("前区号码有重复");
    case DrawCheck::BackNotAscending: return QStringLiteral("后区号码有重复");
    case DrawCheck::Ok: break;
    }
    return {};
}

void zeroFigures(state::FrequencyFigures& f) {
    f.Omission.fill(0);
    f.OmissionHou.fill(0);
    f.OmissionQuan.fill(0);
    f.NumberFrequency.fill(0);
    f.NumberFrequencyHou.fill(0);
    f.NumberFrequencyQuan.fill(0);
    f.NumberProbability.fill(0);
    f.NumberProbabilityHou.fill(0);
}

// Replaces the stored draws, or appends after them, and runs the batch, all
// in one transaction (with `prepare` first); on failure memory is put back as
// it was. Replacing by nothing empties the tables and zeroes the figures.
common::Status storeDraws(state::State& s, plat::Database& db, const std::vector<TextDraw>& draws, bool replace,
                          const std::function<void(plat::Database&)>& prepare = {}) {
    const int n = static_cast<int>(draws.size());
    // An empty list is refused only without `prepare`; rebuildHistory passes one each time, so it
    // can empty the history.
    if (n == 0 && !prepare) return common::Status::refused(QStringLiteral("没有可以读入的历史号码。"));
    // Checked again against the current shape, since draws need not come from a text reader. One
    // bad draw refuses the whole list before the transaction starts.
    for (const TextDraw& d : draws)
        if (!isValidDraw(d.numbers, s.shape.Bitnum, s.shape.BitnumHou))
            return common::Status::refused(QStringLiteral("历史号码超出选号范围。"));
    const int base = replace ? 0 : s.history.DrawCount;
    if (common::Status st = state::DrawHistory::checkDrawCount(static_cast<long long>(base) + n); !st) return st;

    const common::Status st = common::storeInOneTransaction(s, db, [&] {
        // Must come before the deletes: a rebuild creates its missing tables here, and a DELETE on
        // a table that does not exist would fail.
        if (prepare) prepare(db);
        if (replace) {
            for (const char* t : kDrawTables)
                db.execute(QStringLiteral("DELETE FROM ") + plat::quoteId(QLatin1String(t)));
            // The replaced draws' figures must not carry over into the new ones; an append leaves
            // the figures as they stand.
            zeroFigures(s.figures);
            s.history.DrawCount = 0;
        }
        // Pending rows beyond DrawCount; the batch stores them and advances it.
        for (int i = 0; i < n; ++i) {
            // Rows count from 1, so with 100 draws stored, three new ones go to rows 101 to 103,
            // the same range the batch is given below.
            auto& row = s.history.HistoryDraws.row(base + 1 + i);
            row[0] = draws[static_cast<std::size_t>(i)].issue;
            for (int c = 0; c < 7; ++c)
                row[static_cast<std::size_t>(c + 1)] =
                    draws[static_cast<std::size_t>(i)].numbers[static_cast<std::size_t>(c)];
        }
        // Without new rows there is no range for the batch, so the recount runs over the emptied
        // history instead.
        return n > 0 ? ParaBatchAll(s, db, base + 1, base + n) : RecountAll(s, db);
    });
    if (!st) return st;
    s.history.DrawCount = base + n;
    return common::Status::success();
}

}  // namespace

TextReadResult readWholeText(const QStringList& lines, int bitnum, int bitnumHou) {
    TextReadResult r;
    const bool issues = anyIssue(lines);
    r.numbered = !issues;
    if (!readDraws(lines, issues, std::nullopt, bitnum, bitnumHou, r)) return r;
    if (issues) {
        // Needed only with issues: draws numbered by readDraws are already unique and ascending.
        if (!common::dropRepeats(r, lines, sameNumbers)) return r;
        common::sortByIssue(r);
    }
    // Counted from 0 because the stored draws are going to be replaced. The result needs no test
    // here, as a refusal is recorded in r.
    withinCapacity(r, 0);
    return r;
}

TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int bitnum, int bitnumHou,
                              int existingDraws, const std::vector<std::array<int, 7>>& stored) {
    TextReadResult r;
    // A line at or below the last stored issue is never read further, so the
    // older part of a text may be of any form.
    const bool issues = anyIssue(lines);
    // The limit applies only to a text with issues. Without any, the lines are numbered from 1 and
    // would nearly all fall at or below an issue such as 2004014.
    if (!readDraws(lines, issues, issues ? std::optional<std::int32_t>(lastIssue) : std::nullopt, bitnum, bitnumHou, r))
        return r;
    std::vector<TextDraw> taken;
    // Leaves r.draws empty, with the draws read now in `taken`, for takeAppended to choose from.
    taken.swap(r.draws);
    const bool taking =
        common::takeAppended(r, std::move(taken), issues, lastIssue, stored, lines, sameNumbers,
                             [](const TextDraw& d, const std::array<int, 7>& st) { return d.numbers == st; });
    // Comes last so that only the draws really to be added count against the limit, not older
    // lines or repeats.
    if (taking) withinCapacity(r, existingDraws);
    return r;
}

common::Status replaceHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, true);
}

common::Status appendHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    // Answered here because storeDraws would refuse an empty list.
    if (draws.empty()) return common::Status::success();
    return storeDraws(s, historyDb, draws, false);
}

common::Status rebuildHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws,
                              const std::function<void(plat::Database&)>& prepare) {
    // The empty step stands in for a missing `prepare`, which keeps storeDraws from refusing an
    // empty list.
    return storeDraws(
        s, historyDb, draws, true, prepare ? prepare : [](plat::Database&) {});
}

// The last argument separates the two file imports: false replaces the history, true appends to
// it. The commands below pass the same flag to runImportCommand.
ImportOutcome importHistoryFile(state::State& s, plat::Database& historyDb, const QString& path) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::importText(game, store, path, false);
}

ImportOutcome appendHistoryFile(state::State& s, plat::Database& historyDb, const QString& path) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::importText(game, store, path, true);
}

ImportOutcome ImportHistoryText(state::State& s, plat::Database& historyDb, const common::AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::runImportCommand(game, store, false, afterStore);
}

ImportOutcome AppendHistoryText(state::State& s, plat::Database& historyDb, const common::AfterStore& afterStore) {
    const HistoryGame game(s);
    HistoryStore store(s, &historyDb);
    return common::runImportCommand(game, store, true, afterStore);
}

QString importFolder() { return QDir(plat::appFolder()).filePath(QStringLiteral("大乐透历史号码")); }

QString badLinesText(const TextReadResult& r, int bitnum, int bitnumHou) {
    if (r.badLines == 0) return {};
    // The last two texts go into one arg() call, which fills both places in a single pass, so a
    // percent sign in the quoted line is not taken for a place to fill.
    return QStringLiteral("有%1行的号码超出选号范围或有重复号码，已跳过；第一处是%2:%3。")
        .arg(r.badLines)
        .arg(common::lineRef(r.firstBadLine, r.firstBadText), drawCheckText(r.firstBadWhy, bitnum, bitnumHou));
}

QString readFailureText(const TextReadResult& r, bool append) {
    const QString unchanged = QStringLiteral("原有历史号码保持不变。");
    const QString where = r.failedLine > 0 ? common::lineRef(r.failedLine, r.failedText) : QString();
    switch (r.failure) {
    case TextFailure::None: return {};
    case TextFailure::WrongCount:
        return kSevenNumbersText +
               QStringLiteral(
                   "\n\n%1只找到%2个号码。每行应有7个两位数的号码(前区5个、后区2个，"
                   "如 03 11 19 27 35 04 10)，号码之间用空格分开，一位数前面补0；"
                   "7位的期号可以写在行首。\n")
                   .arg(where)
                   .arg(r.foundNumbers) +
               unchanged;
    case TextFailure::TooMany:
        return (append ? kAppendErrorText : kImportErrorText) +
               QStringLiteral("\n\n%1有7个以上的号码，每行应只有一期的7个号码。\n").arg(where) + unchanged;
    case TextFailure::TooManyDraws:
        return QStringLiteral(
                   "读入后历史号码将有%1期，超过了本程序能容纳的%2期，没有读入。请删去文本中较早的历史号码后再读入。\n")
                   .arg(r.drawsWanted)
                   .arg(state::cap::MaxDraws) +
               unchanged;
    case TextFailure::RepeatedIssue: return common::repeatedIssueText(r);
    // Here failedText is shown as the file that could not be read, not as a line of the text.
    case TextFailure::Unreadable:
        return (append ? kAppendErrorText : kImportErrorText) +
               QStringLiteral("\n\n无法读取文件 %1。\n").arg(r.failedText) + unchanged;
    }
    return {};
}

}  // namespace zonepick::history
