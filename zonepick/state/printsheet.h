#pragma once
// The purchase sheets of zonepick's lists: two-zone entries and the rotation
// entries, sent down the shared print roads (common/base/printsheet.h).

#include "common/base/printsheet.h"
#include "common/platform/alias.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace common::platform {
class Recordset;
}

namespace zonepick::state {

using common::PrintRoad;

// "03 11 19 27 35" plus " + 04 09" when back numbers are given, then four blanks.
QString zuheEntry(const std::vector<int>& front, const std::vector<int>& back = {});
// A rotation entry: the text as it stands, then two blanks.
QString rowsEntry(const QString& text);

// Entries of every row of a bet list from its first row: fig1..fig5 and the
// back numbers fig6, fig7 when present, or fig1..fig6 for a six-number list.
QStringList zuheEntries(plat::Recordset& rows, bool sixNumbers);

// The open list (ListRecordset) and the rotation entries 1..EntryCount of the
// process state, with the last stored issue and the user folder of the state.
PrintRoad PrintZuhe(int PerLine, bool SixNumbers);
// The same for the rows a list window lists (no rows: an empty sheet).
PrintRoad PrintZuhe(plat::Recordset* rows, int PerLine, bool SixNumbers);
// The same for the entries (zuheEntry) of the bets a list window lists.
PrintRoad PrintZuhe(const QStringList& entries, int PerLine);
PrintRoad PrintRows(int PerLine, int EntryCount);

}  // namespace zonepick::state
