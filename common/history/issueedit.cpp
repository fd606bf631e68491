#include "common/history/issueedit.h"

#include "common/platform/prompter.h"

#include <QWidget>

namespace common {
inline namespace history {

namespace {

// A whole number of ASCII digits only (blanks around it allowed).
std::optional<long long> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

}  // namespace

std::optional<std::vector<IssueChange>> renumberIssues(const std::vector<std::int32_t>& issues, int row,
                                                       const QString& text, QString* refusal) {
    const int n = static_cast<int>(issues.size());
    if (refusal) *refusal = QString::fromUtf8(kIssueEditText);
    if (row < 1 || row > n) return std::nullopt;
    const auto v = wholeNumber(text);
    if (!v || *v < 1000000 || *v + (n - row) > 9999999) return std::nullopt;
    if (row > 1 && *v <= issues[static_cast<std::size_t>(row - 2)]) {
        if (refusal)
            *refusal = issueNotAboveText(static_cast<std::int32_t>(*v), issues[static_cast<std::size_t>(row - 2)]);
        return std::nullopt;
    }
    std::vector<IssueChange> changes;
    changes.reserve(static_cast<std::size_t>(n - row + 1));
    for (int r = row; r <= n; ++r) changes.push_back({r, static_cast<std::int32_t>(*v + (r - row))});
    return changes;
}

namespace {
const QString kNotAboveTail = QStringLiteral("，各期应按期号从小到大排列，请输入更大的七位期号。");
}  // namespace

QString issueNotAboveText(std::int32_t entry, std::int32_t previous) {
    return QStringLiteral("期号%1不大于上一期的期号%2").arg(entry).arg(previous) + kNotAboveTail;
}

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
