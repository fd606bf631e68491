#pragma once
// The progress dialog of a long list run lives in common/runprogress.h.

#include "common/runprogress.h"

namespace zonepick {
using common::RunProgress;
}  // namespace zonepick
