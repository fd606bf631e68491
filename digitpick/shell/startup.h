#pragma once

#include "common/platform/alias.h"
// The start of digitpick: one running copy per user, then the start-up window.

namespace common::platform {
class SingleInstance;
}

namespace digitpick::shell {

// Shows the start-up window and lets later copies bring this one forward.
// False when another copy runs: the user has been told, that copy has been
// asked to come forward, and the process must end without an event loop.
bool startProgram(plat::SingleInstance& guard);

}  // namespace digitpick::shell
