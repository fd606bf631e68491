#pragma once
// The three sortable parameter lists of zonepick: the front table `fig` (38
// columns), the back table `figHou` (20) and the whole-draw table `figQuan`
// (32), each column with its caption, and the window class of each list.

#include "common/analysis/parameterlist.h"

namespace zonepick::analysis {

common::ParameterListSetup frontParameterList();  // FrmJcsarr
common::ParameterListSetup backParameterList();   // FrmJcsarrHou
common::ParameterListSetup wholeParameterList();  // FrmJcsarrQuan

// The list of a setup over the user's history database, copied into the
// user's folder.
class ZoneParameterList : public common::ParameterListWindow {
    Q_OBJECT
protected:
    ZoneParameterList(common::ParameterListSetup setup, QWidget* parent);
};

}  // namespace zonepick::analysis
