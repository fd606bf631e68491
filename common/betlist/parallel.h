#pragma once
// Running the chunks of a list on several threads. The calling thread works
// too, and it alone calls the progress hook, so a hook that pumps the event
// loop of a window (a progress dialog with Cancel) is safe.

#include <cstddef>
#include <functional>

#include "common/betlist/alias.h"

namespace common::betlist {

// Called every few ten thousand bets with the bets done so far and the
// whole; returning false cancels the work.
using Progress = std::function<bool(long long done, long long total)>;

// Threads used for list work: the hardware's count unless set (0 restores that).
int threadCount();
void setThreadCount(int n);

// Runs work(i) for every i in [0, count), each on some thread, and returns
// true when all ran. weight(i) is what task i adds to the progress count.
// After a cancel no task starts; the ones running finish, and the result is
// false. An exception in a task stops the others from starting and is
// rethrown here once every thread has stopped.
bool parallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<long long(std::size_t)>& weight, const Progress& progress, long long total,
                 long long doneBefore = 0);

}  // namespace common::betlist
