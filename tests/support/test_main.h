// The main of every test program: German regional settings, as on the units' PCs, before the first test runs.
#pragma once

#include "tests/support/test_support.h"

#include <QTest>

// QTEST_MAIN and QTEST_GUILESS_MAIN with the settings pinned once the application exists.
#define TARV_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP() testsupport::useGermanSettings();)
#define TARV_TEST_GUILESS_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication) testsupport::useGermanSettings();)
