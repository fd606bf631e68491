#pragma once
// The size of the pages of every database file the programs make, by the
// platform layer at run time and by mkdb for the template databases, so a
// template copied for a user stores its lists as a file made new does. It
// needs nothing else, for mkdb includes it alone.
//
// A list's flag block is 8 KiB. At 16 KiB a page holds one such block
// stored plain, never two (their rows' heads take a few dozen bytes more
// than the page has), so a filter leaving scattered marks wrote, logged and
// copied a page for each block; at 32 KiB three share one.

namespace common::platform {

inline constexpr int kDatabasePageSize = 32768;

}  // namespace common::platform
