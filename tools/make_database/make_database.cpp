// Build step: makes the delivered database TarvLogs.db, never touching an existing file.
#include "core/common/error.h"
#include "core/db/create_database.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_database TARGET.db\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    // The file in the program folder holds the user's logs.
    if (QFileInfo::exists(target))
        return 0;
    try {
        core::db::createDatabase(target);
    } catch (const core::common::Error &e) {
        std::fprintf(stderr, "make_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
