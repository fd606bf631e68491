/*
 * Puts a layer over SQLite's default VFS that makes the disk seem to have a set number of free
 * bytes. Constructing a FullDisk registers the layer as the default, so databases opened
 * afterwards without naming a VFS go through it, and destroying it makes the real one the default
 * again. Each opened file wraps a real one: calls pass straight through, but those that grow a
 * file or its shared memory must first take their bytes from one shared count, and truncating,
 * deleting and unmapping give bytes back. When the count is too small the call fails as on a full
 * disk and a refusal is counted.
 */
#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace testing_support {

namespace {

// Guards g_free and g_refusals, which connections on several threads may change at once.
std::mutex g_lock;
std::int64_t g_free = 0;
int g_refusals = 0;
// Per thread, as SQLite asks for the last error on the thread whose call failed; vGetLastError
// reads it.
thread_local bool t_lastWasFull = false;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
bool g_active = false;

// What SQLite holds as its file handle. base must stay first, as SQLite sees only a sqlite3_file
// and shim() casts it back.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    // Shared memory charged through this handle, given back when it unmaps with the delete flag.
    sqlite3_int64 shmBytes;
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

// Takes `bytes` of the free space; false (and a full disk) when there is not enough.
bool take(std::int64_t bytes) {
    // Writes inside a file's present size come here as zero or less and cost nothing, so they
    // succeed even with no space left.
    if (bytes <= 0) return true;
    std::lock_guard<std::mutex> g(g_lock);
    // All or nothing: with 4096 free, a request for 4096 passes and leaves 0, while one for 4097
    // is refused and leaves 4096.
    if (bytes > g_free) {
        ++g_refusals;
        t_lastWasFull = true;
        return false;
    }
    g_free -= bytes;
    return true;
}

void giveBack(std::int64_t bytes) {
    if (bytes <= 0) return;
    std::lock_guard<std::mutex> g(g_lock);
    g_free += bytes;
}

sqlite3_int64 sizeOf(sqlite3_file* real) {
    sqlite3_int64 n = 0;
    // A size that can't be read counts as 0, so a write is then charged for everything up to its
    // end.
    if (real->pMethods->xFileSize(real, &n) != SQLITE_OK) return 0;
    return n;
}

int xClose(sqlite3_file* f) {
    int rc = shim(f)->real->pMethods->xClose(shim(f)->real);
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 off) {
    return shim(f)->real->pMethods->xRead(shim(f)->real, b, n, off);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 off) {
    sqlite3_file* real = shim(f)->real;
    // Only growth is charged: in a file of 4096 bytes, writing 4096 at offset 4096 costs 4096, and
    // writing 4096 at offset 0 costs nothing. The size must be read before the write changes it.
    if (!take(off + n - sizeOf(real))) return SQLITE_FULL;
    t_lastWasFull = false;
    return real->pMethods->xWrite(real, b, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* real = shim(f)->real;
    const sqlite3_int64 now = sizeOf(real);
    if (size > now && !take(size - now)) return SQLITE_FULL;
    const int rc = real->pMethods->xTruncate(real, size);
    // Space comes back only once the real file has shrunk: from 10000 to 4096 bytes returns 5904.
    if (rc == SQLITE_OK && size < now) giveBack(now - size);
    return rc;
}
int xSync(sqlite3_file* f, int flags) { return shim(f)->real->pMethods->xSync(shim(f)->real, flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return shim(f)->real->pMethods->xFileSize(shim(f)->real, n); }
int xLock(sqlite3_file* f, int l) { return shim(f)->real->pMethods->xLock(shim(f)->real, l); }
int xUnlock(sqlite3_file* f, int l) { return shim(f)->real->pMethods->xUnlock(shim(f)->real, l); }
int xCheckReservedLock(sqlite3_file* f, int* r) {
    return shim(f)->real->pMethods->xCheckReservedLock(shim(f)->real, r);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real->pMethods->xFileControl(shim(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) { return shim(f)->real->pMethods->xSectorSize(shim(f)->real); }
int xDeviceCharacteristics(sqlite3_file* f) { return shim(f)->real->pMethods->xDeviceCharacteristics(shim(f)->real); }
int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** pp) {
    ShimFile* s = shim(f);
    // A region another connection of the process already made costs nothing.
    const int rc = s->real->pMethods->xShmMap(s->real, page, pageSize, 0, pp);
    // The first call asked without extending, so a null region with SQLITE_OK means it doesn't
    // exist yet; only then, and if the caller wants it made, is it paid for.
    if (rc != SQLITE_OK || *pp || !extend) return rc;
    if (!take(pageSize)) {
        *pp = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    s->shmBytes += pageSize;
    return s->real->pMethods->xShmMap(s->real, page, pageSize, 1, pp);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return shim(f)->real->pMethods->xShmLock(shim(f)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { shim(f)->real->pMethods->xShmBarrier(shim(f)->real); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    ShimFile* s = shim(f);
    if (deleteFlag) giveBack(s->shmBytes);
    s->shmBytes = 0;
    return s->real->pMethods->xShmUnmap(s->real, deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** pp) {
    return shim(f)->real->pMethods->xFetch(shim(f)->real, off, n, pp);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return shim(f)->real->pMethods->xUnfetch(shim(f)->real, off, p);
}

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    // The real VFS's handle lives in the same allocation, right behind the ShimFile; szOsFile, set
    // in the constructor, leaves room for both.
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->shmBytes = 0;
    const int rc = g_real->xOpen(g_real, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK || !s->real->pMethods) {
        // Null methods tell SQLite that this handle isn't open, so it won't call xClose on it.
        s->base.pMethods = nullptr;
        return rc;
    }
    // SQLite checks this version before using the shared memory and fetch methods, so the shim
    // must claim no more than the real file offers.
    g_methods.iVersion = s->real->pMethods->iVersion;
    s->base.pMethods = &g_methods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st {};
    // The size has to be read before the delete, as afterwards there is nothing left to measure.
    const bool had = ::stat(name, &st) == 0;
    const int rc = g_real->xDelete(g_real, name, syncDir);
    if (rc == SQLITE_OK && had) giveBack(st.st_size);
    return rc;
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void vDlError(sqlite3_vfs*, int n, char* msg) { g_real->xDlError(g_real, n, msg); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int vGetLastError(sqlite3_vfs*, int n, char* msg) {
    // No system call failed when take() refused, so the real VFS would have no matching error to
    // report; ENOSPC is supplied here instead.
    if (t_lastWasFull) {
        if (n > 0 && msg) std::strncpy(msg, "No space left on device", size_t(n));
        return ENOSPC;
    }
    return g_real->xGetLastError(g_real, n, msg);
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

}  // namespace

FullDisk::FullDisk(std::int64_t freeBytes) {
    // The state is global, and a second layer would find the first as the default and take it for
    // the real VFS.
    if (g_active) throw std::logic_error("one FullDisk at a time");
    sqlite3_initialize();
    // Must come before the register call below, or the lookup would return this layer and its
    // calls would loop into themselves.
    g_real = sqlite3_vfs_find(nullptr);
    g_free = freeBytes;
    g_refusals = 0;
    g_methods = sqlite3_io_methods{3,
                                   xClose,
                                   xRead,
                                   xWrite,
                                   xTruncate,
                                   xSync,
                                   xFileSize,
                                   xLock,
                                   xUnlock,
                                   xCheckReservedLock,
                                   xFileControl,
                                   xSectorSize,
                                   xDeviceCharacteristics,
                                   xShmMap,
                                   xShmLock,
                                   xShmBarrier,
                                   xShmUnmap,
                                   xFetch,
                                   xUnfetch};
    g_vfs = sqlite3_vfs{};
    // Version 2 covers xCurrentTimeInt64 but not the system call methods of version 3, which are
    // left null.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "fulldisk";
    g_vfs.xOpen = vOpen;
    g_vfs.xDelete = vDelete;
    g_vfs.xAccess = vAccess;
    g_vfs.xFullPathname = vFullPathname;
    g_vfs.xDlOpen = vDlOpen;
    g_vfs.xDlError = vDlError;
    g_vfs.xDlSym = vDlSym;
    g_vfs.xDlClose = vDlClose;
    g_vfs.xRandomness = vRandomness;
    g_vfs.xSleep = vSleep;
    g_vfs.xCurrentTime = vCurrentTime;
    g_vfs.xGetLastError = vGetLastError;
    g_vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
    g_active = true;
}

FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
    g_active = false;
}

// Replaces what is left rather than adding to it, so a test can fill the disk or free space while
// databases are open.
void FullDisk::setFree(std::int64_t bytes) {
    std::lock_guard<std::mutex> g(g_lock);
    g_free = bytes;
}

std::int64_t FullDisk::free() const {
    std::lock_guard<std::mutex> g(g_lock);
    return g_free;
}

int FullDisk::refusals() const {
    std::lock_guard<std::mutex> g(g_lock);
    return g_refusals;
}

}  // namespace testing_support
