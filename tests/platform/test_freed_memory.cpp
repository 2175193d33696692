// Freed memory kept by the process while like steps repeat, and given back as before once they end (glibc).
#include "platform/freed_memory.h"

#include <QTest>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class TestFreedMemory : public QObject {
    Q_OBJECT

private slots:
    void largeBlocksStayOnlyWhileKept();
};

namespace {

#if defined(__GLIBC__)
// Whether a block of this size is mapped by itself, and so goes straight
// back to the system when freed, rather than taken from the kept heap.
bool mappedByItself(size_t bytes)
{
    const size_t before = mallinfo2().hblkhd;
    auto *block = static_cast<volatile char *>(malloc(bytes));
    block[0] = 1;
    const bool mapped = mallinfo2().hblkhd > before;
    free(const_cast<char *>(block));
    return mapped;
}
#endif

} // namespace

void TestFreedMemory::largeBlocksStayOnlyWhileKept()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("the allocator's thresholds are glibc's own");
#else
    constexpr size_t pageBlock = 10 * 1024 * 1024;
    {
        platform::FreedMemoryKept outer(3);
        QVERIFY(!mappedByItself(pageBlock));
        {
            platform::FreedMemoryKept inner(3);
            for (int i = 0; i < 7; ++i)
                inner.stepDone();
        }
        // The inner run's end leaves the outer one's setting as it was.
        QVERIFY(!mappedByItself(pageBlock));
    }
    // Given back at once afterwards, also once such a block was freed, after
    // which glibc's own dynamic setting would have kept the next one.
    QVERIFY(mappedByItself(pageBlock));
    QVERIFY(mappedByItself(pageBlock));
#endif
}

QTEST_APPLESS_MAIN(TestFreedMemory)
#include "test_freed_memory.moc"
