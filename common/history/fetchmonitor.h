#pragma once
// What the online update and the downloads report while they fetch, to
// whoever shows it: the window's progress dialog, or a test.

#include <QString>
#include <QtGlobal>

namespace common {
inline namespace history {

class FetchMonitor {
public:
    virtual ~FetchMonitor() = default;
    // A new stage of the work (one page, one file): its text and how many of
    // `total` stages are done (total 0: a single transfer measured in
    // bytes). False once the user cancelled.
    virtual bool stage(const QString& text, int done, int total) = 0;
    // Polled while a transfer waits: bytes so far and the size the server
    // announced (-1 while unknown). False once the user cancelled.
    virtual bool transfer(qint64 received, qint64 total) = 0;
    // The fetching is over, whatever its outcome: called before the outcome
    // is told, so no message box opens under a progress dialog.
    virtual void finish() = 0;
};

}  // namespace history
}  // namespace common
