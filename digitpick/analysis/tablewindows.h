#pragma once
// The table windows of the digit analysis board: the sortable parameter list
// FrmJcsarr, the co-occurrence tables FrmXg and the follow table FrmGs, each
// over the user's history and the game's positions.

#include "common/analysis/cooccurrencewindow.h"
#include "common/analysis/parameterlist.h"
#include "common/platform/alias.h"
#include "digitpick/analysis/analysisdata.h"

#include <QWidget>

class QTableView;

namespace common::platform {
class CellGridModel;
}

namespace digitpick::analysis {

// Its own rows of the history database, for the positions of the game; the
// copy goes into the user's folder.
class FrmJcsarr : public common::ParameterListWindow {
    Q_OBJECT
public:
    explicit FrmJcsarr(QWidget* parent = nullptr);
};

// The pair table of the digits over every draw; the triple table beside a digit 0..9 asked for.
class FrmXg : public common::CooccurrenceWindow {
    Q_OBJECT
public:
    explicit FrmXg(QWidget* parent = nullptr);
    void Form_Load() { XG2(); }
};

// The follow (FollowStep 0) or jump (1) table, built when it loads.
class FrmGs : public QWidget {
    Q_OBJECT
public:
    explicit FrmGs(QWidget* parent = nullptr);
    ~FrmGs() override;
    void Form_Load();
    const FollowGrid& table() const { return grid_; }

    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;

private:
    FollowGrid grid_;
};

}  // namespace digitpick::analysis
