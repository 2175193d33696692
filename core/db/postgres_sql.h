// The SQL of the program in the form a PostgreSQL server takes it: its placeholders numbered, which statements write.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace core::db {

// "?N" and ":name" become "$N" (a name used twice is one parameter); quoted
// text and names, and casts ("::"), are left as they are.
struct TranslatedSql {
    QByteArray text;
    int parameters = 0;
    // The server infers a parameter's type from where it stands; one that
    // stands nowhere (a delete binds its key after the fields' places) is
    // text (the server's type number 25), the others 0, for the server to infer.
    std::vector<unsigned int> types;
    QHash<QString, int> names;   // ":name" -> position
    bool writes = false;
};

TranslatedSql translateForServer(const QString &sql);

} // namespace core::db
