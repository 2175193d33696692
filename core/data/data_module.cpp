// The data module: one connection and the shared table objects every dialog works on.
#include "core/data/data_module.h"

#include "core/common/error.h"
#include "core/data/create_database.h"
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
    dbScreed.setMaster(&dbHeader, fields::site_id, fields::site_id);
}

TDM::~TDM()
{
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

void TDM::openDatabase(const QString &path)
{
    con.setDatabase(path);
    con.open();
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
    storeInTransaction(QStringLiteral("The log was not deleted: "), OnFailure::RollBack, [this] {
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
