#pragma once
// Watches, as a user looking at the screen would, for the progress dialog
// of a long command: every 10 ms while this thread's events run, it notes
// the first visible progress dialog (when since the watch began, its title
// and text) and, when told to, presses its Cancel button once.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <functional>

namespace testing_support {

class ProgressWatch {
public:
    explicit ProgressWatch(bool pressCancel) : pressCancel_(pressCancel) {
        clock_.start();
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start();
    }

    // Called once the dialog has been seen (and Cancel pressed, if told to).
    std::function<void()> onSeen;

    qint64 shownAfterMs = -1;  // -1: never seen
    QString title, label;
    std::atomic<bool> seen{false};

private:
    void look() {
        if (seen) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (!d || !d->isVisible()) continue;
            shownAfterMs = clock_.elapsed();
            title = d->windowTitle();
            label = d->labelText();
            if (pressCancel_)
                for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                    if (b->text() == QStringLiteral("取消")) b->click();
            seen = true;
            poll_.stop();
            if (onSeen) onSeen();
            return;
        }
    }

    bool pressCancel_;
    QElapsedTimer clock_;
    QTimer poll_;
};

}  // namespace testing_support
