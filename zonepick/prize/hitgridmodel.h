#pragma once
// The grids of zonepick's prize checks show their bets through the shared
// class grid model, over the class check a hit check holds.

#include "common/prize/classgridmodel.h"

namespace zonepick::prize {

using HitGridModel = common::prize::ClassGridModel;

}  // namespace zonepick::prize
