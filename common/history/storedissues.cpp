/*
 * Finds the first row of the stored history whose issue is invalid or out of order, and words it
 * for the user. The issues are read from the table into a list, and a scan of that list stops at
 * the first bad one. The fault it returns carries all that the message and the caption need, so
 * neither reads the database again. Nothing here changes a stored row.
 */
#include "common/history/storedissues.h"

#include "common/base/rownumbers.h"
#include "common/history/downloads.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"

#include <algorithm>

namespace common {
inline namespace history {

std::optional<IssueFault> firstIssueFault(const std::vector<QVariant>& issues) {
    std::int32_t previous = 0;
    for (std::size_t k = 0; k < issues.size(); ++k) {
        const std::optional<std::int32_t> issue = storedIssue(issues[k]);
        // An equal issue is a fault too: 5, 7, 7 gives row 3 with previous 7. The first row has
        // nothing before it, so only its own value is judged.
        if (!issue || (k > 0 && *issue <= previous)) {
            IssueFault f;
            f.row = static_cast<int>(k) + 1;
            f.stored = issues[k];
            f.previous = k > 0 ? previous : 0;
            f.notAnIssue = !issue;
            return f;
        }
        previous = *issue;
    }
    return std::nullopt;
}

std::optional<IssueFault> storedIssueFault(plat::Database& db, long long skipped) {
    try {
        if (!db.tableExists(QStringLiteral("fig")) || !db.columnExists(QStringLiteral("fig"), QStringLiteral("fig0")))
            return std::nullopt;
        // SQLite takes OFFSET only after a LIMIT, and -1 means no limit. Rows are then numbered
        // after the skipped ones: with 100 skipped, row 1 is the 101st in the table.
        plat::Statement st(
            db,
            QStringLiteral("SELECT [fig0] FROM [fig] %1 LIMIT -1 OFFSET ?").arg(rowOrder(db, QStringLiteral("fig"))));
        st.bindInt(1, std::max(0LL, skipped));
        std::vector<QVariant> issues;
        while (st.step()) issues.push_back(st.value(0));
        return firstIssueFault(issues);
    } catch (const plat::DbError&) {
        return std::nullopt;
    }
}

namespace {

// The stored value as the user reads it.
QString shown(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    QString t = v.toString();
    if (t.size() > 20) t = t.left(20) + QStringLiteral("…");
    return t;
}

}  // namespace

QString issueFaultText(const IssueFault& f) {
    QString what;
    if (f.notAnIssue) {
        const QString v = shown(f.stored);
        // NULL and empty text both end up here as an empty string, and the message then says the
        // row has no issue instead of quoting nothing.
        what = v.isEmpty()
                   ? QStringLiteral("历史号码第%1行没有期号").arg(f.row)
                   : QStringLiteral("历史号码第%1行的期号“%2”不是有效的期号(期号应是从1起的整数)").arg(f.row).arg(v);
    } else {
        // An order fault is found only from the second row on, so row - 1 below is at least 1.
        what = QStringLiteral("历史号码第%1行的期号%2不大于上一行的期号%3(各期应按期号从小到大排列，每期一行)")
                   .arg(f.row)
                   .arg(shown(f.stored))
                   .arg(f.previous);
    }
    // Of two rows out of order either may be the wrong one: the player knows which.
    const QString which = f.notAnIssue ? QStringLiteral("第%1行").arg(f.row)
                                       : QStringLiteral("第%1行和第%2行中期号有误的那一行").arg(f.row - 1).arg(f.row);
    const QString how = QStringLiteral(
                            "请在历史号码表格中双击%1的期号，改为这一期的七位期号后按回车键保存。"
                            "其后各期的期号若要随之依次加1而改变，程序会先询问：点击“否”只改这一行，"
                            "其余各期的期号都保持不变。")
                            .arg(which);
    return what + QStringLiteral("。\n") + how +
           QStringLiteral("\n改正之前，不能录入、追加或在线更新历史号码；历史号码没有改动。");
}

bool tellIssueFault(plat::Database& db, long long skipped) {
    const std::optional<IssueFault> fault = storedIssueFault(db, skipped);
    if (!fault) return false;
    plat::prompter().message(issueFaultText(*fault), plat::mb::OKOnly | plat::mb::Exclamation,
                             QString::fromUtf8(kIssueFaultTitle));
    return true;
}

QString faultyIssueCaption(const IssueFault& fault) {
    return QStringLiteral("第%1行期号有误，请先改正:").arg(fault.row);
}

}  // namespace history
}  // namespace common
