// The faults a path that writes a database file is tried under, as the rows of a data-driven test.
#pragma once

#include "tests/support/fault_vfs.h"

#include <QTest>
#include <sqlite3.h>

namespace faultvfs {

// Columns "kind" (a Kind, as int) and "code" (the result code the failing call gives), a row for each fault.
inline void addFaultRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("read fails") << int(Kind::Read) << SQLITE_IOERR_READ;
    QTest::newRow("write fails") << int(Kind::Write) << SQLITE_IOERR_WRITE;
    QTest::newRow("disk full") << int(Kind::Write) << SQLITE_FULL;
    QTest::newRow("sync fails") << int(Kind::Sync) << SQLITE_IOERR_FSYNC;
    QTest::newRow("lock busy") << int(Kind::Lock) << SQLITE_BUSY;
    QTest::newRow("lock fails") << int(Kind::Lock) << SQLITE_IOERR_LOCK;
}

} // namespace faultvfs
