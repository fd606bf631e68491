// The memory of a list's small arrays: what is made ready in advance comes
// zeroed and apart, whatever was written into it before it was given back,
// and making it ready never holds more than the cache's bound.

#include "common/betlist/pages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using common::betlist::givePages;
using common::betlist::keepPages;
using common::betlist::takePages;

bool zeroed(const void* p, std::size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + bytes, [](unsigned char c) { return c == 0; });
}

long long residentBytes() {
    long long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int got = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

TEST(Pages, KeptArraysComeZeroedAndApartAndAgainAfterUse) {
    // Sizes of a flag block and of the codes of one reason, and one of many pages.
    for (const std::size_t bytes : {std::size_t{8192}, std::size_t{8200}, std::size_t{100000}}) {
        SCOPED_TRACE(bytes);
        constexpr int kCount = 50;
        keepPages(bytes, kCount);
        for (int round = 0; round < 2; ++round) {
            std::vector<unsigned char*> got;
            for (int i = 0; i < kCount; ++i) {
                auto* p = static_cast<unsigned char*>(takePages(bytes));
                ASSERT_TRUE(zeroed(p, bytes)) << "array " << i << " of round " << round;
                got.push_back(p);
            }
            std::vector<unsigned char*> sorted = got;
            std::sort(sorted.begin(), sorted.end());
            for (std::size_t i = 1; i < sorted.size(); ++i)
                ASSERT_GE(std::size_t(sorted[i] - sorted[i - 1]), bytes) << "two arrays overlap";
            // Each written over whole, so that the next round sees what reuse leaves.
            for (std::size_t i = 0; i < got.size(); ++i) std::memset(got[i], int(i % 250) + 1, bytes);
            for (unsigned char* p : got) givePages(p, bytes);
        }
    }
}

TEST(Pages, MakingReadyStaysWithinTheCachesBound) {
    const long long before = residentBytes();
    ASSERT_GT(before, 0);
    // 256 MiB asked; the cache keeps at most 64 MiB.
    keepPages(8192, std::size_t{1} << 15);
    const long long grown = residentBytes() - before;
    EXPECT_LE(grown, 72LL << 20) << "resident grew by " << (grown >> 20) << " MiB";
    // What was made ready is taken as any other array.
    std::vector<void*> got;
    for (int i = 0; i < 1000; ++i) got.push_back(takePages(8192));
    for (void* p : got) {
        EXPECT_TRUE(zeroed(p, 8192));
        givePages(p, 8192);
    }
}

}  // namespace
