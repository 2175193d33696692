// The program's own reads go before the background full check: the check's file layer waits while they run.
#pragma once

#include <atomic>
#include <cstdint>

struct sqlite3;

namespace core::db {

// Counted by every step of the program's statements on a database file. The
// full check reads the whole file page by page beside the program; while
// this count moves, the check waits before its next page, so that a read
// never shares the machine with it.
inline std::atomic<std::uint64_t> programSteps{0};

inline void noteProgramStep()
{
    programSteps.fetch_add(1, std::memory_order_relaxed);
}

// Where a check that gives way stands; read and written on the check's thread only,
// except for the two flags.
struct GiveWay {
    std::uint64_t seenSteps = 0;
    // Somebody waits for the check's answer (a write): it no longer waits for reads.
    std::atomic<bool> hurried{false};
    std::atomic<bool> stopped{false};
};

// Opens the check's connection on a file layer that, before each read of a
// page, waits while the program's statements step (until they have been
// still for a few milliseconds), unless the check is hurried or stopped. The
// layer passes every call to the file system that is SQLite's default at the
// time of the open. Returns SQLite's code; db as sqlite3_open_v2 leaves it.
int openGivingWay(const char *path, sqlite3 **db, int flags, GiveWay &giveWay);

} // namespace core::db
