/*
 * Supplies the list window with fixed facts about its parameter filters and with the rules for
 * reading typed numbers. One constant table has a row per member at the member's own index, and
 * compile-time checks on it let paramInfo index it directly. Typed text goes through boxNumber and
 * then toInt16, which countOf joins, while intervalEnd parses more strictly. zoneControls and
 * memberComputes answer separately what a zone enables and what it calculates.
 */
#include "zonepick/lists/paramtable.h"

#include "common/filters/paramfilter.h"
#include "common/filters/valuecounts.h"

#include <cfenv>
#include <cmath>

namespace zonepick::lists {

namespace {

using M = ParamMember;
constexpr MissScope Rem = MissScope::Remaining;
constexpr MissScope All = MissScope::All;

// Rows follow the enum order, but the second field, the period combo, has its own numbering:
// OddSum stands at index 22 with combo 25. Readers must allow for null: the positions have no grid
// or export header, the custom interval has neither history column nor count text.
constexpr auto kInfos = std::to_array<ParamInfo>({
    {M::Sum, 0, "Option23", "FilterSum", "各位数和", "各位数和", "各位数和", "各位数和", "Znum", "Text2", "0", "999",
     "18", Rem, true},
    {M::SumLastDigit, 1, "Option3", "FilterSumLastDigit", "各位和个位", "各位和个位", "各位和个位", "各位和个位",
     "Sumgwnum", "Text3", "0", "9", "3", All, true},
    // The filter counts consecutive pairs, which Lnum holds in all three
    // tables (Lxnum is the longest run, and the back table has none).
    {M::ConsecutiveCount, 2, "Option2", "FilterConsecutiveCount", "连号个数", "连号个数", "连号个数", "连号个数",
     "Lnum", "Text4", "0", "9", "2", Rem, true},
    {M::EvenCount, 3, "Option4", "FilterEvenCount", "偶数个数", "偶数个数", "偶数个数", "偶数个数", "Onum", "Text5",
     "0", "9", "2", All, true},
    {M::BigCount, 4, "Option5", "FilterBigCount", "大数个数", "大数个数", "大数个数", "大数个数", "Mornum", "Text6",
     "0", "9", "2", All, true},
    {M::BigLastDigitCount, 5, "Option8", "FilterBigLastDigitCount", "个位大数", "个位大数", "个位大数", "个位大数",
     "Bignum", "Text7", "0", "9", "2", All, true},
    {M::Count1To10, 6, "Option9", "FilterCount1To10", "1~10区间", "1~10区间", "1~10区间", "1~10区间", "Qnum0", "Text8",
     "0", "9", "2", All, true},
    {M::Count11To20, 7, "Option10", "FilterCount11To20", "11~20区间", "11~20区间", "11~20区间", "11~20区间", "Qnum1",
     "Text9", "0", "9", "2", All, true},
    {M::Count21Up, 8, "Option11", "FilterCount21Up", "21以上", "21以上", "21以上", "21以上", "Qnum2", "Text10", "0",
     "9", "2", All, true},
    {M::Position1, 10, "Option13", "FilterPosition1", "第1位", "第1位", nullptr, nullptr, "fig1", "Text12", "0", "99",
     "3", Rem, true},
    {M::Position2, 11, "Option14", "FilterPosition2", "第2位", "第2位", nullptr, nullptr, "fig2", "Text13", "0", "99",
     "3", Rem, true},
    {M::Position3, 12, "Option15", "FilterPosition3", "第3位", "第3位", nullptr, nullptr, "fig3", "Text14", "0", "99",
     "3", Rem, true},
    {M::Position4, 13, "Option16", "FilterPosition4", "第4位", "第4位", nullptr, nullptr, "fig4", "Text15", "0", "99",
     "3", Rem, true},
    {M::Position5, 14, "Option17", "FilterPosition5", "第5位", "第5位", nullptr, nullptr, "fig5", "Text16", "0", "99",
     "3", Rem, true},
    {M::MaxGap, 17, "Option6", "FilterMaxGap", "最大差值", "最大差值", "最大差值", "最大差值", "Mxzounum", "Text19",
     "0", "99", "3", All, true},
    {M::FirstLastDiff, 18, "Option7", "FilterFirstLastDiff", "首尾差值", "首尾差值", "首尾差值", "首尾差值", "Apzounum",
     "Text20", "0", "99", "5", All, true},
    {M::RepeatCount, 19, "Option20", "FilterRepeatCount", "重上期个数", "重上期个数", "重上期个数", "重上期个数",
     "Cnum", "Text21", "0", "99", "2", Rem, true},
    {M::AcValue, 21, "Option24", "FilterAcValue", "复杂度(AC值)", "复杂度AC值", "数字复杂度", "数字复杂度", "Fcodp",
     "Text22", "0", "99", "5", Rem, true},
    {M::OmissionSpread, 9, "Option12", "FilterOmissionSpread", "遗漏极差", "遗漏极差", "遗漏极差", "遗漏极差",
     "intYljz", "Text27", "0", "99", "5", Rem, false},
    {M::SmallSum, 15, "Option39", "FilterSmallSum", "小数之和", "小数之和", "小数之和", "小数之和", "XZnum", "Text28",
     "0", "99", "5", All, false},
    {M::BigSum, 16, "Option40", "FilterBigSum", "大数之和", "大数之和", "大数之和", "大数之和", "DZnum", "Text29", "0",
     "99", "5", All, false},
    {M::CustomInterval, -1, "Option66", "FilterCustomInterval", "自定区间", "自定区间", "自定义区间", "自定义区间",
     nullptr, "Text66", "0", "9", nullptr, All, false},
    {M::OddSum, 25, "Option32", "FilterOddSum", "奇数之和", "奇数之和", "奇数之和", "奇数之和", "Zjnum", "Text23", "0",
     "99", "5", All, false},
    {M::EvenSum, 24, "Option33", "FilterEvenSum", "偶数之和", "偶数之和", "偶数之和", "偶数之和", "Zonum", "Text24",
     "0", "99", "5", All, false},
    {M::LastDigitSum, 23, "Option34", "FilterLastDigitSum", "个位数和", "个位数和", "个位数之和", "个位数之和", "Zgnum",
     "Text25", "0", "99", "3", All, false},
    {M::OmissionSum, 22, "Option35", "FilterOmissionSum", "遗漏数和", "遗漏数和", "遗漏期数和", "遗漏期数和", "Zynum",
     "Text26", "0", "99", "5", All, false},
    {M::SameLastDigitCount, 26, "Option41", "FilterSameLastDigitCount", "同尾个数", "同尾个数", "同尾个数", "同尾个数",
     "Modenum", "Text30", "0", "99", "5", All, false},
});
static_assert(kInfos.size() == ParamMemberCount, "a row for each parameter member");

// Each row stands at its member's index; the period rows are 0..PeriodRows - 1
// but AllParamsRow, each once, and only the custom interval has none.
constexpr bool rowsInPlace() {
    std::array<int, PeriodRows> used{};
    int without = 0;
    for (size_t i = 0; i < kInfos.size(); ++i) {
        const ParamInfo& p = kInfos[i];
        if (int(p.member) != int(i)) return false;
        if (p.row < 0) {
            if (p.member != M::CustomInterval) return false;
            ++without;
            continue;
        }
        // The post-increment yields the earlier count, so a second use of a row fails. With 26
        // members on 26 allowed combos, no repeat also means no gap, and paramOfRow finds a member
        // for each.
        if (p.row >= PeriodRows || p.row == AllParamsRow || used[size_t(p.row)]++) return false;
    }
    return without == 1;
}
static_assert(rowsInPlace(), "rows out of place: see rowsInPlace");

// boxNumber drops just these four characters; another space, such as a no-break space, stays in
// the text and ends the number there.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

}  // namespace

const std::array<ParamInfo, ParamMemberCount>& paramInfos() { return kInfos; }

// The index is not checked, so m must be a real member; rowsInPlace guarantees that the row found
// carries it.
const ParamInfo& paramInfo(ParamMember m) { return kInfos[size_t(m)]; }

const ParamInfo* paramOfRow(int row) {
    if (row < 0 || row >= PeriodRows || row == AllParamsRow) return nullptr;
    for (const ParamInfo& p : kInfos)
        if (p.row == row) return &p;
    return nullptr;
}

namespace {

// The orders of the rows with a history column: each such row once.
constexpr int RowsWithColumn = PeriodRows - 1;
using RowOrder = std::array<int, RowsWithColumn>;

// An order has as many entries as there are allowed rows, 26, so ruling out strays and repeats
// also proves that none is missing.
constexpr bool everyRowOnce(const RowOrder& order) {
    std::array<int, PeriodRows> seen{};
    for (int r : order)
        if (r < 0 || r >= PeriodRows || r == AllParamsRow || seen[size_t(r)]++) return false;
    return true;
}

// Row 21, the AC value, comes right after 8 here; in the other two orders it follows 19.
constexpr auto kBoundsOrder =
    std::to_array<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 10, 11, 12, 13, 14, 17, 18, 19, 22, 23, 24, 25, 9, 15, 16, 26});
constexpr auto kValueListOrder =
    std::to_array<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 17, 18, 19, 21, 22, 23, 24, 25, 9, 15, 16, 26});
// Differs from the value list order only in rows 22 to 25, which run downwards here.
constexpr auto kScreenOrder =
    std::to_array<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 17, 18, 19, 21, 25, 24, 23, 22, 9, 15, 16, 26});
static_assert(everyRowOnce(kBoundsOrder) && everyRowOnce(kValueListOrder) && everyRowOnce(kScreenOrder),
              "each order holds every row with a history column once");

}  // namespace

// Built on the first call and kept, so callers may hold the reference.
const std::vector<int>& boundsRowOrder() {
    static const std::vector<int> order(kBoundsOrder.begin(), kBoundsOrder.end());
    return order;
}

const std::vector<int>& valueListRowOrder() {
    static const std::vector<int> order(kValueListOrder.begin(), kValueListOrder.end());
    return order;
}

const std::vector<int>& screenRowOrder() {
    static const std::vector<int> order(kScreenOrder.begin(), kScreenOrder.end());
    return order;
}

const std::vector<PeriodItem>& periodItems() {
    static const std::vector<PeriodItem> items = [] {
        std::vector<PeriodItem> v{{QStringLiteral("前所有期"), 0}};
        // Item k stands for 10 * k draws, so an item's place in the list and its period convert
        // into each other; item 0 is the whole history.
        for (int k = 1; k <= 20; ++k) v.push_back({QStringLiteral("前%1期").arg(10 * k), 10 * k});
        return v;
    }();
    return items;
}

QString periodPlaceholder() { return QStringLiteral("所有期"); }

// With 100 draws and a period of 30 the result is 70, so draws 71 to 100 pass; with 50 draws and a
// period of 200 it is -150 and shuts none out.
int periodThreshold(int drawCount, int periodDraws) { return periodDraws == 0 ? 0 : drawCount - periodDraws; }

// Blanks go first, so "1 2" reads as 12. Whatever follows the number is ignored: "12abc" gives 12
// and "1.2.3" gives 1.2.
double boxNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) s += c;
    // &H1F gives 1 * 16 + 15 = 31. Another letter after the ampersand, or no digit after the
    // prefix, gives 0. A sign before the ampersand leads to the decimal branch, which finds no
    // digit and gives 0 too.
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar k = s[1].toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (!base) return 0;
        double v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d = s[i].isDigit() ? s[i].digitValue()
                          : (base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                              ? s[i].toUpper().unicode() - 'A' + 10
                              : -1;
            // A digit too large for the base ends the number as a stray letter would: &O18 gives
            // 1.
            if (d < 0 || d >= base) break;
            v = v * base + d;
        }
        return v;
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) num += s[i++];
    int digits = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) num += s[i++], ++digits;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) num += s[i++], ++digits;
    }
    // A lone sign or point is no number, while ".5" passes, since digits on either side of the
    // point count.
    if (!digits) return 0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exp += s[j++];
        int expDigits = 0;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) exp += s[j++], ++expDigits;
        // An exponent mark without digits is dropped instead of spoiling the number, so 5E and 5E+
        // both give 5.
        if (expDigits) num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number beyond the range of a double, such as 1E999, ends here as 0.
    return ok && std::isfinite(v) ? v : 0;
}

std::optional<int> toInt16(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const int mode = std::fegetround();
    // nearbyint obeys the current rounding mode, so halves go to the even number only with this
    // mode set; the caller's mode is put back right after the call.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    // Tested after rounding: 32767.4 fits as 32767, while 32767.5 becomes 32768 and is refused.
    if (r < -32768 || r > 32767) return std::nullopt;
    return int(r);
}

// A text without a leading number counts as 0, not as nullopt; nullopt means a number outside the
// 16-bit range, such as 40000.
std::optional<int> countOf(const QString& text) { return toInt16(boxNumber(text)); }

int intervalEnd(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The whole text must be a number here: "12abc" and "1 2" give 0, where boxNumber reads 12
    // from both.
    if (!ok) return 0;
    return toInt16(v).value_or(0);
}

bool acceptsKey(int k, bool list) { return common::filters::acceptsNumericKey(k, list); }

// Starts with every member enabled and shown, and each zone then takes away what it does not
// offer. A new member is therefore on in all zones until a case turns it off.
ZoneControls zoneControls(int zone) {
    ZoneControls z;
    z.option.fill(true);
    z.optionShown.fill(true);
    z.check.fill(true);
    z.boxes.fill(true);
    // Disables a member's button, tick box and value boxes together but leaves the button visible;
    // hiding goes through optionShown.
    auto off = [&z](std::initializer_list<ParamMember> ms) {
        for (ParamMember m : ms) z.option[size_t(m)] = z.check[size_t(m)] = z.boxes[size_t(m)] = false;
    };
    // ChkBt(6) and ChkBt(7) stay ticked and disabled: the back numbers of the
    // whole draw always count.
    for (int k = 1; k <= 7; ++k) {
        // All seven start disabled but shown. The front zone then enables 1 to 5, the back zone 1
        // and 2, and the whole draw none.
        z.chkBt[size_t(k)] = false;
        z.chkBtShown[size_t(k)] = true;
    }
    switch (zone) {
    case 2:
        z.historyTable = QStringLiteral("figHou");
        off({M::Count1To10, M::Count11To20, M::Count21Up, M::Position3, M::Position4, M::Position5, M::MaxGap,
             M::AcValue, M::SmallSum, M::BigSum, M::OddSum, M::EvenSum});
        // Its boxes stay as they are; only the button goes.
        z.option[size_t(M::CustomInterval)] = false;
        z.chkBt[1] = z.chkBt[2] = true;
        z.chkBtShown[6] = z.chkBtShown[7] = false;
        // option27Caption stays empty in this zone, so the disabled button keeps the caption it
        // had.
        z.option27 = false;
        z.option28Caption = QStringLiteral("历史同2号滤");
        z.option26Caption = QStringLiteral("历史同1号滤");
        z.firstLastCaption = QStringLiteral("首尾差值");
        break;
    case 1:
        z.historyTable = QStringLiteral("fig");
        for (int k = 1; k <= 5; ++k) z.chkBt[size_t(k)] = true;
        z.chkBtShown[6] = z.chkBtShown[7] = false;
        z.option27Caption = QStringLiteral("历史同5号滤");
        z.option28Caption = QStringLiteral("历史同4号滤");
        z.option26Caption = QStringLiteral("历史同3号滤");
        z.firstLastCaption = QStringLiteral("首尾差值");
        break;
    default:  // any other tab is the whole draw
        z.historyTable = QStringLiteral("figQuan");
        for (ParamMember m : {M::Position1, M::Position2, M::Position3, M::Position4, M::Position5}) {
            // Hidden, not disabled: option stays true for the positions, so the window has to read
            // optionShown as well.
            z.optionShown[size_t(m)] = false;
            z.check[size_t(m)] = z.boxes[size_t(m)] = false;
        }
        off({M::MaxGap});
        z.option27Caption = QStringLiteral("历史同6号滤");
        z.option28Caption = QStringLiteral("历史同5号滤");
        z.option26Caption = QStringLiteral("历史同4号滤");
        // The member changes its meaning with the caption: for the whole draw
        // ParamEvaluator::value compares the front numbers with the back ones instead of
        // subtracting first from last.
        z.firstLastCaption = QStringLiteral("前后区同号");
        break;
    }
    return z;
}

// Not a mirror of zoneControls: MaxGap computes in zones 2 and 3 although its controls are off
// there. An unknown zone computes nothing here, whereas zoneControls treats it as the whole draw.
bool memberComputes(ParamMember m, int zone) {
    switch (zone) {
    case 1: return true;
    case 2:
        switch (m) {
        case M::Count1To10:
        case M::Count11To20:
        case M::Count21Up:
        case M::AcValue:
        case M::SmallSum:
        case M::BigSum:
        case M::CustomInterval:
        case M::OddSum:
        case M::EvenSum: return false;
        default: return true;
        }
    case 3: return m != M::Position1 && m != M::Position2;
    default: return false;
    }
}

}  // namespace zonepick::lists
