#include "common/betlist/pages.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace common::betlist {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kCachedPages = 32;        // arrays up to 128 KiB are kept for reuse
constexpr std::size_t kCacheBytes = 64u << 20;  // at most this much kept

// Small arrays given back, by their size in pages: a command frees about as
// many flag blocks and code arrays as it makes, and taking them from the
// system each time (a mapping, its page faults, and an unmapping that stops
// every thread of the process) would cost more than the command's work.
struct Cache {
    std::mutex lock;
    std::vector<void*> free[kCachedPages + 1];
    std::size_t bytes = 0;
};
Cache& cache() {
    static Cache* c = new Cache;  // outlives every list freed at exit
    return *c;
}

std::size_t pagesOf(std::size_t bytes) { return (bytes + kPage - 1) / kPage; }

}  // namespace

void* takePages(std::size_t bytes) {
    const std::size_t pages = pagesOf(bytes);
    if (pages && pages <= kCachedPages) {
        Cache& c = cache();
        void* p = nullptr;
        {
            std::lock_guard<std::mutex> g(c.lock);
            if (!c.free[pages].empty()) {
                p = c.free[pages].back();
                c.free[pages].pop_back();
                c.bytes -= pages * kPage;
            }
        }
        if (p) {
            std::memset(p, 0, pages * kPage);
            return p;
        }
    }
#if defined(__unix__)
    void* p = mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
#else
    void* p = std::calloc(1, pages * kPage);
    if (!p) throw std::bad_alloc();
    return p;
#endif
}

namespace {

void unmapPages(void* p, std::size_t pages) noexcept {
#if defined(__unix__)
    munmap(p, pages * kPage);
#else
    std::free(p);
#endif
}

}  // namespace

void givePages(void* p, std::size_t bytes) noexcept {
    const std::size_t pages = pagesOf(bytes);
    if (pages && pages <= kCachedPages) {
        Cache& c = cache();
        // A full cache makes room from the size holding the most: what was
        // given back last is the size the next command of its kind takes,
        // where arrays of a size no command takes any more would stay for good.
        struct Old {
            void* p;
            std::size_t pages;
        } old[kCachedPages];
        int olds = 0;
        bool kept = false;
        {
            std::lock_guard<std::mutex> g(c.lock);
            while (c.bytes + pages * kPage > kCacheBytes && olds < int(kCachedPages)) {
                std::size_t most = 0;
                for (std::size_t k = 1; k <= kCachedPages; ++k)
                    if (k != pages && c.free[k].size() * k > c.free[most].size() * most) most = k;
                if (!most) break;
                old[olds++] = {c.free[most].back(), most};
                c.free[most].pop_back();
                c.bytes -= most * kPage;
            }
            if (c.bytes + pages * kPage <= kCacheBytes) {
                try {
                    c.free[pages].push_back(p);
                    c.bytes += pages * kPage;
                    kept = true;
                } catch (...) {
                }
            }
        }
        for (int k = 0; k < olds; ++k) unmapPages(old[k].p, old[k].pages);
        if (kept) return;
    }
    unmapPages(p, pages);
}

void keepPages(std::size_t bytes, std::size_t count) noexcept {
#if defined(__unix__)
    const std::size_t pages = pagesOf(bytes);
    if (!pages || pages > kCachedPages) return;
    const std::size_t size = pages * kPage;
    Cache& c = cache();
    std::size_t want;
    {
        std::lock_guard<std::mutex> g(c.lock);
        const std::size_t have = c.free[pages].size();
        want = have >= count ? 0 : std::min(count - have, (kCacheBytes - c.bytes) / size);
    }
    if (!want) return;
    void* p = mmap(nullptr, want * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) return;
    char* at = static_cast<char*>(p);
    std::size_t kept = 0;
    {
        std::lock_guard<std::mutex> g(c.lock);
        try {
            for (; kept < want && c.bytes + size <= kCacheBytes; ++kept) {
                c.free[pages].push_back(at + kept * size);
                c.bytes += size;
            }
        } catch (...) {
        }
    }
    if (kept < want) unmapPages(at + kept * size, (want - kept) * pages);
#else
    (void)bytes;
    (void)count;
#endif
}

}  // namespace common::betlist
