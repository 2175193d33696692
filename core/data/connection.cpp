// The SQLite connection, its schema check and prepared statements.
#include "core/data/connection.h"

#include "core/common/error.h"
#include "core/data/schema.h"
#include "core/data/stored_value.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <sqlite3.h>

namespace core {

namespace {

QString lastError(sqlite3 *db)
{
    return errorText(db);
}

// Whether a declared column type reads back as the field's kind.
bool declarationFits(const FieldDef &field, const QString &declared)
{
    static const QRegularExpression sized(QStringLiteral("^\\s*(N?VARCHAR|N?CHAR|CHARACTER VARYING|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString type = declared.trimmed().toUpper();
    switch (field.kind) {
    case FieldKind::Text: {
        const auto m = sized.match(declared);
        return m.hasMatch() && m.captured(2).toInt() >= field.size;
    }
    case FieldKind::LongText:
        return type == QLatin1String("TEXT") || type == QLatin1String("CLOB") || type == QLatin1String("MEMO")
            || type == QLatin1String("LONGTEXT");
    case FieldKind::Integer:
        return type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT")
            || type == QLatin1String("MEDIUMINT");
    case FieldKind::Date:
        return type == QLatin1String("DATE");
    case FieldKind::Time:
        return type == QLatin1String("TIME");
    }
    return false;
}

} // namespace

QString errorText(sqlite3 *db)
{
    if (!db)
        return QStringLiteral("out of memory");
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db) & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return text + QStringLiteral(": another program is using the database file; try again when it has finished");
    return text;
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open()
{
    close();
    const QFileInfo file(m_path);
    // The connection opens existing files only; it never creates one.
    if (!file.exists())
        throw Error(QStringLiteral("Database file '%1' does not exist").arg(m_path));
    if (!file.isFile())
        throw Error(QStringLiteral("'%1' is not a database file").arg(m_path));

    sqlite3 *db = nullptr;
    // The connection is used by one thread only: it need not lock itself on
    // every call, which an import of many rows makes a hundred thousand times.
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString cause = lastError(db);
        sqlite3_close(db);
        throw Error(QStringLiteral("Cannot open database file '%1': %2").arg(m_path, cause));
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    try {
        if (sqlite3_db_readonly(m_db, "main") == 1)
            throw Error(QStringLiteral("Database file '%1' is read-only").arg(m_path));
        checkIntegrity();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, m_busyTimeout);
}

// A damaged file is noticed before anything reads from it or writes into it.
// The quick check walks every page of the file once (what a damaged page
// shows: rowids out of order, pages used twice, bad cell sizes) without
// comparing each index with its table, which would cost several times more
// on a large file.
void Connection::checkIntegrity()
{
    Statement check(*this, QStringLiteral("PRAGMA quick_check(5)"));
    QStringList problems;
    while (check.step())
        problems << check.text(0);
    if (problems != QStringList{QStringLiteral("ok")})
        throw Error(QStringLiteral("The database file '%1' is damaged: %2").arg(m_path, problems.join(QStringLiteral("; "))));
}

void Connection::checkTable(const TableDef &table)
{
    Statement columns(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
    columns.bind(1, table.name);
    QMap<QString, QString> declared;   // lower-case name -> declared type
    while (columns.step())
        declared.insert(columns.text(0).toLower(), columns.text(1));
    if (declared.isEmpty())
        throw Error(QStringLiteral("Table '%1' not found in database").arg(table.name));
    for (const FieldDef &field : table.fields) {
        const auto it = declared.constFind(field.name.toLower());
        if (it == declared.constEnd())
            throw Error(QStringLiteral("Field '%1' not found in table '%2'").arg(field.name, table.name));
        if (!declarationFits(field, it.value()))
            throw Error(QStringLiteral("Field '%1' of table '%2' is declared as '%3'; expected %4")
                            .arg(field.name, table.name, it.value(), sqlDeclaration(field)));
    }
}

void Connection::beginTransaction()
{
    Statement(*this, QStringLiteral("BEGIN IMMEDIATE")).execute();
}

void Connection::commit()
{
    Statement(*this, QStringLiteral("COMMIT")).execute();
}

void Connection::rollback()
{
    if (!inTransaction())
        return;
    // A rollback that meets a passing fault of the disk is tried once more;
    // SQLite also rolls a left-over journal back the next time the file is read.
    try {
        Statement(*this, QStringLiteral("ROLLBACK")).execute();
    } catch (const Error &) {
        if (inTransaction())
            Statement(*this, QStringLiteral("ROLLBACK")).execute();
    }
}

bool Connection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

Statement::Statement(const Connection &con, const QString &sql)
    : m_con(con)
{
    if (!con.handle())
        throw Error(QStringLiteral("Database is not open"));
    if (sqlite3_prepare_v2(con.handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        throw Error(lastError(con.handle()));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Int:
            rc = sqlite3_bind_int(m_stmt, position, *static_cast<const int *>(value.constData()));
            break;
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        // A date or time that is no valid one has no stored form: the column stays empty.
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            rc = date.isValid() ? bindText(position, storedDate(date).view()) : sqlite3_bind_null(m_stmt, position);
            break;
        }
        case QMetaType::QTime: {
            const QTime time = value.toTime();
            rc = time.isValid() ? bindText(position, storedTime(time).view()) : sqlite3_bind_null(m_stmt, position);
            break;
        }
        case QMetaType::QString:
            rc = bindText(position, *static_cast<const QString *>(value.constData()));
            break;
        default:
            rc = bindText(position, value.toString());
        }
    }
    if (rc != SQLITE_OK)
        throw Error(lastError(m_con.handle()));
}

// Each position keeps its buffer from row to row: text that is ASCII, as
// nearly every stored value is, goes in without an allocation.
int Statement::bindText(int position, QStringView text)
{
    if (m_text.size() < std::size_t(position))
        m_text.resize(position);
    QByteArray &utf8 = m_text[position - 1];
    const qsizetype n = text.size();
    utf8.resize(n);
    char *out = utf8.data();
    const char16_t *in = text.utf16();
    // Four characters at a time while they are ASCII; the rest one by one.
    qsizetype i = 0;
    for (quint64 four; i + 4 <= n; i += 4) {
        std::memcpy(&four, in + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80u)
            break;
        for (int k = 0; k < 4; ++k)
            out[i + k] = char(four >> (16 * k));
    }
    for (; i < n; ++i) {
        if (in[i] >= 0x80) {
            utf8 = text.toUtf8();
            break;
        }
        out[i] = char(in[i]);
    }
    return sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void Statement::bind(const QString &name, const QVariant &value)
{
    const int position = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (position == 0)
        throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
    bind(position, value);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = lastError(m_con.handle());
    sqlite3_reset(m_stmt);
    throw Error(message);
}

void Statement::execute()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool Statement::holdsInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

int Statement::changes() const
{
    return sqlite3_changes(m_con.handle());
}

qint64 Statement::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_con.handle());
}

} // namespace core
