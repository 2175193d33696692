// The data module: one connection and the shared table objects every dialog works on.
#include "core/data/data_module.h"

#include "core/common/error.h"
#include "core/data/background_check.h"
#include "core/data/backups.h"
#include "core/data/create_database.h"
#include "core/data/database_location.h"
#include "core/data/field_names.h"

#include <exception>

namespace core {

TDM::TDM(QObject *parent)
    : QObject(parent)
    , m_regionalSettings([]() -> const RegionalSettings & {
        static const RegionalSettings german = RegionalSettings::german();
        return german;
    })
    , dbPostavke(con, schema::settings(), m_regionalSettings, fields::settings_order)
    , dbHeader(con, schema::logHeader(), m_regionalSettings)
    , dbData(con, schema::logData(), m_regionalSettings)
    , dbPrograms(con, schema::programs(), m_regionalSettings)
    , dbScreed(con, schema::screedDetails(), m_regionalSettings)
    , dsPostavke(&dbPostavke)
    , dsHeader(&dbHeader)
    , dsData(&dbData)
    , dsPrograms(&dbPrograms)
    , dsScreed(&dbScreed)
    , del_report(con, QStringLiteral("delete from LogData where site_id=:sid;"))
    , del_screed(con, QStringLiteral("delete from ScreedDetails where site_id=:sid;"))
{
    dbData.setMaster(&dbHeader, fields::site_id, fields::site_id);
    m_clock = [] { return QDateTime::currentDateTime(); };
    con.setBeforeWrite([this] { beforeWrite(); });
    dbScreed.setMaster(&dbHeader, fields::site_id, fields::site_id);
}

TDM::~TDM()
{
    m_fullCheck.reset();
    // At the end a pending change is dropped, never written.
    dbScreed.close();
    dbPrograms.close();
    dbData.close();
    dbHeader.close();
    dbPostavke.close();
    con.close();
}

void TDM::setRegionalSettingsSource(RegionalSettingsSource source)
{
    m_regionalSettings = std::move(source);
}

void TDM::openDatabase(const QString &path, Access access)
{
    m_fullCheck.reset();
    m_damage.reset();
    m_damageTold = false;
    m_backupDay = QDate();
    con.setDatabase(path);
    if (isServerLocation(path))
        con.open(access);
    else
        openFile(path, access);
    dbPostavke.open();

    dbHeader.open();
    dbData.open();
    dbPrograms.open();
    // The screed details came after the delivered file: a file without their
    // table gets it here. The logs do not depend on them, so a file that
    // cannot take the table (read-only, say) is used without them.
    m_screedUnavailable.clear();
    try {
        createTableWhenMissing(con, schema::screedDetails());
        dbScreed.open();
    } catch (const Error &e) {
        dbScreed.close();
        m_screedUnavailable = e.text();
    }
}

void TDM::openFile(const QString &path, Access access)
{
    const std::optional<QString> journalNotice = setAsideJournal(path, m_clock());
    if (journalNotice)
        notify(*journalNotice);
    // Only a connection that may write can play a journal back; without that
    // no connection could read the file.
    con.open(journalNotice ? Access::ReadWrite : access);
    if (access == Access::ReadWrite) {
        // The answer comes on the check's thread; the user is told on this one.
        m_fullCheck = std::make_unique<BackgroundCheck>(path, [this](const QStringList &problems) {
            if (!problems.isEmpty())
                QMetaObject::invokeMethod(this, [this] { tellDamage(); }, Qt::QueuedConnection);
        });
    }
}

void TDM::notify(const QString &text) const
{
    if (m_notice)
        m_notice(text);
}

void TDM::awaitFullCheck()
{
    if (m_fullCheck) {
        const QStringList problems = m_fullCheck->result();
        m_fullCheck.reset();
        if (!problems.isEmpty())
            m_damage = damagedFileMessage(con.database(), problems.join(QStringLiteral("; ")));
    }
    if (m_damage) {
        m_damageTold = true;
        throw Error(*m_damage);
    }
}

void TDM::tellDamage()
{
    if (m_damageTold)
        return;
    try {
        awaitFullCheck();
    } catch (const Error &e) {
        notify(e.text());
    }
}

QString TDM::backUp()
{
    if (!con.isOpen())
        throw Error(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    if (con.isServer())
        throw Error(serverBackupNote());
    // A damaged file is no backup: the newest backup is the one to put back.
    awaitFullCheck();
    const QDateTime now = m_clock();
    const QString path = backUpDatabase(con.handle(), con.database(), now);
    m_backupDay = now.date();
    return path;
}

std::optional<QString> TDM::backUpBeforeChange()
{
    // The server keeps its data itself; its administrator backs it up.
    if (con.isServer())
        return std::nullopt;
    // Damage is the change's own failure, not the backup's.
    awaitFullCheck();
    // Made or failed, it is the day's backup: the change's writes try no other.
    m_backupDay = m_clock().date();
    try {
        backUp();
    } catch (const Error &e) {
        return QStringLiteral("Die Sicherung der Datenbank ist fehlgeschlagen: %1 Die Arbeit geht ohne Sicherung weiter.").arg(e.text());
    }
    return std::nullopt;
}

// Writes wait for the full check, and the first write of a day makes the
// day's backup unless the backup folder already holds one of this day.
void TDM::beforeWrite()
{
    if (con.isReadOnly())
        throw Error(QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet."));
    if (con.isServer())
        return;
    awaitFullCheck();
    const QDate today = m_clock().date();
    if (m_backupDay == today)
        return;
    m_backupDay = today;
    if (newestBackupDay(con.database()) == today)
        return;
    if (const std::optional<QString> failure = backUpBeforeChange())
        notify(*failure);
}

QString TDM::serverBackupNote()
{
    return QStringLiteral("Die Datenbank liegt auf einem Datenbankserver: sie wird nicht hier gesichert, sondern auf dem Server "
                          "mit pg_dump.");
}

void TDM::rereadTables()
{
    std::exception_ptr failure;
    // dbData and dbScreed follow dbHeader.
    for (TableObject *table : {&dbPostavke, &dbHeader, &dbPrograms}) {
        if (!table->isActive())
            continue;
        try {
            table->reread();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TDM::storeInTransaction(const QString &failurePrefix, OnFailure onFailure, const std::function<void()> &work)
{
    // Rolls back what is left of the transaction and shows what the file now holds.
    const auto dropAll = [this] {
        try {
            con.rollback();
        } catch (const Error &) {
            // The file is whole all the same: SQLite rolls its journal back on the next read.
        }
        try {
            rereadTables();
        } catch (const Error &) {
            // Such a table object holds no rows; the failure that brought us here is the one to report.
        }
    };
    const auto commit = [&] {
        try {
            con.commit();
        } catch (const Error &e) {
            dropAll();
            throw Error(failurePrefix + e.text());
        }
    };

    con.beginTransaction();
    try {
        work();
    } catch (...) {
        if (!con.inTransaction())
            dropAll();
        else if (onFailure == OnFailure::KeepStored)
            commit();
        else
            dropAll();
        throw;
    }
    commit();
}

void TDM::deleteCurrentLog()
{
    if (const std::optional<QString> failure = backUpBeforeChange())
        notify(*failure);
    storeInTransaction(QStringLiteral("Die Aufzeichnung wurde nicht gelöscht: "), OnFailure::RollBack, [this] {
        const QString siteId = dbHeader.text(fields::site_id);
        del_report.setParam(QStringLiteral("sid"), siteId);
        del_report.execute();
        if (dbScreed.isActive()) {
            del_screed.setParam(QStringLiteral("sid"), siteId);
            del_screed.execute();
        }
        dbHeader.remove();
    });
}

} // namespace core
