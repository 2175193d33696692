// The SQLite connection, its schema check and prepared statements.
#include "core/data/connection.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/data/backups.h"
#include "core/data/schema.h"
#include "core/data/stored_value.h"

#include <QDir>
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
        return QStringLiteral("Nicht genug Arbeitsspeicher.");
    // What the user can act on is said in the program's language; SQLite's
    // own text stays for what only a developer can (a statement it refuses).
    switch (sqlite3_errcode(db) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbankdatei wird gerade von einem anderen Programm benutzt; bitte erneut versuchen, "
                              "wenn es fertig ist.");
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("Die Datenbankdatei darf nicht geändert werden (schreibgeschützt).");
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist keine Datenbank.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datenbankdatei ist beschädigt.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei lässt sich nicht öffnen.");
    case SQLITE_NOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher.");
    case SQLITE_IOERR:
        return QStringLiteral("Lese- oder Schreibfehler auf dem Datenträger (%1).").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    default:
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(Access access)
{
    close();
    const QFileInfo file(m_path);
    // The connection opens existing files only; it never creates one.
    if (!file.exists())
        throw Error(QStringLiteral("Die Datenbankdatei „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(m_path)));
    if (!file.isFile())
        throw Error(QStringLiteral("„%1“ ist keine Datenbankdatei.").arg(QDir::toNativeSeparators(m_path)));
    // SQLite takes an empty file for an empty database; this program's file never is one.
    if (file.size() == 0)
        throw Error(QStringLiteral("Die Datei „%1“ ist leer: sie ist keine Datenbank.").arg(QDir::toNativeSeparators(m_path)));

    sqlite3 *db = nullptr;
    // The connection is used by one thread only: it need not lock itself on
    // every call, which an import of many rows makes a hundred thousand times.
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString cause = lastError(db);
        sqlite3_close(db);
        throw Error(QStringLiteral("Die Datenbankdatei „%1“ lässt sich nicht öffnen: %2").arg(QDir::toNativeSeparators(m_path), cause));
    }
    m_db = db;
    m_access = access;
    m_openPath = m_path;
    noteOpenDatabase(m_openPath);
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    try {
        if (access == Access::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1)
            throw Error(QStringLiteral("Die Datenbankdatei „%1“ ist schreibgeschützt.").arg(QDir::toNativeSeparators(m_path)));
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
        noteClosedDatabase(m_openPath);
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
// on a large file (that comparison runs on a second connection, see
// BackgroundCheck). A file cut short, its last page torn, passes the quick
// check (SQLite reads the missing bytes as zeros): its size is compared with
// the size its header gives, inside a read transaction, so that no other
// program's write is seen half.
void Connection::checkIntegrity()
{
    Statement(*this, QStringLiteral("BEGIN")).execute();
    QStringList problems;
    try {
        Statement pages(*this, QStringLiteral("SELECT page_count, page_size FROM pragma_page_count(), pragma_page_size()"));
        pages.step();
        const qint64 pageSize = pages.integer(1);
        const qint64 expected = pages.integer(0) * pageSize;
        const qint64 size = QFileInfo(m_path).size();
        if (size < expected || (pageSize > 0 && size % pageSize != 0))
            problems << QStringLiteral("die Datei ist kürzer als ihr Inhalt (%1 statt %2 Bytes): ihr Ende fehlt").arg(size).arg(expected);
        if (problems.isEmpty())
            problems = integrityProblems(Depth::Quick);
    } catch (...) {
        Statement(*this, QStringLiteral("ROLLBACK")).execute();
        throw;
    }
    Statement(*this, QStringLiteral("COMMIT")).execute();
    if (!problems.isEmpty())
        throw Error(damagedFileMessage(m_path, problems.join(QStringLiteral("; "))));
}

QStringList Connection::integrityProblems(Depth depth)
{
    Statement check(*this, depth == Depth::Full ? QStringLiteral("PRAGMA integrity_check(5)") : QStringLiteral("PRAGMA quick_check(5)"));
    QStringList problems;
    while (check.step()) {
        if (check.text(0) != QLatin1String("ok"))
            problems << check.text(0);
    }
    return problems;
}

void Connection::beforeWrite() const
{
    if (m_beforeWrite)
        m_beforeWrite();
}

void Connection::checkTable(const TableDef &table)
{
    Statement columns(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
    columns.bind(1, table.name);
    QMap<QString, QString> declared;   // lower-case name -> declared type
    while (columns.step())
        declared.insert(columns.text(0).toLower(), columns.text(1));
    if (declared.isEmpty())
        throw Error(QStringLiteral("Die Tabelle „%1“ fehlt in der Datenbank.").arg(table.name));
    for (const FieldDef &field : table.fields) {
        const auto it = declared.constFind(field.name.toLower());
        if (it == declared.constEnd())
            throw Error(QStringLiteral("Das Feld „%1“ fehlt in der Tabelle „%2“.").arg(field.name, table.name));
        if (!declarationFits(field, it.value()))
            throw Error(QStringLiteral("Das Feld „%1“ der Tabelle „%2“ ist als „%3“ angelegt; erwartet wird %4.")
                            .arg(field.name, table.name, it.value(), sqlDeclaration(field)));
    }
}

void Connection::beginTransaction()
{
    beforeWrite();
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
        throw Error(QStringLiteral("Die Datenbank ist nicht geöffnet."));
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
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, position, *static_cast<const double *>(value.constData()));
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
        throw Error(QStringLiteral("Den Parameter „%1“ gibt es nicht.").arg(name));
    bind(position, value);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::step()
{
    // A write outside a transaction is announced before its first step.
    if (!sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt) && sqlite3_get_autocommit(m_con.handle()))
        m_con.beforeWrite();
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

QVariant Statement::stored(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default:
        return QVariant(text(column));
    }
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
