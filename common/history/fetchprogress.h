#pragma once
// The wait cursor and progress dialog of the online update and the downloads.
// Nothing shows until the first stage; the dialog appears once the work has
// taken a second, application modal, and its Cancel button aborts the
// transfer under way. The fetch waits in an event loop, so the dialog keeps
// painting and answering meanwhile.

#include "common/history/fetchmonitor.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace common {
inline namespace history {

class FetchProgressDialog : public FetchMonitor {
public:
    FetchProgressDialog(const QString& title, QWidget* parent);
    ~FetchProgressDialog() override;
    FetchProgressDialog(const FetchProgressDialog&) = delete;
    FetchProgressDialog& operator=(const FetchProgressDialog&) = delete;

    bool stage(const QString& text, int done, int total) override;
    bool transfer(qint64 received, qint64 total) override;
    void finish() override;

private:
    QString title_;
    QPointer<QWidget> parent_;
    // Owned here, but a child of the window too: gone with it if the window goes first.
    QPointer<QProgressDialog> dlg_;
    bool byBytes_ = false;
    bool waitCursor_ = false;
};

}  // namespace history
}  // namespace common
