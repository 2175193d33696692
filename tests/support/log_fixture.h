// A database with one log of given lines (and a second log that must never show), for the details tests.
#pragma once

#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"

#include <QStringList>

namespace detailsfixture {

// Each line is "set|boiler|message|date|time"; an empty part is an empty
// field; missing date and time parts default to 2024-03-05 and 10:00:00.
// The log "h1" holds the lines in the given order, its header the given
// fields besides; "h2" follows it with lines of its own. Returns the database path.
inline QString makeLogDatabase(const QTemporaryDir &dir, const QStringList &lines, const testsupport::Fields &header = {})
{
    return testsupport::LogDatabaseBuilder(dir)
        .log(QStringLiteral("h1"), QStringLiteral("Baustelle Eins"), 0, header)
        .log(QStringLiteral("h2"), QStringLiteral("Baustelle Zwei"))
        .lines(QStringLiteral("h2"), {QStringLiteral("99|99||2024-01-01|01:00:00")}, QStringLiteral("x1-"))
        .lines(QStringLiteral("h1"), lines)
        .lines(QStringLiteral("h2"), {QStringLiteral("98|98||2024-01-01|02:00:00")}, QStringLiteral("x2-"))
        .path();
}

} // namespace detailsfixture
