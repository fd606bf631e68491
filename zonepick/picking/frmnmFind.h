#pragma once
// The saved-picks picker of zonepick: the shared picker over SAVE, showing
// the front picks of each set; a choice also goes to SelectedSaveRow of the
// hand-off state, and a delete or rename takes all four parts of a set.

#include "common/shell/frmnmFind.h"

namespace zonepick::picking {

class frmnmFind : public common::frmnmFind {
    Q_OBJECT
public:
    // `path`: the user's numsave.mdb.
    explicit frmnmFind(const QString& path, QWidget* parent = nullptr);

protected:
    void chosen(int idx) override;
};

}  // namespace zonepick::picking
