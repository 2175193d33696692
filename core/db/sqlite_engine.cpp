// The SQLite file behind the engine interface: opening and checking the file, its statements and transactions.
#include "core/db/sqlite_engine.h"
#include "core/db/sqlite_file_check.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/db/damaged_file.h"
#include "core/db/reads_first.h"
#include "core/db/stored_value.h"
#include "core/db/table_sql.h"
#include "platform/file_claim.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace core::db {

namespace {

class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw common::Error(errorText(db));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindNull(int position) override { check(sqlite3_bind_null(m_stmt, position)); }
    void bindInteger(int position, qint64 value) override { check(sqlite3_bind_int64(m_stmt, position, value)); }
    void bindReal(int position, double value) override { check(sqlite3_bind_double(m_stmt, position, value)); }
    void bindText(int position, QStringView text) override;
    int parameterIndex(const QString &name) const override
    {
        return sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    }
    void reset() override
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    void rewind() override { sqlite3_reset(m_stmt); }

    bool writesOnItsOwn() const override
    {
        return !sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt) && sqlite3_get_autocommit(m_db);
    }
    bool step() override
    {
        noteProgramStep();
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString message = errorText(m_db);
        sqlite3_reset(m_stmt);
        throw common::Error(message);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, column)); }
    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    bool holdsInteger(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER; }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    bool holdsReal(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT; }
    double real(int column) const override { return sqlite3_column_double(m_stmt, column); }
    QByteArrayView utf8(int column) const override
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        if (!data)
            return {};
        return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
    }
    int changes() const override { return sqlite3_changes(m_db); }
    qint64 lastInsertRowid() const override { return sqlite3_last_insert_rowid(m_db); }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw common::Error(errorText(m_db));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    // Text is bound without a copy by SQLite, so it lives here until the next bind or reset.
    std::vector<QByteArray> m_text;
};

// Each position keeps its buffer from row to row: text that is ASCII, as
// nearly every stored value is, goes in without an allocation.
void SqliteStatement::bindText(int position, QStringView text)
{
    if (m_text.size() < std::size_t(position))
        m_text.resize(position);
    QByteArray &utf8 = m_text[position - 1];
    writeUtf8(utf8, text);
    check(sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Appends the text with every letter folded as a server's lower() folds it:
// SQLite's own knows A to Z alone, and a search for "münchen" must find
// "MÜNCHEN". The search folds every log at each keystroke, so ASCII is folded
// byte by byte and only the runs of other letters go through QString.
void appendFolded(std::string &out, const char *text, int size)
{
    for (int i = 0; i < size;) {
        int end = i;
        while (end < size && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.resize(at + std::size_t(end - i));
            char *folded = out.data() + at;
            for (; i < end; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                *folded++ = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            }
            continue;
        }
        // Latin-1's capitals, the umlauts among them, are folded byte by byte
        // too: U+00C0 to U+00DE (but U+00D7, "×") have their small letter
        // 0x20 above. A lead byte 0xC3 is never inside another character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < size) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0xBF) {
                out += char(c);
                out += char(next <= 0x9E && next != 0x97 ? next + 0x20 : next);
                i += 2;
                continue;
            }
        }
        ++end;
        while (end < size && static_cast<unsigned char>(text[end]) >= 0x80 && static_cast<unsigned char>(text[end]) != 0xC3)
            ++end;
        out += QString::fromUtf8(text + i, end - i).toLower().toStdString();
        i = end;
    }
}

void unicodeLower(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const int size = sqlite3_value_bytes(arguments[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::string lowered;
    lowered.reserve(size_t(size));
    appendFolded(lowered, text, size);
    sqlite3_result_text64(context, lowered.data(), lowered.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// found_in(word, column, ...): whether the word, folded already, lies within
// one of the columns folded as lower() folds them; what "lower(column) LIKE
// '%word%'" over each column gives, in one call a row instead of two a column.
void foundIn(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    const auto *word = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    if (!word) {
        if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
            sqlite3_result_null(context);
        else
            sqlite3_result_error_nomem(context);
        return;
    }
    const std::string_view needle(word, size_t(sqlite3_value_bytes(arguments[0])));
    // Kept from call to call: a search calls it once a log.
    thread_local std::string folded;
    for (int i = 1; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL)
            continue;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[i]));
        if (!text) {
            sqlite3_result_error_nomem(context);
            return;
        }
        folded.clear();
        appendFolded(folded, text, sqlite3_value_bytes(arguments[i]));
        if (folded.find(needle) != std::string::npos) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

void addFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unicodeLower, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "found_in", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foundIn, nullptr,
                               nullptr, nullptr);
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

namespace {

// SQLite counts its memory under one lock for the whole process unless told
// not to before its first use; this program never asks for the count, and an
// import allocates for every row. Too late (the library in use already) it
// refuses, and counting goes on: nothing else changes.
void countNoMemory()
{
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(once);
}

} // namespace

SqliteEngine::SqliteEngine(const QString &path, Access access, int busyTimeout, PageWalk walk)
    : m_path(path)
{
    countNoMemory();
    const QFileInfo file(path);
    if (access == Access::Create) {
        create(busyTimeout);
        return;
    }
    // The connection opens existing files only; it never creates one.
    if (!file.exists())
        throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ gibt es nicht.").arg(native(path)));
    if (!file.isFile())
        throw common::Error(QStringLiteral("„%1“ ist keine Datenbankdatei.").arg(native(path)));
    // SQLite takes an empty file for an empty database; this program's file never is one.
    if (file.size() == 0)
        throw common::Error(QStringLiteral("Die Datei „%1“ ist leer: sie ist keine Datenbank.").arg(native(path)));

    // The connection is used by one thread only: it need not lock itself on
    // every call, which an import of many rows makes a hundred thousand times.
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString cause = errorText(m_db);
        sqlite3_close(m_db);
        throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ lässt sich nicht öffnen: %2").arg(native(path), cause));
    }
    sqlite3_busy_timeout(m_db, busyTimeout);
    addFunctions(m_db);
    try {
        if (access == Access::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1)
            throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ ist schreibgeschützt.").arg(native(path)));
        checkIntegrity(walk);
    } catch (...) {
        sqlite3_close_v2(m_db);
        throw;
    }
    m_claim = std::make_unique<platform::FileClaim>(path);
}

// A new database comes into being only on purpose, never where a file lies.
void SqliteEngine::create(int busyTimeout)
{
    if (QFileInfo::exists(m_path))
        throw common::Error(QStringLiteral("Die Datei „%1“ gibt es schon.").arg(native(m_path)));
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK) {
        const QString cause = errorText(m_db);
        sqlite3_close(m_db);
        throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ lässt sich nicht anlegen: %2").arg(native(m_path), cause));
    }
    sqlite3_busy_timeout(m_db, busyTimeout);
    addFunctions(m_db);
    m_claim = std::make_unique<platform::FileClaim>(m_path);
}

SqliteEngine::~SqliteEngine()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql);
}

// An insert into the file costs no round trip: each row is written at its step.
std::unique_ptr<EngineStatement> SqliteEngine::prepareAppend(const schema::TableDef &table)
{
    return prepare(insertSql(table, Dialect::SQLite));
}

void SqliteEngine::executeScript(const QString &sql)
{
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw common::Error(errorText(m_db));
}

void SqliteEngine::execute(const QString &sql)
{
    SqliteStatement stmt(m_db, sql);
    while (stmt.step()) {
    }
}

namespace {

// The largest file whose pages a brief walk checks at opening: the quick check
// reads some 200 MB a second, so this costs a moment beside the half second in
// which the window is to be usable; a larger file's pages are left to the full
// check, which follows beside the program and finds all the quick check finds.
constexpr qint64 briefWalkBytes = 32LL * 1024 * 1024;

} // namespace

// A damaged file is noticed before anything reads from it or writes into it.
// The quick check walks every page of the file once (what a damaged page
// shows: rowids out of order, pages used twice, bad cell sizes) without
// comparing each index with its table, which would cost several times more
// on a large file (that comparison runs on a second connection, see
// BackgroundCheck). A file cut short, its last page torn, passes the quick
// check (SQLite reads the missing bytes as zeros): its size is compared with
// the size its header gives, inside a read transaction, so that no other
// program's write is seen half; that costs nothing, whatever the walk.
void SqliteEngine::checkIntegrity(PageWalk walk)
{
    execute(QStringLiteral("BEGIN"));
    QStringList problems;
    try {
        SqliteStatement pages(m_db, QStringLiteral("SELECT page_count, page_size FROM pragma_page_count(), pragma_page_size()"));
        pages.step();
        const qint64 pageSize = pages.integer(1);
        const qint64 expected = pages.integer(0) * pageSize;
        const qint64 size = QFileInfo(m_path).size();
        if (size < expected || (pageSize > 0 && size % pageSize != 0))
            problems << QStringLiteral("die Datei ist kürzer als ihr Inhalt (%1 statt %2 Bytes): ihr Ende fehlt").arg(size).arg(expected);
        if (problems.isEmpty() && (walk == PageWalk::Whole || size <= briefWalkBytes))
            problems = integrityProblems(false);
    } catch (const common::Error &) {
        // Pages missing at the end (a copy cut short by whole pages) stop the
        // check itself: that is damage too, told as damage.
        const int code = sqlite3_errcode(m_db) & 0xFF;
        const QString cause = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (code == SQLITE_CORRUPT)
            throw DamagedFileError(m_path, cause);
        throw;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    execute(QStringLiteral("COMMIT"));
    if (!problems.isEmpty())
        throw DamagedFileError(m_path, problems.join(QStringLiteral("; ")));
}

QStringList SqliteEngine::integrityProblems(bool full)
{
    SqliteStatement check(m_db, full ? QStringLiteral("PRAGMA integrity_check(5)") : QStringLiteral("PRAGMA quick_check(5)"));
    QStringList problems;
    while (check.step()) {
        const QString line = QString::fromUtf8(check.utf8(0));
        if (const int code = readFailureCode(line))
            throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ ließ sich nicht ganz prüfen: Lese- oder Schreibfehler auf dem "
                                               "Datenträger (%2).").arg(native(m_path), QString::fromUtf8(sqlite3_errstr(code))));
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

qint64 SqliteEngine::dataVersion()
{
    SqliteStatement version(m_db, QStringLiteral("PRAGMA data_version"));
    return version.step() ? version.integer(0) : 0;
}

void SqliteEngine::watchOtherPrograms()
{
    m_seenVersion = dataVersion();
}

bool SqliteEngine::changedByOthers()
{
    if (m_seenVersion < 0 || inTransaction())
        return false;
    const qint64 now = dataVersion();
    return std::exchange(m_seenVersion, now) != now;
}

// It takes the write lock at once, so that it never has to wait for it in
// the middle (where SQLite may refuse to wait).
void SqliteEngine::begin()
{
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteEngine::commit()
{
    execute(QStringLiteral("COMMIT"));
}

void SqliteEngine::rollback()
{
    if (!inTransaction())
        return;
    // A rollback that meets a passing fault of the disk is tried once more;
    // SQLite also rolls a left-over journal back the next time the file is read.
    try {
        execute(QStringLiteral("ROLLBACK"));
    } catch (const common::Error &) {
        if (inTransaction())
            execute(QStringLiteral("ROLLBACK"));
    }
}

bool SqliteEngine::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

QMap<QString, QString> SqliteEngine::columnsOf(const QString &table)
{
    SqliteStatement columns(m_db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
    columns.bindText(1, table);
    QMap<QString, QString> declared;
    while (columns.step())
        declared.insert(QString::fromUtf8(columns.utf8(0)).toLower(), QString::fromUtf8(columns.utf8(1)));
    return declared;
}

void SqliteEngine::setLockTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

// SQLite's online backup: a consistent state even while other connections
// read the file, copied page by page into a new file.
void SqliteEngine::copyInto(const QString &target)
{
    sqlite3 *copy = nullptr;
    QString failure;
    if (sqlite3_open_v2(target.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        failure = errorText(copy);
    } else if (sqlite3_backup *backup = sqlite3_backup_init(copy, "main", m_db, "main")) {
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            failure = errorText(copy);
    } else {
        failure = errorText(copy);
    }
    sqlite3_close(copy);
    if (!failure.isEmpty())
        throw common::Error(failure);
}

} // namespace core::db
