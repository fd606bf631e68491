#pragma once
// The issues a table changed outside the program may hold where a draw's
// issue belongs, for both programs' start tests: each case's statement (for
// the sqlite3 command, on the history table fig), the row it breaks and the
// fault the stored rule finds there.

#include "common/history/storedissues.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"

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

}  // namespace testing_support
