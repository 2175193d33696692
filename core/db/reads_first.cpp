// The full check's file layer: every call passed to SQLite's default file system, each page read after the program's reads.
#include "core/db/reads_first.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace core::db {

namespace {

// How long the program's statements must have been still before the check reads on.
constexpr auto kStill = std::chrono::milliseconds(4);
// Steps of the check's own program between two looks at the program's: some tens of microseconds.
constexpr int kStepsBetweenLooks = 200;

struct LayerFile {
    sqlite3_file base;
    sqlite3_file *real;   // the default file system's file, allocated beside
    GiveWay *giveWay;     // for the main file only
};

// The check that is opening its connection on this thread: its main file takes it along.
thread_local GiveWay *opening = nullptr;

sqlite3_vfs layer;

sqlite3_vfs *fileSystem()
{
    // The default at the time of the call: a file system installed after this
    // layer (a test's failing one) is passed through as well.
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    return vfs == &layer ? nullptr : vfs;
}

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<LayerFile *>(file)->real;
}

void waitForStillProgram(GiveWay &way)
{
    std::uint64_t steps = programSteps.load(std::memory_order_relaxed);
    while (steps != way.seenSteps && !way.hurried.load() && !way.stopped.load()) {
        way.seenSteps = steps;
        std::this_thread::sleep_for(kStill);
        steps = programSteps.load(std::memory_order_relaxed);
    }
    way.seenSteps = steps;
}

int layerClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}

int layerRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (GiveWay *way = reinterpret_cast<LayerFile *>(f)->giveWay)
        waitForStillProgram(*way);
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int layerWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int layerTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int layerSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}

int layerFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int layerLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}

int layerUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int layerCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int layerFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int layerSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int layerDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int layerShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    if (real(f)->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}

int layerShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    if (real(f)->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMLOCK;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void layerShmBarrier(sqlite3_file *f)
{
    if (real(f)->pMethods->iVersion >= 2)
        real(f)->pMethods->xShmBarrier(real(f));
}

int layerShmUnmap(sqlite3_file *f, int deleteFlag)
{
    if (real(f)->pMethods->iVersion < 2)
        return SQLITE_OK;
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// No pages mapped into memory: every page comes through layerRead, where the check gives way.
int layerFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}

int layerUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

const sqlite3_io_methods layerMethods = {
    3,
    layerClose,
    layerRead,
    layerWrite,
    layerTruncate,
    layerSync,
    layerFileSize,
    layerLock,
    layerUnlock,
    layerCheckReservedLock,
    layerFileControl,
    layerSectorSize,
    layerDeviceCharacteristics,
    layerShmMap,
    layerShmLock,
    layerShmBarrier,
    layerShmUnmap,
    layerFetch,
    layerUnfetch,
};

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *own = reinterpret_cast<LayerFile *>(file);
    own->base.pMethods = nullptr;
    sqlite3_vfs *vfs = fileSystem();
    if (!vfs)
        return SQLITE_CANTOPEN;
    // Zeroed, as SQLite hands its own file systems their files.
    own->real = static_cast<sqlite3_file *>(sqlite3_malloc(vfs->szOsFile));
    if (!own->real)
        return SQLITE_NOMEM;
    std::memset(own->real, 0, std::size_t(vfs->szOsFile));
    own->giveWay = (flags & SQLITE_OPEN_MAIN_DB) ? opening : nullptr;
    const int rc = vfs->xOpen(vfs, name, own->real, flags, outFlags);
    if (own->real->pMethods) {
        // Closed through the layer, also after a failed open, as SQLite does.
        own->base.pMethods = &layerMethods;
        return rc;
    }
    sqlite3_free(own->real);
    return rc;
}

int layerDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xDelete(vfs, name, syncDir);
}

int layerAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xAccess(vfs, name, flags, out);
}

int layerFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xFullPathname(vfs, name, size, out);
}

void *layerDlOpen(sqlite3_vfs *, const char *name)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xDlOpen(vfs, name);
}

void layerDlError(sqlite3_vfs *, int size, char *out)
{
    sqlite3_vfs *vfs = fileSystem();
    vfs->xDlError(vfs, size, out);
}

void (*layerDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xDlSym(vfs, handle, symbol);
}

void layerDlClose(sqlite3_vfs *, void *handle)
{
    sqlite3_vfs *vfs = fileSystem();
    vfs->xDlClose(vfs, handle);
}

int layerRandomness(sqlite3_vfs *, int size, char *out)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xRandomness(vfs, size, out);
}

int layerSleep(sqlite3_vfs *, int microseconds)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xSleep(vfs, microseconds);
}

int layerCurrentTime(sqlite3_vfs *, double *out)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xCurrentTime(vfs, out);
}

int layerGetLastError(sqlite3_vfs *, int size, char *out)
{
    sqlite3_vfs *vfs = fileSystem();
    return vfs->xGetLastError ? vfs->xGetLastError(vfs, size, out) : 0;
}

int layerCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    sqlite3_vfs *vfs = fileSystem();
    if (vfs->iVersion >= 2 && vfs->xCurrentTimeInt64)
        return vfs->xCurrentTimeInt64(vfs, out);
    double days = 0;
    const int rc = vfs->xCurrentTime(vfs, &days);
    *out = sqlite3_int64(days * 86400000.0);
    return rc;
}

constexpr const char *kLayerName = "tarv-reads-first";

// Registered once, not as the default; the longest path is the default file system's.
void registerLayer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        layer = sqlite3_vfs{};
        layer.iVersion = 2;
        layer.szOsFile = int(sizeof(LayerFile));
        layer.mxPathname = vfs ? vfs->mxPathname : 512;
        layer.zName = kLayerName;
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        layer.xDlOpen = layerDlOpen;
        layer.xDlError = layerDlError;
        layer.xDlSym = layerDlSym;
        layer.xDlClose = layerDlClose;
        layer.xRandomness = layerRandomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = layerCurrentTime;
        layer.xGetLastError = layerGetLastError;
        layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
        sqlite3_vfs_register(&layer, 0);
    });
}

} // namespace

int openGivingWay(const char *path, sqlite3 **db, int flags, GiveWay &giveWay)
{
    registerLayer();
    giveWay.seenSteps = programSteps.load(std::memory_order_relaxed);
    opening = &giveWay;
    const int rc = sqlite3_open_v2(path, db, flags, kLayerName);
    opening = nullptr;
    // Comparing the indexes with their tables finds most pages in the
    // connection's cache, without a read: there the check gives way between
    // steps of its own program.
    if (rc == SQLITE_OK)
        sqlite3_progress_handler(*db, kStepsBetweenLooks, [](void *way) {
            waitForStillProgram(*static_cast<GiveWay *>(way));
            return 0;
        }, &giveWay);
    return rc;
}

} // namespace core::db
