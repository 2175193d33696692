// Placeholders and quoting of the program's SQL, translated for a PostgreSQL server.
#include "core/db/postgres_sql.h"

#include <QSet>

namespace core::db {

// Walks the UTF-8 bytes once, copying each quoted run untouched and rewriting each placeholder as
// "$N". For example, "a = :x OR b = :x AND c = ?3" becomes "a = $1 OR b = $1 AND c = $3", with
// parameters 3.
TranslatedSql translateForServer(const QString &sql)
{
    TranslatedSql out;
    QSet<int> used;
    const QByteArray in = sql.toUtf8();
    out.text.reserve(in.size() + 16);
    const auto isWordChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '\'' || c == '"') {
            const qsizetype end = in.indexOf(c, i + 1);
            // A quote with no closing partner copies the rest of the text unchanged.
            const qsizetype stop = end < 0 ? in.size() : end + 1;
            out.text.append(in.mid(i, stop - i));
            i = stop - 1;
        } else if (c == '?' && i + 1 < in.size() && in.at(i + 1) >= '0' && in.at(i + 1) <= '9') {
            qsizetype j = i + 1;
            while (j < in.size() && in.at(j) >= '0' && in.at(j) <= '9')
                ++j;
            const int position = in.mid(i + 1, j - i - 1).toInt();
            // parameters is the highest position seen, so a gap such as ?1 and ?3 still counts
            // three.
            out.parameters = qMax(out.parameters, position);
            used.insert(position);
            out.text.append('$').append(QByteArray::number(position));
            i = j - 1;
        } else if (c == ':' && i + 1 < in.size() && isWordChar(in.at(i + 1)) && !(in.at(i + 1) >= '0' && in.at(i + 1) <= '9')
                   && (i == 0 || in.at(i - 1) != ':')) {
            qsizetype j = i + 1;
            while (j < in.size() && isWordChar(in.at(j)))
                ++j;
            // The key keeps its leading colon, as the names map does.
            const QString name = QString::fromUtf8(in.mid(i, j - i));
            // A name not yet seen yields 0, and positions start at 1, so 0 marks a new name.
            int position = out.names.value(name);
            if (!position) {
                position = ++out.parameters;
                out.names.insert(name, position);
                used.insert(position);
            }
            out.text.append('$').append(QByteArray::number(position));
            i = j - 1;
        } else {
            out.text.append(c);
        }
    }
    constexpr unsigned int kText = 25;
    // In the example above, position 2 is never used, so it gets type 25 while 1 and 3 get 0.
    for (int position = 1; position <= out.parameters; ++position)
        out.types.push_back(used.contains(position) ? 0 : kText);
    // Eight bytes are enough for "TRUNCATE", the longest verb; text that starts with another word,
    // such as WITH, leaves writes false.
    const QByteArray verb = in.trimmed().left(8).toUpper();
    for (const char *write : {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE"})
        out.writes = out.writes || verb.startsWith(write);
    return out;
}

} // namespace core::db
