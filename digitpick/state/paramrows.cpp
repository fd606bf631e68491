/*
 * Holds one constant row of texts, keys and indexes for each DigitParam member and hands rows out
 * by member, by chooser or as a whole table. digitParam uses the member's number as the array
 * index, which is right only while the rows stand in enum order; rowsInPlace checks that during
 * compilation. Tick box and chooser numbers agree up to 19. Chooser 20 is AllRowsChooser and
 * belongs to no single row, so from Mod3Count2 on the chooser is one higher: check 20 has combo
 * 21, and check 28 has combo 29.
 */
#include "digitpick/state/paramrows.h"

namespace digitpick::state {

namespace {

using M = DigitParam;

// clang-format off
constexpr auto kParams = std::to_array<DigitParamInfo>({
    {M::Sum, "FilterSum", "各位数和", "各位数和", 0, 0, "Sumnum", "sh_1", "sh_2", "Sh", "99", "15"},
    {M::BigCount, "FilterBigCount", "大数个数", "大数个数", 1, 1, "Bignum", "ds_1", "ds_2", "DS", "9", "3"},
    {M::OddCount, "FilterOddCount", "奇数个数", "奇数个数", 2, 2, "Jnum", "js_1", "js_2", "Js", "9", "3"},
    {M::SameNeighbourCount, "FilterSameNeighbourCount", "连同号个数", "连同号个数", 3, 3, "Seqnum", "lth_1", "lth_2", "Lt", "9", "3"},
    {M::ConsecutiveCount, "FilterConsecutiveCount", "连顺号个数", "连顺号个数", 4, 4, "Arrnum", "lsh_1", "lsh_2", "Ls", "9", "3"},
    {M::ReverseConsecutiveCount, "FilterReverseConsecutiveCount", "逆顺号个数", "逆顺号个数", 5, 5, "Farrnum", "nsh_1", "nsh_2", "Ns", "9", "3"},
    {M::Position1, "FilterPosition1", "第1位", nullptr, 6, 6, "fig1", "1z_1", "1z_2", "w1", "9", "3"},
    {M::Position2, "FilterPosition2", "第2位", nullptr, 7, 7, "fig2", "2z_1", "2z_2", "w2", "9", "3"},
    {M::Position3, "FilterPosition3", "第3位", nullptr, 8, 8, "fig3", "3z_1", "3z_2", "w3", "9", "3"},
    {M::Position4, "FilterPosition4", "第4位", nullptr, 9, 9, "fig4", "4z_1", "4z_2", "w4", "9", "3"},
    {M::Position5, "FilterPosition5", "第5位", nullptr, 10, 10, "fig5", "5z_1", "5z_2", "w5", "9", "3"},
    {M::Position6, "FilterPosition6", "第6位", nullptr, 11, 11, "fig6", "6z_1", "6z_2", "w6", "9", "3"},
    {M::Position7, "FilterPosition7", "第7位", nullptr, 12, 12, "fig7", "7z_1", "7z_2", "w7", "9", "3"},
    {M::OddSum, "FilterOddSum", "奇数和", "奇数之和", 13, 13, "ZnumJ", "5v0_1", "5v0_2", "5c0", "9", "2"},
    {M::EvenSum, "FilterEvenSum", "偶数和", "偶数之和", 14, 14, "ZnumO", "5v1_1", "5v1_2", "5c1", "9", "2"},
    {M::BigSum, "FilterBigSum", "大数和", "大数之和", 15, 15, "ZnumD", "5v2_1", "5v2_2", "5c2", "9", "2"},
    {M::SmallSum, "FilterSmallSum", "小数和", "小数之和", 16, 16, "ZnumX", "5v3_1", "5v3_2", "5c3", "9", "2"},
    {M::OmissionSum, "FilterOmissionSum", "遗漏和", "遗漏数和", 17, 17, "ZnumY", "5v4_1", "5v4_2", "5c4", "9", "2"},
    {M::Mod3Count0, "FilterMod3Count0", "除3余0", "除3余0", 18, 18, "Div30", "3v0_1", "3v0_2", "3c0", "9", "3"},
    {M::Mod3Count1, "FilterMod3Count1", "除3余1", "除3余1", 19, 19, "Div31", "3v1_1", "3v1_2", "3c1", "9", "3"},
    {M::Mod3Count2, "FilterMod3Count2", "除3余2", "除3余2", 20, 21, "Div32", "3v2_1", "3v2_2", "3c2", "9", "3"},
    {M::DistinctDigitCount, "FilterDistinctDigitCount", "数字个数", "数字个数", 21, 22, "Casenum", "szg_1", "szg_2", "Szgs", "9", "3"},
    {M::AcValue, "FilterAcValue", "AC值", "数字复杂度", 22, 23, "Cpxnum", "fzd_1", "fzd_2", "Acz", "99", "5"},
    {M::RepeatCount, "FilterRepeatCount", "重上期个数", "重上期个数", 23, 24, "Equlnum", "csq_1", "csq_2", "Csq", "9", "3"},
    {M::SameDigitCount, "FilterSameDigitCount", "同号个数", "同号个数", 24, 25, "Thsnum", "Ths_1", "Ths_2", "Ths", "9", "3"},
    {M::Span, "FilterSpan", "振幅极差", "振幅极差", 25, 26, "intZfnum", "zf_1", "zf_2", "zf", "9", "3"},
    {M::ParityAsLast, "FilterParityAsLast", "奇偶同上期", "奇偶重上期", 26, 27, "CnumJo", "Joc_1", "Joc_2", "Joc", "9", "3"},
    {M::BigSmallAsLast, "FilterBigSmallAsLast", "大小同上期", "大小重上期", 27, 28, "CnumDx", "Dxc_1", "Dxc_2", "Dxc", "9", "3"},
    {M::RiseFallAsLast, "FilterRiseFallAsLast", "升降同上期", "升降重上期", 28, 29, "CnumSj", "Sjc_1", "Sjc_2", "Sjc", "9", "3"},
});
// clang-format on
static_assert(kParams.size() == DigitParamCount, "a row for each parameter member");

// Each row stands at its member's index and tick box; the choosers are
// 0..DigitParamCount but AllRowsChooser, each once.
constexpr bool rowsInPlace() {
    // One counter for each chooser number 0..29, so 30 slots for 29 rows; the slot of
    // AllRowsChooser stays unused.
    std::array<int, DigitParamCount + 1> chooser{};
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const DigitParamInfo& p = kParams[i];
        // Both numbers must equal the row's index: member because digitParam looks rows up by it,
        // check because the tick boxes are numbered like the members.
        if (int(p.member) != int(i) || p.check != int(i)) return false;
        // The range tests come first so that the counter is not read outside its array. The
        // increment yields the old count, so the first row with a chooser passes on 0 and a second
        // one with the same chooser fails on 1.
        if (p.combo < 0 || p.combo > DigitParamCount || p.combo == AllRowsChooser || chooser[std::size_t(p.combo)]++)
            return false;
    }
    // At this point 29 rows hold 29 different choosers out of 0..29 without 20, so none of the
    // permitted numbers is left without a row.
    return true;
}
// A swapped row or a chooser used twice stops the build, instead of pairing a tick box with
// another parameter's keys at run time.
static_assert(rowsInPlace(), "rows out of place: see rowsInPlace");

}  // namespace

// The table has static storage, so callers may keep the reference and the text pointers in its
// rows for the life of the program.
const std::array<DigitParamInfo, DigitParamCount>& digitParams() { return kParams; }

// at() throws std::out_of_range for a number cast to DigitParam that lies outside 0..28.
const DigitParamInfo& digitParam(DigitParam m) { return kParams.at(std::size_t(m)); }

bool usesLastDraw(DigitParam m) {
    // Each member is named and there is no default, so a compiler that checks switches over enums
    // can report a new member without a case.
    switch (m) {
    case M::RepeatCount:
    case M::ParityAsLast:
    case M::BigSmallAsLast:
    case M::RiseFallAsLast: return true;
    case M::Sum:
    case M::BigCount:
    case M::OddCount:
    case M::SameNeighbourCount:
    case M::ConsecutiveCount:
    case M::ReverseConsecutiveCount:
    case M::Position1:
    case M::Position2:
    case M::Position3:
    case M::Position4:
    case M::Position5:
    case M::Position6:
    case M::Position7:
    case M::OddSum:
    case M::EvenSum:
    case M::BigSum:
    case M::SmallSum:
    case M::OmissionSum:
    case M::Mod3Count0:
    case M::Mod3Count1:
    case M::Mod3Count2:
    case M::DistinctDigitCount:
    case M::AcValue:
    case M::SameDigitCount:
    case M::Span: return false;
    }
    // Reached just for a value that is none of the enumerators.
    return false;
}

// Chooser 21 gives Mod3Count2 alone, 20 gives all 29 members, and -1 or 30 gives an empty vector.
// The members come in tick box order, because the table is walked from the front.
std::vector<DigitParam> rowsOfChooser(int chooser) {
    std::vector<DigitParam> out;
    for (const DigitParamInfo& p : kParams)
        if (chooser == AllRowsChooser || p.combo == chooser) out.push_back(p.member);
    return out;
}

}  // namespace digitpick::state
