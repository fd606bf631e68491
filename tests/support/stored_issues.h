#pragma once
// The issues a table changed outside the program may hold where a draw's
// issue belongs, for both programs' start tests: each case's statement (for
// the sqlite3 command, on the history table fig), the row it breaks and the
// fault the stored rule finds there.

#include "common/history/storedissues.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

namespace testing_support {

struct StoredIssueCase {
    const char* name;
    const char* sql;
    int row;
    const char* stored;  // as the table then holds it: "" for NULL, "@k" for row k's issue
    int previousRow;     // the row whose issue it is not above, 0 when it is no issue
};
inline void PrintTo(const StoredIssueCase& c, std::ostream* os) { *os << c.name; }

inline const StoredIssueCase kStoredIssueCases[] = {
    {"IssueZero", "UPDATE fig SET fig0 = 0 WHERE Idx = 3;", 3, "0", 0},
    {"Negative", "UPDATE fig SET fig0 = -2025 WHERE Idx = 3;", 3, "-2025", 0},
    {"NoIssue", "UPDATE fig SET fig0 = NULL WHERE Idx = 1;", 1, "", 0},
    {"Falls", "UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE Idx = 2) WHERE Idx = 4;", 4, "@2", 3},
    {"Repeats", "UPDATE fig SET fig0 = (SELECT fig0 FROM fig WHERE Idx = 3) WHERE Idx = 4;", 4, "@3", 3},
};

// What the table holds after case `c` over draws of `issues`, and the fault
// the rule finds in it.
struct StoredIssueOutcome {
    std::vector<QString> issues;  // row by row, "NULL" for none
    common::IssueFault fault;
};
inline StoredIssueOutcome storedIssueOutcome(const StoredIssueCase& c, const std::vector<std::int32_t>& issues) {
    StoredIssueOutcome out;
    for (const std::int32_t i : issues) out.issues.push_back(QString::number(i));
    QString stored = QString::fromLatin1(c.stored);
    if (stored.startsWith(QLatin1Char('@'))) stored = out.issues[static_cast<std::size_t>(stored.mid(1).toInt() - 1)];
    out.issues[static_cast<std::size_t>(c.row - 1)] = stored.isEmpty() ? QStringLiteral("NULL") : stored;
    out.fault.row = c.row;
    out.fault.stored = stored.isEmpty() ? QVariant() : QVariant(stored.toLongLong());
    out.fault.notAnIssue = c.previousRow == 0;
    out.fault.previous = c.row > 1 ? issues[static_cast<std::size_t>(c.row - 2)] : 0;
    return out;
}

// The line a start child prints of the table's issues.
inline QString issuesLine(const std::vector<QString>& issues) {
    return QStringLiteral("issues ") + QStringList(issues.begin(), issues.end()).join(QLatin1Char(' '));
}

// What a start child prints, each line led by "CHILD ": every box the start
// showed ("told <title>: <text>", its lines joined by |), the caption beside
// the entry boxes, then the issues the history table holds (issuesLine).
inline void printStart(const plat::ScriptedPrompter& prompts, const QString& caption, const QString& historyPath) {
    for (const auto& shown : prompts.shown())
        std::printf("CHILD told %s: %s\n", qPrintable(shown.title), qPrintable(QString(shown.text).replace('\n', '|')));
    std::printf("CHILD caption %s\n", qPrintable(caption));
    std::vector<QString> issues;
    auto db = plat::Database::open(historyPath, plat::Database::Mode::ReadOnly);
    for (const QVariantList& r : db->rows(QStringLiteral("SELECT fig0 FROM fig ORDER BY Idx, rowid")))
        issues.push_back(r.value(0).isNull() ? QStringLiteral("NULL") : r.value(0).toString());
    std::printf("CHILD %s\n", qPrintable(issuesLine(issues)));
    std::fflush(stdout);
}

// A real history of many years with one stored issue made impossible (0, or
// the issue of the row before it), corrected as the start message tells and
// the edit's question answered `answer`.
struct RealIssueFix {
    const char* name;
    bool repeat;
    int answer;
};
inline void PrintTo(const RealIssueFix& f, std::ostream* os) { *os << f.name; }
inline const RealIssueFix kRealIssueFixes[] = {
    {"IssueZeroAnsweredNo", false, plat::mb::No},    {"IssueZeroAnsweredYes", false, plat::mb::Yes},
    {"IssueZeroCancelled", false, plat::mb::Cancel}, {"RepeatAnsweredNo", true, plat::mb::No},
    {"RepeatAnsweredYes", true, plat::mb::Yes},
};

// The first lines of the question the issue edit of grid row `row` (from 1
// in `issues`, the rows the grid shows) to `entry` asks: the row's issue
// before and after, how many later issues the renumbering changes, the first
// and the last of them with their old and new issues.
inline QString renumberQuestionLead(const std::vector<std::int32_t>& issues, int row, std::int32_t before,
                                    std::int32_t entry) {
    int later = 0, first = 0, last = 0;
    for (int r = row + 1; r <= static_cast<int>(issues.size()); ++r)
        if (issues[static_cast<std::size_t>(r - 1)] != entry + (r - row)) {
            if (later++ == 0) first = r;
            last = r;
        }
    const auto at = [&](int r) { return issues[static_cast<std::size_t>(r - 1)]; };
    return QStringLiteral(
               "第%1行的期号由%2改为%3。\n若其后各期的期号随之依次加1，其后将有%4期的期号改变：第%5行由%6改为%7，……，"
               "第%8行由%9改为%10。")
        .arg(row)
        .arg(before)
        .arg(entry)
        .arg(later)
        .arg(first)
        .arg(at(first))
        .arg(entry + (first - row))
        .arg(last)
        .arg(at(last))
        .arg(entry + (last - row));
}

// One column as the sqlite3 command reads it from the file at `path`.
inline QStringList sqliteColumn(const QString& path, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, sql});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("sqlite3 failed")};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testing_support
