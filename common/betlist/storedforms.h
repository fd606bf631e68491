#pragma once
// The stored forms of a chunk's parts, for the list store (store.cpp) that
// writes and reads them in its transactions: part 0 the numbers, 1..5 one
// flag block each (empty when every bit is clear), 6 the code dictionary
// (empty without codes), 7 the packed code indexes (empty without codes or
// with one code). A part is stored plain, or behind a tag byte as runs,
// repeating bits, patterns of the list's runs of bets or deflated, whichever
// is smaller; some parts are not stored at all where another says the same
// (the layouts of the dictionary in storedforms.cpp).

#include "common/betlist/betlist.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

namespace common::betlist {

constexpr int kParts = StoredParts;
static_assert(kParts == 1 + FlagCount + 2, "numbers, flags, dictionary, indexes");
constexpr int kDictPart = 1 + FlagCount;
constexpr int kIndexPart = kDictPart + 1;
constexpr int kExcludedPart = 1 + int(Flag::Excluded);
constexpr int kUndoPart = 1 + int(Flag::UndoCopy);

// One part's share of a list's digest; XOR makes it order-free and updatable.
std::uint64_t digestTerm(std::size_t chunk, int part, std::uint64_t sum);

// The bytes of part p of a chunk state (the numbers excepted), as views
// into the state's own memory where the layout allows.
struct PartBytes {
    const void* data = nullptr;
    std::size_t size = 0;
    QByteArray owned;
};

// Which parts of a chunk state say what another says, worked out once for
// all its parts.
struct Derived {
    bool indexes = false;      // the indexes are the Excluded bits (layout 2)
    bool excluded = false;     // the Excluded bits are read from the indexes (layout 3)
    bool undoIndexes = false;  // the one-bit indexes are the undo copy (layout 4)
    bool complement = false;   // the Excluded bits are the complement of the undo copy
};
Derived derivedOf(const ChunkState& s, std::uint32_t count);
// The dictionary's layout number for `d`.
std::uint32_t layoutOf(const Derived& d);
// Part p (1..7) of a chunk state as stored before its tag forms.
PartBytes partOf(const ChunkState& s, std::uint32_t count, int part, const Derived& derived);

// Where the runs of bets that agree but for their last two places start
// in a chunk, and their length (zero for none): a generated list's marks
// repeat from run to run.
struct BetRuns {
    std::size_t length = 0, first = 0;
};
BetRuns runsOf(const Packed* bets, std::uint32_t count, int places);

// Replaces the bytes of part p by a tag form where one is smaller.
void deflatePart(PartBytes& b, int part, BetRuns bets = {});
// Whether part p differs between two states of one chunk.
bool partChanged(const ChunkState& was, const ChunkState& now, int part, const Derived& dw, const Derived& dn);
// Reads the parts 1..7 of a chunk into `s`; false when they are not a
// well-formed state of `count` bets with codes below `codeLimit`.
bool decodeParts(const std::array<QByteArray, kParts>& parts, std::uint32_t count, std::uint32_t codeLimit,
                 ChunkState& s);

}  // namespace common::betlist
