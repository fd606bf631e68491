#pragma once
// The progress dialog of a long list run lives in common/lists/runprogress.h.

#include "common/lists/runprogress.h"

#include <utility>

namespace zonepick::lists {
using common::OwnCommand;
using common::runOwnCommand;
using common::RunProgress;

// A filter run of a list window, as its own command under the filter's
// progress dialog. The grid may go on painting while the dialog pumps
// events: it holds the list as it stood before the run, which the run does
// not touch until it lands whole.
template <typename Run>
auto runFilterCommand(int& ownCommands, QWidget* parent, Run&& run) {
    return runOwnCommand(ownCommands, QStringLiteral("过滤"), QStringLiteral("正在过滤…"), parent,
                         std::forward<Run>(run));
}
}  // namespace zonepick::lists
