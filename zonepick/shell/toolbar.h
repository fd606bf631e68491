#pragma once
// What the frame's toolbar prepares in the process state before it opens a
// list, rotation or prize-check window: plain code, no widgets.

#include <QString>

#include <vector>

namespace zonepick::shell {

// Combination-list thresholds: the face of btnZhss needs 6 numbers, its
// entry danshi 7, the six-number list fushi 8 (chosen plus bankers).
constexpr int ZhssThreshold = 6;
constexpr int DanshiThreshold = 7;
constexpr int FushiThreshold = 8;

bool listThresholdOk(int chosenCount, int bankerCount, int threshold);
// The refusal for a threshold: "您所选的码应该在5个以上方能组合。" for 6, then
// "...7个以上..." for 7 and "...8个以上..." for 8.
QString thresholdMessage(int threshold);

// "Xuanzhuancj" without bankers, "XuanzhuanDT" with them.
QString rotationDbName(int bankerCount);
QString rotationTableName(int bankerCount, int chosenCount, int code);
// Bankers first, then the chosen numbers, each in its order.
std::vector<int> rotationPool(const std::vector<int>& bankers, const std::vector<int>& chosen);
// The matrix code of a rotation command: z2b2 22 ... z5b4 54, the face of
// btnXzjz 54; 0 for any other key.
int rotationCode(const QString& key);

// The commands. Each acts on the process state and opens its window through
// the registered openers (childwindows.h); refusals go through the prompter.
void combinationList(int threshold);
void sixNumberList();
// False when the matrix was refused ("没有该矩阵公式，请试用其他公式").
bool rotationMatrix(int code, bool faceVariant);
void prizeCheck();
void sixNumberPrizeCheck();
// The maker's mail, the message page when no mail program starts.
void mailToMaker();

// Dispatch on the key alone; an unknown key does nothing.
void Toolbar2_ButtonClick(const QString& key);
void Toolbar2_ButtonMenuClick(const QString& key);

}  // namespace zonepick::shell
