/*
 * Packs bets into 64-bit values and checks them against the ranges of a Shape. The makers fill
 * those ranges, holds() tests every byte of a packed bet against them, and plays() adds the rule
 * on repeated numbers. save() and load() turn a Shape into a fixed 20-byte record and back.
 */
#include "common/betlist/shape.h"

namespace common::betlist {

Packed pack(const int* values, int count) {
    Packed p = 0;
    // The cast to one byte keeps a negative or large value out of its neighbours' places; {3, 10}
    // packs to 0x0A03. Values past the eighth are dropped.
    for (int i = 0; i < count && i < MaxPlaces; ++i) p |= Packed(std::uint8_t(values[i])) << (8 * i);
    return p;
}

std::vector<int> unpack(Packed bet, int count) {
    std::vector<int> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[size_t(i)] = place(bet, i);
    return v;
}

Shape Shape::twoZone(int frontSize, int backSize, int front, int back) {
    Shape s;
    s.kind = Kind::TwoZone;
    s.places = front + back;
    s.frontPlaces = front;
    for (int i = 0; i < s.places; ++i) {
        s.low[size_t(i)] = 1;
        // With sizes 35 and 12 and a 5 + 2 split, places 0..4 end at 35 and places 5..6 at 12.
        s.high[size_t(i)] = std::uint8_t(i < front ? frontSize : backSize);
    }
    return s;
}

Shape Shape::sixNumber(int size) {
    Shape s;
    s.kind = Kind::SixNumber;
    s.places = 6;
    s.frontPlaces = 6;
    for (int i = 0; i < 6; ++i) {
        s.low[size_t(i)] = 1;
        s.high[size_t(i)] = std::uint8_t(size);
    }
    return s;
}

Shape Shape::digits(int positions) {
    Shape s;
    s.kind = Kind::Digits;
    s.places = positions;
    s.frontPlaces = positions;
    for (int i = 0; i < positions; ++i) {
        s.low[size_t(i)] = 0;
        s.high[size_t(i)] = 9;
    }
    return s;
}

bool Shape::holds(Packed bet) const {
    for (int i = 0; i < MaxPlaces; ++i) {
        const int v = place(bet, i);
        if (i >= places) {
            if (v != 0) return false;
        } else if (v < low[size_t(i)] || v > high[size_t(i)]) {
            return false;
        }
    }
    return true;
}

bool Shape::plays(Packed bet) const {
    if (!holds(bet)) return false;
    if (kind == Kind::Digits) return true;
    // Run once per zone, so 5 in front and 5 in back pass, while a second 5 in front finds bit 5
    // already set.
    auto distinct = [bet](int from, int to) {
        std::uint64_t seen = 0;
        for (int i = from; i < to; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << (place(bet, i) & 63);
            if (seen & bit) return false;
            seen |= bit;
        }
        return true;
    };
    // Numbers above 63 never stand in a game's shape, so holds() kept them out.
    return distinct(0, frontPlaces) && distinct(frontPlaces, places);
}

QByteArray Shape::save() const {
    QByteArray b;
    b.append(char(1));  // layout version
    b.append(char(kind));
    b.append(char(places));
    b.append(char(frontPlaces));
    // Unused places are written too, which keeps the length load() insists on.
    for (int i = 0; i < MaxPlaces; ++i) {
        b.append(char(low[size_t(i)]));
        b.append(char(high[size_t(i)]));
    }
    return b;
}

std::optional<Shape> Shape::load(const QByteArray& b) {
    if (b.size() != 4 + 2 * MaxPlaces || b[0] != char(1)) return std::nullopt;
    Shape s;
    const int k = std::uint8_t(b[1]);
    if (k < 1 || k > 3) return std::nullopt;
    s.kind = Kind(k);
    s.places = std::uint8_t(b[2]);
    s.frontPlaces = std::uint8_t(b[3]);
    // Later loops index low and high by places, so it must stay within their eight entries.
    if (s.places < 1 || s.places > MaxPlaces || s.frontPlaces > s.places) return std::nullopt;
    for (int i = 0; i < MaxPlaces; ++i) {
        s.low[size_t(i)] = std::uint8_t(b[4 + 2 * i]);
        s.high[size_t(i)] = std::uint8_t(b[5 + 2 * i]);
    }
    return s;
}

}  // namespace common::betlist
