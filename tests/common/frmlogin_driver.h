#pragma once
// Answers the password dialog while it runs modal: each attempt is typed and
// OK pressed; nullopt presses Cancel. The driver acts once, at the dialog's
// next showing, and records what the text box held when it appeared.

#include "common/shell/frmLogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <vector>

namespace testing_support {

class LoginDriver {
public:
    explicit LoginDriver(std::vector<std::optional<QString>> attempts) : attempts_(std::move(attempts)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    bool shown() const { return shown_; }
    QString textAtShow() const { return textAtShow_; }
    bool echoHidden() const { return echoHidden_; }

private:
    void tick() {
        auto* d = qobject_cast<common::frmLogin*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        timer_.stop();
        shown_ = true;
        textAtShow_ = d->txtPassword->text();
        echoHidden_ = d->txtPassword->echoMode() == QLineEdit::Password;
        for (const auto& attempt : attempts_) {
            if (!d->isVisible()) break;
            if (!attempt) {
                d->cmdCancel->click();
            } else {
                d->txtPassword->setText(*attempt);
                d->cmdOK->click();
            }
        }
        // Still open after every attempt: give up as the user would.
        if (d->isVisible()) d->reject();
    }

    std::vector<std::optional<QString>> attempts_;
    QTimer timer_;
    bool shown_ = false;
    QString textAtShow_;
    bool echoHidden_ = false;
};

}  // namespace testing_support
