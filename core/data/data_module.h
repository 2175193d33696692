// The data module TDM: the connection, the table objects, their data sources and the delete statements.
#pragma once

#include "core/data/connection.h"
#include "core/data/data_source.h"
#include "core/data/sql_statement.h"
#include "core/data/table_object.h"

#include <QObject>
#include <functional>

namespace core {

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The regional settings every table object shows and converts values
    // with, and the import reads dates and times with. Until start-up wires
    // the system's in, German ones, as on the units' PCs.
    void setRegionalSettingsSource(RegionalSettingsSource source);
    const RegionalSettings &regionalSettings() const { return m_regionalSettings(); }

    // Points the connection at the file and opens con, dbPostavke, dbHeader,
    // dbData and dbPrograms in that order. Tables opened before a failure stay
    // open. Throws core::Error with the cause. Then opens dbScreed, creating
    // its table in a file that lacks it; when that fails dbScreed stays
    // closed, the cause is kept in screedUnavailable(), and nothing else changes.
    void openDatabase(const QString &path);
    // Why the screed details cannot be kept in this file; empty when they can.
    const QString &screedUnavailable() const { return m_screedUnavailable; }

    // Reads every open table object again after a transaction was rolled
    // back, so that they show what the file holds. A table object that cannot
    // be read holds no rows; the first failure passes on.
    void rereadTables();

    // How a transaction ends when the work inside it fails.
    enum class OnFailure {
        KeepStored,   // what the work stored so far stays, as if each row had been written on its own
        RollBack,     // nothing of the work stays
    };
    // Runs work in one transaction and commits it: the file is synced once,
    // not once per row. When the commit fails, or SQLite itself dropped the
    // transaction (a full disk, a failing write), nothing of the work stays
    // and the table objects are read again; the commit's failure is reported
    // as failurePrefix followed by its cause. Whatever fails, no transaction
    // stays open.
    void storeInTransaction(const QString &failurePrefix, OnFailure onFailure, const std::function<void()> &work);

    // "Protokoll löschen": the current log's lines (del_report with its
    // site_id) and its screed details, then its LogHeader row; all or nothing.
    void deleteCurrentLog();

private:
    // Before the table objects, which refer to it.
    RegionalSettingsSource m_regionalSettings;
    QString m_screedUnavailable;

public:
    Connection con;
    TableObject dbPostavke;   // Settings, ordered by settings_order
    TableObject dbHeader;     // LogHeader
    TableObject dbData;       // LogData, detail of dbHeader through site_id
    TableObject dbPrograms;   // Programs
    TableObject dbScreed;     // ScreedDetails, detail of dbHeader through site_id: none or one row
    DataSource dsPostavke;
    DataSource dsHeader;
    DataSource dsData;
    DataSource dsPrograms;
    DataSource dsScreed;
    SqlStatement del_report;  // "delete from LogData where site_id=:sid;"
    SqlStatement del_screed;  // the same for ScreedDetails
};

} // namespace core
