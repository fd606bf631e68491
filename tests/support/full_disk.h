#pragma once
// A small disk for SQLite files: while a FullDisk lives, every database the
// process opens goes through a file layer that has `freeBytes` to grow files
// into. A write or a shared-memory map that needs more fails as a full disk
// fails (SQLITE_FULL, or a disk I/O error with ENOSPC); truncating and
// deleting files gives the space back. No root and no real small filesystem
// needed.

#include <cstdint>

namespace testing_support {

class FullDisk {
public:
    explicit FullDisk(std::int64_t freeBytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFree(std::int64_t bytes);
    std::int64_t free() const;
    // How many writes were refused so far.
    int refusals() const;
};

}  // namespace testing_support
