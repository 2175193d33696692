// Test support: German settings and databases made from the delivered schema.
#include "tests/common/test_support.h"

#include "core/data/create_database.h"
#include "platform/regional_settings.h"

#include <QProcess>
#include <QTest>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace testsupport {

void useGermanSettings()
{
    platform::setRegionalSettingsOverride(platform::RegionalSettings::german());
}

bool underWine()
{
#ifdef Q_OS_WIN
    // Wine's system library has an export of its own that Windows' lacks.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

void execSql(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(dbPath));
    // The program's full check reads the file on a connection of its own for a
    // moment after opening; a test's write waits for it as another program would.
    sqlite3_busy_timeout(db, 10000);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("SQL failed: %s", error);
    sqlite3_close(db);
}

QString querySingle(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *stmt = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        result = text ? QString::fromUtf8(text) : QString();
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

QString makeDatabase(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    core::createDatabase(path);
    return path;
}

ToolRun runTarvlog(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.remove(QStringLiteral("LANG"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVLOG_PATH), args);
    p.waitForFinished(120000);
    ToolRun run;
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // On Windows the C runtime ends a line of text output with CR LF.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run.out = out.trimmed();
    run.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(p.readAllStandardError()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    return run;
}

QByteArray utf16WithMark(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    return bytes;
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(TARV_TEST_DATA) + QLatin1Char('/') + relative;
}

} // namespace testsupport
