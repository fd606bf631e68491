/*
 * Turns the text typed for a draw's issue into the row changes to store. planIssueEdit works out
 * two candidate edits without asking anything, the entry alone and the renumbering from
 * renumberIssues; chooseIssueEdit then asks if later draws would change and returns one of them.
 * Nothing is stored here. Rows count from 1 while the issue vector counts from 0. tellRefusedEntry
 * recognises refusals by their wording, so the message texts are also what it matches on.
 */
#include "common/history/issueedit.h"

#include "common/base/waitcursor.h"
#include "common/platform/prompter.h"

#include <QWidget>

namespace common {
inline namespace history {

namespace {

// A whole number of ASCII digits only (blanks around it allowed).
std::optional<long long> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    // Nine digits at most keep the value, 999999999 at the largest, within std::int32_t, so the
    // casts in the callers lose nothing.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

}  // namespace

std::optional<std::vector<IssueChange>> renumberIssues(const std::vector<std::int32_t>& issues, int row,
                                                       const QString& text, QString* refusal) {
    const int n = static_cast<int>(issues.size());
    // Set before the checks and not cleared on success, so the returned optional tells whether the
    // renumbering worked, not this string.
    if (refusal) *refusal = QString::fromUtf8(kIssueEditText);
    if (row < 1 || row > n) return std::nullopt;
    const auto v = wholeNumber(text);
    // The last draw gets the entry plus n - row, and that sum must stay within seven digits. With
    // 5 draws, 9999997 at row 3 ends at 9999999 and passes; 9999998 is refused.
    if (!v || *v < 1000000 || *v + (n - row) > 9999999) return std::nullopt;
    // Index row - 2 is the draw before the edited one. An equal issue is refused too. Row 1 is not
    // checked here; planIssueEdit compares it with beforeFirst.
    if (row > 1 && *v <= issues[static_cast<std::size_t>(row - 2)]) {
        if (refusal)
            *refusal = issueNotAboveText(static_cast<std::int32_t>(*v), issues[static_cast<std::size_t>(row - 2)]);
        return std::nullopt;
    }
    std::vector<IssueChange> changes;
    changes.reserve(static_cast<std::size_t>(n - row + 1));
    // Starts at the edited row itself, so a success is never empty; planIssueEdit relies on this
    // to read an empty list as a failed renumbering.
    for (int r = row; r <= n; ++r) changes.push_back({r, static_cast<std::int32_t>(*v + (r - row))});
    return changes;
}

namespace {
// Shared with tellRefusedEntry, which knows this refusal by its ending because its beginning
// varies with the two issues.
const QString kNotAboveTail = QStringLiteral("，各期应按期号从小到大排列，请输入更大的七位期号。");
}  // namespace

QString issueNotAboveText(std::int32_t entry, std::int32_t previous) {
    return QStringLiteral("期号%1不大于上一期的期号%2").arg(entry).arg(previous) + kNotAboveTail;
}

IssueEditPlan planIssueEdit(const std::vector<std::int32_t>& issues, int row, const QString& text,
                            std::int32_t beforeFirst) {
    IssueEditPlan p;
    p.row = row;
    const int n = static_cast<int>(issues.size());
    const auto at = [&](int r) { return issues[static_cast<std::size_t>(r - 1)]; };
    const auto v = wholeNumber(text);
    // Only the entry itself has to be seven digits here. When just the last draw's number would be
    // too long, the plan goes on with the entry alone.
    if (row < 1 || row > n || !v || *v < 1000000 || *v > 9999999) {
        p.refusal = QString::fromUtf8(kIssueEditText);
        return p;
    }
    p.before = at(row);
    p.entry = static_cast<std::int32_t>(*v);
    const std::int32_t previous = row > 1 ? at(row - 1) : beforeFirst;
    // A previous of 0 means there is no draw before, and the check is skipped.
    if (previous > 0 && p.entry <= previous) {
        p.refusal = issueNotAboveText(p.entry, previous);
        return p;
    }
    p.alone = {row, p.entry};
    p.next = row < n ? at(row + 1) : 0;
    p.aloneFits = row == n || p.entry < p.next;
    // The row, the entry and the draw before have passed by now, so this fails only when the last
    // draw's number would exceed seven digits.
    if (auto all = renumberIssues(issues, row, text)) p.renumbered = std::move(*all);
    for (const IssueChange& c : p.renumbered) {
        // Counts only later rows whose number really changes. For 2024001, 2024003, 2024004,
        // typing 2024002 in row 1 changes no later row, so nothing is asked; typing 2024005 in row
        // 2 moves row 3 to 2024006 and counts 1.
        if (c.row == row || c.issue == at(c.row)) continue;
        if (p.laterChanged++ == 0) {
            p.firstChanged = c;
            p.firstBefore = at(c.row);
        }
        p.lastChanged = c;
        p.lastBefore = at(c.row);
    }
    // Neither keeps the issues rising: the last draw's would pass seven digits
    // and the entry is not below the draw after it.
    if (p.renumbered.empty() && !p.aloneFits) p.refusal = QString::fromUtf8(kIssueEditText);
    return p;
}

QString issueEditQuestion(const IssueEditPlan& p) {
    // Needs a plan with laterChanged above 0; otherwise firstChanged still holds its zeros.
    QString changed =
        QStringLiteral("第%1行由%2改为%3").arg(p.firstChanged.row).arg(p.firstBefore).arg(p.firstChanged.issue);
    if (p.laterChanged > 1)
        changed +=
            QStringLiteral("，……，第%1行由%2改为%3").arg(p.lastChanged.row).arg(p.lastBefore).arg(p.lastChanged.issue);
    QString text =
        QStringLiteral("第%1行的期号由%2改为%3。\n若其后各期的期号随之依次加1，其后将有%4期的期号改变：%5。\n")
            .arg(p.row)
            .arg(p.before)
            .arg(p.entry)
            .arg(p.laterChanged)
            .arg(changed);
    if (p.aloneFits)
        return text + QStringLiteral(
                          "点击“是”依次改写其后各期的期号；点击“否”只改第%1行，其后各期的期号保持不变；"
                          "点击“取消”不作改动。")
                          .arg(p.row);
    return text + QStringLiteral(
                      "不能只改第%1行：%2不小于第%3行的期号%4，各期应按期号从小到大排列。\n"
                      "点击“是”依次改写其后各期的期号；点击“取消”不作改动。")
                      .arg(p.row)
                      .arg(p.entry)
                      .arg(p.row + 1)
                      .arg(p.next);
}

// The second button is No in the first set and Cancel in the second, so one default flag serves
// both.
int issueEditButtons(const IssueEditPlan& p) {
    // The default changes the least: the edited draw alone, else nothing.
    return (p.aloneFits ? plat::mb::YesNoCancel : plat::mb::YesCancel) | plat::mb::Question | plat::mb::DefaultButton2;
}

std::optional<std::vector<IssueChange>> chooseIssueEdit(const std::vector<std::int32_t>& issues, int row,
                                                        const QString& text, QString* refusal,
                                                        std::int32_t beforeFirst) {
    IssueEditPlan p = planIssueEdit(issues, row, text, beforeFirst);
    if (refusal) *refusal = p.refusal;
    // A refusal gives an empty list, since nullopt is kept for a cancel.
    if (!p.refusal.isEmpty()) return std::vector<IssueChange>{};
    // A renumbering that changes no later issue stores as the edit always did.
    if (!asksFirst(p)) return p.renumbered.empty() ? std::vector<IssueChange>{p.alone} : std::move(p.renumbered);
    int answer = 0;
    {
        const NormalCursorWhile asking;  // the edit stores under the wait cursor
        answer =
            plat::prompter().message(issueEditQuestion(p), issueEditButtons(p), QString::fromUtf8(kIssueEditTitle));
    }
    if (answer == plat::mb::Yes) return std::move(p.renumbered);
    // No counts only when it was offered, as the entry alone would otherwise not stay below the
    // next issue. Every remaining answer ends as a cancel.
    if (answer == plat::mb::No && p.aloneFits) return std::vector<IssueChange>{p.alone};
    return std::nullopt;
}

// The range text is matched by its start, kIssueEditText as a whole and the issue refusal by its
// ending. `box` must not be null when one of them matches.
bool tellRefusedEntry(const QString& message, const char* rangeText, const char* title, QWidget* box) {
    // The range text may be followed by lines that say which digit broke it.
    if (!message.startsWith(QString::fromUtf8(rangeText)) && message != QString::fromUtf8(kIssueEditText) &&
        !message.endsWith(kNotAboveTail))
        return false;
    plat::prompter().message(message, plat::mb::OKOnly | plat::mb::Critical, QString::fromUtf8(title));
    box->setFocus();
    return true;
}

}  // namespace history
}  // namespace common
