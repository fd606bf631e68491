#pragma once
// Designs and the wheels known for them without search.
//
// Design{v,k,x,y}: blocks of k points on v such that every x-set meets some
// block in at least y points (a covering design when x == y). A design and
// its complement (see constructions.h) are solved by the same wheel, so
// tables are grouped by the canonical one of the two.

#include "tools/wheelgen/bounds.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/constructions.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wheelgen {

// Blocks of k points on v such that every x-set meets one in at least y.
struct Design {
    int v = 0, k = 0, x = 0, y = 0;
    auto operator<=>(const Design&) const = default;
};

inline Design freeDesign(const WheelTable& t) { return {t.freeV(), t.freeK(), t.freeX(), t.freeY()}; }

inline bool valid(const Design& d) { return d.y >= 1 && d.y <= d.x && d.x <= d.v && d.y <= d.k && d.k <= d.v; }

inline std::optional<Design> complementOf(const Design& d) {
    Design c{d.v, d.v - d.k, d.v - d.x, d.v - d.k - d.x + d.y};
    if (!valid(c)) return std::nullopt;
    return c;
}

// The covering one of a design and its complement if there is one (its
// Schoenheim bound is the better bound), else the smaller.
inline Design canonical(const Design& d) {
    auto c = complementOf(d);
    if (!c) return d;
    bool dCovers = d.x == d.y, cCovers = c->x == c->y;
    if (dCovers != cCovers) return dCovers ? d : *c;
    return *c < d ? *c : d;
}

// The better of the lower bounds of a design and of its complement.
inline std::uint64_t designBound(const Design& d) {
    std::uint64_t b = lowerBound(d.v, d.k, d.x, d.y);
    if (auto c = complementOf(d)) b = std::max(b, lowerBound(c->v, c->k, c->x, c->y));
    return b;
}

inline std::string designName(const Design& d) {
    auto n = [](int i) { return std::to_string(i); };
    if (d.x == d.y) return "C(" + n(d.v) + "," + n(d.k) + "," + n(d.y) + ")";
    return "L(" + n(d.v) + "," + n(d.k) + "," + n(d.x) + "," + n(d.y) + ")";
}

struct Wheel {
    std::vector<Mask> blocks;  // in the orientation of the job's design
    std::string how;
};

// Wheels known by construction for the design d (in d's orientation).
inline std::vector<Wheel> constructionsFor(const Design& d) {
    std::vector<Wheel> out;
    auto offer = [&](const Design& e, std::vector<Mask> blocks, const std::string& how) {
        if (e == d)
            out.push_back({std::move(blocks), how});
        else if (complementOf(e) && *complementOf(e) == d)
            out.push_back({complementBlocks(blocks, d.v), "complements of " + how});
    };
    for (int q : {2, 3, 4}) {
        Design e{q * q + 1, q + 1, 3, 3};
        if (d == e || (complementOf(e) && *complementOf(e) == d))
            offer(e, inversivePlane(q),
                  "3-(" + std::to_string(e.v) + "," + std::to_string(e.k) + ",1) inversive plane of order " +
                      std::to_string(q));
    }
    for (int m : {3, 4}) {
        Design e{1 << m, 4, 3, 3};
        if (d == e || (complementOf(e) && *complementOf(e) == d))
            offer(e, booleanQuadruples(m), "Steiner quadruple system of GF(2)^" + std::to_string(m));
    }
    for (const BaseBlockWheel& w : baseBlockWheels()) {
        Design e{w.v, w.k, w.t, w.t};
        if (d == e || (complementOf(e) && *complementOf(e) == d))
            offer(e, developBaseBlockWheel(w),
                  std::to_string(w.base.size()) + " base blocks developed under Z" + std::to_string(w.n) +
                      (w.v > w.n ? "+" + std::to_string(w.v - w.n) + "fixed" : "") +
                      (w.multiplier > 1 ? " x" + std::to_string(w.multiplier) : ""));
    }
    return out;
}

}  // namespace wheelgen
