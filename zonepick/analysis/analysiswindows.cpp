#include "zonepick/analysis/analysiswindows.h"

#include "zonepick/session/childwindows.h"

#include <map>

namespace zonepick::analysis {

namespace {
std::map<AnalysisWindow, AnalysisOpener>& openers() {
    static std::map<AnalysisWindow, AnalysisOpener> table;
    return table;
}
}  // namespace

void setAnalysisWindowOpener(AnalysisWindow w, AnalysisOpener opener) {
    if (opener)
        openers()[w] = std::move(opener);
    else
        openers().erase(w);
}

bool hasAnalysisWindowOpener(AnalysisWindow w) { return openers().count(w) != 0; }

bool openAnalysisWindow(AnalysisWindow w, ShowHow how) {
    const auto it = openers().find(w);
    if (it == openers().end()) {
        session::tellNotAvailable();
        return false;
    }
    const AnalysisOpener opener = it->second;  // a copy: the opener may replace itself
    opener(how);
    return true;
}

}  // namespace zonepick::analysis
