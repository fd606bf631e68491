#pragma once
// The co-occurrence lists of one zone: the pair list of the front numbers,
// the back numbers or the whole draw (where a back number is a number of its
// own, after the front numbers), and the triple list beside a front number
// the user names (not offered for the back zone). The zone is the one of the
// window that opened it, fixed while it is open; the draws and zone sizes are
// read anew for each list.

#include "common/analysis/cooccurrencewindow.h"

namespace zonepick::analysis {

class FrmXg : public common::CooccurrenceWindow {
    Q_OBJECT
public:
    // `zone`: AnalysisZone as the opener left it (1 front, 2 back, 3 whole).
    explicit FrmXg(int zone, QWidget* parent = nullptr);

    int zone() const { return zone_; }
    // Offers the triple list but for the back zone, then shows the pair list.
    void Form_Load();

private:
    int zone_;
};

// What a list of `zone` counts over the current history; nullopt for a zone
// other than 1, 2 and 3.
std::optional<common::CooccurrenceSource> cooccurrenceSource(int zone);

}  // namespace zonepick::analysis
