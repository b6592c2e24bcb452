// A SQLite file system over the real one that can be told to fail: files that cannot be opened (as
// for a file without read permission, which root never meets) and writes that find the disk full.
// While it lives it is the default, so the store under test uses it without knowing.
#pragma once

#include <sqlite3.h>

struct FaultVfs {
    bool failOpen = false;  // every open: SQLITE_CANTOPEN
    bool diskFull = false;  // every write and growth: SQLITE_FULL

    FaultVfs() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "fault";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &FaultVfs::open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        sqlite3_file* real;  // right behind this header
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* inner(sqlite3_file* f) { return self(f)->real; }

    static int open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* owner = static_cast<FaultVfs*>(v->pAppData);
        File* f = self(file);
        f->base.pMethods = nullptr;
        if (owner->failOpen) return SQLITE_CANTOPEN;
        f->owner = owner;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = owner->real->xOpen(owner->real, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &kMethods;
        return rc;
    }

    static int close(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return inner(f)->pMethods->xRead(inner(f), p, n, at);
    }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (self(f)->owner->diskFull) return SQLITE_FULL;
        return inner(f)->pMethods->xWrite(inner(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return inner(f)->pMethods->xTruncate(inner(f), size);
    }
    static int sync(sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return inner(f)->pMethods->xFileSize(inner(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
    static int unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        if (op == SQLITE_FCNTL_SIZE_HINT && self(f)->owner->diskFull) return SQLITE_FULL;
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    }

    // Version 1: the rollback journal needs no shared memory.
    static constexpr sqlite3_io_methods kMethods = {
        1,
        &close,
        &read,
        &write,
        &truncate,
        &sync,
        &fileSize,
        &lock,
        &unlock,
        &checkReservedLock,
        &fileControl,
        &sectorSize,
        &deviceCharacteristics,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };

    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
};
