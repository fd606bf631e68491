#pragma once
// `plat`: the short name every layer gives the platform stand-ins
// (common::platform), kept so that a call reads plat::prompter().

namespace common::platform {}
namespace plat = common::platform;
