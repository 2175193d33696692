// The fault-injecting SQLite file system: every file call is passed to the default one, the armed one fails.
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

namespace faultvfs {

namespace {

// One armed fault for the whole process: it fails the call of the given kind once remaining is
// used up, returning code; fired stays set after it has struck.
struct Armed {
    bool on = false;
    Kind kind = Kind::Read;
    int remaining = 0;
    int code = SQLITE_IOERR;
    bool fired = false;
};

// Shared by every file opened through the shim, on any connection.
Armed armed;
// Null until install runs; install also uses it to run only once.
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs shimVfs;

// The shim's file: the default file system's file lives right behind it.
struct ShimFile {
    // base must come first, so SQLite's sqlite3_file pointer can be read as a ShimFile.
    sqlite3_file base;
    // Points into the same allocation just past this struct; szOsFile is enlarged in install to
    // make room for it.
    sqlite3_file *real;
};

// Only a call of the armed kind decrements remaining, and it strikes when the count reaches 0 or
// less. For example, arm(Write, 3, …) lets two writes through (remaining 2, then 1) and fails the
// third. After striking, the fault disarms itself.
bool strikes(Kind kind)
{
    if (!armed.on || armed.kind != kind || --armed.remaining > 0)
        return false;
    armed.on = false;
    armed.fired = true;
    return true;
}

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->real;
}

int shimClose(sqlite3_file *f)
{
    // Close, truncate, unlock and the other calls below are never failed; they go straight to the
    // default file.
    return real(f)->pMethods->xClose(real(f));
}

int shimRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (strikes(Kind::Read))
        return armed.code;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int shimWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    if (strikes(Kind::Write))
        return armed.code;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int shimSync(sqlite3_file *f, int flags)
{
    if (strikes(Kind::Sync))
        return armed.code;
    return real(f)->pMethods->xSync(real(f), flags);
}

int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int shimLock(sqlite3_file *f, int level)
{
    if (strikes(Kind::Lock))
        return armed.code;
    return real(f)->pMethods->xLock(real(f), level);
}

int shimUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int shimSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int shimDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int shimShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}

int shimShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void shimShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}

int shimShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// No memory-mapped pages: every read goes through shimRead.
int shimFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}

int shimUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

// Version 3 includes the shared-memory and fetch entries, and the order is fixed by
// sqlite3_io_methods.
const sqlite3_io_methods shimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    // The default file system's file is placed right behind the ShimFile, in space SQLite
    // allocated with the enlarged szOsFile.
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // When the real open leaves pMethods null, the shim's stays null too, so SQLite does not call
    // close on it.
    shim->base.pMethods = shim->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

} // namespace

void install()
{
    if (realVfs)
        return;
    // sqlite3_vfs_find with null gives the current default file system, which every shim call
    // forwards to.
    realVfs = sqlite3_vfs_find(nullptr);
    shimVfs = *realVfs;
    shimVfs.pNext = nullptr;
    // A copy of the default under its own name, with only xOpen and the file size changed.
    shimVfs.zName = "faults";
    shimVfs.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.xOpen = shimOpen;
    // Registered as the new default, so connections opened afterwards without a file system name
    // go through the shim.
    sqlite3_vfs_register(&shimVfs, 1);
}

void arm(Kind kind, int n, int code)
{
    // Arming also clears fired, so fired reports only on this fault.
    armed = Armed{true, kind, n, code, false};
}

void disarm()
{
    // fired is kept, so a test can still ask after disarming whether the fault struck.
    armed.on = false;
}

bool fired()
{
    return armed.fired;
}

} // namespace faultvfs
