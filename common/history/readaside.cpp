#include "common/history/readaside.h"

#include <QApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace common {
inline namespace history {

bool runAside(FetchMonitor& monitor, const QString& label, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    });
    bool go = monitor.stage(label, 0, 0);
    while (!done.load(std::memory_order_acquire)) {
        if (go && !monitor.transfer(0, -1)) go = false;
        // Until the dialog shows, input waits in the queue: no other command
        // may start while this one is under way.
        QCoreApplication::processEvents(
            QApplication::activeModalWidget() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    // A press heard in the last round, as the work ended, counts too.
    if (go && !monitor.transfer(0, -1)) go = false;
    monitor.finish();
    if (failure) std::rethrow_exception(failure);
    return go;
}

}  // namespace history
}  // namespace common
