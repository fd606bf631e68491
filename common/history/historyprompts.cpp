/*
 * Asks the history grid's two questions and turns typed text into numbers. Both check the answer
 * with isNumeric before leadingNumber reads it. The count question repeats until it has a usable
 * number or is ended, and returns that number unrounded for recountStart to round; the issue
 * question asks once, rounds by itself and leaves it to the caller whether to ask again.
 */
#include "common/history/historyprompts.h"

#include "common/platform/numbers.h"
#include "common/platform/prompter.h"

#include <cmath>

namespace common {
inline namespace history {

const char* const kRecountPrompt =
    "检索指定历史阶段各位上的各个号码出现的次数。请输入过滤检索历史号码的期数，所填数字表示最近前若干期，"
    "缺省将检索所有期。检索后的统计值将作为本表格的“出现次数”统计项的相应项目。";
const char* const kIssuePrompt = "检索指定历史期号的遗漏期数。请输入过滤检索历史期号。";
const char* const kHistoryLookupTitle = "历史次数检索";

namespace {
const QString kTitle() { return QString::fromUtf8(kHistoryLookupTitle); }
const QString kNotNumber() { return QStringLiteral("请输入数字"); }
const QString kNegative() { return QStringLiteral("请输入一个正数"); }
const QString kInputTitle() { return QStringLiteral("输入错误"); }

// Half to even on a double, without the int saturation of roundHalfEven.
double halfEven(double v) {
    const double r = std::round(v);
    // std::round takes halves away from zero, so exact halves are redone on half the value: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return r;
}
}  // namespace

int recountStart(double n, int drawCount) {
    if (std::isnan(n) || drawCount <= 0) return 0;
    const double rounded = halfEven(n);
    // With 100 draws and n = 30 this gives 70, so draws 71 to 100 are counted. The cast cannot
    // overflow, as rounded is below drawCount.
    if (rounded >= 1 && rounded < drawCount) return drawCount - static_cast<int>(rounded);
    return 0;
}

std::optional<double> askRecountDraws(plat::Prompter& p, int drawCount, RecountRules rules) {
    return askDrawCount(p, QString::fromUtf8(kRecountPrompt), kTitle(), drawCount, rules);
}

std::optional<double> askDrawCount(plat::Prompter& p, const QString& prompt, const QString& title, int drawCount,
                                   RecountRules rules) {
    // True when the complaint ends the question.
    auto complain = [&](const QString& text) {
        const int buttons = (rules.complaintsCancel ? plat::mb::OKCancel : plat::mb::OKOnly) | plat::mb::Exclamation;
        // Cancel counts only when the rules offer it; otherwise any way of closing the message
        // leads back to the question.
        return p.message(text, buttons, kInputTitle()) == plat::mb::Cancel && rules.complaintsCancel;
    };
    for (;;) {
        const QString answer = p.input(prompt, title, QString::number(drawCount));
        if (answer.trimmed().isEmpty()) return std::nullopt;
        if (!plat::isNumeric(answer)) {
            if (complain(kNotNumber())) return std::nullopt;
            continue;
        }
        const double n = plat::leadingNumber(answer.trimmed());
        if (n < 0) {
            if (complain(kNegative())) return std::nullopt;
            continue;
        }
        // The test is on the rounded value, so 0.5 ends the question as 0 does. Without zeroEnds
        // such an answer is returned, and recountStart then counts every draw.
        if (rules.zeroEnds && halfEven(n) == 0) return std::nullopt;
        return n;
    }
}

IssueAnswer askIssue(plat::Prompter& p, std::int64_t defaultIssue) {
    const QString answer = p.input(QString::fromUtf8(kIssuePrompt), kTitle(), QString::number(defaultIssue));
    const QString t = answer.trimmed();
    if (t.isEmpty()) return {};
    const bool numeric = plat::isNumeric(t);
    const double v = numeric ? plat::leadingNumber(t) : 0;
    if (!numeric || v < 0) {
        const int b =
            p.message(numeric ? kNegative() : kNotNumber(), plat::mb::OKCancel | plat::mb::Exclamation, kInputTitle());
        return {b == plat::mb::OK ? IssueAnswer::WrongAnswerOk : IssueAnswer::Ended, 0};
    }
    const double r = halfEven(v);
    // An answer that rounds to 0, such as 0.4, ends like an empty one, without a complaint.
    if (r == 0) return {};
    // Beyond any issue a history holds: looked up and not found.
    const double cap = 9.0e15;
    // The cap comes before the cast, because converting a double too large for int64 is undefined
    // behaviour.
    return {IssueAnswer::Issue, static_cast<std::int64_t>(r > cap ? cap : r)};
}

QString issueNotFoundText(std::int64_t issue, std::int64_t newestIssue) {
    QString text = QStringLiteral("历史号码中没有期号%1，无法显示它的遗漏期数。").arg(issue);
    if (newestIssue > 0)
        text += QStringLiteral("\n请输入历史号码中的期号，最新一期是%1。").arg(newestIssue);
    else
        text += QStringLiteral("\n还没有历史号码。");
    return text;
}

}  // namespace history
}  // namespace common
