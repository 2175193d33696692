// Giving freed memory back: malloc_trim and the allocator's thresholds where the C library is glibc, nothing elsewhere.
#include "platform/freed_memory.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <mutex>
#endif

namespace platform {

#if defined(__GLIBC__)
namespace {

// glibc's own defaults, to which the thresholds return. Once set, they stay
// fixed: glibc no longer raises them after large blocks are freed, which
// gives such blocks back sooner than before.
constexpr int defaultThreshold = 128 * 1024;
// Above the largest block allocated and freed per step: Qt's PDF engine
// takes 10 MB twice for every page it compresses, of which it touches a few
// kilobytes; from the heap and kept, those are not faulted in page by page again.
constexpr int keptMmapThreshold = 32 * 1024 * 1024;
constexpr int keptTrimThreshold = 1024 * 1024 * 1024;

std::mutex keptMutex;
int keptScopes = 0;

} // namespace
#endif

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

FreedMemoryKept::FreedMemoryKept(int stepsBetweenReturns) : m_stepsBetweenReturns(stepsBetweenReturns)
{
#if defined(__GLIBC__)
    const std::lock_guard lock(keptMutex);
    if (keptScopes++ == 0) {
        mallopt(M_MMAP_THRESHOLD, keptMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, keptTrimThreshold);
    }
#endif
}

FreedMemoryKept::~FreedMemoryKept()
{
#if defined(__GLIBC__)
    const std::lock_guard lock(keptMutex);
    if (--keptScopes == 0) {
        mallopt(M_MMAP_THRESHOLD, defaultThreshold);
        mallopt(M_TRIM_THRESHOLD, defaultThreshold);
        malloc_trim(0);
    }
#endif
}

void FreedMemoryKept::stepDone()
{
    // Kept blocks wander through the heap as small ones settle in what they
    // left; giving the free pages back now and then bounds what is resident.
    if (++m_steps % m_stepsBetweenReturns == 0)
        returnFreedMemory();
}

} // namespace platform
