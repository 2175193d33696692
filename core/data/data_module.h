// The data module TDM: the connection, the four table objects, their data sources and del_report.
#pragma once

#include "core/data/connection.h"
#include "core/data/data_source.h"
#include "core/data/sql_statement.h"
#include "core/data/table_object.h"

#include <QObject>

namespace core {

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Points the connection at the file and opens con, dbPostavke, dbHeader,
    // dbData and dbPrograms in that order. Tables opened before a failure stay
    // open. Throws core::Error with the cause.
    void openDatabase(const QString &path);

    Connection con;
    TableObject dbPostavke;   // Settings, ordered by settings_order
    TableObject dbHeader;     // LogHeader
    TableObject dbData;       // LogData, detail of dbHeader through site_id
    TableObject dbPrograms;   // Programs
    DataSource dsPostavke;
    DataSource dsHeader;
    DataSource dsData;
    DataSource dsPrograms;
    SqlStatement del_report;  // "delete from LogData where site_id=:sid;"
};

} // namespace core
