#pragma once
// The reason codes of one chunk worked out whole by a filter's pass and
// handed to ChunkCursor::setAllCodes, instead of being set bet by bet.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace common::betlist {

// The reason codes of one chunk, packed as they are worked out: the
// dictionary grows by what the chunk uses, each bet's index is written
// once, and the indexes are packed at their final width in one go.
class ChunkCodes {
public:
    ChunkCodes() : index_(ChunkBets) {}

    void begin() {
        dict_.clear();
        if (++generation_ == 0) {
            std::fill(table_.begin(), table_.end(), Slot{});
            generation_ = 1;
        }
    }
    // The dictionary entry of a code, added when new (two matches may share a text).
    std::uint16_t entryOf(std::uint32_t code) {
        if (2 * (dict_.size() + 1) > table_.size()) grow();
        const std::size_t mask = table_.size() - 1;
        for (std::size_t h = (code * 0x9E3779B1u) & mask;; h = (h + 1) & mask) {
            Slot& s = table_[h];
            if (s.generation != generation_) {
                s = Slot{generation_, code, std::uint32_t(dict_.size())};
                dict_.push_back(code);
                return std::uint16_t(s.entry);
            }
            if (s.code == code) return std::uint16_t(s.entry);
        }
    }
    // Every bet takes the entry of its code in `old` (with indexes).
    void keep(const Codes& old, std::uint32_t count) {
        std::vector<std::uint16_t> to(old.dict.size());
        for (std::size_t k = 0; k < old.dict.size(); ++k) to[k] = entryOf(old.dict[k]);
        const std::uint64_t* w = old.words->data();
        std::uint16_t* idx = index_.data();
        for (std::uint32_t i = 0; i < count; ++i) idx[i] = to[readIndex(w, old.bits, i)];
    }
    const std::uint16_t* index() const { return index_.data(); }
    // Keeps the entries marked in `used` (by entry), in their order; `to`
    // gets each kept entry's new number.
    void keepOnly(const std::vector<std::uint8_t>& used, std::vector<std::uint16_t>& to) {
        to.assign(dict_.size(), 0);
        std::vector<std::uint32_t> kept;
        for (std::size_t k = 0; k < dict_.size(); ++k)
            if (used[k]) {
                to[k] = std::uint16_t(kept.size());
                kept.push_back(dict_[k]);
            }
        dict_ = std::move(kept);
        // The table no longer names the entries: a new code after this would be added again.
        if (++generation_ == 0) {
            std::fill(table_.begin(), table_.end(), Slot{});
            generation_ = 1;
        }
    }
    // Entries so far; an entry is 16 bits, so a chunk holds at most 65536.
    std::size_t size() const { return dict_.size(); }

    // The packed codes of `count` bets, bet i taking entry entryOfBet(i);
    // null when every code is 0.
    template <typename F>
    std::shared_ptr<const Codes> pack(std::uint32_t count, F&& entryOfBet) const {
        std::uint64_t* w = nullptr;
        auto c = start(count, w);
        if (!w) return c;
        // The width fixed at compile time: whole words of indexes at a time.
        switch (c->bits) {
        case 1: packAs<1>(w, count, entryOfBet); break;
        case 2: packAs<2>(w, count, entryOfBet); break;
        case 3: packAs<3>(w, count, entryOfBet); break;
        case 4: packAs<4>(w, count, entryOfBet); break;
        case 5: packAs<5>(w, count, entryOfBet); break;
        case 6: packAs<6>(w, count, entryOfBet); break;
        case 7: packAs<7>(w, count, entryOfBet); break;
        case 8: packAs<8>(w, count, entryOfBet); break;
        default: packAs<0>(w, count, entryOfBet, c->bits); break;
        }
        return c;
    }
    // The same when every bet but those of `which` has entry 0: only those
    // bets are written.
    template <typename F>
    std::shared_ptr<const Codes> packSparse(std::uint32_t count, const std::uint64_t* which, F&& entryOfBet) const {
        std::uint64_t* w = nullptr;
        auto c = start(count, w);
        if (!w) return c;
        const unsigned bits = c->bits;
        forEachBit(which, count, [&](std::uint32_t i) {
            const std::uint64_t v = entryOfBet(i);
            const std::uint64_t at = std::uint64_t(i) * bits;
            const unsigned off = unsigned(at & 63);
            w[at >> 6] |= v << off;
            if (off + bits > 64) w[(at >> 6) + 1] |= v >> (64 - off);
        });
        return c;
    }

private:
    // Indexes of `Bits` bits (0: `bits`, known only now) into zeroed words.
    template <unsigned Bits, typename F>
    static void packAs(std::uint64_t* w, std::uint32_t count, F& entryOfBet, unsigned bits = Bits) {
        if constexpr (Bits != 0 && 64 % Bits == 0) {
            constexpr std::uint32_t per = 64 / Bits;
            std::uint32_t i = 0;
            for (; i + per <= count; i += per) {
                std::uint64_t acc = 0;
                for (std::uint32_t k = 0; k < per; ++k) acc |= std::uint64_t(entryOfBet(i + k)) << (k * Bits);
                *w++ = acc;
            }
            std::uint64_t acc = 0;
            for (std::uint32_t k = 0; i + k < count; ++k) acc |= std::uint64_t(entryOfBet(i + k)) << (k * Bits);
            if (i < count) *w = acc;
            return;
        }
        std::uint64_t acc = 0;
        unsigned filled = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t v = entryOfBet(i);
            acc |= v << filled;
            filled += bits;
            if (filled >= 64) {
                *w++ = acc;
                filled -= 64;
                acc = filled ? v >> (bits - filled) : 0;
            }
        }
        if (filled) *w = acc;
    }
    // The dictionary and zeroed indexes of its width (`words`, null when
    // it needs none); null when every code is 0.
    std::shared_ptr<Codes> start(std::uint32_t count, std::uint64_t*& words) const {
        bool any = false;
        for (std::uint32_t c : dict_) any |= c != 0;
        if (!any) return nullptr;
        auto c = std::make_shared<Codes>();
        c->dict = dict_;
        c->bits = Codes::bitsFor(dict_.size());
        if (c->bits) {
            auto w = std::make_shared<PageArray<std::uint64_t>>((std::size_t(count) * c->bits + 63) / 64 + 1);
            words = w->data();
            c->words = std::move(w);
        }
        return c;
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(256, table_.size() * 2));
        old.swap(table_);
        const std::size_t mask = table_.size() - 1;
        for (const Slot& s : old) {
            if (s.generation != generation_) continue;
            std::size_t h = (s.code * 0x9E3779B1u) & mask;
            while (table_[h].generation == generation_) h = (h + 1) & mask;
            table_[h] = s;
        }
    }
    struct Slot {
        std::uint32_t generation = 0, code = 0, entry = 0;
    };
    std::vector<std::uint16_t> index_;
    std::vector<std::uint32_t> dict_;
    std::vector<Slot> table_;
    std::uint32_t generation_ = 0;
};

}  // namespace common::betlist
