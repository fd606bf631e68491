#include "zonepick/multiples/Gdanaganf.h"

#include "zonepick/shell/childwindows.h"

namespace zonepick {

void Gdanaganf::Command6_Click() { shell::tellNotAvailable(); }
void Gdanaganf::Command7_Click() { shell::tellNotAvailable(); }

}  // namespace zonepick
