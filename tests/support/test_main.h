// The main of every test program: German regional settings, as on the units' PCs, before the first test runs.
#pragma once

#include "tests/support/test_support.h"

#include <QTest>

namespace testsupport {
// Ends the test program with its result, once its objects are gone and every
// result is written. Under Wine a program whose threads are all done at times
// never finishes its exit, so on Windows it ends without the exit's library
// teardown; elsewhere it exits as any program does.
[[noreturn]] void endTestProgram(int result);
} // namespace testsupport

// QTEST_MAIN and QTEST_GUILESS_MAIN with the settings pinned once the application exists.
#define TARV_TEST_MAIN_WITH(TestObject, ...) \
    int main(int argc, char *argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        int result = 0; \
        { \
            __VA_ARGS__ \
            testsupport::useGermanSettings(); \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            result = QTest::qExec(&tc, argc, argv); \
        } \
        testsupport::endTestProgram(result); \
    }
#define TARV_TEST_MAIN(TestObject) TARV_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define TARV_TEST_GUILESS_MAIN(TestObject) TARV_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
