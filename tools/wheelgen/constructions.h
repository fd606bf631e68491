#pragma once
// Known constructions of wheels, used before any search.
//
//  - Inversive planes: the points of the projective line over GF(q^2) and
//    the images of its subline over GF(q) under the Moebius maps form a
//    3-(q^2+1, q+1, 1) design: every 3 points lie on exactly one circle. For
//    q = 3 and 4 these are C(10,4,3) = 30 and C(17,5,3) = 68.
//  - Boolean quadruples: in GF(2)^m the 4-sets {a,b,c,d} with a+b+c+d = 0
//    form a Steiner quadruple system 3-(2^m, 4, 1) (C(8,4,3) = 14,
//    C(16,4,3) = 140).
//  - Complements: a block meets a draw T in at least y points exactly when
//    its complement meets the complement of T in at least v-k-x+y points, so
//    the complements of an L(v,k,x,y) wheel form an L(v,v-k,v-x,v-k-x+y)
//    wheel. The complements of C(12,6,5) form L(12,6,7,6).
//  - Fewer points: dropping a point from a wheel on v+1 points (and putting
//    any other point in its place) leaves a wheel on v points.
//  - Split pools: when x > 2(y-1), any x drawn numbers put y of them in one
//    of two parts of the pool, so coverings C(a,k,y) and C(b,k,y) of the two
//    parts together form an L(a+b,k,x,y) wheel.
//
//  - Two points added: the rows of a C(v,k,t) wheel, and the rows of a
//    C(v,k-2,t-1) wheel each with both new points. A t-set with a new point
//    has at most t-1 old points, which lie in a row of the second wheel,
//    and that row holds both new points: C(v+2,k,t) <= C(v,k,t) +
//    C(v,k-2,t-1). The 3-(17,5,1) design and a C(17,3,2) wheel give
//    C(19,5,3).
//  - Developed base blocks: the images of a few rows under a group of the
//    points. When every t-set orbit holds a t-set inside some base block,
//    the images form a wheel of about |G| rows per base block.
//
// All of these are exact: every result still goes through the exhaustive
// check before it is used.

#include "tools/wheelgen/subsets.h"

#include <algorithm>
#include <bit>
#include <set>
#include <stdexcept>
#include <vector>

namespace wheelgen {

// The finite field GF(p^n), elements numbered 0..p^n-1 by their coefficient
// vectors in base p; built from the first primitive polynomial found, so the
// numbering is the same on every run.
class SmallField {
public:
    SmallField(int p, int n) : p_(p), n_(n) {
        size_ = 1;
        for (int i = 0; i < n; ++i) size_ *= p;
        if (p < 2 || size_ > 1024) throw std::invalid_argument("field too large");
        // Monic polynomials x^n + c_{n-1}x^{n-1} + ... + c_0, c encoded in base p.
        for (int c = 1; c < size_; ++c) {
            poly_.assign(static_cast<std::size_t>(n), 0);
            for (int i = 0, r = c; i < n; ++i, r /= p) poly_[static_cast<std::size_t>(i)] = r % p;
            if (poly_[0] == 0) continue;
            if (n == 1 || isPrimitive()) {
                buildTables();
                return;
            }
        }
        throw std::logic_error("no primitive polynomial");
    }

    int size() const { return size_; }
    int add(int a, int b) const { return add_[static_cast<std::size_t>(a * size_ + b)]; }
    int mul(int a, int b) const { return mul_[static_cast<std::size_t>(a * size_ + b)]; }
    int neg(int a) const { return sub(0, a); }
    int sub(int a, int b) const {
        for (int c = 0; c < size_; ++c)
            if (add(b, c) == a) return c;
        return -1;
    }
    int inv(int a) const {
        for (int c = 1; c < size_; ++c)
            if (mul(a, c) == 1) return c;
        return -1;
    }
    int pow(int a, int e) const {
        int r = 1;
        while (e-- > 0) r = mul(r, a);
        return r;
    }

private:
    std::vector<int> digits(int a) const {
        std::vector<int> d(static_cast<std::size_t>(n_));
        for (int i = 0; i < n_; ++i, a /= p_) d[static_cast<std::size_t>(i)] = a % p_;
        return d;
    }
    int number(const std::vector<int>& d) const {
        int a = 0;
        for (int i = n_ - 1; i >= 0; --i) a = a * p_ + d[static_cast<std::size_t>(i)];
        return a;
    }
    // Product modulo the polynomial, on coefficient vectors.
    int polyMul(int a, int b) const {
        std::vector<int> da = digits(a), db = digits(b), prod(static_cast<std::size_t>(2 * n_), 0);
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j)
                prod[static_cast<std::size_t>(i + j)] =
                    (prod[static_cast<std::size_t>(i + j)] +
                     da[static_cast<std::size_t>(i)] * db[static_cast<std::size_t>(j)]) %
                    p_;
        for (int d = 2 * n_ - 1; d >= n_; --d) {
            int c = prod[static_cast<std::size_t>(d)];
            if (!c) continue;
            prod[static_cast<std::size_t>(d)] = 0;
            // x^n = -(c_{n-1}x^{n-1} + ... + c_0)
            for (int i = 0; i < n_; ++i)
                prod[static_cast<std::size_t>(d - n_ + i)] =
                    ((prod[static_cast<std::size_t>(d - n_ + i)] - c * poly_[static_cast<std::size_t>(i)]) % p_ + p_) %
                    p_;
        }
        prod.resize(static_cast<std::size_t>(n_));
        return number(prod);
    }
    bool isPrimitive() const {
        // x generates all p^n - 1 units only when the polynomial is primitive.
        const int x = p_;  // the element x: coefficient 1 at degree 1
        int e = x, order = 1;
        while (e != 1 && order < size_) {
            e = polyMul(e, x);
            ++order;
        }
        return e == 1 && order == size_ - 1;
    }
    void buildTables() {
        add_.resize(static_cast<std::size_t>(size_ * size_));
        mul_.resize(static_cast<std::size_t>(size_ * size_));
        for (int a = 0; a < size_; ++a)
            for (int b = 0; b < size_; ++b) {
                std::vector<int> da = digits(a), db = digits(b);
                for (int i = 0; i < n_; ++i)
                    da[static_cast<std::size_t>(i)] =
                        (da[static_cast<std::size_t>(i)] + db[static_cast<std::size_t>(i)]) % p_;
                add_[static_cast<std::size_t>(a * size_ + b)] = number(da);
                mul_[static_cast<std::size_t>(a * size_ + b)] = polyMul(a, b);
            }
    }

    int p_, n_, size_ = 1;
    std::vector<int> poly_, add_, mul_;
};

// The 3-(q^2+1, q+1, 1) design of an inversive plane, q a prime or 4.
// Points 0..q^2-1 are the field elements, point q^2 is infinity.
inline std::vector<Mask> inversivePlane(int q) {
    int p = q, m = 1;
    if (q == 4)
        p = 2, m = 2;
    else if (q == 8)
        p = 2, m = 3;
    else if (q == 9)
        p = 3, m = 2;
    if (q * q + 1 > 32) throw std::invalid_argument("inversive plane too large");
    SmallField f(p, 2 * m);
    const int n = f.size(), inf = n;
    // The subfield GF(q): the elements with z^q = z.
    std::vector<int> line;
    for (int z = 0; z < n; ++z)
        if (f.pow(z, q) == z) line.push_back(z);
    line.push_back(inf);
    auto image = [&](int a, int b, int c, int d, int z) {
        if (z == inf) return c == 0 ? inf : f.mul(a, f.inv(c));
        int num = f.add(f.mul(a, z), b), den = f.add(f.mul(c, z), d);
        return den == 0 ? inf : f.mul(num, f.inv(den));
    };
    std::set<Mask> blocks;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c)
                for (int d = 0; d < n; ++d) {
                    if (f.sub(f.mul(a, d), f.mul(b, c)) == 0) continue;
                    Mask blk = 0;
                    for (int z : line) blk |= Mask{1} << image(a, b, c, d, z);
                    blocks.insert(blk);
                }
    return {blocks.begin(), blocks.end()};
}

// The Steiner quadruple system of the 4-sets of GF(2)^m summing to zero.
inline std::vector<Mask> booleanQuadruples(int m) {
    const int n = 1 << m;
    if (m < 2 || n > 32) throw std::invalid_argument("quadruple system too large");
    std::vector<Mask> blocks;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c) {
                int d = a ^ b ^ c;
                if (d > c) blocks.push_back((Mask{1} << a) | (Mask{1} << b) | (Mask{1} << c) | (Mask{1} << d));
            }
    return blocks;
}

// Turan's (v,4,3) system on three consecutive parts of sizes a, b, c: the
// triples inside a part, and those with two points in one part and the third
// in the next part round (the first after the last). Four points either put
// three in one part, or two in a part and one in the part after it (two pairs
// in parts i and i+1 hold the latter), so every 4-set holds a triple: blocks
// holding every triple form an L(a+b+c, k, 4, 3) wheel.
inline std::vector<Mask> turanTriples(int a, int b, int c) {
    const int v = a + b + c;
    if (a < 0 || b < 0 || c < 0 || v > 32) throw std::invalid_argument("Turan system too large");
    auto part = [&](int x) { return x < a ? 0 : x < a + b ? 1 : 2; };
    std::vector<Mask> out;
    for (int x = 0; x < v; ++x)
        for (int y = x + 1; y < v; ++y)
            for (int z = y + 1; z < v; ++z) {
                int n[3] = {0, 0, 0};
                ++n[part(x)], ++n[part(y)], ++n[part(z)];
                bool keep = false;
                for (int i = 0; i < 3; ++i) keep |= n[i] == 3 || (n[i] == 2 && n[(i + 1) % 3] == 1);
                if (keep) out.push_back((Mask{1} << x) | (Mask{1} << y) | (Mask{1} << z));
            }
    return out;
}

inline std::vector<Mask> complementBlocks(const std::vector<Mask>& blocks, int v) {
    const Mask full = (Mask{1} << v) - 1;
    std::vector<Mask> out;
    for (Mask b : blocks) out.push_back(full & ~b);
    return out;
}

// A wheel on points 0..v-1 with point `drop` removed: the points above it
// move down by one, and a block that held it takes the lowest point it does
// not hold instead (the highest with `highest`: the named groups fix the
// last points, so dropping the last point of a wheel they keep and filling
// from the top leaves a wheel they keep). Duplicate blocks are merged.
inline std::vector<Mask> dropPoint(const std::vector<Mask>& blocks, int v, int drop, bool highest = false) {
    std::set<Mask> out;
    const Mask low = (Mask{1} << drop) - 1;
    const Mask full = (Mask{1} << (v - 1)) - 1;
    for (Mask b : blocks) {
        bool had = (b >> drop) & 1;
        Mask nb = (b & low) | ((b >> 1) & ~low);
        const Mask free = ~nb & full;
        if (had && free) nb |= highest ? Mask{1} << (std::bit_width(free) - 1) : free & (~free + 1);
        out.insert(nb);
    }
    return {out.begin(), out.end()};
}

// Blocks of a wheel on a part of the pool, moved to start at point `offset`
// and filled up to k points with the lowest points outside the part, so that
// they fit a pool of v points.
inline std::vector<Mask> placePart(const std::vector<Mask>& blocks, int offset, int partSize, int k, int v) {
    std::vector<Mask> out;
    const Mask part = ((Mask{1} << partSize) - 1) << offset;
    const Mask full = (Mask{1} << v) - 1;
    for (Mask b : blocks) {
        Mask nb = b << offset;
        for (Mask free = full & ~part; popcount(nb) < k && free; free &= free - 1) nb |= free & (~free + 1);
        out.push_back(nb);
    }
    return out;
}

// The wheel of `wheel` (k-sets on points 0..v-1) and `smaller` ((k-2)-sets
// on the same points) on v+2 points: points v and v+1 join every row of
// `smaller`. Covers every t-set when the two cover every t-set and every
// (t-1)-set of the v points.
inline std::vector<Mask> addTwoPoints(const std::vector<Mask>& wheel, const std::vector<Mask>& smaller, int v) {
    if (v + 2 > 32) throw std::invalid_argument("pool too large");
    const Mask both = (Mask{1} << v) | (Mask{1} << (v + 1));
    std::set<Mask> out(wheel.begin(), wheel.end());
    for (Mask b : smaller) out.insert(b | both);
    return {out.begin(), out.end()};
}

// Every image of the base blocks under the group the generators (maps of
// the points 0..n-1, n = generator length) make: the closure of the blocks
// under the generators, which for a finite group is the union of the orbits.
inline std::vector<Mask> developBlocks(const std::vector<Mask>& base, const std::vector<std::vector<int>>& generators) {
    std::set<Mask> seen;
    std::vector<Mask> todo;
    for (Mask b : base)
        if (seen.insert(b).second) todo.push_back(b);
    while (!todo.empty()) {
        Mask b = todo.back();
        todo.pop_back();
        for (const auto& g : generators) {
            Mask img = 0;
            for (Mask m = b; m; m &= m - 1) {
                auto x = static_cast<std::size_t>(std::countr_zero(m));
                if (x >= g.size()) throw std::invalid_argument("generator too short");
                img |= Mask{1} << g[x];
            }
            if (seen.insert(img).second) todo.push_back(img);
        }
    }
    return {seen.begin(), seen.end()};
}

// Generators of Z_n with a multiplier on the points 0..n-1 (x -> x+1 and
// x -> a x mod n; a must be a unit mod n), points n..v-1 fixed.
inline std::vector<std::vector<int>> cyclicMaps(int v, int n, int multiplier) {
    int g = n, a = multiplier;
    while (a) g %= a, std::swap(g, a);
    if (n < 1 || n > v || v > 32 || g != 1) throw std::invalid_argument("bad cyclic group");
    std::vector<int> shift(static_cast<std::size_t>(v)), times(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x) {
        shift[static_cast<std::size_t>(x)] = x < n ? (x + 1) % n : x;
        times[static_cast<std::size_t>(x)] = x < n ? x * multiplier % n : x;
    }
    return {shift, times};
}

// Coverings developed from base blocks under Z_n with a multiplier (points
// n..v-1 fixed). The base blocks were chosen by an exact cover of the
// t-set orbits by block orbits (an integer program over the orbits, each
// block orbit costing its size); the smallest found is listed here.
struct BaseBlockWheel {
    int v, k, t;
    int n, multiplier;
    std::vector<std::vector<int>> base;
    std::size_t rows;  // after developing
};

inline std::vector<Mask> developBaseBlockWheel(const BaseBlockWheel& w) {
    std::vector<Mask> base;
    for (const auto& b : w.base) {
        Mask m = 0;
        for (int x : b) m |= Mask{1} << x;
        base.push_back(m);
    }
    return developBlocks(base, cyclicMaps(w.v, w.n, w.multiplier));
}

inline const std::vector<BaseBlockWheel>& baseBlockWheels() {
    static const std::vector<BaseBlockWheel> wheels = {
        // C(18,6,5): 34 orbits of Z18 with the multiplier 7 (order 3).
        {18,
         6,
         5,
         18,
         7,
         {{0, 1, 2, 3, 4, 11},   {0, 1, 2, 3, 5, 8},    {0, 1, 2, 3, 6, 15},  {0, 1, 2, 3, 7, 12},
          {0, 1, 2, 3, 9, 14},   {0, 1, 2, 3, 13, 16},  {0, 1, 2, 4, 5, 13},  {0, 1, 2, 4, 6, 8},
          {0, 1, 2, 4, 9, 15},   {0, 1, 2, 4, 10, 14},  {0, 1, 2, 4, 12, 16}, {0, 1, 2, 5, 6, 7},
          {0, 1, 2, 5, 9, 12},   {0, 1, 2, 5, 11, 16},  {0, 1, 2, 6, 10, 14}, {0, 1, 2, 6, 12, 16},
          {0, 1, 2, 7, 8, 9},    {0, 1, 2, 7, 10, 13},  {0, 1, 2, 8, 14, 16}, {0, 1, 2, 9, 10, 11},
          {0, 1, 2, 10, 12, 14}, {0, 1, 2, 10, 12, 16}, {0, 1, 3, 4, 6, 13},  {0, 1, 3, 4, 9, 16},
          {0, 1, 3, 5, 9, 15},   {0, 1, 3, 5, 14, 16},  {0, 1, 3, 6, 8, 9},   {0, 1, 3, 7, 13, 15},
          {0, 1, 3, 9, 10, 12},  {0, 1, 4, 6, 10, 12},  {0, 1, 4, 9, 10, 13}, {0, 1, 6, 7, 12, 13},
          {0, 1, 7, 9, 13, 15},  {0, 3, 6, 9, 12, 15}},
         1548},
        // C(17,5,4): 16 orbits of Z15 with the multiplier 2 (order 4), two points fixed.
        {17,
         5,
         4,
         15,
         2,
         {{0, 1, 2, 3, 9},
          {0, 1, 2, 5, 12},
          {0, 1, 2, 6, 16},
          {0, 1, 2, 7, 15},
          {0, 1, 2, 10, 11},
          {0, 1, 3, 4, 7},
          {0, 1, 3, 6, 10},
          {0, 1, 4, 5, 10},
          {0, 1, 4, 6, 9},
          {0, 1, 4, 10, 15},
          {0, 1, 4, 10, 16},
          {0, 1, 9, 13, 15},
          {0, 1, 9, 13, 16},
          {0, 1, 12, 15, 16},
          {0, 3, 6, 9, 12},
          {0, 5, 10, 15, 16}},
         518},
    };
    return wheels;
}

}  // namespace wheelgen
