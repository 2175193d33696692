// The data module: one connection and the shared table objects every dialog works on.
#include "core/data/data_module.h"

#include "core/common/error.h"
#include "core/data/changed_elsewhere.h"
#include "core/db/create_database.h"
#include "core/db/database_location.h"
#include "core/localfile/local_file_guard.h"
#include "core/schema/field_names.h"

#include <QTimer>
#include <exception>
#include <utility>

namespace core::data {

TDM::TDM(QObject *parent)
    : QObject(parent)
    , m_regionalSettings([]() -> const platform::RegionalSettings & {
        static const platform::RegionalSettings german = platform::RegionalSettings::german();
        return german;
    })
    , dbPostavke(con, schema::settings(), m_regionalSettings, schema::fields::settings_order)
    , dbHeader(con, schema::logHeader(), m_regionalSettings)
    , dbData(con, schema::logData(), m_regionalSettings)
    , dbPrograms(con, schema::programs(), m_regionalSettings)
    , dbScreed(con, schema::screedDetails(), m_regionalSettings)
    , dbLogProgram(con, schema::logProgram(), m_regionalSettings)
    , dbIssues(con, schema::protocolIssues(), m_regionalSettings, schema::fields::issue_number)
    , dsPostavke(&dbPostavke)
    , dsHeader(&dbHeader)
    , dsData(&dbData)
    , dsPrograms(&dbPrograms)
    , dsScreed(&dbScreed)
    , dsIssues(&dbIssues)
    , del_report(con, QStringLiteral("delete from LogData where site_id=:sid;"))
    , del_screed(con, QStringLiteral("delete from ScreedDetails where site_id=:sid;"))
    , del_program(con, QStringLiteral("delete from LogProgram where site_id=:sid;"))
    , del_original(con, QStringLiteral("delete from LogOriginal where site_id=:sid;"))
    , del_figures(con, QStringLiteral("delete from RunFigures where site_id=:sid;"))
    , del_readings(con, QStringLiteral("delete from CmReadings where site_id=:sid;"))
    , del_remarks(con, QStringLiteral("delete from LogRemarks where site_id=:sid;"))
{
    dbData.setMaster(&dbHeader, schema::fields::site_id, schema::fields::site_id);
    // The lists move through the logs without their lines: a log's lines are
    // read when a dialog or a report asks for them.
    dbData.setFollowOnDemand(true);
    m_clock = [] { return QDateTime::currentDateTime(); };
    con.setBeforeWrite([this] { beforeWrite(); });
    dbScreed.setMaster(&dbHeader, schema::fields::site_id, schema::fields::site_id);
    dbLogProgram.setMaster(&dbHeader, schema::fields::site_id, schema::fields::site_id);
    dbIssues.setMaster(&dbHeader, schema::fields::site_id, schema::fields::site_id);
}

TDM::~TDM()
{
    m_fileGuard.reset();
    // At the end a pending change is dropped, never written.
    dbIssues.close();
    dbLogProgram.close();
    dbScreed.close();
    dbPrograms.close();
    dbData.close();
    dbHeader.close();
    dbPostavke.close();
    con.close();
}

void TDM::setRegionalSettingsSource(common::RegionalSettingsSource source)
{
    m_regionalSettings = std::move(source);
}

void TDM::openDatabase(const QString &path, db::Access access, Lines lines)
{
    m_fileGuard.reset();
    // Another database is followed anew, when the window asks.
    delete std::exchange(m_otherPrograms, nullptr);
    con.setDatabase(path);
    if (db::isServerLocation(path)) {
        con.open(access);
    } else {
        // The check's answer comes on its thread; the user is told on this one.
        m_fileGuard = std::make_unique<localfile::LocalFileGuard>(
            con, localfile::LocalFileGuard::Hooks{[this] { return m_clock(); }, [this](const QString &text) { notify(text); },
                                       [this] {
                                           QMetaObject::invokeMethod(
                                               this, [this] { if (m_fileGuard) m_fileGuard->tellDamage(); },
                                               Qt::QueuedConnection);
                                       }});
        m_fileGuard->open(access);
    }
    dbPostavke.open();

    dbHeader.open();
    if (lines == Lines::Held)
        dbData.open();
    else
        dbData.close();
    dbPrograms.open();
    // The screed details came after the delivered file: a file without their
    // table gets it here. The logs do not depend on them, so a file that
    // cannot take the table (read-only, say) is used without them.
    m_screedUnavailable.clear();
    try {
        db::createTableWhenMissing(con, schema::screedDetails());
        dbScreed.open();
    } catch (const common::Error &e) {
        dbScreed.close();
        m_screedUnavailable = e.text();
    }
    // The same for the logs' run figures; without them the units' overview
    // names the cause.
    m_figuresUnavailable.clear();
    try {
        db::createTableWhenMissing(con, schema::runFigures());
    } catch (const common::Error &e) {
        m_figuresUnavailable = e.text();
    }
    // The same for the company's logo; without it the short protocol has none.
    m_logoUnavailable.clear();
    try {
        db::createTableWhenMissing(con, schema::companyLogo());
    } catch (const common::Error &e) {
        m_logoUnavailable = e.text();
    }
    // The same for what keeps a log as evidence; without them the protocols
    // fall back to today's Programs table and are not registered.
    try {
        openKeepsakes();
    } catch (const common::Error &) {
        // Kept in keepsakesUnavailable().
    }
}

void TDM::openKeepsakes()
{
    m_keepsakesUnavailable.clear();
    try {
        for (const schema::TableDef *table : {&schema::logProgram(), &schema::logOriginal(), &schema::protocolIssues(),
                                      &schema::cmReadings(), &schema::logRemarks()})
            db::createTableWhenMissing(con, *table);
        dbLogProgram.open();
        dbIssues.open();
    } catch (const common::Error &e) {
        dbLogProgram.close();
        dbIssues.close();
        m_keepsakesUnavailable = e.text();
        throw;
    }
}

void TDM::notify(const QString &text) const
{
    if (m_notice)
        m_notice(text);
}

void TDM::awaitFullCheck()
{
    if (m_fileGuard)
        m_fileGuard->awaitFullCheck();
}

QString TDM::backUp()
{
    if (!con.isOpen())
        throw common::Error(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    if (!m_fileGuard)
        throw common::Error(serverBackupNote());
    return m_fileGuard->backUp();
}

QString TDM::repairIndexes()
{
    if (!m_fileGuard)
        throw common::Error(serverBackupNote());
    return m_fileGuard->repairIndexes();
}

std::optional<QString> TDM::backUpBeforeChange()
{
    // The server keeps its data itself; its administrator backs it up.
    return m_fileGuard ? m_fileGuard->backUpBeforeChange() : std::nullopt;
}

void TDM::beforeWrite()
{
    if (con.isReadOnly())
        throw common::Error(QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet."));
    if (m_fileGuard)
        m_fileGuard->beforeWrite();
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
        } catch (const common::Error &) {
            // The file is whole all the same: SQLite rolls its journal back on the next read.
        }
        try {
            rereadTables();
        } catch (const common::Error &) {
            // Such a table object holds no rows; the failure that brought us here is the one to report.
        }
    };
    const auto commit = [&] {
        try {
            con.commit();
        } catch (const common::Error &e) {
            dropAll();
            throw common::Error(failurePrefix + e.text());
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

void TDM::followOtherPrograms()
{
    if (!con.isOpen())
        return;
    con.engine().watchOtherPrograms();
    if (!con.isServer() || m_otherPrograms)
        return;
    m_otherPrograms = new QTimer(this);
    m_otherPrograms->setInterval(250);
    connect(m_otherPrograms, &QTimer::timeout, this, &TDM::checkOtherPrograms);
    m_otherPrograms->start();
}

void TDM::checkOtherPrograms()
{
    if (!con.isOpen())
        return;
    bool changed = false;
    try {
        changed = con.engine().changedByOthers();
    } catch (const common::Error &) {
        // A look that fails tells nothing; the user's next action meets the cause and names it.
        return;
    }
    if (changed)
        emit changedByOtherPrograms();
}

void TDM::deleteCurrentLog(const QString &shownAs)
{
    if (const std::optional<QString> failure = backUpBeforeChange())
        notify(*failure);
    const QString notDeleted = shownAs.isEmpty() ? QStringLiteral("Die Aufzeichnung wurde nicht gelöscht: ")
                                                 : QStringLiteral("Die Aufzeichnung %1 wurde nicht gelöscht: ").arg(shownAs);
    try {
        deleteInTransaction(notDeleted);
    } catch (const ChangedElsewhere &) {
        throw;
    } catch (const common::Error &e) {
        if (shownAs.isEmpty() || e.text().startsWith(notDeleted))
            throw;
        throw common::Error(notDeleted + e.text());
    }
}

void TDM::deleteInTransaction(const QString &notDeleted)
{
    storeInTransaction(notDeleted, OnFailure::RollBack, [this] {
        const QString siteId = dbHeader.text(schema::fields::site_id);
        del_report.setParam(QStringLiteral("sid"), siteId);
        del_report.execute();
        if (dbScreed.isActive()) {
            del_screed.setParam(QStringLiteral("sid"), siteId);
            del_screed.execute();
        }
        if (keepsakesUnavailable().isEmpty()) {
            for (SqlStatement *statement : {&del_program, &del_original, &del_readings, &del_remarks}) {
                statement->setParam(QStringLiteral("sid"), siteId);
                statement->execute();
            }
        }
        if (m_figuresUnavailable.isEmpty()) {
            del_figures.setParam(QStringLiteral("sid"), siteId);
            del_figures.execute();
        }
        dbHeader.remove();
    });
}

} // namespace core::data
