#include "common/history/fetchprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace common {
inline namespace history {

FetchProgressDialog::FetchProgressDialog(const QString& title, QWidget* parent) : title_(title), parent_(parent) {}

FetchProgressDialog::~FetchProgressDialog() { finish(); }

bool FetchProgressDialog::stage(const QString& text, int done, int total) {
    if (!dlg_) {
        // Created here, not before: its show timer starts with it, and no
        // dialog may appear over the questions asked before the work.
        dlg_ = new QProgressDialog(text, QStringLiteral("取消"), 0, 1, parent_);
        dlg_->setWindowTitle(title_);
        dlg_->setWindowModality(Qt::ApplicationModal);
        dlg_->setMinimumDuration(1000);
        dlg_->setAutoClose(false);
        dlg_->setAutoReset(false);
        // The dialog's own timer starts at its construction with the default
        // four seconds and is set anew only by a value at its minimum, which
        // a busy range never gets: it is shown from here a second on, however
        // its range and value go meanwhile.
        QTimer::singleShot(1000, dlg_, [d = dlg_.data()] {
            if (!d->wasCanceled() && !d->isVisible()) d->show();
        });
    }
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    if (dlg_->wasCanceled()) return false;
    dlg_->setLabelText(text);
    byBytes_ = total <= 0;
    if (byBytes_) {
        dlg_->setRange(0, 0);  // busy until the size is known
    } else {
        dlg_->setRange(0, total);
        dlg_->setValue(std::clamp(done, 0, total));
    }
    return !dlg_->wasCanceled();
}

bool FetchProgressDialog::transfer(qint64 received, qint64 total) {
    if (!dlg_) return true;
    if (byBytes_ && total > 0) {
        if (dlg_->maximum() != 1000) dlg_->setRange(0, 1000);
        dlg_->setValue(int(std::clamp<qint64>(received * 1000 / total, 0, 999)));
    }
    return !dlg_->wasCanceled();
}

void FetchProgressDialog::finish() {
    if (dlg_) {
        dlg_->hide();
        delete dlg_.data();
    }
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

}  // namespace history
}  // namespace common
