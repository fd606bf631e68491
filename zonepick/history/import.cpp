#include "zonepick/history/import.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/update.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <set>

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

bool leadsWithIssue(const QString& line, std::int32_t* issue) {
    if (line.size() < 7) return false;
    std::int32_t v = 0;
    for (int k = 0; k < 7; ++k) {
        const QChar c = line[k];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
    }
    *issue = v;
    return true;
}

// Parses a taken line into `out`; a format failure sets the result's failure.
bool takeLine(const QString& line, int lineNo, std::int32_t previousIssue, TextReadResult& r,
              TextDraw* out) {
    const ParsedLine p = ParseHistoryLine(line, previousIssue);
    if (p.tooMany || p.count != 7) {
        r.failure = p.tooMany ? TextFailure::TooMany : TextFailure::WrongCount;
        r.failedLine = lineNo;
        return false;
    }
    out->issue = p.issue;
    out->numbers = p.numbers;
    return true;
}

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
// in one transaction; on failure memory is put back as it was.
Status storeDraws(State& s, plat::Database& db, const std::vector<TextDraw>& draws, bool replace) {
    const int n = static_cast<int>(draws.size());
    if (n == 0) return Status::refused(QStringLiteral("没有可以读入的历史号码."));
    for (const TextDraw& d : draws)
        if (!isValidDraw(d.numbers, s.shape.Bitnum, s.shape.BitnumHou))
            return Status::refused(QStringLiteral("历史号码超出选号范围."));
    const int base = replace ? 0 : s.history.DrawCount;
    if (Status st = DrawHistory::checkDrawCount(static_cast<long long>(base) + n); !st) return st;

    const DrawHistory savedHistory = s.history;
    const FrequencyFigures savedFigures = s.figures;
    auto restore = [&] {
        s.history = savedHistory;
        s.figures = savedFigures;
    };
    try {
        plat::Transaction tx(db);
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
        if (Status st = ParaBatchAll(s, db, base + 1, base + n); !st) {
            restore();
            return st;
        }
        tx.commit();
    } catch (const plat::DbError& e) {
        restore();
        return Status::refused(e.message());
    } catch (const std::exception& e) {
        restore();
        return Status::refused(QString::fromUtf8(e.what()));
    }
    s.history.DrawCount = base + n;
    return Status::success();
}

void showReadFailure(const TextReadResult& r, bool append) {
    switch (r.failure) {
    case TextFailure::None: return;
    case TextFailure::WrongCount:
        plat::prompter().message(kSevenNumbersText, plat::mb::OKOnly, kSevenNumbersTitle);
        return;
    default:
        plat::prompter().message(append ? kAppendErrorText : kImportErrorText,
                                 plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return;
    }
}

ImportOutcome importFile(State& s, plat::Database& db, const QString& path, bool append) {
    ImportOutcome out;
    bool readOk = false;
    const QStringList lines = plat::readLines(path, &readOk);
    TextReadResult r;
    if (!readOk) {
        r.failure = TextFailure::Unreadable;
    } else if (append) {
        r = readAppendText(lines, s.history.lastIssue(), s.shape.Bitnum, s.shape.BitnumHou,
                           s.history.DrawCount);
    } else {
        r = readWholeText(lines, s.shape.Bitnum, s.shape.BitnumHou);
    }
    if (!r.ok()) {
        showReadFailure(r, append);
        return out;
    }
    out.badLines = r.badLines;
    if (r.draws.empty()) {
        // Nothing to take: the stored history stays as it is.
        if (!append || r.badLines > 0)
            plat::prompter().message(QStringLiteral("文本中没有可以读入的历史号码,原有历史号码保持不变.") +
                                         skippedLinesMessage(0, r.badLines),
                                     plat::mb::OKOnly | plat::mb::Exclamation, kImportTitle);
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
    SaveHistoryText(s);
    if (r.badLines > 0)
        plat::prompter().message(skippedLinesMessage(out.added, r.badLines),
                                 plat::mb::OKOnly | plat::mb::Information, kImportTitle);
    return out;
}

ImportOutcome runImportCommand(State& s, plat::Database& db, bool append) {
    if (onlineUpdateRunning()) return {};  // it stores when its pages are in
    if (plat::prompter().message(append ? kAppendQuestion : kImportQuestion,
                                 plat::mb::OKCancel | plat::mb::Question, kImportTitle) != plat::mb::OK)
        return {};
    const QString path = plat::prompter().openFile(kImportTitle, importFolder(),
                                                   QStringLiteral("Text(*.txt)|*.txt"));
    if (path.isEmpty() || !hasTxtSuffix(path)) return {};
    return importFile(s, db, path, append);
}

}  // namespace

TextReadResult readWholeText(const QStringList& lines, int bitnum, int bitnumHou) {
    TextReadResult r;
    std::int32_t previous = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        TextDraw d;
        if (!takeLine(line, i + 1, previous, r, &d)) {
            r.draws.clear();
            return r;
        }
        if (!isValidDraw(d.numbers, bitnum, bitnumHou)) {
            ++r.badLines;
            continue;
        }
        if (static_cast<int>(r.draws.size()) >= cap::MaxDraws) {
            r.failure = TextFailure::TooManyDraws;
            r.failedLine = i + 1;
            r.draws.clear();
            return r;
        }
        previous = d.issue;
        r.draws.push_back(d);
    }
    return r;
}

TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int bitnum,
                              int bitnumHou, int existingDraws) {
    TextReadResult r;
    std::int32_t previous = lastIssue;
    std::set<std::int32_t> seen;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        std::int32_t lead = 0;
        if (!leadsWithIssue(line, &lead)) {
            r.failure = TextFailure::NoLeadIssue;
            r.failedLine = i + 1;
            r.draws.clear();
            return r;
        }
        if (lead <= lastIssue) {
            ++r.olderLines;
            continue;
        }
        TextDraw d;
        if (!takeLine(line, i + 1, previous, r, &d)) {
            r.draws.clear();
            return r;
        }
        if (!isValidDraw(d.numbers, bitnum, bitnumHou)) {
            ++r.badLines;
            continue;
        }
        if (!seen.insert(d.issue).second || d.issue <= lastIssue) {
            ++r.olderLines;
            continue;
        }
        if (existingDraws + static_cast<int>(r.draws.size()) >= cap::MaxDraws) {
            r.failure = TextFailure::TooManyDraws;
            r.failedLine = i + 1;
            r.draws.clear();
            return r;
        }
        previous = d.issue;
        r.draws.push_back(d);
    }
    std::stable_sort(r.draws.begin(), r.draws.end(),
                     [](const TextDraw& a, const TextDraw& b) { return a.issue < b.issue; });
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

QString skippedLinesMessage(int added, int badLines) {
    if (badLines <= 0) return {};
    const QString skipped =
        QStringLiteral("有%1行的号码超出选号范围或者没有按照由小到大的顺序排列,已跳过.").arg(badLines);
    return added > 0 ? QStringLiteral("已读入%1期历史号码;").arg(added) + skipped : skipped;
}

}  // namespace zonepick
