#pragma once
// What a bet of a list looks like: how many numbers it holds, how they split
// into zones, and the range each place takes. A bet is packed into 64 bits,
// one byte per place, place 0 in the lowest byte; unused places are 0. So two
// bets are the same, place by place, exactly when their packed values are
// equal.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/betlist/alias.h"

namespace common::betlist {

using Packed = std::uint64_t;
constexpr int MaxPlaces = 8;

inline int place(Packed bet, int i) { return int((bet >> (8 * i)) & 0xFF); }
// Values must lie in 0..255; the result of other values is unspecified.
Packed pack(const int* values, int count);
inline Packed pack(const std::vector<int>& v) { return pack(v.data(), int(v.size())); }
template <std::size_t N>
Packed pack(const std::array<int, N>& v) {
    return pack(v.data(), int(N));
}
std::vector<int> unpack(Packed bet, int count);

// Set bits of x, inlined: without the popcnt instruction of the target the
// compiler's own count is a library call, too slow for a loop over bets.
inline int bitCount(std::uint64_t x) {
#if defined(__POPCNT__)
    return __builtin_popcountll(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
#endif
}

// Bit n set for each value n (1..63) at places [from, to); 0 and values
// above 63 set nothing, so they never match a number.
// The bit of each byte value, looked up: a lookup per place is a few times
// cheaper than the shift and test it stands for, in every filter's loop.
inline constexpr std::array<std::uint64_t, 256> kNumberBit = [] {
    std::array<std::uint64_t, 256> t{};
    for (unsigned v = 1; v < 64; ++v) t[v] = std::uint64_t{1} << v;
    return t;
}();
inline std::uint64_t maskOf(Packed bet, int from, int to) {
    std::uint64_t m = 0;
    for (int i = from; i < to; ++i) m |= kNumberBit[(bet >> (8 * i)) & 0xFF];
    return m;
}

struct Shape {
    enum class Kind : std::uint8_t {
        TwoZone = 1,    // front numbers then back numbers (5 + 2)
        SixNumber = 2,  // one zone of six numbers
        Digits = 3,     // one digit 0..9 per position, 3 to 7 positions
    };
    Kind kind = Kind::TwoZone;
    int places = 7;       // numbers per bet, 1..8
    int frontPlaces = 5;  // places of the first zone; the rest are the second zone
    // Range of each place as the game gives it. Lists read from text may hold
    // other values; the engine stores any 0..255 and never rejects them.
    std::array<std::uint8_t, MaxPlaces> low{};
    std::array<std::uint8_t, MaxPlaces> high{};

    static Shape twoZone(int frontSize, int backSize, int front = 5, int back = 2);
    static Shape sixNumber(int size);
    static Shape digits(int positions);

    int backPlaces() const { return places - frontPlaces; }
    bool holds(Packed bet) const;
    // A bet the game can be played with: holds() and, but for digit lists,
    // no number twice in a zone.
    bool plays(Packed bet) const;
    bool operator==(const Shape& o) const {
        return kind == o.kind && places == o.places && frontPlaces == o.frontPlaces && low == o.low && high == o.high;
    }

    QByteArray save() const;
    static std::optional<Shape> load(const QByteArray& data);
};

}  // namespace common::betlist
