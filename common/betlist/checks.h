#pragma once
// Run-time checks of the engine's invariants (betlist.h, store.h), kept as
// the column database keeps its asserts: on in the debug and sanitizer
// builds (BETLIST_CHECKS=1, set for this folder by common/CMakeLists.txt),
// compiled out of the release and bench builds, where a checked condition is
// not evaluated at all. A failed check names itself and ends the process.

#include <cstdint>
#include <vector>

#ifndef BETLIST_CHECKS
#define BETLIST_CHECKS 0
#endif

#if BETLIST_CHECKS
#define BETLIST_CHECK(cond) ((cond) ? (void)0 : ::common::betlist::checkFailed(#cond, __FILE__, __LINE__))
#else
#define BETLIST_CHECK(cond) ((void)sizeof(!(cond)))
#endif

namespace common::betlist {

inline constexpr bool kChecks = BETLIST_CHECKS != 0;

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

struct ChunkState;

// A chunk state against its count of bets and the reason codes its list
// holds: flag blocks with no bit past the count, the remaining count and the
// rank index as its Excluded block says, code indexes within the dictionary
// and codes within the table.
void checkChunk(const ChunkState& s, std::uint32_t count, std::uint32_t codeLimit);

}  // namespace common::betlist
