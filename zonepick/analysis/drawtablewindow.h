#pragma once
// What the nine table windows share beyond the common frame: each builds its
// table once, when it loads, from the draws in memory, AnalysisZone and the
// zone sizes of that moment (loading the history first when it is not in
// memory), opens scrolled to its last row past forty draws, and copies itself
// into Print.xlsx in the user's folder.

#include "common/analysis/tablewindow.h"
#include "zonepick/analysis/drawtables.h"

#include <functional>

namespace zonepick::analysis {

class DrawTableWindow : public common::TableWindow {
    Q_OBJECT
public:
    void Form_Load();
    // The zone of the table shown (AnalysisZone when it loaded).
    int zone() const { return zone_; }

protected:
    using Builder = std::function<common::TableSheet(const TableInput&)>;
    DrawTableWindow(const char* name, const char* caption, double fontPoints, Builder build, QWidget* parent);

private:
    Builder build_;
    int zone_ = 0;
};

}  // namespace zonepick::analysis
