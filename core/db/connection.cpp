// The connection over either engine: opening by file or address, the schema check, transactions and statements.
#include "core/db/connection.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/db/database_location.h"
#include "core/db/postgres_engine.h"
#include "core/schema/schema.h"
#include "core/db/sqlite_engine.h"
#include "core/db/stored_value.h"

#include <QRegularExpression>

namespace core::db {

namespace {

// Whether a declared column type reads back as the field's kind.
bool declarationFits(const schema::FieldDef &field, const QString &declared)
{
    // The second capture is the declared length of a sized character type; the match ignores case
    // and the blanks around it.
    static const QRegularExpression sized(QStringLiteral("^\\s*(N?VARCHAR|N?CHAR|CHARACTER VARYING|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The other kinds compare the whole declaration, trimmed and upper-cased, against exact names,
    // so a declaration with further words does not fit.
    const QString type = declared.trimmed().toUpper();
    switch (field.kind) {
    case schema::FieldKind::Text: {
        const auto m = sized.match(declared);
        // A text field fits a sized type at least as long as the field: VARCHAR(40) fits a field
        // of size 30, but VARCHAR(20) and unsized TEXT do not.
        return m.hasMatch() && m.captured(2).toInt() >= field.size;
    }
    case schema::FieldKind::LongText:
        return type == QLatin1String("TEXT") || type == QLatin1String("CLOB") || type == QLatin1String("MEMO")
            || type == QLatin1String("LONGTEXT");
    case schema::FieldKind::Integer:
        return type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT")
            || type == QLatin1String("MEDIUMINT");
    case schema::FieldKind::Date:
        return type == QLatin1String("DATE");
    case schema::FieldKind::Time:
        return type == QLatin1String("TIME");
    }
    // A kind that none of the cases names does not fit.
    return false;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    // Closing in the destructor also records the file as closed.
    close();
}

void Connection::open(Access access, PageWalk walk)
{
    // Any open engine is closed first, so opening again records the earlier file as closed.
    close();
    // A server has no file: nothing is recorded as open, and m_openPath keeps its old value.
    if (isServerLocation(m_path)) {
        m_engine = std::make_unique<PostgresEngine>(m_path, access, m_busyTimeout);
    } else {
        m_engine = std::make_unique<SqliteEngine>(m_path, access, m_busyTimeout, walk);
        m_openPath = m_path;
        common::noteOpenDatabase(m_openPath);
    }
    // If an engine's constructor throws, m_engine stays empty after close() and m_access keeps its
    // earlier value.
    m_access = access;
}

void Connection::close()
{
    if (!m_engine)
        return;
    // This must be read before the reset: once no engine is left, dialect() falls back to SQLite
    // and every connection would look like a file.
    const bool file = !isServer();
    m_engine.reset();
    if (file)
        common::noteClosedDatabase(m_openPath);
}

Engine &Connection::engine() const
{
    if (!m_engine)
        throw common::Error(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *m_engine;
}

void Connection::copyInto(const QString &target)
{
    engine().copyInto(target);
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    // The timeout is kept for later openings and applied at once to an engine already open.
    if (m_engine)
        m_engine->setLockTimeout(m_busyTimeout);
}

QStringList Connection::integrityProblems(Depth depth)
{
    return engine().integrityProblems(depth == Depth::Full);
}

void Connection::beforeWrite() const
{
    if (m_beforeWrite)
        m_beforeWrite();
}

void Connection::checkTable(const schema::TableDef &table)
{
    // Fields are looked up by their lower-cased names, so a match depends on the map holding
    // lower-cased column names; an empty map is taken as a missing table.
    const QMap<QString, QString> declared = engine().columnsOf(table.name);
    if (declared.isEmpty())
        throw common::Error(QStringLiteral("Die Tabelle „%1“ fehlt in der Datenbank.").arg(table.name));
    // The check stops at the first problem it finds; columns the definition does not name are
    // never looked at.
    for (const schema::FieldDef &field : table.fields) {
        const auto it = declared.constFind(field.name.toLower());
        if (it == declared.constEnd())
            throw common::Error(QStringLiteral("Das Feld „%1“ fehlt in der Tabelle „%2“.").arg(field.name, table.name));
        if (!declarationFits(field, it.value()))
            throw common::Error(QStringLiteral("Das Feld „%1“ der Tabelle „%2“ ist als „%3“ angelegt; erwartet wird %4.")
                            .arg(field.name, table.name, it.value(), schema::sqlDeclaration(field)));
    }
    // A server has no rowid of its own: rows without a key are found by this column.
    if (isServer() && !declared.contains(QStringLiteral("rowid")))
        throw common::Error(QStringLiteral("Der Tabelle „%1“ fehlt die Spalte „rowid“, die jede Zeile auf dem Server adressiert; "
                                   "die Datenbank ist nicht mit „tarvlog create-db“ angelegt.").arg(table.name));
}

void Connection::executeScript(const QString &sql)
{
    // engine() comes first, so a closed connection throws before the hook runs.
    Engine &open = engine();
    // Inside a transaction the hook already ran when it began.
    if (!inTransaction())
        beforeWrite();
    open.executeScript(sql);
}

void Connection::beginTransaction()
{
    // The hook runs before begin, so what it throws leaves no transaction open.
    beforeWrite();
    engine().begin();
}

void Connection::commit()
{
    engine().commit();
}

void Connection::rollback()
{
    // With no engine this does nothing, so a catch block can call it whatever state the connection
    // is in.
    if (m_engine)
        m_engine->rollback();
}

void Connection::lockWriters()
{
    engine().lockWriters();
}

bool Connection::inTransaction() const
{
    return m_engine && m_engine->inTransaction();
}

Statement::Statement(const Connection &con, const QString &sql)
    : m_con(con)
    , m_stmt(con.engine().prepare(sql))
{
}

Statement::Statement(const Connection &con, const schema::TableDef &table)
    : m_con(con)
    , m_stmt(con.engine().prepareAppend(table))
{
}

Statement::~Statement() = default;

void Statement::bind(int position, const QVariant &value)
{
    // A null QVariant binds NULL whatever type it holds.
    if (value.isNull()) {
        m_stmt->bindNull(position);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
        m_stmt->bindInteger(position, *static_cast<const int *>(value.constData()));
        break;
    case QMetaType::LongLong:
    // These types go through toLongLong, so true binds 1 and false binds 0.
    case QMetaType::UInt:
    case QMetaType::Bool:
        m_stmt->bindInteger(position, value.toLongLong());
        break;
    case QMetaType::Double:
        m_stmt->bindReal(position, *static_cast<const double *>(value.constData()));
        break;
    case QMetaType::QDate:
        bindDate(position, *static_cast<const QDate *>(value.constData()));
        break;
    case QMetaType::QTime:
        bindTime(position, *static_cast<const QTime *>(value.constData()));
        break;
    case QMetaType::QString:
        m_stmt->bindText(position, *static_cast<const QString *>(value.constData()));
        break;
    default:
        // Any other type is bound as the text its toString gives.
        m_stmt->bindText(position, value.toString());
    }
}

void Statement::bindNull(int position)
{
    m_stmt->bindNull(position);
}

void Statement::bindInteger(int position, qint64 value)
{
    m_stmt->bindInteger(position, value);
}

void Statement::bindText(int position, QStringView text)
{
    m_stmt->bindText(position, text);
}

// A date or time that is no valid one has no stored form: the column stays empty.
void Statement::bindDate(int position, const QDate &date)
{
    if (date.isValid())
        m_stmt->bindText(position, storedDate(date).view());
    else
        m_stmt->bindNull(position);
}

void Statement::bindTime(int position, const QTime &time)
{
    if (time.isValid())
        m_stmt->bindText(position, storedTime(time).view());
    else
        m_stmt->bindNull(position);
}

void Statement::bind(const QString &name, const QVariant &value)
{
    const int position = m_stmt->parameterIndex(name);
    // A parameter index of 0 means the statement has no parameter of that name.
    if (position == 0)
        throw common::Error(QStringLiteral("Den Parameter „%1“ gibt es nicht.").arg(name));
    bind(position, value);
}

void Statement::reset()
{
    m_stmt->reset();
}

void Statement::rewind()
{
    m_stmt->rewind();
}

void Statement::setRowidsAsked(bool asked)
{
    m_stmt->setRowidsAsked(asked);
}

bool Statement::step()
{
    // A write outside a transaction is announced before its first step.
    if (m_stmt->writesOnItsOwn())
        m_con.beforeWrite();
    return m_stmt->step();
}

void Statement::execute()
{
    // Any rows a statement returns are stepped over and dropped.
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return m_stmt->columnCount();
}

QString Statement::columnName(int column) const
{
    return m_stmt->columnName(column);
}

bool Statement::isNull(int column) const
{
    return m_stmt->isNull(column);
}

bool Statement::holdsInteger(int column) const
{
    return m_stmt->holdsInteger(column);
}

qint64 Statement::integer(int column) const
{
    return m_stmt->integer(column);
}

QString Statement::text(int column) const
{
    return QString::fromUtf8(m_stmt->utf8(column));
}

QVariant Statement::stored(int column) const
{
    // The checks run in this order, null first: an integer column 5 comes back as a qint64
    // QVariant, and binding it again takes the LongLong case, so it compares equal to the stored
    // value in an update's or delete's IS comparisons.
    if (m_stmt->isNull(column))
        return {};
    if (m_stmt->holdsInteger(column))
        return QVariant(m_stmt->integer(column));
    if (m_stmt->holdsReal(column))
        return QVariant(m_stmt->real(column));
    return QVariant(text(column));
}

QByteArrayView Statement::utf8(int column) const
{
    return m_stmt->utf8(column);
}

int Statement::changes() const
{
    return m_stmt->changes();
}

qint64 Statement::lastInsertRowid() const
{
    return m_stmt->lastInsertRowid();
}

} // namespace core::db
