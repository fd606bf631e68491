#pragma once
// Memory for the big arrays of a list (numbers, flag blocks, reason codes),
// taken from the system and given back whole: a command replaces many such
// arrays at once, and what it frees must leave the process rather than stay
// scattered in the heap of the thread that made it. Small arrays (flag
// blocks, code indexes) are kept for reuse up to a bound of 64 MiB, as the
// next command takes as many again; at the bound the sizes given back last
// stay and the size kept most of makes room.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "common/betlist/alias.h"

namespace common::betlist {

// Zero-filled memory of at least `bytes`; throws std::bad_alloc.
void* takePages(std::size_t bytes);
void givePages(void* p, std::size_t bytes) noexcept;
// Fills the cache, within its bound, until it holds `count` arrays of
// `bytes` (a small size), mapped and faulted in by one call. Nothing when
// the system has no memory to spare: takePages maps its own then.
void keepPages(std::size_t bytes, std::size_t count) noexcept;

// A fixed-size array of trivially copyable T in pages of its own.
template <typename T>
class PageArray {
public:
    PageArray() = default;
    explicit PageArray(std::size_t n) { resize(n); }
    ~PageArray() { release(); }
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;
    PageArray(PageArray&& o) noexcept : data_(std::exchange(o.data_, nullptr)), n_(std::exchange(o.n_, 0)) {}
    PageArray& operator=(PageArray&& o) noexcept {
        if (this != &o) {
            release();
            data_ = std::exchange(o.data_, nullptr);
            n_ = std::exchange(o.n_, 0);
        }
        return *this;
    }
    // Only on an empty array: n zeroed elements.
    void resize(std::size_t n) {
        release();
        if (n) data_ = static_cast<T*>(takePages(n * sizeof(T)));
        n_ = n;
    }
    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return n_; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    void release() {
        if (data_) givePages(data_, n_ * sizeof(T));
        data_ = nullptr;
        n_ = 0;
    }
    T* data_ = nullptr;
    std::size_t n_ = 0;
};

}  // namespace common::betlist
