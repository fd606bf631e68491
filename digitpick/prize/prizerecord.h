#pragma once
// The prize record a digit check leaves for the profit report: one text
// file per check in the user folder's `duijiang` (name and writing as
// common/prize/prizerecords.h gives them: UTF-8, CRLF, whole or nothing, a
// second record of the same second under its own name).
//
// Lines: date, time, "组号方式:组合缩水", the draw's issue and digits, one
// line per level row with its remaining winners, bets bought, cost, income,
// balance, "个人购买情况如下:", then the check's remaining bets (all of them,
// in the order shown) four a line.

#include "common/prize/prizerecords.h"
#include "digitpick/prize/prizecheck.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace digitpick::prize {

// "开奖结果" and the draw's digits one blank apart.
QString drawLine(const DigitDraw& draw);
// The lines before the bets, "个人购买情况如下:" last.
QStringList recordHeader(const QDateTime& when, const DigitDraw& draw, const PrizeSummary& summary);
// Writes the record of `check`, its remaining bets in `order`: each bet four
// blanks, its digits run together, five blanks; four bets a line, the last
// line holding what is left.
common::RecordWrite writeDigitPrizeRecord(const QString& userFolder, const QDateTime& when,
                                          const DigitPrizeCheck& check, Order order,
                                          const betlist::Progress& progress = {});

}  // namespace digitpick::prize
