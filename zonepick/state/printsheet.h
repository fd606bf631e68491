#pragma once
// The purchase sheets of zonepick's lists: two-zone entries and the rotation
// entries, sent down the shared print roads (common/base/printsheet.h).

#include "common/base/printsheet.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zonepick::state {

using common::PrintRoad;

// "03 11 19 27 35" plus " + 04 09" when back numbers are given, then four blanks.
QString zuheEntry(const std::vector<int>& front, const std::vector<int>& back = {});
// A rotation entry: the text as it stands, then two blanks.
QString rowsEntry(const QString& text);

// The bets the open list window lists (ListRecordset; none: an empty sheet):
// five front numbers and the two back numbers when a bet has them, or six
// front numbers for a six-number list. With the last stored issue and the
// user folder of the process state.
PrintRoad PrintZuhe(int PerLine, bool SixNumbers);
// The rotation entries 1..EntryCount of the process state, the same way.
PrintRoad PrintRows(int PerLine, int EntryCount);

}  // namespace zonepick::state
