/*
 * Asks the questions of the six-number filters and turns the answers into checked numbers. Every
 * question goes through ask, which treats a blank answer like Cancel, and a refused answer is
 * explained by tell before the question comes again. askInRange holds the shared loop for bounded
 * numbers; the number list and the history count run loops of their own because their rules
 * differ.
 */
#include "zonepick/listwindows/sixprompts.h"

#include "common/platform/prompter.h"
#include "zonepick/lists/sixnumber.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace zonepick::listwindows::six {

namespace {

const QString kInputError = QStringLiteral("输入错误");
const QString kNotNumber = QStringLiteral("请输入数字");

// Questions and messages show the normal pointer over a wait cursor.
class ArrowCursor {
public:
    // Override cursors form a stack, so each push needs exactly one pop. The destructor gives it
    // on every way out, and copying is barred because a copy would pop a second time.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

std::optional<QString> ask(const QString& prompt, const QString& title, const QString& def) {
    ArrowCursor arrow;
    auto a = plat::prompter().inputEx(prompt, title, def);
    // Spaces alone count as an empty answer, but a real answer is returned untrimmed.
    if (!a || a->trimmed().isEmpty()) return std::nullopt;
    return a;
}

int tell(const QString& text, int buttons = plat::mb::OKOnly) {
    ArrowCursor arrow;
    return plat::prompter().message(text, buttons, kInputError);
}

// A number in lo..hi asked until given; nullopt when left.
std::optional<double> askInRange(const QString& prompt, const QString& title, const QString& def, double lo, double hi,
                                 const QString& rangeText) {
    for (;;) {
        const auto a = ask(prompt, title, def);
        if (!a) return std::nullopt;
        const auto v = lists::six::answerNumber(*a);
        if (!v) {
            tell(kNotNumber);
            continue;
        }
        // Both ends are allowed. The test runs on the unrounded number, so with 1 to 6 an answer
        // of 6.5 or 0.5 is refused rather than rounded into range.
        if (*v < lo || *v > hi) {
            tell(rangeText);
            continue;
        }
        return v;
    }
}

}  // namespace

std::optional<int> askNumberCount() {
    const QString prompt = QStringLiteral(
        "相生表示所选的若干个号码单独出现的时候全部过滤掉，只有全部出现的时候才保留；相克表示所选号码全部同时出现的时候"
        "将过滤掉。"
        "\n请输入号码的个数(1~6)：");
    const auto v = askInRange(prompt, QStringLiteral("相生/相克个数"), QStringLiteral("2"), 1, 6,
                              QStringLiteral("请输入1~6之间的数字"));
    if (!v) return std::nullopt;
    // The value is already within 1 to 6, so rounding down can't leave that range: 2.5 gives 2.
    return int(std::floor(*v));
}

// Collects the numbers in the order entered. Leaving at any question discards those already given,
// so the caller gets either all `count` numbers or nothing. A count of 0 gives an empty list
// without asking.
std::optional<std::vector<int>> askNumbers(int count, int Bitnum) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        for (;;) {
            const auto a = ask(QStringLiteral("请输入第") + QString::number(i + 1) + QStringLiteral("个相克数"),
                               QStringLiteral("相克数输入"), QString());
            if (!a) return std::nullopt;
            const auto n = lists::six::answerInt16(*a);
            // Zero is tested before the range check, which would otherwise refuse it and ask again
            // instead of leaving.
            if (n && *n == 0) return std::nullopt;
            if (!n || *n < 1 || *n > Bitnum) {
                const int r = tell(QStringLiteral("请输入1~") + QString::number(Bitnum) + QStringLiteral("之间的数字"),
                                   plat::mb::OKCancel);
                if (r == plat::mb::Cancel) return std::nullopt;
                continue;
            }
            // The number must be new among those entered so far, so `count` can't be met if it
            // exceeds Bitnum. The message pads to two digits, 7 showing as 07.
            if (std::find(out.begin(), out.end(), *n) != out.end()) {
                const int r = tell(QStringLiteral("号码") + QString::number(*n).rightJustified(2, u'0') +
                                       QStringLiteral("已经输入过了，请输入另一个号码。"),
                                   plat::mb::OKCancel);
                if (r == plat::mb::Cancel) return std::nullopt;
                continue;
            }
            out.push_back(*n);
            break;
        }
    }
    return out;
}

std::optional<int> askGroupTotal() {
    const auto v =
        askInRange(QStringLiteral("请输入相克数字的总数目，大小必须在1~9之间。"), QStringLiteral("相克号码总个数"),
                   QStringLiteral("4"), 1, 9, QStringLiteral("请输入1~9之间的数字"));
    if (!v) return std::nullopt;
    // Rounds down as askNumberCount does: 4.8 counts as 4, while 9.5 has already been refused.
    return int(std::floor(*v));
}

// `total` is the upper bound, so it must be at least 1 or no answer could pass.
std::optional<int> askGroupSize(int total) {
    const QString t = QString::number(total);
    const QString prompt =
        QStringLiteral("请输入相克数字的分组每组数目，大小必须在1~") + t + QStringLiteral("之间。") +
        QStringLiteral("若组合的号码中含有设置个数以上的号码与相克数字中的相同，那么该组号码将被过滤掉");
    const QString range = QStringLiteral("请输入1~") + t + QStringLiteral("之间的数字");
    for (;;) {
        const auto v = askInRange(prompt, QStringLiteral("相克号码组个数"), QStringLiteral("2"), 1, total, range);
        if (!v) return std::nullopt;
        // A group size is a whole number of numbers.
        if (*v != std::floor(*v)) {
            // A fraction inside the range gets this far: with a total of 4, 2.5 passes askInRange
            // but is refused here, not rounded down.
            tell(range);
            continue;
        }
        return int(*v);
    }
}

// The answer stays a double and may carry a fraction. There is no upper limit, so it can exceed
// drawCount, and 0 is accepted as an answer.
std::optional<double> askHistoryDraws(int k, int drawCount) {
    QString prompt = QStringLiteral(
        "请输入过滤检索历史号码的期数，所填数字表示最近前若干期，缺省将检索所有期，所检索到的历史开出号码将被滤除。");
    // The notice of a long wait is added for every k except 5.
    if (k != 5) prompt += QStringLiteral("花费的时间可能较长，请您稍等！");
    for (;;) {
        const auto a = ask(prompt, QStringLiteral("历史过滤"), QString::number(drawCount));
        if (!a) return std::nullopt;
        const auto v = lists::six::answerNumber(*a);
        if (!v) {
            tell(kNotNumber);
            continue;
        }
        if (*v < 0) {
            tell(QStringLiteral("请输入一个正数"));
            continue;
        }
        return v;
    }
}

}  // namespace zonepick::listwindows::six
