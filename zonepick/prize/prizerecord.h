#pragma once
// The prize record a check leaves for the profit report: one text file per
// check in the user folder's `duijiang`, named after the moment it was made
// ("16-8-10日14.5.33秒兑奖.txt"; a second record of the same second gets
// "-2" before "兑奖", and so on, so none replaces another). UTF-8, CRLF.
//
// Lines: date, time, the list's source (only for the four list names), the
// draw's issue and numbers, one line per level row with its remaining
// winners, bets bought, cost, income, balance, "个人购买情况如下:", then the
// remaining bets two a line.

#include "common/betlist/betlist.h"
#include "common/prize/prizerecords.h"
#include "zonepick/prize/prizecheck.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zonepick::prize {

// The folder of the records below a user folder.
QString recordFolder(const QString& userFolder);

// "组号方式:..." for the four list names (exact spelling), empty otherwise.
QString sourceLine(const QString& table);
// "开奖结果" and the draw, numbers unpadded: "开奖结果3 7 15 22 31  +  4 11".
QString drawLine(const DrawNumbers& draw);

// The lines before the bets, "个人购买情况如下:" last.
QStringList recordHeader(const QDateTime& when, const QString& table, const DrawNumbers& draw,
                         const PrizeSummary& summary);

using common::RecordWrite;

// Writes the record of `check` (its remaining bets in `order`) into the
// user's record folder, made when missing. The file appears whole or not at
// all (cancel or failure leaves no part of it).
RecordWrite writePrizeRecord(const QString& userFolder, const QDateTime& when, const QString& table,
                             const PrizeCheck& check, Order order, const betlist::Progress& progress = {});

}  // namespace zonepick::prize
