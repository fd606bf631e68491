#pragma once
// The saved-selection picker of digitpick: the shared picker over SAVE with
// its 79 columns (the positions the game lacks hidden). The chosen set's idx
// is left in SelectedSaveRow.

#include "common/shell/frmnmFind.h"

namespace digitpick::picking {

// Headings of SAVE's columns: "选号保存名", "p位选号个", "p位选k码", "序号".
QStringList savedSetHeadings();

class frmnmFind : public common::frmnmFind {
    Q_OBJECT
public:
    // `path`: the user's numsave.mdb; `positions`: the game's positions.
    frmnmFind(const QString& path, int positions, QWidget* parent = nullptr);
};

// Shows a picker on the user's numsave.mdb, modal; the idx chosen, 0 for none.
int pickSavedSet(QWidget* parent);

}  // namespace digitpick::picking
