#include "common/betlist/storedforms.h"

#include <zlib.h>

#include <QByteArray>

#include <array>

#include <bit>
#include <cstring>
#include <vector>

namespace common::betlist {

static_assert(std::endian::native == std::endian::little,
              "stored chunks are the in-memory words of a little-endian machine");

namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL, P2 = 0xC2B2AE3D27D4EB4FULL, P3 = 0x165667B19E3779F9ULL,
                        P4 = 0x85EBCA77C2B2AE63ULL, P5 = 0x27D4EB2F165667C5ULL;

inline std::uint64_t rd64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint32_t rd32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::uint64_t round1(std::uint64_t acc, std::uint64_t in) {
    acc += in * P2;
    acc = std::rotl(acc, 31);
    return acc * P1;
}
inline std::uint64_t merge(std::uint64_t acc, std::uint64_t v) {
    acc ^= round1(0, v);
    return acc * P1 + P4;
}

}  // namespace

std::uint64_t digestTerm(std::size_t chunk, int part, std::uint64_t sum) {
    std::uint64_t x = (std::uint64_t(chunk) * 8 + std::uint64_t(part)) * P3 ^ sum;
    x ^= x >> 33;
    x *= P2;
    x ^= x >> 29;
    return x;
}

namespace {

// ---- the parts of a chunk: 0 the numbers, 1..5 one flag block each (empty
// when every bit is clear), 6 the code dictionary (empty without codes), 7
// the packed code indexes (empty without codes or with one code).

// Whether a chunk's code indexes are its Excluded bits: no reason for the
// bets remaining and one for all the excluded, what a filter after a reset
// leaves. The indexes are then not stored again (dictionary layout 2), a
// third less to write for such a command.
//
// The other way round, a chunk whose Excluded bits are the bets whose index
// is not entry 0, with more codes than one: what a filter with a reason by
// value leaves after a reset. Its Excluded block is then not stored
// (dictionary layout 3) and is read back from the indexes: the block of a
// filter removing bets scattered over the list hardly deflates, and the
// indexes already say which bets they are.
//
// Invert all leaves the undo copy as the old Excluded bits, the Excluded
// bits as their complement and the indexes as they were, three blocks that
// say one thing: a chunk whose Excluded bits are the complement of its undo
// copy stores its Excluded block as the one tag byte below, and one whose
// one-bit indexes are its undo copy stores none (dictionary layout 4). The
// undo copy itself is then the bytes its Excluded block had, copied row to
// row. Without that the command deflated thrice the blocks a scan of the
// list reads.
constexpr std::uint32_t kDictLayout = 1, kDictOfExcluded = 2, kExcludedOfDict = 3, kDictOfUndo = 4;
constexpr std::uint8_t kComplementOfUndo = 6;

bool indexesAreExcluded(const ChunkState& s, std::uint32_t count) {
    const Codes* c = s.codes.get();
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    if (!c || !ex || c->bits != 1 || c->dict.size() != 2 || c->dict[0] != 0) return false;
    return std::memcmp(c->words->data(), ex->w, (std::size_t(count) + 63) / 64 * 8) == 0;
}

// Bits 0, 2, 4, .. of x moved to bits 0, 1, 2, ..
inline std::uint64_t evenBits(std::uint64_t x) {
    x &= 0x5555555555555555ULL;
    x = (x | x >> 1) & 0x3333333333333333ULL;
    x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0FULL;
    x = (x | x >> 4) & 0x00FF00FF00FF00FFULL;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFULL;
    return (x | x >> 16) & 0x00000000FFFFFFFFULL;
}

// Bit j: the index of bet 64 * w + j is not entry 0, of indexes of `bits`
// bits; no word past the chunk's last index is read.
std::uint64_t namedBets(const std::uint64_t* x, int bits, std::uint32_t w, std::uint32_t count) {
    const std::uint32_t first = w * 64, n = std::min<std::uint32_t>(64, count - first);
    std::uint64_t out = 0;
    if (64 % bits == 0) {
        // Whole indexes a word: fold each index onto its lowest bit.
        const int per = 64 / bits;
        const std::uint64_t low = ~std::uint64_t{0} / ((std::uint64_t{1} << bits) - 1);  // bit 0 of each index
        for (int k = 0; k < int((n * unsigned(bits) + 63) / 64); ++k) {
            std::uint64_t v = x[std::size_t(w) * std::size_t(bits) + std::size_t(k)];
            for (int s = 1; s < bits; s <<= 1) v |= v >> s;
            v &= low;
            for (int s = bits; s > 1; s >>= 1) v = evenBits(v);
            out |= v << (k * per);
        }
    } else {
        for (std::uint32_t j = 0; j < n; ++j)
            out |= std::uint64_t(readIndex(x, std::uint8_t(bits), first + j) != 0) << j;
    }
    return n == 64 ? out : out & ((std::uint64_t{1} << n) - 1);
}

// Asked only of a chunk whose indexes are not its excluded bets.
bool excludedAreIndexes(const ChunkState& s, std::uint32_t count) {
    const Codes* c = s.codes.get();
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    if (!c || !ex || !c->bits) return false;
    const std::uint64_t* x = c->words->data();
    for (std::uint32_t w = 0; w * 64 < count; ++w)
        if (namedBets(x, c->bits, w, count) != ex->w[w]) return false;
    return true;
}

bool excludedAreNotUndo(const ChunkState& s, std::uint32_t count) {
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    const Block* undo = s.flags[size_t(Flag::UndoCopy)].get();
    if (!ex || !undo) return false;
    std::uint64_t differ = 0;
    for (int w = 0; w * 64 < int(count); ++w) differ |= ex->w[w] ^ (~undo->w[w] & validBits(count, w));
    return differ == 0;
}

bool indexesAreUndo(const ChunkState& s, std::uint32_t count) {
    const Codes* c = s.codes.get();
    const Block* undo = s.flags[size_t(Flag::UndoCopy)].get();
    if (!c || !undo || c->bits != 1 || c->dict.size() != 2) return false;
    return std::memcmp(c->words->data(), undo->w, (std::size_t(count) + 63) / 64 * 8) == 0;
}

}  // namespace

Derived derivedOf(const ChunkState& s, std::uint32_t count) {
    Derived d;
    d.indexes = indexesAreExcluded(s, count);
    d.excluded = !d.indexes && excludedAreIndexes(s, count);
    d.undoIndexes = !d.indexes && !d.excluded && indexesAreUndo(s, count);
    d.complement = !d.excluded && excludedAreNotUndo(s, count);
    return d;
}

std::uint32_t layoutOf(const Derived& d) {
    return d.indexes ? kDictOfExcluded : d.excluded ? kExcludedOfDict : d.undoIndexes ? kDictOfUndo : kDictLayout;
}

PartBytes partOf(const ChunkState& s, std::uint32_t count, int part, const Derived& derived) {
    PartBytes b;
    const std::size_t words = (count + 63) / 64;
    if (part == kExcludedPart && derived.excluded) return b;
    if (part == kExcludedPart && derived.complement) {
        b.owned.append(char(kComplementOfUndo));
    } else if (part >= 1 && part <= FlagCount) {
        if (const Block* f = s.flags[size_t(part - 1)].get()) {
            b.data = f->w;
            b.size = words * 8;
        }
    } else if (part == kDictPart) {
        if (const Codes* c = s.codes.get()) {
            const std::uint32_t head[2] = {std::uint32_t(c->bits) | layoutOf(derived) << 8,
                                           std::uint32_t(c->dict.size())};
            b.owned.append(reinterpret_cast<const char*>(head), 8);
            b.owned.append(reinterpret_cast<const char*>(c->dict.data()), int(c->dict.size() * 4));
        }
    } else if (part == kIndexPart) {
        if (const Codes* c = s.codes.get(); c && c->bits && !derived.indexes && !derived.undoIndexes) {
            b.data = c->words->data();
            b.size = (std::size_t(count) * c->bits + 63) / 64 * 8;
        }
    }
    if (!b.owned.isEmpty()) {
        b.data = b.owned.constData();
        b.size = size_t(b.owned.size());
    }
    return b;
}

// The numbers of a chunk as stored: the raw words when that is no larger,
// else a tag byte and, per bet, a byte marking the places that differ from
// the bet before (0 before the first) followed by those places' bytes. A
// generated list changes one or two places from bet to bet, so this is
// about a quarter of the raw size, which the build and the reopen spend
// most of their time writing and reading. The raw form is exactly 8 bytes
// a bet and the coded one never is, so the size tells which it is.
constexpr std::uint8_t kCodedNumbers = 1;
// The coded form deflated, behind its own tag byte: the places a generated
// list changes follow a few patterns, so it shrinks some fifty times more,
// and the build and its log copy write that much less.
constexpr std::uint8_t kDeflatedNumbers = 2;

namespace {
// The length of the plain bytes that qCompress put in front of its output.
std::uint32_t deflatedLength(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
}  // namespace

QByteArray codeNumbers(const Packed* bets, std::uint32_t count) {
    QByteArray out;
    out.resize(qsizetype(1 + std::size_t(count) * 9));
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    std::size_t at = 0;
    o[at++] = kCodedNumbers;
    Packed prev = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Packed b = bets[i], x = b ^ prev;
        prev = b;
        std::uint8_t mask = 0;
        for (int k = 0; k < 8; ++k) mask |= std::uint8_t(((x >> (8 * k)) & 0xFF) != 0) << k;
        o[at++] = mask;
        for (std::uint8_t m = mask; m; m &= std::uint8_t(m - 1)) o[at++] = std::uint8_t(b >> (8 * std::countr_zero(m)));
    }
    if (at >= std::size_t(count) * sizeof(Packed)) return {};
    out.truncate(qsizetype(at));
    return out;
}

namespace {

// The bytes as qCompress gives them (their length, big-endian, then a zlib
// stream) at its fastest level, but with a window no larger than the bytes
// and a smaller hash: on a block of flags, setting up qCompress's 32 KiB
// window and its tables took more than half the time. Empty on failure.
QByteArray deflated(const void* data, std::size_t size) {
    int window = 9;  // the smallest zlib takes
    while (window < MAX_WBITS && (std::size_t{1} << window) < size) ++window;
    if (size > 0xFFFFFFFFu) return {};
    // A stream a thread, kept for blocks of its window: making one (its
    // window and hash allocated and cleared) took a tenth of deflating a
    // flag block.
    struct Stream {
        z_stream z{};
        int window = 0;
        ~Stream() {
            if (window) deflateEnd(&z);
        }
    };
    thread_local Stream s;
    if (s.window != window) {
        if (s.window) deflateEnd(&s.z);
        s.z = z_stream{};
        s.window = 0;
        if (deflateInit2(&s.z, Z_BEST_SPEED, Z_DEFLATED, window, 7, Z_DEFAULT_STRATEGY) != Z_OK) return {};
        s.window = window;
    } else if (deflateReset(&s.z) != Z_OK) {
        return {};
    }
    z_stream& z = s.z;
    const uLong bound = deflateBound(&z, uLong(size));
    QByteArray out(qsizetype(4 + bound), Qt::Uninitialized);
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    for (int k = 0; k < 4; ++k) o[k] = std::uint8_t(size >> (24 - 8 * k));
    z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z.avail_in = uInt(size);
    z.next_out = o + 4;
    z.avail_out = uInt(bound);
    const int rc = deflate(&z, Z_FINISH);
    const uLong written = z.total_out;
    if (rc != Z_STREAM_END) return {};
    out.truncate(qsizetype(4 + written));
    return out;
}

}  // namespace

QByteArray encodeNumbers(const Packed* bets, std::uint32_t count) {
    const QByteArray coded = codeNumbers(bets, count);
    if (coded.isEmpty()) return coded;
    QByteArray out = qCompress(coded, 1);
    if (out.isEmpty() || out.size() + 1 >= coded.size()) return coded;
    out.prepend(char(kDeflatedNumbers));
    return out;
}

// Decodes stored numbers into `out` (count bets); false when they are not a
// well-formed coding of exactly `count` bets.
bool decodeNumbers(const std::uint8_t* p, std::size_t size, std::uint32_t count, Packed* out) {
    if (size == std::size_t(count) * sizeof(Packed)) {
        if (size) std::memcpy(out, p, size);
        return true;
    }
    if (size >= 5 && p[0] == kDeflatedNumbers) {
        // The length qCompress put in front, checked before anything is
        // allocated: the coded form is never longer than 9 bytes a bet.
        const std::uint32_t len = deflatedLength(p + 1);
        if (len < 1 || len > 1 + std::size_t(count) * 9) return false;
        const QByteArray coded = qUncompress(p + 1, qsizetype(size - 1));
        if (coded.size() != qsizetype(len) || coded.at(0) != char(kCodedNumbers)) return false;
        return decodeNumbers(reinterpret_cast<const std::uint8_t*>(coded.constData()), size_t(coded.size()), count,
                             out);
    }
    if (size < 1 || p[0] != kCodedNumbers) return false;
    const std::uint8_t* end = p + size;
    ++p;
    Packed prev = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (p >= end) return false;
        const std::uint8_t mask = *p++;
        if (end - p < bitCount(mask)) return false;
        for (std::uint8_t m = mask; m; m &= std::uint8_t(m - 1)) {
            const int k = std::countr_zero(m);
            prev = (prev & ~(Packed{0xFF} << (8 * k))) | (Packed(*p++) << (8 * k));
        }
        out[i] = prev;
    }
    return p == end;
}

namespace {

// Whether a flag block repeats itself enough to be worth deflating: the
// share of its places whose next four bytes came before (the last time
// their hash did). Marks that follow the list's order repeat at nine in ten
// places and deflate to a few per cent; marks that change with every few
// bets (a history run over the whole draw) repeat at one in twenty and
// deflate by a few per cent, for as much time as the run itself.
bool repeats(const std::uint8_t* p, std::size_t n) {
    std::uint16_t last[4096] = {};
    std::size_t seen = 0;
    const std::size_t enough = n / 8;
    for (std::size_t i = 1; i + 4 <= n && i < 65536; ++i) {
        std::uint32_t v, w;
        std::memcpy(&v, p + i, 4);
        const std::uint32_t h = (v * 2654435761u) >> 20;
        const std::size_t j = last[h];
        last[h] = std::uint16_t(i);
        if (!j) continue;
        std::memcpy(&w, p + j, 4);
        if (w == v && ++seen >= enough) return true;
    }
    return false;
}

// Code indexes as runs of one byte and plain stretches between them,
// behind their own tag byte: the indexes of a reason per run of one front
// stay the same over dozens of bets. Each piece is a count, c << 1 | 1 for
// c copies of the byte after it, c << 1 for the c bytes after it, written
// seven bits a byte, low bits first, the top bit set on all but the last.
constexpr std::uint8_t kRunBytes = 3;
// A run shorter than this stays within a plain stretch.
constexpr std::size_t kShortestRun = 4;
// Flag blocks as the lengths of their runs of clear and set bits, one after
// the other from bit 0 (a clear run first, of length 0 when bit 0 is set;
// no other of length 0), counts as above: a filter's marks over a generated
// list change once every few dozen bets.
constexpr std::uint8_t kRunBits = 4;

void putCount(QByteArray& out, std::size_t c) {
    while (c >= 0x80) {
        out.append(char(0x80 | (c & 0x7F)));
        c >>= 7;
    }
    out.append(char(c));
}

// The runs of `n` bytes, tag byte first; stopped (empty) once longer than `most`.
QByteArray runBytes(const std::uint8_t* p, std::size_t n, std::size_t most) {
    QByteArray out;
    out.reserve(qsizetype(std::min(n, most) + 16));
    out.append(char(kRunBytes));
    std::size_t plain = 0;  // where the plain stretch being gathered starts
    std::size_t i = 0;
    auto flush = [&](std::size_t to) {
        if (to == plain) return;
        putCount(out, (to - plain) << 1);
        out.append(reinterpret_cast<const char*>(p + plain), qsizetype(to - plain));
    };
    while (i < n) {
        const std::uint8_t b = p[i];
        std::size_t j = i + 1;
        const std::uint64_t all = 0x0101010101010101ULL * b;
        for (std::uint64_t v; j + 8 <= n && (std::memcpy(&v, p + j, 8), v == all);) j += 8;
        while (j < n && p[j] == b) ++j;
        if (j - i >= kShortestRun) {
            flush(i);
            putCount(out, (j - i) << 1 | 1);
            out.append(char(b));
            plain = j;
        }
        i = j;
        if (std::size_t(out.size()) > most) return {};
    }
    flush(n);
    if (std::size_t(out.size()) > most) return {};
    return out;
}

// The runs of bits of `n` bytes (whole words), tag byte first; empty once
// longer than `most`.
QByteArray runBits(const std::uint8_t* p, std::size_t n, std::size_t most) {
    // Each change of bit takes a byte at least, as do the tag and the last
    // run: scattered marks are turned down before any is written.
    std::size_t changes = 0;
    for (std::uint64_t w = 0, last = 0; w * 8 < n; ++w) {
        std::uint64_t x;
        std::memcpy(&x, p + w * 8, 8);
        changes += std::size_t(bitCount(x ^ (x << 1 | last)));
        last = x >> 63;
    }
    if (changes + 2 > most) return {};
    QByteArray out;
    out.reserve(qsizetype(most + 16));
    out.append(char(kRunBits));
    std::uint64_t from = 0;  // where the run being measured starts
    std::uint64_t last = 0;  // the bit before word w (the state of that run)
    for (std::size_t w = 0; w * 8 < n; ++w) {
        std::uint64_t x;
        std::memcpy(&x, p + w * 8, 8);
        // Bit i where bit i differs from the one before it.
        for (std::uint64_t t = x ^ (x << 1 | last); t; t &= t - 1) {
            const std::uint64_t at = w * 64 + unsigned(std::countr_zero(t));
            putCount(out, at - from);
            from = at;
        }
        last = x >> 63;
        if (std::size_t(out.size()) > most) return {};
    }
    putCount(out, n * 8 - from);
    if (std::size_t(out.size()) > most) return {};
    return out;
}

// Reads one count at p[i]; false past the end or for one too long.
bool getCount(const std::uint8_t* p, std::size_t n, std::size_t& i, std::size_t& c) {
    c = 0;
    for (int shift = 0;; shift += 7) {
        if (i >= n || shift > 28) return false;
        const std::uint8_t x = p[i++];
        c |= std::size_t(x & 0x7F) << shift;
        if (!(x & 0x80)) return true;
    }
}

// The `size` bytes of runs of bits (p, n after the tag); empty when they are
// not well-formed runs of exactly that many bits.
QByteArray fromRunBits(const std::uint8_t* p, std::size_t n, std::size_t size) {
    if (size % 8) return {};
    std::vector<std::uint64_t> words(size / 8, 0);
    const std::size_t bits = size * 8;
    std::size_t at = 0, i = 0;
    bool set = false;
    for (bool first = true; i < n; first = false, set = !set) {
        std::size_t len = 0;
        if (!getCount(p, n, i, len) || len > bits - at || (len == 0 && !first)) return {};
        if (set)
            for (std::size_t b = at; b < at + len;) {
                const std::size_t k = std::min<std::size_t>(64 - b % 64, at + len - b);
                words[b / 64] |= (k == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << k) - 1)) << (b % 64);
                b += k;
            }
        at += len;
    }
    if (at != bits) return {};
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(size));
}

// The `size` bytes of runs (p, n after the tag); empty when they are not
// well-formed runs of exactly that many bytes.
QByteArray fromRuns(const std::uint8_t* p, std::size_t n, std::size_t size) {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    std::size_t at = 0, i = 0;
    while (i < n) {
        std::size_t c = 0;
        if (!getCount(p, n, i, c)) return {};
        const std::size_t len = c >> 1;
        if (len == 0 || len > size - at) return {};
        if (c & 1) {
            if (i >= n) return {};
            std::memset(o + at, p[i++], len);
        } else {
            if (len > n - i) return {};
            std::memcpy(o + at, p + i, len);
            i += len;
        }
        at += len;
    }
    return at == size ? out : QByteArray();
}

// Flag blocks and code indexes whose bits repeat with a short period, up to
// where the rest is clear: the marks of a filter on the back numbers over a
// generated list, which runs through every back pair once a front. Behind
// their tag: the period in bits and the bits that repeat (counts as above),
// then the first period's bits, bit 0 the lowest of the first byte.
constexpr std::uint8_t kRepeatBits = 5;
constexpr std::size_t kLongestPeriod = 2048;

// Bits [at, at + 64) of n words, clear past their end.
inline std::uint64_t bitsAt(const std::uint64_t* w, std::size_t n, std::size_t at) {
    const std::size_t i = at / 64, s = at % 64;
    const std::uint64_t lo = i < n ? w[i] : 0, hi = i + 1 < n ? w[i + 1] : 0;
    return s ? lo >> s | hi << (64 - s) : lo;
}

// Bits [at, at + len) of w (nw words) appended as bytes.
void putBits(QByteArray& out, const std::uint64_t* w, std::size_t nw, std::size_t at, std::size_t len) {
    for (std::size_t b = 0; b < len; b += 8) {
        const std::uint64_t v = bitsAt(w, nw, at + b);
        out.append(char(len - b >= 8 ? v & 0xFF : v & ((1u << (len - b)) - 1)));
    }
}

// The repeating form of `n` bytes (whole words); empty when no period of
// at most kLongestPeriod bits holds.
QByteArray repeatBits(const std::uint8_t* p, std::size_t n) {
    if (n % 8) return {};
    std::vector<std::uint64_t> w(n / 8);
    std::memcpy(w.data(), p, n);
    const std::size_t nw = w.size(), total = n * 8;
    // A period repeats the 64 bits from the first set one: candidates are
    // the few places that hold them again.
    std::size_t first = 0;
    while (first < nw && !w[first]) ++first;
    if (first == nw) return {};
    first = first * 64 + unsigned(std::countr_zero(w[first]));
    const std::uint64_t head = bitsAt(w.data(), nw, first);
    // The last set bit lies before the first that breaks the repeat, so the
    // bits up to it repeat too: most periods fail there at once.
    std::size_t last = nw - 1;
    while (!w[last]) --last;
    last = last * 64 + 63 - unsigned(std::countl_zero(w[last]));
    // Periods searched so far, and where their repeat broke.
    struct Searched {
        std::size_t period, until;
    } searched[16];
    int nSearched = 0;
    for (std::size_t period = 1; period <= kLongestPeriod && first + period + 64 <= total; ++period) {
        if (bitsAt(w.data(), nw, first + period) != head) continue;
        if (last >= period) {
            const std::size_t from = std::max(period, last >= 63 ? last - 63 : 0);
            const std::size_t len = last - from + 1;
            const std::uint64_t mask = len == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
            if ((bitsAt(w.data(), nw, from) ^ bitsAt(w.data(), nw, from - period)) & mask) continue;
        }
        // The first bit that differs from the one a period before, and
        // whether everything from there on is clear. Bits that repeat with
        // a period q up to u repeat with every multiple of q up to u, so
        // the search for a multiple starts there: the marks of a filter
        // reading the whole bet repeat run after run, and every multiple
        // of the run's length would search the same bits again.
        std::size_t start = period;
        for (int k = 0; k < nSearched; ++k)
            if (period % searched[k].period == 0) start = std::max(start, searched[k].until);
        std::size_t until = total;
        for (std::size_t at = start; at < total; at += 64) {
            const std::uint64_t d = bitsAt(w.data(), nw, at) ^ bitsAt(w.data(), nw, at - period);
            const std::uint64_t valid = total - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (total - at)) - 1;
            if (d & valid) {
                until = at + unsigned(std::countr_zero(d & valid));
                break;
            }
        }
        if (nSearched < 16) searched[nSearched++] = {period, until};
        if (until < total) {
            bool clear = true;
            for (std::size_t at = until; at < total && clear; at += 64) {
                const std::uint64_t valid =
                    total - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (total - at)) - 1;
                clear = (bitsAt(w.data(), nw, at) & valid) == 0;
            }
            // Bits alike up to `until` and then not: every period up to
            // there breaks at the same bit, with the same bits after it.
            if (!clear && period == 1) period = until;
            if (!clear) continue;
        }
        if ((period + 7) / 8 + 8 >= n / 2) return {};
        QByteArray out;
        out.append(char(kRepeatBits));
        putCount(out, period);
        putCount(out, until);
        putBits(out, w.data(), nw, 0, period);
        return out;
    }
    return {};
}

// The `size` bytes of repeating bits (p, n after the tag); empty when they
// are not a well-formed repeat within that many bits.
QByteArray fromRepeatBits(const std::uint8_t* p, std::size_t n, std::size_t size) {
    std::size_t i = 0, period = 0, until = 0;
    if (size % 8 || !getCount(p, n, i, period) || !getCount(p, n, i, until)) return {};
    const std::size_t bits = size * 8;
    if (period < 1 || period > kLongestPeriod || until > bits || n - i != (period + 7) / 8) return {};
    const std::uint8_t* first = p + i;
    // Bits of the first period past its length must be clear, as written.
    if (period % 8 && first[period / 8] >> (period % 8)) return {};
    std::vector<std::uint64_t> words(size / 8 + 1, 0);
    // Bit by bit for the first whole periods of 64 bits or more, then a
    // word at a time from as far back.
    const std::size_t span = period * ((64 + period - 1) / period);
    for (std::size_t b = 0; b < std::min(until, span); ++b) {
        const std::size_t k = b % period;
        if (first[k / 8] >> (k % 8) & 1) words[b / 64] |= std::uint64_t{1} << (b % 64);
    }
    for (std::size_t at = span; at < until; at += 64) {
        std::uint64_t v = bitsAt(words.data(), words.size(), at - span);
        if (until - at < 64) v &= (std::uint64_t{1} << (until - at)) - 1;
        const std::size_t i = at / 64, sh = at % 64;
        words[i] |= v << sh;
        if (sh) words[i + 1] |= v >> (64 - sh);
    }
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(size));
}

// Flag blocks of a list whose bets come in runs of one length, as a
// generated list does (all its numbers but the last two stay for a run of
// every pair of those): the marks of a filter whose value reads the whole
// bet repeat from run to run in a few patterns, one for each value of the
// part that stays, which a deflate finds only at many times the cost.
// Behind their tag: the length of a run in bits, the bits before the first
// whole run, the number of patterns (counts as above), then those bits, the
// patterns, the pattern of each whole run in as few bits as tell them
// apart, and the bits after the last whole run, each as bytes, bit 0 the
// lowest of the first byte, clear past its end.
constexpr std::uint8_t kPatternBits = 7;
constexpr std::size_t kMostPatterns = 1024;

}  // namespace

BetRuns runsOf(const Packed* bets, std::uint32_t count, int places) {
    if (places < 3) return {};
    const Packed stays = (Packed{1} << (8 * (places - 2))) - 1;
    std::size_t starts[4];
    int found = 0;
    const std::size_t end = std::min<std::size_t>(count, 4 * (kLongestPeriod + 1));
    for (std::size_t i = 1; i < end && found < 4; ++i)
        if ((bets[i] ^ bets[i - 1]) & stays) starts[found++] = i;
    if (found < 4) return {};
    const std::size_t length = starts[1] - starts[0];
    if (length < 2 || length > kLongestPeriod || starts[2] - starts[1] != length || starts[3] - starts[2] != length)
        return {};
    return {length, starts[0]};
}

namespace {

// The pattern form of `n` bytes (whole words) whose bets run as `runs` says;
// empty when there are more than kMostPatterns patterns or the form would
// be longer than `most`.
QByteArray patternBits(const std::uint8_t* p, std::size_t n, BetRuns runs, std::size_t most) {
    const std::size_t total = n * 8, len = runs.length;
    if (n % 8 || len < 2 || len > kLongestPeriod || runs.first >= total) return {};
    const std::size_t whole = (total - runs.first) / len;
    if (whole < 2) return {};
    std::vector<std::uint64_t> w(n / 8);
    std::memcpy(w.data(), p, n);
    const std::size_t nw = w.size(), pw = (len + 63) / 64;
    const std::uint64_t lastMask = len % 64 ? (std::uint64_t{1} << (len % 64)) - 1 : ~std::uint64_t{0};
    std::vector<std::uint64_t> patterns;  // pw words each
    std::vector<std::uint16_t> of(whole);
    constexpr std::size_t kSlots = 2 * kMostPatterns;
    std::uint16_t slot[kSlots] = {};  // pattern + 1, by hash
    std::uint64_t bits[(kLongestPeriod + 63) / 64];
    for (std::size_t r = 0; r < whole; ++r) {
        const std::size_t at = runs.first + r * len;
        std::uint64_t h = 0;
        for (std::size_t j = 0; j < pw; ++j) {
            bits[j] = bitsAt(w.data(), nw, at + 64 * j);
            if (j + 1 == pw) bits[j] &= lastMask;
            h = (h ^ bits[j]) * 0x9E3779B97F4A7C15ULL;
        }
        std::size_t k = std::size_t(h >> 53) % kSlots;
        for (;; k = (k + 1) % kSlots) {
            if (!slot[k]) {
                // The patterns alone would already be longer than allowed.
                if (patterns.size() / pw == kMostPatterns || 16 + (patterns.size() / pw + 1) * ((len + 7) / 8) > most)
                    return {};
                patterns.insert(patterns.end(), bits, bits + pw);
                slot[k] = std::uint16_t(patterns.size() / pw);
                break;
            }
            if (std::memcmp(patterns.data() + (slot[k] - 1) * pw, bits, pw * 8) == 0) break;
        }
        of[r] = std::uint16_t(slot[k] - 1);
    }
    const std::size_t count = patterns.size() / pw;
    const int width = Codes::bitsFor(count);
    const std::size_t tail = total - runs.first - whole * len;
    if (16 + (runs.first + 7) / 8 + count * ((len + 7) / 8) + (whole * std::size_t(width) + 7) / 8 + (tail + 7) / 8 >
        most)
        return {};
    QByteArray out;
    out.append(char(kPatternBits));
    putCount(out, len);
    putCount(out, runs.first);
    putCount(out, count);
    putBits(out, w.data(), nw, 0, runs.first);
    for (std::size_t k = 0; k < count; ++k) putBits(out, patterns.data() + k * pw, pw, 0, len);
    std::uint64_t acc = 0;
    int held = 0;
    for (std::size_t r = 0; r < whole; ++r) {
        acc |= std::uint64_t(of[r]) << held;
        for (held += width; held >= 8; held -= 8, acc >>= 8) out.append(char(acc & 0xFF));
    }
    if (held) out.append(char(acc & 0xFF));
    putBits(out, w.data(), nw, runs.first + whole * len, tail);
    return std::size_t(out.size()) > most ? QByteArray() : out;
}

// The `size` bytes of the pattern form (p, n after the tag); empty when it
// is not a well-formed one of exactly that many bits.
QByteArray fromPatternBits(const std::uint8_t* p, std::size_t n, std::size_t size) {
    std::size_t i = 0, len = 0, first = 0, count = 0;
    if (size % 8 || !getCount(p, n, i, len) || !getCount(p, n, i, first) || !getCount(p, n, i, count)) return {};
    const std::size_t total = size * 8;
    if (len < 2 || len > kLongestPeriod || first >= total || count < 1 || count > kMostPatterns) return {};
    const std::size_t whole = (total - first) / len, tail = total - first - whole * len;
    const int width = Codes::bitsFor(count);
    const std::size_t patternBytes = (len + 7) / 8, indexBytes = (whole * std::size_t(width) + 7) / 8;
    if (n - i != (first + 7) / 8 + count * patternBytes + indexBytes + (tail + 7) / 8) return {};
    std::vector<std::uint64_t> words(size / 8 + 1, 0);
    // Bits [0, bitsLen) of src placed at `at`; false when a bit past
    // bitsLen is set.
    auto place = [&](const std::uint8_t* src, std::size_t at, std::size_t bitsLen) {
        for (std::size_t b = 0; b < bitsLen; b += 8) {
            std::uint64_t v = src[b / 8];
            if (bitsLen - b < 8) {
                if (v >> (bitsLen - b)) return false;
            }
            const std::size_t to = at + b, wi = to / 64, sh = to % 64;
            words[wi] |= v << sh;
            if (sh > 56) words[wi + 1] |= v >> (64 - sh);
        }
        return true;
    };
    const std::uint8_t* q = p + i;
    if (!place(q, 0, first)) return {};
    q += (first + 7) / 8;
    const std::uint8_t* patterns = q;
    for (std::size_t k = 0; k < count; ++k)
        if (patterns[k * patternBytes + patternBytes - 1] >> (len - (patternBytes - 1) * 8 - 1) >> 1) return {};
    q += count * patternBytes;
    const std::uint8_t* index = q;
    for (std::size_t r = 0; r < whole; ++r) {
        std::size_t k = 0;
        for (int b = 0; b < width; ++b) {
            const std::size_t at = r * std::size_t(width) + std::size_t(b);
            k |= std::size_t(index[at / 8] >> (at % 8) & 1) << b;
        }
        if (k >= count) return {};
        place(patterns + k * patternBytes, first + r * len, len);
    }
    if (whole * std::size_t(width) % 8 && index[indexBytes - 1] >> (whole * std::size_t(width) % 8)) return {};
    q += indexBytes;
    if (!place(q, first + whole * len, tail)) return {};
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(size));
}

}  // namespace

// Flag blocks and code indexes are stored as runs or deflated, each behind
// a tag byte, when that is smaller: a filter's marks over a generated list
// follow its order, so a command writes a fraction of its blocks. Runs are
// taken when they shrink a part four- (flags) or eightfold (indexes), at a
// tenth of a deflate's time; the room a deflate would save is then small.
// So are the patterns of the runs of bets `bets` names, when they halve a
// flag block.
void deflatePart(PartBytes& b, int part, BetRuns bets) {
    if (part < 1 || part == kDictPart || b.size < 64) return;
    const auto* bytes = static_cast<const std::uint8_t*>(b.data);
    QByteArray runs = part <= FlagCount ? runBits(bytes, b.size, b.size / 4) : runBytes(bytes, b.size, b.size / 8);
    if (runs.isEmpty()) runs = repeatBits(bytes, b.size);
    if (runs.isEmpty() && part <= FlagCount && bets.length) runs = patternBits(bytes, b.size, bets, b.size / 2);
    if (!runs.isEmpty()) {
        b.owned = std::move(runs);
        b.data = b.owned.constData();
        b.size = std::size_t(b.owned.size());
        return;
    }
    if (part <= FlagCount && !repeats(static_cast<const std::uint8_t*>(b.data), b.size)) return;
    QByteArray out = deflated(b.data, b.size);
    if (out.isEmpty() || std::size_t(out.size()) + 1 >= b.size) return;
    out.prepend(char(kDeflatedNumbers));
    b.owned = std::move(out);
    b.data = b.owned.constData();
    b.size = std::size_t(b.owned.size());
}

namespace {

// The plain bytes of a flag block or of code indexes of `size` bytes, as
// stored plain, as runs, repeating, as patterns or deflated; empty when they
// are none.
QByteArray inflatePart(const QByteArray& d, std::size_t size) {
    if (std::size_t(d.size()) == size) return d;
    const auto* p = reinterpret_cast<const std::uint8_t*>(d.constData());
    if (!d.isEmpty() && p[0] == kRunBytes) return fromRuns(p + 1, std::size_t(d.size() - 1), size);
    if (!d.isEmpty() && p[0] == kRunBits) return fromRunBits(p + 1, std::size_t(d.size() - 1), size);
    if (!d.isEmpty() && p[0] == kRepeatBits) return fromRepeatBits(p + 1, std::size_t(d.size() - 1), size);
    if (!d.isEmpty() && p[0] == kPatternBits) return fromPatternBits(p + 1, std::size_t(d.size() - 1), size);
    if (d.size() < 5 || p[0] != kDeflatedNumbers) return {};
    if (deflatedLength(p + 1) != size) return {};
    QByteArray plain = qUncompress(p + 1, qsizetype(d.size() - 1));
    return std::size_t(plain.size()) == size ? plain : QByteArray();
}

}  // namespace

// Whether part p differs between two states of one chunk.
bool partChanged(const ChunkState& was, const ChunkState& now, int part, const Derived& dw, const Derived& dn) {
    auto flag = [](const ChunkState& s, Flag f) { return s.flags[size_t(f)].get(); };
    if (part == kExcludedPart) {
        // A part stored empty in both states is the same, whatever kept it empty.
        const bool emptyW = !flag(was, Flag::Excluded) || dw.excluded,
                   emptyN = !flag(now, Flag::Excluded) || dn.excluded;
        if (emptyW && emptyN) return false;
        if (emptyW != emptyN) return true;
        // The stored tag stands for other bits once the undo copy changes
        // alone. While both states are the complement, the bits change with
        // the undo copy and the rule below sees them change.
        if (dw.complement != dn.complement) return true;
    }
    if (part >= 1 && part <= FlagCount) return was.flags[size_t(part - 1)] != now.flags[size_t(part - 1)];
    const Codes* a = was.codes.get();
    const Codes* b = now.codes.get();
    if (part == kIndexPart) {
        auto stored = [](const Codes* c, const Derived& d) { return c && c->bits && !d.indexes && !d.undoIndexes; };
        const bool sw = stored(a, dw), sn = stored(b, dn);
        if (!sw && !sn) return false;
        return sw != sn || a->words != b->words;
    }
    if (!a || !b) return a != b;
    if (layoutOf(dw) != layoutOf(dn)) return true;
    return a != b && (a->bits != b->bits || a->dict != b->dict);
}

// Reads the parts 1..7 of a chunk into `s`; false when they are not a
// well-formed state of `count` bets with codes below `codeLimit`.
bool decodeParts(const std::array<QByteArray, kParts>& parts, std::uint32_t count, std::uint32_t codeLimit,
                 ChunkState& s) {
    const std::size_t words = (count + 63) / 64;
    const QByteArray& storedExcluded = parts[size_t(kExcludedPart)];
    const bool complement = storedExcluded.size() == 1 && std::uint8_t(storedExcluded[0]) == kComplementOfUndo;
    for (int f = 0; f < FlagCount; ++f) {
        if (parts[size_t(1 + f)].isEmpty() || (complement && 1 + f == kExcludedPart)) continue;
        const QByteArray d = inflatePart(parts[size_t(1 + f)], words * 8);
        if (size_t(d.size()) != words * 8) return false;
        auto b = newBlock();
        std::memcpy(b->w, d.constData(), words * 8);
        if (count % 64 && (b->w[words - 1] >> (count % 64))) return false;
        bool any = false;
        for (std::size_t w = 0; w < words && !any; ++w) any = b->w[w] != 0;
        if (!any) return false;
        s.flags[size_t(f)] = std::move(b);
    }
    if (complement) {
        const Block* undo = s.flags[size_t(Flag::UndoCopy)].get();
        if (!undo) return false;
        auto b = newBlock();
        std::uint64_t any = 0;
        for (std::size_t w = 0; w < words; ++w) any |= b->w[w] = ~undo->w[w] & validBits(count, int(w));
        if (!any) return false;
        s.flags[size_t(Flag::Excluded)] = std::move(b);
    }
    const QByteArray& dict = parts[kDictPart];
    const QByteArray& storedIndex = parts[kIndexPart];
    if (dict.isEmpty()) return storedIndex.isEmpty();
    if (dict.size() < 8) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(dict.constData());
    const std::uint32_t head = rd32(p), n = rd32(p + 4);
    const std::uint8_t bits = std::uint8_t(head & 0xFF);
    const std::uint32_t layout = head >> 8;
    if (layout < kDictLayout || layout > kDictOfUndo || n == 0 || n > count || bits != Codes::bitsFor(n) ||
        size_t(dict.size()) != 8 + size_t(n) * 4)
        return false;
    auto c = std::make_shared<Codes>();
    c->dict.resize(n);
    std::memcpy(c->dict.data(), p + 8, size_t(n) * 4);
    bool anyCode = false;
    for (std::uint32_t d : c->dict) {
        if (d >= codeLimit) return false;
        anyCode |= d != 0;
    }
    if (!anyCode) return false;
    c->bits = bits;
    const std::size_t packed = (std::size_t(count) * bits + 63) / 64;
    const QByteArray index = storedIndex.isEmpty() ? storedIndex : inflatePart(storedIndex, packed * 8);
    if (!storedIndex.isEmpty() && index.isEmpty()) return false;
    if (layout == kDictOfExcluded || layout == kDictOfUndo) {
        const Block* from = s.flags[size_t(layout == kDictOfUndo ? Flag::UndoCopy : Flag::Excluded)].get();
        if (n != 2 || (layout == kDictOfExcluded && c->dict[0] != 0) || !index.isEmpty() || !from) return false;
        auto w = std::make_shared<PageArray<std::uint64_t>>(packed + 1);
        std::memcpy(w->data(), from->w, packed * 8);
        c->words = std::move(w);
        s.codes = std::move(c);
        return true;
    }
    if (size_t(index.size()) != packed * 8) return false;
    if (layout == kExcludedOfDict && (!bits || s.flags[size_t(Flag::Excluded)])) return false;
    if (bits) {
        auto w = std::make_shared<PageArray<std::uint64_t>>(packed + 1);
        std::memcpy(w->data(), index.constData(), packed * 8);
        // Every index must name an entry of the dictionary.
        const std::uint64_t* x = w->data();
        for (std::uint32_t i = 0; i < count; ++i)
            if (readIndex(x, bits, i) >= n) return false;
        c->words = std::move(w);
    }
    if (layout == kExcludedOfDict) {
        // The Excluded bits are not stored but read from the indexes.
        auto ex = newBlock();
        bool any = false;
        for (std::uint32_t w = 0; w * 64 < count; ++w)
            any |= (ex->w[w] = namedBets(c->words->data(), bits, w, count)) != 0;
        if (!any) return false;
        s.flags[size_t(Flag::Excluded)] = std::move(ex);
    }
    s.codes = std::move(c);
    return true;
}

std::uint64_t checksum(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* end = p + size;
    std::uint64_t h;
    if (size >= 32) {
        std::uint64_t v1 = seed + P1 + P2, v2 = seed + P2, v3 = seed, v4 = seed - P1;
        const std::uint8_t* limit = end - 32;
        do {
            v1 = round1(v1, rd64(p));
            v2 = round1(v2, rd64(p + 8));
            v3 = round1(v3, rd64(p + 16));
            v4 = round1(v4, rd64(p + 24));
            p += 32;
        } while (p <= limit);
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = merge(h, v1);
        h = merge(h, v2);
        h = merge(h, v3);
        h = merge(h, v4);
    } else {
        h = seed + P5;
    }
    h += std::uint64_t(size);
    // Lengths, not p + 8 <= end: an empty part may come as a null pointer.
    while (end - p >= 8) {
        h ^= round1(0, rd64(p));
        h = std::rotl(h, 27) * P1 + P4;
        p += 8;
    }
    if (end - p >= 4) {
        h ^= std::uint64_t(rd32(p)) * P1;
        h = std::rotl(h, 23) * P2 + P3;
        p += 4;
    }
    while (p < end) {
        h ^= (*p) * P5;
        h = std::rotl(h, 11) * P1;
        ++p;
    }
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

}  // namespace common::betlist
