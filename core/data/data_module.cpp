// The data module: one connection and the shared table objects every dialog works on.
#include "core/data/data_module.h"

namespace core {

TDM::TDM(QObject *parent)
    : QObject(parent)
    , dbPostavke(con, schema::settings(), QStringLiteral("settings_order"))
    , dbHeader(con, schema::logHeader())
    , dbData(con, schema::logData())
    , dbPrograms(con, schema::programs())
    , dsPostavke(&dbPostavke)
    , dsHeader(&dbHeader)
    , dsData(&dbData)
    , dsPrograms(&dbPrograms)
    , del_report(con, QStringLiteral("delete from LogData where site_id=:sid;"))
{
    dbData.setMaster(&dbHeader, QStringLiteral("site_id"), QStringLiteral("site_id"));
}

TDM::~TDM()
{
    // At the end a pending change is dropped, never written.
    dbPrograms.close();
    dbData.close();
    dbHeader.close();
    dbPostavke.close();
    con.close();
}

void TDM::openDatabase(const QString &path)
{
    con.setDatabase(path);
    con.open();
    dbPostavke.open();
    dbHeader.open();
    dbData.open();
    dbPrograms.open();
}

} // namespace core
