// The error of a database file found damaged: which file, and what a check of it found.
#pragma once

#include "core/common/error.h"

namespace core::db {

// "Die Datenbankdatei „…“ ist beschädigt: …." with what the check found, its
// headings (which name SQLite's schema and say nothing to a user) left out.
QString damagedFileText(const QString &path, const QString &problems);

class DamagedFileError : public common::Error {
public:
    DamagedFileError(const QString &path, const QString &problems)
        : common::Error(damagedFileText(path, problems)), m_path(path), m_problems(problems)
    {
    }
    const QString &path() const { return m_path; }
    const QString &problems() const { return m_problems; }

private:
    QString m_path;
    QString m_problems;
};

} // namespace core::db
