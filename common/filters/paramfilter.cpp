/*
 * Turns the text of bound and value list boxes into numbers, words the refusals and reasons shown
 * to the user, and supplies the pieces a filter pass runs on. Text goes through one of two
 * parsers, readValueList or boundNumber; the refusal functions call the same parsers, so a message
 * and a filter agree on what can be read. Accepted numbers become a ValueTest, which the rule
 * template in the header looks up by value. ValueReasons is the state that the threads of a run
 * share, and runAsCommand wraps an edit so that it is committed only after its pass ran to the
 * end.
 */
#include "common/filters/paramfilter.h"

#include "common/filters/valuecounts.h"
#include "common/platform/numbers.h"

#include <QRegularExpression>

#include <exception>

namespace common {
inline namespace filters {

// Reversed bounds are not swapped: with 5~3 the value 4 lies below lo, so keep fails it, as it
// does every other number, while exclude fails none.
bool keepFails(double v, double lo, double hi, bool keep) { return keep ? (v < lo || v > hi) : (v >= lo && v <= hi); }

namespace {

// Blanks of either width, commas ASCII and full width, 、 and semicolons.
const QRegularExpression& listSeparators() {
    static const QRegularExpression separators(QStringLiteral("[\\s,;\\x{3000}\\x{FF0C}\\x{3001}\\x{FF1B}]+"));
    return separators;
}

}  // namespace

ValueListEntries readValueList(const QString& text, bool digitsApart) {
    // At most nine digits, so toInt cannot overflow: the largest entry is 999999999, below the int
    // limit of 2147483647.
    static const QRegularExpression whole(QStringLiteral("^-?(0|[1-9][0-9]{0,8})$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    ValueListEntries out;
    for (const QString& t : text.split(listSeparators(), Qt::SkipEmptyParts)) {
        // A sign is refused when digits stand apart: "-3" does not match digits, and whole is
        // tried only without digitsApart.
        if (digitsApart && digits.match(t).hasMatch()) {
            for (QChar c : t) out.numbers.push_back(c.digitValue());
        } else if (!digitsApart && whole.match(t).hasMatch() && t != QLatin1String("-0")) {
            out.numbers.push_back(t.toInt());
        } else {
            // Numbers read before the bad entry stay in the result: "3 x 5" gives numbers {3} and
            // bad "x", so check ok() before using them. SkipEmptyParts leaves no empty entry, so
            // bad is never null here.
            out.bad = t;
            break;
        }
    }
    return out;
}

std::vector<int> listedNumbers(const QString& text) {
    std::vector<int> out;
    for (const QString& t : text.split(listSeparators(), Qt::SkipEmptyParts)) {
        // Each entry is read alone so that a bad one stops only itself: "3 x 5" gives 3 and 5,
        // where one call over the whole text would end at "x". Repeated numbers stay repeated.
        const ValueListEntries one = readValueList(t);
        out.insert(out.end(), one.numbers.begin(), one.numbers.end());
    }
    return out;
}

QString valueListRefusal(const QString& caption, const QString& bad) {
    // The arg overload taking both strings fills the places in one go, so a "%2" typed by the user
    // and carried in by one argument is not replaced by the other.
    return QStringLiteral(
               "“%1”的数值列表中“%2”不是可以比较的数字。数值列表里写整数，数字之间用空格、逗号、顿号或分号隔开。"
               "没有过滤，列表保持原样。")
        .arg(caption, bad);
}

std::optional<QString> valueListRefusal(const QString& caption, const QString& text, bool digitsApart,
                                        const std::function<bool(int)>& possible, const QString& possibleText) {
    const ValueListEntries entries = readValueList(text, digitsApart);
    // Tested before the empty case, because a list whose first entry is bad has no numbers either
    // and would otherwise be called empty.
    if (!entries.ok()) return valueListRefusal(caption, entries.bad);
    if (entries.numbers.empty())
        return QStringLiteral("“%1”的数值列表是空的，请填上数字。没有过滤，列表保持原样。").arg(caption);
    for (int v : entries.numbers)
        if (!possible(v))
            return QStringLiteral("“%1”的数值列表中“%2”超出范围：“%1”只能是%3。没有过滤，列表保持原样。")
                .arg(caption, QString::number(v), possibleText);
    return std::nullopt;
}

std::optional<QString> valueListRefusal(const QString& caption, const QString& text, bool digitsApart, int min,
                                        int max) {
    return valueListRefusal(
        caption, text, digitsApart, [min, max](int v) { return v >= min && v <= max; },
        QStringLiteral("%1到%2").arg(min).arg(max));
}

std::optional<double> boundNumber(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    QString t;
    t.reserve(text.size());
    // Only these four blanks are dropped, so a full width blank in a bound box makes the text no
    // number, although it separates entries in a value list.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) t += c;
    // The pattern wants at least one digit: "5." and ".5" pass, "." alone and an empty text do
    // not.
    if (!decimal.match(t).hasMatch()) return std::nullopt;
    return t.toDouble();
}

std::optional<QString> boundRefusal(const QString& caption, const QString& boxName, const QString& text) {
    if (boundNumber(text)) return std::nullopt;
    // Starts true so that an empty text, which never enters the loop, is told as empty and not as
    // a wrong number.
    bool blank = true;
    for (QChar c : text)
        blank = blank &&
                (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'));
    if (blank) return QStringLiteral("“%1”的%2是空的，请填上数字。没有过滤，列表保持原样。").arg(caption, boxName);
    return QStringLiteral("“%1”的%2“%3”不是数字，请只填数字和小数点。没有过滤，列表保持原样。")
        .arg(caption, boxName, text);
}

bool acceptsNumericKey(int k, bool list) {
    if ((k >= '0' && k <= '9') || k == '.' || k == ' ' || k == 8) return true;
    return list && (k == ',' || k == ';' || k == 0x3000 || k == 0xFF0C || k == 0x3001 || k == 0xFF1B);
}

bool acceptsNumericText(const QString& text, bool list) {
    // Tabs and line breaks are no accepted keys but may come with a paste; boundNumber drops them
    // and readValueList splits at them.
    for (QChar c : text)
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
            !acceptsNumericKey(c.unicode(), list))
            return false;
    return true;
}

QString keepWord(bool keep) { return keep ? QStringLiteral(" 保留") : QStringLiteral(" 排除"); }

QString rangeText(double lo, double hi) { return plainNumber(lo) + QLatin1Char('~') + plainNumber(hi); }

QString reasonText(const QString& caption, int v, bool keep, double lo, double hi) {
    return caption + QStringLiteral("大小:") + QString::number(v) + keepWord(keep) + rangeText(lo, hi);
}

QString listReasonText(const QString& caption, int v, bool keep, const QString& list) {
    return caption + QStringLiteral("大小:") + QString::number(v) + keepWord(keep) + list;
}

ValueTest boundsTest(bool keep, double lo, double hi) {
    ValueTest t;
    t.keep = keep;
    t.lo = lo;
    t.hi = hi;
    return t;
}

ValueTest listTest(bool keep, const std::vector<int>& list, int min, int max) {
    ValueTest t;
    t.keep = keep;
    t.byList = true;
    t.min = min;
    // One byte a value, indexed by value - min, so max must not lie below min. For 0 to 27 there
    // are 28 bytes; the list {3, 30} sets byte 3 and passes over 30, which has no place.
    t.listed.assign(size_t(max - min + 1), 0);
    for (int v : list)
        if (v >= min && v <= max) t.listed[size_t(v - min)] = 1;
    return t;
}

// Both vectors get their full size here, since a once_flag can be neither copied nor moved and the
// vector holding it could not grow later.
ValueReasons::ValueReasons(std::function<QString(int)> make, int min, int max)
    : make_(std::move(make)), min_(min), once_(size_t(max - min + 1)), texts_(size_t(max - min + 1)) {}

// The caller must keep v within [min, max], as the index is not checked. Threads asking for the
// same value wait until its text is made; if make_ throws, the flag stays unset and the next call
// tries again.
QString ValueReasons::operator()(int v) {
    const size_t i = size_t(v - min_);
    std::call_once(once_[i], [&] { texts_[i] = make_(v); });
    return texts_[i];
}

betlist::Outcome outcomeOf(bool counting) {
    return counting ? betlist::Outcome{-1, betlist::ReasonOp::Append, true}
                    : betlist::Outcome{1, betlist::ReasonOp::Set};
}

void markValued(betlist::Edit& e, bool remainingOnly) {
    e.pass([remainingOnly](betlist::ChunkCursor& cur) {
        std::uint64_t* v = cur.put(betlist::Flag::Valued);
        const std::uint64_t* ex = cur.get(betlist::Flag::Excluded);
        // Inverting a word also sets the bits past the last bet of a partly filled one; the mask
        // with valid clears them. The whole word is assigned, so earlier marks do not survive.
        for (int w = 0; w < cur.words; ++w) v[w] = (remainingOnly ? ~ex[w] : ~std::uint64_t{0}) & cur.valid(w);
    });
}

betlist::CommandResult runAsCommand(betlist::BetList& list, const std::function<bool(betlist::Edit&)>& apply,
                                    const betlist::Progress& progress) {
    betlist::CommandResult r;
    // Read before anything runs, so a cancelled or failed command still reports the count the list
    // keeps.
    r.remaining = list.remaining();
    betlist::Edit e(list);
    // Both early exits return without commit. The commit itself stands outside the try, so an
    // exception from it goes on to the caller.
    try {
        if (!apply(e)) {
            r.outcome = betlist::CommandResult::Cancelled;
            return r;
        }
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
    return list.commit(e, progress);
}

}  // namespace filters
}  // namespace common
