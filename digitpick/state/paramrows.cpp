#include "digitpick/state/paramrows.h"

namespace digitpick::state {

namespace {

using M = DigitParam;

// clang-format off
constexpr auto kParams = std::to_array<DigitParamInfo>({
    {M::Sum, "FilterSum", "OptSh", -1, "各位数和", "各位数和", "txtSh", 0, 1, 2, 3, 0, 0, "Sumnum", "sh_1", "sh_2", "Sh", "99", "15"},
    {M::BigCount, "FilterBigCount", "OptDs", -1, "大数个数", "大数个数", "txtDS", 0, 1, 2, 3, 1, 1, "Bignum", "ds_1", "ds_2", "DS", "9", "3"},
    {M::OddCount, "FilterOddCount", "OptJs", -1, "奇数个数", "奇数个数", "txtJs", 0, 1, 2, 3, 2, 2, "Jnum", "js_1", "js_2", "Js", "9", "3"},
    {M::SameNeighbourCount, "FilterSameNeighbourCount", "OptLt", -1, "连同号个数", "连同号个数", "txtLt", 0, 1, 2, 3, 3, 3, "Seqnum", "lth_1", "lth_2", "Lt", "9", "3"},
    {M::ConsecutiveCount, "FilterConsecutiveCount", "OptLs", -1, "连顺号个数", "连顺号个数", "txtLs", 0, 1, 2, 3, 4, 4, "Arrnum", "lsh_1", "lsh_2", "Ls", "9", "3"},
    {M::ReverseConsecutiveCount, "FilterReverseConsecutiveCount", "OptNs", -1, "逆顺号个数", "逆顺号个数", "txtNs", 0, 1, 2, 3, 5, 5, "Farrnum", "nsh_1", "nsh_2", "Ns", "9", "3"},
    {DigitParam(6), "FilterPosition1", "OptW", 0, "第1位", nullptr, "txtW", 0, 1, 21, 14, 6, 6, "fig1", "1z_1", "1z_2", "w1", "9", "3"},
    {DigitParam(7), "FilterPosition2", "OptW", 1, "第2位", nullptr, "txtW", 2, 3, 22, 15, 7, 7, "fig2", "2z_1", "2z_2", "w2", "9", "3"},
    {DigitParam(8), "FilterPosition3", "OptW", 2, "第3位", nullptr, "txtW", 4, 5, 23, 16, 8, 8, "fig3", "3z_1", "3z_2", "w3", "9", "3"},
    {DigitParam(9), "FilterPosition4", "OptW", 3, "第4位", nullptr, "txtW", 6, 7, 24, 17, 9, 9, "fig4", "4z_1", "4z_2", "w4", "9", "3"},
    {DigitParam(10), "FilterPosition5", "OptW", 4, "第5位", nullptr, "txtW", 8, 9, 25, 18, 10, 10, "fig5", "5z_1", "5z_2", "w5", "9", "3"},
    {DigitParam(11), "FilterPosition6", "OptW", 5, "第6位", nullptr, "txtW", 10, 11, 26, 19, 11, 11, "fig6", "6z_1", "6z_2", "w6", "9", "3"},
    {DigitParam(12), "FilterPosition7", "OptW", 6, "第7位", nullptr, "txtW", 12, 13, 27, 20, 12, 12, "fig7", "7z_1", "7z_2", "w7", "9", "3"},
    {M::OddSum, "FilterOddSum", "Opt5c", 0, "奇数和", "奇数之和", "txt5c", 0, 1, 15, 10, 13, 13, "ZnumJ", "5v0_1", "5v0_2", "5c0", "9", "2"},
    {M::EvenSum, "FilterEvenSum", "Opt5c", 1, "偶数和", "偶数之和", "txt5c", 2, 3, 16, 11, 14, 14, "ZnumO", "5v1_1", "5v1_2", "5c1", "9", "2"},
    {M::BigSum, "FilterBigSum", "Opt5c", 2, "大数和", "大数之和", "txt5c", 4, 5, 17, 12, 15, 15, "ZnumD", "5v2_1", "5v2_2", "5c2", "9", "2"},
    {M::SmallSum, "FilterSmallSum", "Opt5c", 3, "小数和", "小数之和", "txt5c", 6, 7, 18, 13, 16, 16, "ZnumX", "5v3_1", "5v3_2", "5c3", "9", "2"},
    {M::OmissionSum, "FilterOmissionSum", "Opt5c", 4, "遗漏和", "遗漏数和", "txt5c", 8, 9, 19, 14, 17, 17, "ZnumY", "5v4_1", "5v4_2", "5c4", "9", "2"},
    {M::Mod3Count0, "FilterMod3Count0", "Opt3c", 0, "除3余0", "除3余0", "txt3c", 0, 1, 9, 6, 18, 18, "Div30", "3v0_1", "3v0_2", "3c0", "9", "3"},
    {M::Mod3Count1, "FilterMod3Count1", "Opt3c", 1, "除3余1", "除3余1", "txt3c", 2, 3, 10, 7, 19, 19, "Div31", "3v1_1", "3v1_2", "3c1", "9", "3"},
    {M::Mod3Count2, "FilterMod3Count2", "Opt3c", 2, "除3余2", "除3余2", "txt3c", 4, 5, 11, 8, 20, 21, "Div32", "3v2_1", "3v2_2", "3c2", "9", "3"},
    {M::DistinctDigitCount, "FilterDistinctDigitCount", "OptSzgs", -1, "数字个数", "数字个数", "txtSzgs", 0, 1, 2, 3, 21, 22, "Casenum", "szg_1", "szg_2", "Szgs", "9", "3"},
    {M::AcValue, "FilterAcValue", "OptAcz", -1, "AC值", "数字复杂度", "txtAcz", 0, 1, 2, 3, 22, 23, "Cpxnum", "fzd_1", "fzd_2", "Acz", "99", "5"},
    {M::RepeatCount, "FilterRepeatCount", "OptCsq", -1, "重上期个数", "重上期个数", "txtCsq", 0, 1, 2, 3, 23, 24, "Equlnum", "csq_1", "csq_2", "Csq", "9", "3"},
    {M::SameDigitCount, "FilterSameDigitCount", "OptThs", -1, "同号个数", "同号个数", "txtThs", 0, 1, 2, 3, 24, 25, "Thsnum", "Ths_1", "Ths_2", "Ths", "9", "3"},
    {M::Span, "FilterSpan", "OptZf", -1, "振幅极差", "振幅极差", "txtZf", 0, 1, 2, 3, 25, 26, "intZfnum", "zf_1", "zf_2", "zf", "9", "3"},
    {M::ParityAsLast, "FilterParityAsLast", "OptJot", -1, "奇偶同上期", "奇偶重上期", "txtCjo", 0, 1, 2, 3, 26, 27, "CnumJo", "Joc_1", "Joc_2", "Joc", "9", "3"},
    {M::BigSmallAsLast, "FilterBigSmallAsLast", "OptDxt", -1, "大小同上期", "大小重上期", "txtCdx", 0, 1, 2, 3, 27, 28, "CnumDx", "Dxc_1", "Dxc_2", "Dxc", "9", "3"},
    {M::RiseFallAsLast, "FilterRiseFallAsLast", "OptSjt", -1, "升降同上期", "升降重上期", "txtCsj", 0, 1, 2, 3, 28, 29, "CnumSj", "Sjc_1", "Sjc_2", "Sjc", "9", "3"},
});
// clang-format on
static_assert(kParams.size() == DigitParamCount, "a row for each parameter member");

// Each row stands at its member's index and tick box; the choosers are
// 0..DigitParamCount but AllRowsChooser, each once.
constexpr bool rowsInPlace() {
    std::array<int, DigitParamCount + 1> chooser{};
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const DigitParamInfo& p = kParams[i];
        if (int(p.member) != int(i) || p.check != int(i)) return false;
        if (p.combo < 0 || p.combo > DigitParamCount || p.combo == AllRowsChooser || chooser[std::size_t(p.combo)]++)
            return false;
    }
    return true;
}
static_assert(rowsInPlace(), "rows out of place: see rowsInPlace");

}  // namespace

const std::array<DigitParamInfo, DigitParamCount>& digitParams() { return kParams; }

const DigitParamInfo& digitParam(DigitParam m) { return kParams.at(std::size_t(m)); }

std::vector<DigitParam> rowsOfChooser(int chooser) {
    std::vector<DigitParam> out;
    for (const DigitParamInfo& p : kParams)
        if (chooser == AllRowsChooser || p.combo == chooser) out.push_back(p.member);
    return out;
}

}  // namespace digitpick::state
