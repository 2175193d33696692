// A test-only SQLite file system over the default one that fails the Nth read, write, sync or lock.
#pragma once

namespace faultvfs {

enum class Kind { Read, Write, Sync, Lock };

// Registers the shim as the default file system of SQLite for this program:
// every connection opened afterwards goes through it. Safe to call twice.
void install();

// The n-th call of that kind from now on (n counts from 1) fails once with
// code (SQLITE_IOERR_..., SQLITE_FULL, SQLITE_BUSY); the calls after it pass.
void arm(Kind kind, int n, int code);
void disarm();
// Whether the armed fault has struck.
bool fired();

} // namespace faultvfs
