/*
 * Shows a run's progress in a dialog fed by the run's own polling calls, and keeps shared counts
 * of active and cancelled runs.
 */
#include "common/lists/runprogress.h"

#include <QCoreApplication>

#include <algorithm>

namespace common {
inline namespace lists {

namespace {
int activeRuns = 0;
int cancelled = 0;
}  // namespace

bool RunProgress::running() { return activeRuns > 0; }

int RunProgress::cancelledRuns() { return cancelled; }

RunProgress::Running::Running() { ++activeRuns; }
RunProgress::Running::~Running() { --activeRuns; }

RunProgress::RunProgress(const QString& title, const QString& label, QWidget* parent)
    : dlg_(label, QStringLiteral("取消"), 0, 1000, parent) {
    dlg_.setWindowTitle(title);
    dlg_.setWindowModality(Qt::ApplicationModal);
    dlg_.setMinimumDuration(1000);
    // Otherwise reaching 1000 would reset and hide the dialog while the run may still be working.
    dlg_.setAutoClose(false);
    dlg_.setAutoReset(false);
}

RunProgress::~RunProgress() {
    // Counted before reset(), which clears the cancelled flag.
    if (dlg_.wasCanceled()) ++cancelled;
    dlg_.reset();
}

std::function<bool(long long, long long)> RunProgress::hook() {
    return [this](long long done, long long total) {
        // Scaled to thousandths: 250000 of 1000000 gives 250; an unknown total shows 0.
        dlg_.setValue(total > 0 ? int(std::min<long long>(1000, done * 1000 / total)) : 0);
        QCoreApplication::processEvents(dlg_.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !dlg_.wasCanceled();
    };
}

}  // namespace lists
}  // namespace common
