#include "digitpick/history/import.h"

#include "common/base/waitcursor.h"
#include "common/history/historyimport.h"
#include "common/history/historyrollback.h"
#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"
#include "digitpick/history/parabatch.h"

#include <QDir>

#include <algorithm>
#include <exception>

namespace digitpick {

namespace {

const QString kImportTitle = QStringLiteral("读入历史");
const QString kInputErrorTitle = QStringLiteral("输入错误");
const QString kImportQuestion = QStringLiteral(
    "确实要读入历史号码吗？读入后将覆盖原来所输入/读入的历史号，以新的历史号码文件灌装进入作为本用户的历史纪录！"
    "点击'确认'读入,点击'取消'放弃该操作。确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,请耐心等候！");
const QString kAppendQuestion = QStringLiteral(
    "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的部分，已灌装期号之前部分将不读取，"
    "读取部分将追加到原来所输入/读入的历史号后面！点击'确认'读入,点击'取消'放弃该操作。"
    "确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,请耐心等候！");

QString importErrorText(int positions) {
    return QStringLiteral("文件不存在,名字有冲突或格式不正确，请在本软件目录下察看是否存在历史号码的文本文件(前面顶格"
                          "[可以有7位的历史期号{如2002001}]按顺序每行一期历史号码(中间无空格)。%1个数).然后稍后再次读入.")
        .arg(positions);
}

bool isBlankLine(const QString& line) { return line.trimmed().isEmpty(); }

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
        if (isBlankLine(line)) continue;
        const ParsedLine p = parseHistoryLine(line, previous, positions);
        if (!p.ok()) {
            countBad(r, i + 1, line, p.fault);
            continue;
        }
        *anyIssue = *anyIssue || p.hasIssue;
        out.push_back({p.issue, p.digits, i + 1});
        previous = p.issue;
    }
    return out;
}

// One issue is one draw: a repeat with the same digits is taken once, one
// with other digits refuses the text.
bool dropRepeats(const QStringList& lines, TextReadResult& r) {
    const auto clash = common::dropRepeatedIssues(r.draws, r.mergedLines,
                                                  [](const TextDraw& a, const TextDraw& b) { return a.digits == b.digits; });
    if (!clash) return true;
    r.failure = TextFailure::RepeatedIssue;
    r.repeatedIssue = clash->issue;
    r.otherLine = clash->firstLine;
    r.otherText = lines.value(clash->firstLine - 1);
    r.failedLine = clash->line;
    r.failedText = lines.value(clash->line - 1);
    r.draws.clear();
    return false;
}

void sortByIssue(TextReadResult& r) {
    if (common::sortByIssue(r.draws)) r.reordered = true;
}

// Replaces the stored draws, or appends after them, and runs the batch, all
// in one transaction; on failure memory is put back as it was.
Status storeDraws(State& s, plat::Database& db, const std::vector<TextDraw>& draws, bool replace) {
    const int n = static_cast<int>(draws.size());
    if (n == 0) return replace ? Status::refused(QStringLiteral("没有可以读入的历史号码.")) : Status::success();
    const int base = replace ? 0 : s.history.DrawCount;
    if (base + n > cap::MaxDraws) return Status::refused(fullHistoryText(static_cast<long long>(base) + n));

    common::HistoryRollback saved(s);
    try {
        plat::Transaction tx(db);
        if (replace) {
            db.execute(QStringLiteral("DELETE FROM [fig]"));
            db.execute(QStringLiteral("DELETE FROM [Ylqs]"));
            // A history counts its omission and frequencies from nothing.
            s.history.DrawCount = 0;
            setOmission(s.figures, OmissionTable{});
            recountFigures(s);
        }
        for (int i = 0; i < n; ++i) {
            const TextDraw& d = draws[static_cast<std::size_t>(i)];
            auto& row = s.history.HistoryDraws.row(base + 1 + i);
            row = {};
            row[0] = d.issue;
            for (int p = 1; p <= s.shape.PositionCount; ++p) row[static_cast<std::size_t>(p)] = d.digits[static_cast<std::size_t>(p)];
        }
        if (Status st = ParaBatch(s, db, base + 1, base + n); !st) {
            saved.restore();
            return st;
        }
        tx.commit();
    } catch (const plat::DbError& e) {
        saved.restore();
        requeryHistoryRecordsets(s);
        return Status::refused(QStringLiteral("历史号码没有保存,原有历史号码保持不变.\n") + plat::describeDbFailure(e));
    } catch (const std::exception& e) {
        saved.restore();
        requeryHistoryRecordsets(s);
        return Status::refused(plat::withDetails(QStringLiteral("保存历史号码时出错,原有历史号码保持不变."),
                                                 QString::fromUtf8(e.what())));
    }
    return Status::success();
}

ImportOutcome importFile(State& s, plat::Database& db, plat::Database* working, const QString& path, bool append,
                         const AfterStore& afterStore) {
    ImportOutcome out;
    const int n = s.shape.PositionCount;
    bool readOk = false;
    const QStringList lines = plat::readLines(path, &readOk);
    const std::int32_t lastBefore = s.history.lastIssue();
    TextReadResult r;
    if (!readOk) {
        r.failure = TextFailure::Unreadable;
        r.failedText = QDir::toNativeSeparators(path);
    } else if (append) {
        std::vector<Digits> stored;
        stored.reserve(static_cast<std::size_t>(std::max(0, s.history.DrawCount)));
        for (int row = 1; row <= s.history.DrawCount; ++row) stored.push_back(digitsAt(s.history, row));
        r = readAppendText(lines, lastBefore, n, stored);
    } else {
        r = readWholeText(lines, n);
    }
    if (!r.ok()) {
        // The advice on the file's name and place fits only a file that could not be read.
        QString text = readFailureText(r);
        if (r.failure == TextFailure::Unreadable) text += QStringLiteral("\n\n") + importErrorText(n);
        plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return out;
    }
    if (const QString breach = shapeBreach(s.shape, r.draws, QStringLiteral("文本第%1行")); !breach.isEmpty()) {
        plat::prompter().message(breach + QStringLiteral(",没有读入.\n原有历史号码保持不变."),
                                 plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return out;
    }
    if (r.draws.empty()) {
        out.report = importReport(r, append, n, lastBefore);
        plat::prompter().message(out.report, plat::mb::OKOnly | plat::mb::Exclamation, kImportTitle);
        return out;
    }
    if (append && !agreeToDropOldest(s, r.draws, false, kImportTitle)) return out;
    if (!append && static_cast<int>(r.draws.size()) > cap::MaxDraws) {
        const int total = static_cast<int>(r.draws.size());
        const TextDraw& firstKept = r.draws[static_cast<std::size_t>(total - cap::MaxDraws)];
        const QString ask = QStringLiteral("文本中有%1期历史号码,超过了本程序最多能容纳的%2期.\n"
                                           "点击“确定”只读入最新的%2期(第%3期至第%4期),较早的%5期不读入;"
                                           "点击“取消”不读入,原有历史号码保持不变.")
                                .arg(total)
                                .arg(cap::MaxDraws)
                                .arg(firstKept.issue)
                                .arg(r.draws.back().issue)
                                .arg(total - cap::MaxDraws);
        if (plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, kImportTitle) != plat::mb::OK)
            return out;
        keepNewest(r, cap::MaxDraws);
    }
    Status st;
    bool textWritten = false;
    {
        common::WaitCursor wait;
        int dropped = 0;
        st = storeKeepingNewest(s, db, working, r.draws, !append, &dropped);
        if (append) r.droppedOldest = dropped;
        if (st) textWritten = SaveHistoryText(s);
    }
    if (!st) {
        plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return out;
    }
    out.changed = true;
    out.added = static_cast<int>(r.draws.size());
    out.firstIssue = r.draws.front().issue;
    out.lastIssue = r.draws.back().issue;
    if (afterStore) afterStore();
    out.report = importReport(r, append, n, lastBefore);
    if (!textWritten)
        out.report += QStringLiteral("\n历史号码已保存,但历史号码文本%1没有写成,请检查文件夹的权限和磁盘空间.")
                          .arg(QDir::toNativeSeparators(historyTextPath(s.user.CurrentUser)));
    plat::prompter().message(out.report, plat::mb::OKOnly | plat::mb::Information, kImportTitle);
    return out;
}

ImportOutcome runImportCommand(State& s, plat::Database& db, plat::Database* working, bool append,
                               const AfterStore& afterStore) {
    if (plat::prompter().message(append ? kAppendQuestion : kImportQuestion, plat::mb::OKCancel | plat::mb::Question,
                                 kImportTitle) != plat::mb::OK)
        return {};
    QDir().mkpath(historyTextFolder());
    const QString path = plat::prompter().openFile(kImportTitle, historyTextFolder(), QStringLiteral("文本文件(*.txt)|*.txt"));
    if (path.isEmpty() || !hasTxtSuffix(path)) return {};
    return importFile(s, db, working, path, append, afterStore);
}

}  // namespace

TextReadResult readWholeText(const QStringList& lines, int positions) {
    TextReadResult r;
    bool anyIssue = false;
    r.draws = takeLines(lines, positions, 0, r, &anyIssue);
    r.numbered = !anyIssue && !r.draws.empty();
    if (!dropRepeats(lines, r)) return r;
    sortByIssue(r);
    return r;
}

TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int positions,
                              const std::vector<Digits>& stored) {
    TextReadResult r;
    bool anyIssue = false;
    std::vector<TextDraw> taken = takeLines(lines, positions, lastIssue, r, &anyIssue);
    if (!anyIssue) {
        // No issue anywhere: the draws follow the last stored one in the
        // order of the text, once the part the history already holds is passed.
        r.numbered = !taken.empty();
        const std::size_t overlap = common::storedOverlap(
            taken, stored, [](const TextDraw& d, const Digits& st) { return d.digits == st; });
        r.alreadyStored = static_cast<int>(overlap);
        std::int32_t issue = lastIssue;
        for (std::size_t j = overlap; j < taken.size(); ++j) {
            taken[j].issue = ++issue;
            r.draws.push_back(taken[j]);
        }
        return r;
    }
    for (const TextDraw& d : taken) {
        if (d.issue <= lastIssue) ++r.olderLines;
        else r.draws.push_back(d);
    }
    if (!dropRepeats(lines, r)) return r;
    sortByIssue(r);
    return r;
}

QString shapeBreach(const GameShape& shape, const std::vector<TextDraw>& draws, const QString& place) {
    for (const TextDraw& d : draws)
        if (const int p = firstBreach(shape, d.digits))
            return place.arg(d.line) + QStringLiteral("(第%1期)").arg(d.issue) +
                   breachText(shape, p, d.digits[static_cast<std::size_t>(p)]);
    return {};
}

void keepNewest(TextReadResult& r, int limit) {
    const int total = static_cast<int>(r.draws.size());
    if (total <= limit) return;
    r.droppedOldest = total - limit;
    r.draws.erase(r.draws.begin(), r.draws.begin() + r.droppedOldest);
}

std::vector<TextDraw> storedDraws(const State& s) {
    std::vector<TextDraw> out;
    out.reserve(static_cast<std::size_t>(std::max(0, s.history.DrawCount)));
    for (int row = 1; row <= s.history.DrawCount; ++row) {
        TextDraw d;
        d.issue = s.history.HistoryDraws(row, 0);
        const Digits all = digitsAt(s.history, row);
        for (int p = 1; p <= s.shape.PositionCount; ++p) d.digits[static_cast<std::size_t>(p)] = all[static_cast<std::size_t>(p)];
        out.push_back(d);
    }
    return out;
}

int overflowingDraws(int stored, long long adding) {
    return static_cast<int>(std::max<long long>(0, std::max(0, stored) + adding - cap::MaxDraws));
}

bool agreeToDropOldest(const State& s, const std::vector<TextDraw>& fresh, bool replace, const QString& title,
                       common::FetchMonitor* monitor) {
    const int base = replace ? 0 : s.history.DrawCount;
    const long long total = base + static_cast<long long>(fresh.size());
    const int dropped = overflowingDraws(base, static_cast<long long>(fresh.size()));
    if (dropped == 0) return true;
    // Draw k of the stored ones followed by the new ones, from 0.
    auto issueAt = [&](long long k) {
        return k < base ? s.history.HistoryDraws(static_cast<int>(k) + 1, 0) : fresh[static_cast<std::size_t>(k - base)].issue;
    };
    const QString why = replace ? QStringLiteral("读入的历史号码有%1期,超过了本程序最多能容纳的%2期.").arg(total).arg(cap::MaxDraws)
                                : QStringLiteral("历史号码最多%1期,已有%2期,再加入%3期将有%4期.")
                                      .arg(cap::MaxDraws)
                                      .arg(base)
                                      .arg(fresh.size())
                                      .arg(total);
    const QString ask = why + QStringLiteral("\n点击“确定”去掉最早的%1期(%2),保留最新的%3期(%4);"
                                             "点击“取消”不加入,原有历史号码保持不变.")
                                  .arg(dropped)
                                  .arg(common::issueRange(issueAt(0), issueAt(dropped - 1)))
                                  .arg(cap::MaxDraws)
                                  .arg(common::issueRange(issueAt(dropped), issueAt(total - 1)));
    if (monitor) monitor->finish();
    const common::NormalCursorWhile asking;  // the typed entry stores under the wait cursor
    return plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, title) == plat::mb::OK;
}

Status storeKeepingNewest(State& s, plat::Database& historyDb, plat::Database* working,
                          const std::vector<TextDraw>& fresh, bool replace, int* dropped) {
    const int base = replace ? 0 : s.history.DrawCount;
    const int drop = overflowingDraws(base, static_cast<long long>(fresh.size()));
    if (dropped) *dropped = 0;
    if (drop == 0) {
        const Status st = replace ? replaceHistory(s, historyDb, fresh) : appendHistory(s, historyDb, fresh);
        if (!st) return st;
        const int added = static_cast<int>(fresh.size());
        if (replace) rewriteCopyTable(working, s.history);
        else appendCopyRows(working, s.history, s.history.DrawCount - added + 1, s.history.DrawCount);
        return st;
    }
    // Dropping the oldest changes every omission figure after them: the
    // newest draws are stored anew, as a whole import of them would be.
    std::vector<TextDraw> all = replace ? std::vector<TextDraw>{} : storedDraws(s);
    all.insert(all.end(), fresh.begin(), fresh.end());
    all.erase(all.begin(), all.begin() + drop);
    const Status st = replaceHistory(s, historyDb, all);
    if (!st) return st;
    rewriteCopyTable(working, s.history);
    if (dropped) *dropped = drop;
    return st;
}

Status replaceHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, true);
}

Status appendHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, false);
}

ImportOutcome importHistoryFile(State& s, plat::Database& historyDb, plat::Database* working, const QString& path,
                                const AfterStore& afterStore) {
    return importFile(s, historyDb, working, path, false, afterStore);
}

ImportOutcome appendHistoryFile(State& s, plat::Database& historyDb, plat::Database* working, const QString& path,
                                const AfterStore& afterStore) {
    return importFile(s, historyDb, working, path, true, afterStore);
}

ImportOutcome ImportHistoryText(State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore) {
    return runImportCommand(s, historyDb, working, false, afterStore);
}

ImportOutcome AppendHistoryText(State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore) {
    return runImportCommand(s, historyDb, working, true, afterStore);
}

bool hasTxtSuffix(const QString& path) { return path.right(3).toLower() == QLatin1String("txt"); }

QString importReport(const TextReadResult& r, bool append, int positions, std::int32_t lastIssueBefore) {
    QStringList parts;
    const int n = static_cast<int>(r.draws.size());
    if (n > 0) {
        const QString range = common::issueRange(r.draws.front().issue, r.draws.back().issue);
        parts << (append ? QStringLiteral("已追加%1期历史号码(%2).").arg(n).arg(range)
                         : QStringLiteral("已读入%1期历史号码(%2),原有的历史号码已被替换.").arg(n).arg(range));
    } else if (append) {
        parts << (lastIssueBefore > 0
                      ? QStringLiteral("文本中没有比已有的最后一期(第%1期)更新的历史号码,没有追加.").arg(lastIssueBefore)
                      : QStringLiteral("文本中没有可以追加的历史号码,没有追加."));
    } else {
        parts << QStringLiteral("文本中没有可以读入的历史号码,原有历史号码保持不变.");
    }
    if (r.droppedOldest > 0)
        parts << (append ? QStringLiteral("历史号码最多%2期,最早的%1期已去掉.")
                         : QStringLiteral("文本中较早的%1期没有读入(历史号码最多%2期)."))
                     .arg(r.droppedOldest)
                     .arg(cap::MaxDraws);
    if (r.numbered && n > 0)
        parts << (append ? QStringLiteral("文本中没有期号,各期按顺序接在已有的最后一期之后编号.")
                         : QStringLiteral("文本中没有期号,各期按顺序从1开始编号."));
    if (r.reordered) parts << QStringLiteral("文本中的各期不是按期号从旧到新排列的,已按期号从旧到新存入.");
    if (r.alreadyStored > 0)
        parts << QStringLiteral("文本开头的%1期与已有的最后%1期号码相同,已跳过.").arg(r.alreadyStored);
    if (r.olderLines > 0)
        parts << QStringLiteral("有%1行的期号不晚于已有的最后一期(第%2期),已跳过.").arg(r.olderLines).arg(lastIssueBefore);
    if (r.mergedLines > 0) parts << QStringLiteral("有%1行与前面一行的期号和号码都相同,只读入一次.").arg(r.mergedLines);
    if (r.badLines > 0)
        parts << QStringLiteral("有%1行不是%2位的历史号码,已跳过;第一处是%3:%4.")
                     .arg(r.badLines)
                     .arg(positions)
                     .arg(common::lineRef(r.firstBadLine, r.firstBadText), lineFaultText(r.firstBadFault, positions));
    return parts.join(QLatin1Char('\n'));
}

QString readFailureText(const TextReadResult& r) {
    const QString unchanged = QStringLiteral("原有历史号码保持不变.");
    switch (r.failure) {
    case TextFailure::None: return {};
    case TextFailure::Unreadable: return QStringLiteral("无法读取文件 %1.\n").arg(r.failedText) + unchanged;
    case TextFailure::RepeatedIssue:
        return QStringLiteral("文本中第%1期出现了两次,号码却不同:\n%2\n%3\n每一期只能有一组号码,请改正文本后再读入.\n")
                   .arg(r.repeatedIssue)
                   .arg(common::lineRef(r.otherLine, r.otherText), common::lineRef(r.failedLine, r.failedText)) +
               unchanged;
    }
    return {};
}

}  // namespace digitpick
