#include "zonepick/history/import.h"

#include "common/history/historyimport.h"
#include "common/history/historyrollback.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/update.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

namespace zonepick {

namespace {

const QString kSevenNumbersText = QStringLiteral("请检查您的历史号码文本都是由7个号码组成，中间由空格分开");
const QString kSevenNumbersTitle = QStringLiteral("历史号码文本错误");
const QString kInputErrorTitle = QStringLiteral("输入错误");
const QString kImportErrorText = QStringLiteral(
    "文件不存在,名字有冲突或格式不正确,请在本软件目录下察看是否存在历史号码的文本文件(前面顶格[可以有7位的历史期号{如2002001}]"
    "按顺序每行一期历史号码共计7个数[或者4+1基本号码按顺序，特别号码列最后]，中间用空格符分离).然后稍后再次读入.");
const QString kAppendErrorText = QStringLiteral(
    "文件不存在,名字有冲突或格式不正确,请在本软件目录下察看是否存在历史号码的文本文件(前面顶格[可以有7位的历史期号{如2002001}]"
    "按顺序每行一期历史号码共计5个数[或者4+1基本号码按顺序，特别号码列最后]，中间用空格符分离).然后稍后再次读入.");
const QString kImportQuestion = QStringLiteral(
    "确实要读入历史号码吗？读入后将覆盖原来所输入/读入的历史号，以新的历史号码文件灌装进入作为本用户的历史纪录！"
    "点击'确认'读入,点击'取消'放弃该操作。确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,请耐心等候！");
const QString kAppendQuestion = QStringLiteral(
    "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的部分，已灌装期号之前部分将不读取，"
    "读取部分将追加到原来所输入/读入的历史号后面！点击'确认'读入,点击'取消'放弃该操作。"
    "确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,请耐心等候！");
const QString kImportTitle = QStringLiteral("读入历史");

// The per-draw tables, in the order they are emptied.
const char* const kDrawTables[] = {"fig", "Ylqs", "figHou", "YlqsHou", "figQuan", "YlqsQuan"};

void fail(TextReadResult& r, TextFailure why, int lineNo, const QString& text) {
    r.failure = why;
    r.failedLine = lineNo;
    r.failedText = text;
    r.draws.clear();
}

// A line's numbers with each zone in ascending order: published lists often
// give them in the order they were drawn.
std::array<int, 7> sortedZones(std::array<int, 7> n) {
    std::sort(n.begin(), n.begin() + 5);
    std::sort(n.begin() + 5, n.end());
    return n;
}

// Checks a draw's numbers; a failing draw is counted as a skipped line.
bool keepDraw(const TextDraw& d, const QString& text, int bitnum, int bitnumHou, TextReadResult& r) {
    const DrawCheck c = validateDraw(d.numbers, bitnum, bitnumHou);
    if (c == DrawCheck::Ok) return true;
    if (r.badLines++ == 0) {
        r.firstBadLine = d.line;
        r.firstBadText = text;
        r.firstBadWhy = c;
    }
    return false;
}

// One issue is one draw: a line that repeats an earlier one is taken once,
// a line that gives the issue other numbers refuses the text.
bool dropRepeats(const QStringList& lines, TextReadResult& r) {
    const auto clash = common::dropRepeatedIssues(
        r.draws, r.mergedLines, [](const TextDraw& a, const TextDraw& b) { return a.numbers == b.numbers; });
    if (!clash) return true;
    r.otherLine = clash->firstLine;
    r.otherText = lines.value(clash->firstLine - 1);
    r.repeatedIssue = clash->issue;
    fail(r, TextFailure::RepeatedIssue, clash->line, lines.value(clash->line - 1));
    return false;
}

void sortByIssue(TextReadResult& r) {
    if (common::sortByIssue(r.draws)) r.reordered = true;
}

bool withinCapacity(TextReadResult& r, int existingDraws) {
    const long long total = static_cast<long long>(existingDraws) + static_cast<long long>(r.draws.size());
    if (total <= cap::MaxDraws) return true;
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
        if (line.isEmpty()) continue;
        const ParsedLine p = ParseHistoryLine(line, 0);
        TextDraw d;
        d.line = i + 1;
        d.issue = p.hasIssue ? p.issue : issues ? previous + 1 : kept + 1;
        previous = d.issue;
        if (olderThrough && d.issue <= *olderThrough) {
            ++r.olderLines;
            continue;
        }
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

bool anyIssue(const QStringList& lines) {
    for (const QString& line : lines)
        if (!line.isEmpty() && ParseHistoryLine(line, 0).hasIssue) return true;
    return false;
}

QString drawCheckText(DrawCheck c, int bitnum, int bitnumHou) {
    switch (c) {
    case DrawCheck::FrontOutOfRange: return QStringLiteral("前区号码应在1到%1之间").arg(bitnum);
    case DrawCheck::BackOutOfRange: return QStringLiteral("后区号码应在1到%1之间").arg(bitnumHou);
    case DrawCheck::FrontNotAscending: return QStringLiteral("前区号码有重复");
    case DrawCheck::BackNotAscending: return QStringLiteral("后区号码有重复");
    case DrawCheck::Ok: break;
    }
    return {};
}

QString issueText(std::int32_t issue) { return QString::number(issue); }

void zeroFigures(FrequencyFigures& f) {
    f.Omission.fill(0);
    f.OmissionHou.fill(0);
    f.OmissionQuan.fill(0);
    f.NumberFrequency.fill(0);
    f.NumberFrequencyHou.fill(0);
    f.NumberFrequencyQuan.fill(0);
    f.NumberProbability.fill(0);
    f.NumberProbabilityHou.fill(0);
    f.NumberProbabilityQuan.fill(0);
    f.DrawnNumberTotal = 0;
    f.DrawnNumberTotalHou = 0;
    f.DrawnNumberTotalQuan = 0;
}

// Replaces the stored draws, or appends after them, and runs the batch, all
// in one transaction (with `prepare` first); on failure memory is put back as
// it was. Replacing by nothing empties the tables and zeroes the figures.
Status storeDraws(State& s, plat::Database& db, const std::vector<TextDraw>& draws, bool replace,
                  const std::function<void(plat::Database&)>& prepare = {}) {
    const int n = static_cast<int>(draws.size());
    if (n == 0 && !prepare) return Status::refused(QStringLiteral("没有可以读入的历史号码."));
    for (const TextDraw& d : draws)
        if (!isValidDraw(d.numbers, s.shape.Bitnum, s.shape.BitnumHou))
            return Status::refused(QStringLiteral("历史号码超出选号范围."));
    const int base = replace ? 0 : s.history.DrawCount;
    if (Status st = DrawHistory::checkDrawCount(static_cast<long long>(base) + n); !st) return st;

    common::HistoryRollback saved(s);
    try {
        plat::Transaction tx(db);
        if (prepare) prepare(db);
        if (replace) {
            for (const char* t : kDrawTables) db.execute(QStringLiteral("DELETE FROM ") + plat::quoteId(QLatin1String(t)));
            zeroFigures(s.figures);
            s.history.DrawCount = 0;
        }
        // Pending rows beyond DrawCount; the batch stores them and advances it.
        for (int i = 0; i < n; ++i) {
            auto& row = s.history.HistoryDraws.row(base + 1 + i);
            row[0] = draws[static_cast<std::size_t>(i)].issue;
            for (int c = 0; c < 7; ++c)
                row[static_cast<std::size_t>(c + 1)] = draws[static_cast<std::size_t>(i)].numbers[static_cast<std::size_t>(c)];
        }
        const Status st = n > 0 ? ParaBatchAll(s, db, base + 1, base + n) : RecountAll(s, db);
        if (!st) {
            saved.restore();
            return st;
        }
        tx.commit();
    } catch (const plat::DbError& e) {
        saved.restore();
        return Status::refused(plat::describeDbFailure(e));
    } catch (const std::exception& e) {
        saved.restore();
        return Status::refused(plat::withDetails(QStringLiteral("保存历史号码时出错."), QString::fromUtf8(e.what())));
    }
    s.history.DrawCount = base + n;
    return Status::success();
}

void showReadFailure(const TextReadResult& r, bool append) {
    if (r.ok()) return;
    if (r.failure == TextFailure::WrongCount) {
        plat::prompter().message(readFailureText(r, append), plat::mb::OKOnly, kSevenNumbersTitle);
        return;
    }
    plat::prompter().message(readFailureText(r, append), plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
}

ImportOutcome importFile(State& s, plat::Database& db, const QString& path, bool append) {
    ImportOutcome out;
    bool readOk = false;
    const QStringList lines = plat::readLines(path, &readOk);
    const std::int32_t lastBefore = s.history.lastIssue();
    TextReadResult r;
    if (!readOk) {
        r.failure = TextFailure::Unreadable;
        r.failedText = QDir::toNativeSeparators(path);
    } else if (append) {
        std::vector<std::array<int, 7>> stored;
        stored.reserve(static_cast<std::size_t>(std::max(0, s.history.DrawCount)));
        for (int row = 1; row <= s.history.DrawCount; ++row) {
            std::array<int, 7> n{};
            for (int c = 0; c < 7; ++c) n[static_cast<std::size_t>(c)] = s.history.HistoryDraws(row, c + 1);
            stored.push_back(n);
        }
        r = readAppendText(lines, lastBefore, s.shape.Bitnum, s.shape.BitnumHou, s.history.DrawCount, stored);
    } else {
        r = readWholeText(lines, s.shape.Bitnum, s.shape.BitnumHou);
    }
    if (!r.ok()) {
        showReadFailure(r, append);
        return out;
    }
    out.badLines = r.badLines;
    const QString report = importReport(r, append, s.shape.Bitnum, s.shape.BitnumHou, lastBefore);
    if (r.draws.empty()) {
        // Nothing to take: the stored history stays as it is.
        out.report = report;
        plat::prompter().message(report, plat::mb::OKOnly | plat::mb::Exclamation, kImportTitle);
        return out;
    }
    const Status st = append ? appendHistory(s, db, r.draws) : replaceHistory(s, db, r.draws);
    if (!st) {
        plat::prompter().message(QStringLiteral("历史号码未能保存,原有历史号码保持不变.\n") + st.message,
                                 plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return out;
    }
    out.changed = true;
    out.added = static_cast<int>(r.draws.size());
    out.firstIssue = r.draws.front().issue;
    out.lastIssue = r.draws.back().issue;
    SaveHistoryText(s);
    out.report = report;
    plat::prompter().message(report, plat::mb::OKOnly | plat::mb::Information, kImportTitle);
    return out;
}

ImportOutcome runImportCommand(State& s, plat::Database& db, bool append) {
    if (onlineUpdateRunning()) return {};  // it stores when its pages are in
    if (plat::prompter().message(append ? kAppendQuestion : kImportQuestion,
                                 plat::mb::OKCancel | plat::mb::Question, kImportTitle) != plat::mb::OK)
        return {};
    const QString path = plat::prompter().openFile(kImportTitle, importFolder(),
                                                   QStringLiteral("文本文件(*.txt)|*.txt"));
    if (path.isEmpty() || !hasTxtSuffix(path)) return {};
    return importFile(s, db, path, append);
}

}  // namespace

TextReadResult readWholeText(const QStringList& lines, int bitnum, int bitnumHou) {
    TextReadResult r;
    const bool issues = anyIssue(lines);
    r.numbered = !issues;
    if (!readDraws(lines, issues, std::nullopt, bitnum, bitnumHou, r)) return r;
    if (issues) {
        if (!dropRepeats(lines, r)) return r;
        sortByIssue(r);
    }
    withinCapacity(r, 0);
    return r;
}

TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int bitnum,
                              int bitnumHou, int existingDraws,
                              const std::vector<std::array<int, 7>>& stored) {
    TextReadResult r;
    if (!anyIssue(lines)) {
        // No issue anywhere: the draws follow the last stored one in the
        // order of the text, once the part the history already holds is passed.
        r.numbered = true;
        std::vector<TextDraw> kept;
        if (!readDraws(lines, false, std::nullopt, bitnum, bitnumHou, r)) return r;
        kept.swap(r.draws);
        const std::size_t overlap = common::storedOverlap(
            kept, stored, [](const TextDraw& d, const std::array<int, 7>& st) { return d.numbers == st; });
        r.alreadyStored = static_cast<int>(overlap);
        std::int32_t issue = lastIssue;
        for (std::size_t j = overlap; j < kept.size(); ++j) {
            kept[j].issue = ++issue;
            r.draws.push_back(kept[j]);
        }
        withinCapacity(r, existingDraws);
        return r;
    }
    // Every line reads as the whole import reads it; the draws after the
    // last stored issue are taken.
    if (!readDraws(lines, true, lastIssue, bitnum, bitnumHou, r)) return r;
    if (!dropRepeats(lines, r)) return r;
    sortByIssue(r);
    withinCapacity(r, existingDraws);
    return r;
}

bool hasTxtSuffix(const QString& path) { return path.right(3).toLower() == QLatin1String("txt"); }

Status replaceHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    return storeDraws(s, historyDb, draws, true);
}

Status appendHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws) {
    if (draws.empty()) return Status::success();
    return storeDraws(s, historyDb, draws, false);
}

Status rebuildHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws,
                      const std::function<void(plat::Database&)>& prepare) {
    return storeDraws(s, historyDb, draws, true, prepare ? prepare : [](plat::Database&) {});
}

ImportOutcome importHistoryFile(State& s, plat::Database& historyDb, const QString& path) {
    return importFile(s, historyDb, path, false);
}

ImportOutcome appendHistoryFile(State& s, plat::Database& historyDb, const QString& path) {
    return importFile(s, historyDb, path, true);
}

ImportOutcome ImportHistoryText(State& s, plat::Database& historyDb) {
    return runImportCommand(s, historyDb, false);
}

ImportOutcome AppendHistoryText(State& s, plat::Database& historyDb) {
    return runImportCommand(s, historyDb, true);
}

QString importFolder() { return QDir(plat::appFolder()).filePath(QStringLiteral("大乐透历史号码")); }

QString importReport(const TextReadResult& r, bool append, int bitnum, int bitnumHou,
                     std::int32_t lastIssueBefore) {
    QStringList parts;
    const int n = static_cast<int>(r.draws.size());
    if (n > 0) {
        const QString range = n == 1 ? QStringLiteral("第%1期").arg(issueText(r.draws.front().issue))
                                     : QStringLiteral("第%1期至第%2期")
                                           .arg(issueText(r.draws.front().issue), issueText(r.draws.back().issue));
        parts << (append ? QStringLiteral("已追加%1期历史号码(%2).").arg(n).arg(range)
                         : QStringLiteral("已读入%1期历史号码(%2),原有的历史号码已被替换.").arg(n).arg(range));
    } else if (append) {
        parts << (lastIssueBefore > 0
                      ? QStringLiteral("文本中没有比已有的最后一期(第%1期)更新的历史号码,没有追加.").arg(issueText(lastIssueBefore))
                      : QStringLiteral("文本中没有可以追加的历史号码,没有追加."));
    } else {
        parts << QStringLiteral("文本中没有可以读入的历史号码,原有历史号码保持不变.");
    }
    if (r.numbered && n > 0)
        parts << (append ? QStringLiteral("文本中没有期号,各期按顺序接在已有的最后一期之后编号.")
                         : QStringLiteral("文本中没有期号,各期按顺序从1开始编号."));
    if (r.reordered)
        parts << QStringLiteral("文本中的各期不是按期号从旧到新排列的(例如从新到旧),已按期号从旧到新存入.");
    if (r.alreadyStored > 0)
        parts << QStringLiteral("文本开头的%1期与已有的最后%1期号码相同,已跳过.").arg(r.alreadyStored);
    if (r.olderLines > 0)
        parts << QStringLiteral("有%1行的期号不晚于已有的最后一期(第%2期),已跳过.")
                     .arg(r.olderLines)
                     .arg(issueText(lastIssueBefore));
    if (r.mergedLines > 0)
        parts << QStringLiteral("有%1行与前面一行的期号和号码都相同,只读入一次.").arg(r.mergedLines);
    if (r.badLines > 0)
        parts << QStringLiteral("有%1行的号码超出选号范围或有重复号码,已跳过;第一处是%2:%3.")
                     .arg(r.badLines)
                     .arg(common::lineRef(r.firstBadLine, r.firstBadText), drawCheckText(r.firstBadWhy, bitnum, bitnumHou));
    return parts.join(QLatin1Char('\n'));
}

QString readFailureText(const TextReadResult& r, bool append) {
    const QString unchanged = QStringLiteral("原有历史号码保持不变.");
    const QString where = r.failedLine > 0 ? common::lineRef(r.failedLine, r.failedText) : QString();
    switch (r.failure) {
    case TextFailure::None: return {};
    case TextFailure::WrongCount:
        return kSevenNumbersText + QStringLiteral("\n\n%1只找到%2个号码.每行应有7个两位数的号码(前区5个、后区2个,"
                                                  "如 03 11 19 27 35 04 10),号码之间用空格分开,一位数前面补0;"
                                                  "7位的期号可以写在行首.\n")
                                       .arg(where)
                                       .arg(r.foundNumbers) +
               unchanged;
    case TextFailure::TooMany:
        return (append ? kAppendErrorText : kImportErrorText) +
               QStringLiteral("\n\n%1有7个以上的号码,每行应只有一期的7个号码.\n").arg(where) + unchanged;
    case TextFailure::TooManyDraws:
        return QStringLiteral("读入后历史号码将有%1期,超过了本程序能容纳的%2期,没有读入.请删去文本中较早的历史号码后再读入.\n")
                   .arg(r.drawsWanted)
                   .arg(cap::MaxDraws) +
               unchanged;
    case TextFailure::RepeatedIssue:
        return QStringLiteral("文本中第%1期出现了两次,号码却不同:\n%2\n%3\n每一期只能有一组号码,请改正文本后再读入.\n")
                   .arg(issueText(r.repeatedIssue), common::lineRef(r.otherLine, r.otherText), where) +
               unchanged;
    case TextFailure::Unreadable:
        return (append ? kAppendErrorText : kImportErrorText) +
               QStringLiteral("\n\n无法读取文件 %1.\n").arg(r.failedText) + unchanged;
    }
    return {};
}

}  // namespace zonepick
