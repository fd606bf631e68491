// Every reader of what a player types into a box or an input box, in both
// programs: search years, page numbers, prize amounts, bet counts, bets per
// line, counts and entered numbers of the filters, number and value lists,
// bankers, the bound boxes, the typed draws of both programs, the questions
// of the input box. Each line of the input is given to each reader. What a
// reader takes lies in its range, and the number it took, written plainly,
// reads back as the same; what it refuses it says why.
#include "common/analysis/cooccurrencewindow.h"
#include "common/filters/paramfilter.h"
#include "common/history/historyprompts.h"
#include "common/history/searchyears.h"
#include "common/lists/listtable.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/prize/prizeeditor.h"
#include "common/shell/shellservices.h"
#include "digitpick/filters/filters_numbers.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/prize/prizecheck.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/templatesteps.h"
#include "zonepick/history/params.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/sixnumber.h"
#include "zonepick/picking/picks.h"
#include "zonepick/prize/GAganfDj.h"
#include "zonepick/session/useraccount.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

enum { Lines, Taken, Lists, Draws, DigitDraws };
fuzzing::Tally tally("fuzz_typed_values", "a line a strict reader took",
                     {"lines", "lines a strict reader took", "value lists taken", "typed draws ready",
                      "digit draws fitting"});

bool within(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

QString joined(const std::vector<int>& numbers) {
    QStringList parts;
    for (int n : numbers) parts << QString::number(n);
    return parts.join(u' ');
}

using Verdict = zonepick::filters::BoxVerdict;
// A box's verdict: a value taken lies in lo..hi and reads back; a
// complaint says what is wrong.
bool checkVerdict(const Verdict& v, const std::function<Verdict(const QString&)>& again, int lo, int hi) {
    if (v.kind == Verdict::Complain) FUZZ_CHECK(!v.message.isEmpty());
    if (v.kind != Verdict::Accept) return false;
    FUZZ_CHECK(within(v.value, lo, hi));
    const Verdict back = again(QString::number(v.value));
    FUZZ_CHECK(back.kind == Verdict::Accept && back.value == v.value);
    return true;
}

template <typename T, typename F>
bool readsBack(const std::optional<T>& v, F read) {
    if (!v) return false;
    FUZZ_CHECK(read(QString::number(*v)) == v);
    return true;
}

// Whether line `t` was taken by a reader that takes only a plain number
// (the years, a prize amount, a page typed, a setting's number, a digit).
bool readLine(const QString& t, int front, int count) {
    namespace zf = zonepick::filters;
    namespace df = digitpick::filters;
    bool strict = false;

    // The platform's conversions.
    (void)plat::leadingNumber(t);
    const bool numeric = plat::isNumeric(t);
    if (plat::toWhole(t)) {
        FUZZ_CHECK(numeric);
    }
    if (const auto v = plat::toInt16(t)) {
        FUZZ_CHECK(numeric && within(*v, -32768, 32767));
    }
    const auto plain = plat::plainDecimal(t, -1000000, 1000000);
    if (plain) FUZZ_CHECK(within(*plain, -1000000, 1000000));
    strict |= readsBack(plain, [](const QString& s) { return plat::plainDecimal(s, -1000000, 1000000); });

    // Search years, bets per line, bet counts, prize amounts.
    const auto years = common::parseSearchYears(t);
    if (years) FUZZ_CHECK(within(*years, 2, 10));
    strict |= readsBack(years, common::parseSearchYears);
    const int perLine = common::parsePerLine(t, -7);
    if (perLine != -7) {
        FUZZ_CHECK(within(perLine, 1, 32767) && common::parsePerLine(QString::number(perLine), -7) == perLine);
    }
    (void)readsBack(zonepick::picking::parseSimBetCount(t), zonepick::picking::parseSimBetCount);
    const auto amount = common::parsePrizeAmount(t);
    if (amount) FUZZ_CHECK(within(*amount, 0, 9999999) && t.size() <= 7 && t.toInt() == *amount);
    strict |= readsBack(amount, common::parsePrizeAmount);

    // Page numbers of every list window.
    for (const auto how : {common::PageText::Digits, common::PageText::Number, common::PageText::LeadingNumber}) {
        const auto page = common::pageNumber(t, how);
        if (!page) continue;
        FUZZ_CHECK(within(*page, 1 - common::FarPage, common::FarPage + 1));
        if (within(*page, 0, common::FarPage - 1)) FUZZ_CHECK(common::pageNumber(QString::number(*page), how) == page);
    }
    FUZZ_CHECK(common::parsePage(t) == common::pageNumber(t, common::PageText::Digits));
    const auto six = zonepick::prize::sixNumberPage(t);
    if (six && *six >= 0) (void)readsBack(six, zonepick::prize::sixNumberPage);
    const auto digitPage = digitpick::lists::pageFromText(t);
    if (digitPage) {
        const QString digits = t.trimmed();
        FUZZ_CHECK(*digitPage >= 0 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }));
    }
    strict |= readsBack(digitPage, digitpick::lists::pageFromText);
    const auto prizePage = digitpick::prize::pageOfText(t);
    if (prizePage && *prizePage >= 0) (void)readsBack(prizePage, digitpick::prize::pageOfText);

    // zonepick's filter boxes and questions.
    (void)checkVerdict(zf::checkNumberCount(t), zf::checkNumberCount, 1, 5);
    (void)checkVerdict(
        zf::checkEnteredNumber(t, front), [&](const QString& s) { return zf::checkEnteredNumber(s, front); }, 1, front);
    (void)checkVerdict(zf::checkHistoryDepth(t), zf::checkHistoryDepth, 0, INT32_MAX);
    (void)checkVerdict(zf::checkGroupCount(t), zf::checkGroupCount, 1, 9);
    (void)checkVerdict(
        zf::checkGroupSize(t, count), [&](const QString& s) { return zf::checkGroupSize(s, count); }, 1, count);
    (void)checkVerdict(zf::checkBankerCount(t), zf::checkBankerCount, 0, 9);
    const auto answer = zonepick::lists::six::answerNumber(t);
    if (answer) {
        FUZZ_CHECK(!std::isnan(*answer));
    }
    if (const auto v = zonepick::lists::six::answerInt16(t)) {
        FUZZ_CHECK(within(*v, -32768, 32767));
    }
    (void)zonepick::lists::boxNumber(t);
    (void)readsBack(zonepick::lists::countOf(t), zonepick::lists::countOf);
    FUZZ_CHECK(within(zonepick::lists::intervalEnd(t), -32768, 32767));
    (void)zonepick::history::halfTypedBox(t);
    FUZZ_CHECK(within(zonepick::session::clampFrontSize(t), 28, 36));
    FUZZ_CHECK(within(zonepick::session::clampBackSize(t), 12, 24));

    // digitpick's.
    const auto c = df::countAnswer(t, 0, count);
    if (c) FUZZ_CHECK(within(*c, 0, count));
    (void)readsBack(c, [&](const QString& s) { return df::countAnswer(s, 0, count); });
    const auto entry = df::entryAnswer(t);
    if (entry) FUZZ_CHECK(within(*entry, 0, 9));
    strict |= readsBack(entry, df::entryAnswer);
    FUZZ_CHECK(within(digitpick::lists::countBoxValue(t), 0, 32767));
    FUZZ_CHECK(within(digitpick::state::clampPositionCount(t), 3, 7));
    FUZZ_CHECK(within(digitpick::state::clampSpecialPositionMax(t), 0, 9));
    FUZZ_CHECK(within(digitpick::state::clampLowestDigit(t), 0, 1));
    const int first = digitpick::state::clampFirstPositionMax(t);
    FUZZ_CHECK(first == 9 || first == 6);
    (void)digitpick::state::readSpecialFlag(t);

    // The bound boxes: refused exactly when they hold no number.
    const auto bound = common::boundNumber(t);
    const auto refusal = common::boundRefusal(QStringLiteral("和值"), QStringLiteral("下限"), t);
    FUZZ_CHECK(bound.has_value() != refusal.has_value());
    if (refusal) FUZZ_CHECK(refusal->contains(QStringLiteral("和值")));
    return strict;
}

// The input box answered once with a line, then cancelled; a complaint
// answered with OK (the question comes again) or Cancel.
class Answers : public fuzzing::NoDialogs {
public:
    Answers(QString answer, bool okToComplaints) : answer_(std::move(answer)), ok_(okToComplaints) {}
    int message(const QString& text, int buttons, const QString&) override {
        FUZZ_CHECK(!text.isEmpty());
        ++complaints;
        return ok_ || !plat::mb::hasAnswer(buttons, plat::mb::Cancel) ? plat::mb::OK : plat::mb::Cancel;
    }
    std::optional<QString> inputEx(const QString&, const QString&, const QString&) override {
        if (asked_++ > 0) return std::nullopt;
        return answer_;
    }
    int complaints = 0;

private:
    QString answer_;
    bool ok_;
    int asked_ = 0;
};

// The questions of the input box, answered with line `t`: what they take
// is the number typed, in range.
void askWith(const QString& t, bool ok, int count) {
    const bool numeric = plat::isNumeric(t);
    {
        Answers p(t, ok);
        const auto v = plat::askNumber(p, QStringLiteral("数量"), QStringLiteral("输入"));
        FUZZ_CHECK(!v || (numeric && p.complaints == 0));
    }
    {
        Answers p(t, ok);
        const common::RecountRules rules{ok, !ok};
        const auto v = common::askDrawCount(p, QStringLiteral("期数"), QStringLiteral("输入"), 100, rules);
        FUZZ_CHECK(!v || (numeric && *v >= 0 && p.complaints == 0));
    }
    {
        Answers p(t, ok);
        const common::IssueAnswer a = common::askIssue(p, 2016093);
        if (a.kind == common::IssueAnswer::Issue) FUZZ_CHECK(numeric && a.issue > 0 && p.complaints == 0);
        if (a.kind == common::IssueAnswer::WrongAnswerOk) FUZZ_CHECK(p.complaints == 1 && ok);
    }
    {
        Answers p(t, ok);
        const common::ValueRange asked{1, count};
        const auto v = common::askChosenValue(p, asked, ok);
        FUZZ_CHECK(!v || (asked.contains(*v) && p.complaints == 0));
    }
}

// The number and value lists of line `t`.
bool readLists(const QString& t) {
    bool taken = false;
    for (const bool digitsApart : {false, true}) {
        const common::ValueListEntries e = common::readValueList(t, digitsApart);
        if (!e.ok()) {
            FUZZ_CHECK(!e.bad.isEmpty() && t.contains(e.bad));
            FUZZ_CHECK(!common::valueListRefusal(QStringLiteral("和值"), e.bad).isEmpty());
            continue;
        }
        taken = true;
        if (digitsApart) {
            FUZZ_CHECK(std::all_of(e.numbers.begin(), e.numbers.end(), [](int n) { return within(n, 0, 9); }));
        } else {
            FUZZ_CHECK(common::listedNumbers(t) == e.numbers);
        }
        FUZZ_CHECK(common::readValueList(joined(e.numbers), digitsApart).numbers == e.numbers);
    }
    std::array<int, 10> bankers{};
    QVariant count;
    if (zonepick::filters::takeBankers(t, bankers, count)) {
        const QString text = zonepick::filters::bankersText(bankers, count);
        std::array<int, 10> again{};
        QVariant againCount;
        FUZZ_CHECK(zonepick::filters::takeBankers(text, again, againCount));
        FUZZ_CHECK(zonepick::filters::bankersText(again, againCount) == text);
    }
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tally.input();
    fuzzing::Input in(data, size);
    const int front = 28 + in.choose(9), back = 12 + in.choose(13), count = 1 + in.choose(9);
    // The seven boxes of a typed draw: the first seven lines, or numbers of
    // the zones (a repeat among them now and then).
    std::array<QString, 7> boxes;
    const bool built = in.choose(2) == 1;
    for (std::size_t i = 0; i < boxes.size() && built; ++i)
        boxes[i] = QStringLiteral("%1").arg(1 + in.choose(i < 5 ? front : back), 2, 10, QLatin1Char('0'));
    const QStringList lines = QString::fromUtf8(in.rest()).split(u'\n');
    bool lists = false, taken = false;
    for (const QString& t : lines) {
        tally.count(Lines);
        if (readLine(t, front, count)) {
            tally.count(Taken);
            taken = true;
        }
        lists |= readLists(t);
        askWith(t, (front & 1) != 0, count);
    }
    if (taken) tally.passed();
    if (lists) tally.count(Lists);

    for (std::size_t i = 0; i < boxes.size() && !built; ++i) boxes[i] = lines.value(qsizetype(i));
    const auto draw = zonepick::history::validateTypedDraw(boxes, front, back);
    using Outcome = zonepick::history::TypedDrawCheck::Outcome;
    if (draw.outcome == Outcome::Refused) FUZZ_CHECK(!draw.message.isEmpty());
    if (draw.outcome == Outcome::Ready) {
        tally.count(Draws);
        const auto& n = draw.numbers;
        for (std::size_t i = 0; i < 5; ++i) FUZZ_CHECK(within(n[i], 1, front) && (i == 0 || n[i - 1] < n[i]));
        FUZZ_CHECK(within(n[5], 1, back) && within(n[6], 1, back) && n[5] < n[6]);
    }

    // digitpick's typed draw, one digit a box, in a shape the settings give.
    digitpick::state::GameShape shape;
    shape.PositionCount = 3 + front % 5;
    shape.HasSpecialNumber = (back & 1) != 0;
    shape.SpecialPositionMax = count;
    shape.LowestDigit = (front >> 3) & 1;
    shape.FirstPositionMax = (back & 2) != 0 ? 6 : 9;
    std::array<int, 8> digits{};
    bool whole = true;
    for (int p = 1; p <= shape.PositionCount; ++p) {
        const QString t = (built ? QString::number((count + p) % 10) : lines.value(p - 1)).trimmed();
        whole = whole && t.size() == 1 && t[0].isDigit() && t[0].unicode() < 0x80;
        if (whole) digits[std::size_t(p)] = t[0].unicode() - '0';
    }
    if (whole) {
        const int p = digitpick::state::firstBreach(shape, digits);
        for (int q = 1; q <= shape.PositionCount; ++q)
            FUZZ_CHECK(digitpick::state::digitAllowed(shape, q, digits[std::size_t(q)]) == (p == 0 || q < p) || q > p);
        if (p > 0) FUZZ_CHECK(!digitpick::state::breachText(shape, p, digits[std::size_t(p)]).isEmpty());
        if (p == 0) tally.count(DigitDraws);
    }
    return 0;
}
