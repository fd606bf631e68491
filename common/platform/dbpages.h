#pragma once
// The size of the pages of every database file the programs make, by the
// platform layer at run time and by mkdb for the template databases, so a
// template copied for a user stores its lists as a file made new does. It
// needs nothing else, for mkdb includes it alone.

namespace common::platform {

inline constexpr int kDatabasePageSize = 16384;

}  // namespace common::platform
