#pragma once
// The questions of the six-number super filters, asked through the
// prompter. Each gives nullopt when the user leaves it (Cancel or an empty
// answer at any question, Cancel on a refusal, or the number 0), and the
// list is then left untouched.

#include <QString>

#include <optional>
#include <vector>

namespace zonepick::listwindows::six {

// The number filter's count, 1..6 ("相生/相克个数"); 2.5 counts 2.
std::optional<int> askNumberCount();
// `count` numbers from 1 to Bitnum, each asked "请输入第i个相克数"; a number
// already entered is refused and asked again.
std::optional<std::vector<int>> askNumbers(int count, int Bitnum);
// The group filters' total n (1..9) and group size k (1..n, a whole number).
std::optional<int> askGroupTotal();
std::optional<int> askGroupSize(int total);
// The history filters' number of draws N (a number, 0 or more), its
// default every stored draw.
std::optional<double> askHistoryDraws(int k, int drawCount);

}  // namespace zonepick::listwindows::six
