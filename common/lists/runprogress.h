#pragma once
// The progress dialog of a long list run (a build or a filter): it shows once
// the run has taken a second and offers Cancel. The run's thread pumps events
// from inside the run, so no user input may start another command meanwhile:
// until the dialog shows, user input waits in the queue, and once it shows it
// is application modal and only its Cancel button takes input.

#include <QProgressDialog>
#include <QString>

#include <functional>
#include <utility>

namespace common {
inline namespace lists {

class RunProgress {
public:
    RunProgress(const QString& title, const QString& label, QWidget* parent);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // The callback a run polls with (done, total); false once cancelled.
    std::function<bool(long long, long long)> hook();

    // True while a run is under way. Timers still fire while a run pumps
    // events, and nothing may then close the window that runs it.
    static bool running();
    // How many runs the user has cancelled so far: a caller that runs
    // several in a row (a template replay) stops after a cancel.
    static int cancelledRuns();

    // Counts a run that shows a progress window of its own as under way.
    class Running {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

private:
    Running running_;
    QProgressDialog dlg_;
};

// A window's own command on its list: the change it brings is shown by the
// window's refresh when it ends, not by the list's change signal meanwhile.
class OwnCommand {
public:
    explicit OwnCommand(int& count) : count_(count) { ++count_; }
    ~OwnCommand() { --count_; }
    OwnCommand(const OwnCommand&) = delete;
    OwnCommand& operator=(const OwnCommand&) = delete;

private:
    int& count_;
};

// Runs `run(hook)` as a window's own command (counted in `ownCommands`)
// under a progress dialog; what `run` returns comes back.
template <typename Run>
auto runOwnCommand(int& ownCommands, const QString& title, const QString& label, QWidget* parent, Run&& run) {
    OwnCommand own(ownCommands);
    RunProgress progress(title, label, parent);
    return std::forward<Run>(run)(progress.hook());
}

}  // namespace lists
}  // namespace common
