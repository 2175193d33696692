// The data module TDM: the connection, the table objects, their data sources and the delete statements.
#pragma once

#include "core/db/connection.h"
#include "core/data/data_source.h"
#include "core/data/sql_statement.h"
#include "core/data/table_object.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace core::localfile {
class LocalFileGuard;
} // namespace core::localfile

namespace core::data {

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The regional settings every table object shows and converts values
    // with, and the import reads dates and times with. Until start-up wires
    // the system's in, German ones, as on the units' PCs.
    void setRegionalSettingsSource(common::RegionalSettingsSource source);
    const platform::RegionalSettings &regionalSettings() const { return m_regionalSettings(); }

    // Points the connection at the file and opens con, dbPostavke, dbHeader,
    // dbData and dbPrograms in that order. Tables opened before a failure stay
    // open. Throws core::common::Error with the cause. A journal of an interrupted
    // write beside the file is copied aside with the file first (told to the
    // notice handler). Opened for writing, the file gets the full check on a
    // second connection while the program goes on; the first write waits for
    // its answer and is refused when it found damage. Then opens dbScreed,
    // creating its table in a file that lacks it; when that fails dbScreed
    // stays closed, the cause is kept in screedUnavailable(), and nothing else
    // changes.
    // A server's address ("postgresql://...") for path connects to its
    // database instead: no journal, no full check and no backups there.
    // With Lines::OnRequest dbData stays closed: a command that reads a log's
    // lines one at a time from the database never holds a long log whole.
    enum class Lines { Held, OnRequest };
    void openDatabase(const QString &path, db::Access access = db::Access::ReadWrite, Lines lines = Lines::Held);
    // Why the screed details cannot be kept in this file; empty when they can.
    const QString &screedUnavailable() const { return m_screedUnavailable; }
    // The same for the log's program copy, its original file, the register
    // of issued protocols and the log's CM readings and remarks, which came
    // after the screed details; opening makes
    // their tables as it makes the screed details'.
    const QString &keepsakesUnavailable() const { return m_keepsakesUnavailable; }
    // Makes and opens their tables (again); throws core::common::Error with the cause,
    // which keepsakesUnavailable() then holds.
    void openKeepsakes();
    // The same for the RunFigures table: the cause when it is missing and
    // could not be made, else empty.
    const QString &figuresUnavailable() const { return m_figuresUnavailable; }
    // The same for the CompanyLogo table.
    const QString &logoUnavailable() const { return m_logoUnavailable; }

    // What the user is to be told without the work stopping: a journal copied
    // aside at opening, a backup that failed, damage found by the full check
    // (this one from the thread's answer, on the object's own thread).
    void setNoticeHandler(std::function<void(const QString &)> handler) { m_notice = std::move(handler); }

    // Waits for the full check of the opened file; throws core::common::Error naming
    // the damage (and the newest backup) when it found any.
    void awaitFullCheck();

    // A consistent copy of the open database in the backup folder beside it
    // (SQLite's online backup), the oldest beyond the newest ten removed.
    // Returns its path; throws core::common::Error naming the cause (a server's
    // database is backed up on the server, never here).
    QString backUp();
    // Rebuilds the indexes of a file whose full check found damage in them
    // alone, after a backup; returns the backup's path. Throws core::common::Error
    // naming the cause (a server, other damage, none).
    QString repairIndexes();
    // Why a server's database has no backups here.
    static QString serverBackupNote();
    // The backup before an import or a deletion: its failure is returned as
    // the message to show, and the work goes on. Damage found by the full
    // check is thrown, as by a write. Nothing on a server.
    std::optional<QString> backUpBeforeChange();

    // The clock that names backups and tells the first write of a day.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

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

    // From now on tells of other programs' changes to the open database by
    // changedByOtherPrograms(): a server's at once (its notifications are
    // looked for every quarter second), a file's at checkOtherPrograms(),
    // which a window calls when the user turns to it. Nothing is told while a
    // transaction of this program's is open; it is told after.
    void followOtherPrograms();
    // Looks now whether another program changed the database since the last
    // look and, when it did, emits changedByOtherPrograms().
    void checkOtherPrograms();

    // "Protokoll löschen": a backup (its failure told to the notice
    // handler), then the current log's lines (del_report with its site_id),
    // its screed details, program copy, original file, CM readings and
    // remarks, then its LogHeader
    // row; all or nothing. The register keeps the protocols issued of it.
    // A failure (other than another program's change) says that the log
    // shownAs, as the user knows it, was not deleted, and why.
    void deleteCurrentLog(const QString &shownAs = QString());

signals:
    void changedByOtherPrograms();

private:
    void deleteInTransaction(const QString &notDeleted);
    void beforeWrite();
    void notify(const QString &text) const;

    // Before the table objects, which refer to it.
    common::RegionalSettingsSource m_regionalSettings;
    std::function<void(const QString &)> m_notice;
    std::function<QDateTime()> m_clock;
    // The open file's care; none for a server's database.
    std::unique_ptr<localfile::LocalFileGuard> m_fileGuard;
    QString m_screedUnavailable;
    QString m_keepsakesUnavailable;
    QString m_figuresUnavailable;
    QTimer *m_otherPrograms = nullptr;   // polls a server's notifications while followed
    QString m_logoUnavailable;

public:
    db::Connection con;
    TableObject dbPostavke;   // Settings, ordered by settings_order
    TableObject dbHeader;     // LogHeader
    TableObject dbData;       // LogData, detail of dbHeader through site_id, on demand
    TableObject dbPrograms;   // Programs
    TableObject dbScreed;     // ScreedDetails, detail of dbHeader through site_id: none or one row
    TableObject dbLogProgram; // LogProgram, detail of dbHeader through site_id: none or one row
    TableObject dbIssues;     // ProtocolIssues, detail of dbHeader through site_id, by issue number
    DataSource dsPostavke;
    DataSource dsHeader;
    DataSource dsData;
    DataSource dsPrograms;
    DataSource dsScreed;
    DataSource dsIssues;
    SqlStatement del_report;  // "delete from LogData where site_id=:sid;"
    SqlStatement del_screed;  // the same for ScreedDetails
    SqlStatement del_program; // the same for LogProgram
    SqlStatement del_original; // the same for LogOriginal
    SqlStatement del_figures; // the same for RunFigures
    SqlStatement del_readings; // the same for CmReadings
    SqlStatement del_remarks; // the same for LogRemarks
};

} // namespace core::data
