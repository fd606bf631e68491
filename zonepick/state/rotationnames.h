#pragma once
// Names of the rotation-matrix (wheel) tables and the captions of the wheel
// menu items. Pure functions: the menus of Form1 and the frame's toolbar build
// the same names from the same counts, so a wheel found by one is found by
// the other.

#include <QString>

#include <array>

namespace zonepick::state {

// Database files beside the program, without extension.
inline constexpr const char* kBasicRotationDb = "Xuanzhuanjb";
inline constexpr const char* kSuperRotationDb = "Xuanzhuancj";
inline constexpr const char* kBankerRotationDb = "XuanzhuanDT";
inline constexpr const char* kSixRotationDb = "XuanzhuanF6";

// Codes xy ("中x保y") in menu order.
inline constexpr std::array<int, 6> kSuperRotationCodes = {22, 33, 43, 44, 53, 54};
inline constexpr std::array<int, 3> kBankerRotationCodes = {44, 54, 55};
inline constexpr std::array<int, 6> kSixRotationCodes = {44, 54, 55, 64, 65, 76};

// Pick counts for which the databases hold tables (bankers not counted in
// the chosen count of a banker wheel).
inline constexpr int kBasicRotationMin = 9, kBasicRotationMax = 22;
inline constexpr int kSuperRotationMin = 7, kSuperRotationMax = 20;
inline constexpr int kBankerRotationMinBankers = 1, kBankerRotationMaxBankers = 3;
inline constexpr int kBankerRotationMin = 5, kBankerRotationMax = 16;
inline constexpr int kSixRotationMin = 7, kSixRotationMax = 18;

// Wheel for ChosenCount numbers: "9".."22".
QString basicRotationTable(int chosenCount);
// ChosenCount as two digits, then the code: (9, 22) -> "0922".
QString superRotationTable(int chosenCount, int code);
// BankerCount, "D", ChosenCount + BankerCount, the code: (2, 10, 55) -> "2D1255".
QString bankerRotationTable(int bankerCount, int chosenCount, int code);
// "56", ChosenCount, the code: (12, 44) -> "561244".
QString sixRotationTable(int chosenCount, int code);

// The toolbar's wheel: the banker database and name with bankers marked,
// the super ones without.
QString toolbarRotationDb(int bankerCount);
QString toolbarRotationTable(int bankerCount, int chosenCount, int code);

// Pairs of back picks each wheel row is joined with; 0 below two picks.
qint64 backPairCount(int backCount);

// Designed caption of basic item meuRt(index), " 9数选4中3(&P)"; empty outside 9..22.
QString basicRotationCaption(int index);
// "12选 中2保2共计150注(&W)": rows x back pairs bets. Empty for an unknown code.
QString superRotationCaption(int chosenCount, int code, qint64 rows, int backCount);
// "2胆10拖 中5保5共计180注(&U)". Empty for an unknown code.
QString bankerRotationCaption(int bankerCount, int chosenCount, int code, qint64 rows, int backCount);
// "12选复6 中4保4共计80注,合计 960 元 (&U)": 12 yuan a row. Empty for an unknown code.
QString sixRotationCaption(int chosenCount, int code, qint64 rows);

}  // namespace zonepick::state
