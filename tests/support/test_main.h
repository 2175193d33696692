// The main of every test program: German regional settings, as on the units' PCs, before the first test runs.
#pragma once

#include "platform/process_end.h"
#include "tests/support/test_support.h"

#include <QTest>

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
        platform::endProcess(result); \
    }
#define TARV_TEST_MAIN(TestObject) TARV_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define TARV_TEST_GUILESS_MAIN(TestObject) TARV_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
