#pragma once
// The progress window of a list build ("组合排列进度栏"): a blue bar that
// grows one unit every s bets (see progressStep) and a Cancel button. It
// shows once the build has taken a second; until then user input waits, and
// once shown it is application modal, so nothing but Cancel runs meanwhile.
// Cancel ends the build, and the list stays as it was.

#include "common/betlist/parallel.h"
#include "common/lists/runprogress.h"

#include <QDialog>
#include <QElapsedTimer>

class QPushButton;

namespace digitpick::listwindows {

class Dialog : public QDialog {
    Q_OBJECT
public:
    // The window of a build of n bets; it shows after `showAfterMs`.
    explicit Dialog(long long n, QWidget* parent = nullptr, int showAfterMs = 1000);
    ~Dialog() override;

    // The callback the build polls with (done, total): draws the bar, lets
    // events through; false once cancelled.
    betlist::Progress hook();

    long long barLength() const { return bar_; }

    QWidget* Picture1 = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;

private:
    common::RunProgress::Running running_;
    long long n_ = 0;
    long long bar_ = 0;
    bool cancelled_ = false;
    int showAfterMs_ = 1000;
    QElapsedTimer clock_;
};

}  // namespace digitpick::listwindows
