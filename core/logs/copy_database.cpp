// Copying between databases: logs, programs and settings through the table objects, a log's other tables by statements, on either engine.
#include "core/logs/copy_database.h"

#include "core/common/error.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "core/logs/company_logo.h"
#include "core/logs/copy_record.h"
#include "core/logs/log_identity.h"
#include "core/logs/per_log_rows.h"
#include "core/schema/field_names.h"

#include <QMap>
#include <QSet>

namespace core::logs {

namespace {

QList<QVariant> rowAt(const data::TableObject &table, int row)
{
    QList<QVariant> values;
    values.reserve(table.fields().size());
    for (int f = 0; f < table.fields().size(); ++f)
        values.append(table.valueAt(row, f));
    return values;
}

// Appends every row of from as it is into to.
void appendAll(const data::TableObject &from, data::TableObject &to)
{
    for (int row = 0; row < from.recordCount(); ++row)
        to.appendRecord(rowAt(from, row));
}

bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

// A table a log keeps beside its header, with its name in the report.
struct LogTable {
    const schema::TableDef *table;
    QString caption;
};

// How a row both hold, differently, is settled before their first copy.
enum class FirstMeeting { Conflict, Kept, TakenOver };

// One row of a table on one side: where it stands and the hash of what it holds.
struct Unit {
    int row = -1;
    QString hash;
};

class Copy {
public:
    Copy(data::TDM &from, data::TDM &to, CopyReport &report)
        : m_from(from)
        , m_to(to)
        , m_report(report)
        , m_fromId(copyrecord::ownIdentity(from.con))
        , m_toId(copyrecord::ownIdentity(to.con))
    {
    }

    void logs()
    {
        data::TableObject &from = m_from.dbHeader;
        data::TableObject &to = m_to.dbHeader;
        const QHash<QString, QList<QVariant>> fromScreed = screedRows(m_from);
        const QHash<QString, QList<QVariant>> toScreed = screedRows(m_to);
        const auto hashes = [](const data::TableObject &header, const QHash<QString, QList<QVariant>> &screed) {
            return units(header, schema::fields::site_id, [&](int row, const QString &key) {
                QList<QVariant> values = rowAt(header, row);
                values.append(QVariant());   // the screed details, when any, after a mark of their own
                values.append(screed.value(key));
                return copyrecord::hashOf(values);
            });
        };
        const bool withScreed = m_from.dbScreed.isActive();
        // What keeps a log as evidence goes with it: its program copy, its
        // original file and the register of its protocols.
        const bool withKeepsakes = m_from.keepsakesUnavailable().isEmpty();
        const QList<const schema::TableDef *> carried = carriedTables();
        sync(schema::logHeader().name, from, to, hashes(from, fromScreed), hashes(to, toScreed), m_report.logs, logName,
             [&](int row) {
                 const QString key = from.valueAt(row, from.requiredFieldIndex(schema::fields::site_id)).toString();
                 // The lines, screed details, program copy and register follow the source's current log.
                 from.moveTo(row);
                 write(failure(from, row), [&] {
                     to.appendRecord(rowAt(from, row));
                     appendAll(m_from.dbData, m_to.dbData);
                     if (withScreed)
                         appendAll(m_from.dbScreed, m_to.dbScreed);
                     if (withKeepsakes) {
                         appendAll(m_from.dbLogProgram, m_to.dbLogProgram);
                         appendAll(m_from.dbIssues, m_to.dbIssues);
                     }
                     for (const schema::TableDef *table : carried)
                         carryLogRows(m_from.con, m_to.con, *table, key);
                 });
                 m_newLogs.insert(key);
             },
             [&](int row, int toRow) {
                 write(failure(from, row), [&] {
                     to.moveTo(toRow);
                     takeOver(from, row, to);
                     const QString key = from.valueAt(row, from.requiredFieldIndex(schema::fields::site_id)).toString();
                     if (!withScreed)
                         return;
                     data::TableObject &screed = m_to.dbScreed;
                     if (!fromScreed.contains(key)) {
                         if (!screed.isEmpty())
                             screed.remove();
                     } else if (screed.isEmpty()) {
                         screed.appendRecord(fromScreed.value(key));
                     } else {
                         screed.first();
                         screed.edit();
                         const QList<QVariant> values = fromScreed.value(key);
                         for (int i = 0; i < screed.fields().size(); ++i)
                             screed.setValue(screed.fields().at(i).name, values.value(i));
                         screed.post();
                     }
                 });
             });
    }

    // For each log both hold, each table it keeps beside its header is
    // compared on its own, the log's rows there as one, three ways as sync()
    // compares a row: what one side changed since the last copy replaces the
    // other side's rows, what both changed is a conflict named with the table
    // and left alone. Before their first comparison, rows only one side has
    // come over and rows both hold differently are a conflict. The logs
    // copied whole just now are only recorded. A log's tables go over in one
    // transaction.
    void logTables()
    {
        const data::TableObject &header = m_from.dbHeader;
        const int key = header.requiredFieldIndex(schema::fields::site_id);
        QHash<QString, int> fromRows;
        for (int row = 0; row < header.recordCount(); ++row) {
            const QVariant id = header.valueAt(row, key);
            if (!id.isNull() && !fromRows.contains(id.toString()))
                fromRows.insert(id.toString(), row);
        }
        QSet<QString> both;
        for (int row = 0; row < m_to.dbHeader.recordCount(); ++row) {
            const QString id = m_to.dbHeader.valueAt(row, m_to.dbHeader.requiredFieldIndex(schema::fields::site_id)).toString();
            if (fromRows.contains(id))
                both.insert(id);
        }
        // By log, in the order of their keys: the tables to carry over and
        // whether the target held rows there.
        QMap<QString, QList<std::pair<const schema::TableDef *, bool>>> carry;
        CopyCounts &counts = m_report.logTables;
        for (const LogTable &kept : comparedTables()) {
            QHash<QString, QString> fromHashes, toHashes, base;
            try {
                fromHashes = logRowHashes(m_from.con, *kept.table);
                toHashes = logRowHashes(m_to.con, *kept.table);
                base = copyrecord::alike(m_to.con, m_fromId, kept.table->name);
            } catch (const common::Error &e) {
                // Every table is read before any log's rows are written: nothing of them is written then.
                throw common::Error(
                    QStringLiteral("Die Beilagen der Aufzeichnungen („%1“) wurden nicht verglichen: %2").arg(kept.caption, e.text()));
            }
            QHash<QString, QString> &alike = m_alike[kept.table->name];
            QStringList logs;
            for (const QHash<QString, QString> *hashes : {&fromHashes, &toHashes, &base}) {
                for (auto it = hashes->cbegin(); it != hashes->cend(); ++it) {
                    if (both.contains(it.key()))
                        logs << it.key();
                }
            }
            logs.sort();
            logs.removeDuplicates();
            for (const QString &k : logs) {
                // Empty: the log has no rows in the table on that side.
                const QString f = fromHashes.value(k);
                const QString t = toHashes.value(k);
                const auto was = base.constFind(k);
                const bool counted = !m_newLogs.contains(k);
                if (f == t) {
                    if (f.isEmpty())
                        continue;   // both removed the log's rows there: nothing left to keep alike
                    if (counted)
                        ++counts.skipped;
                    alike.insert(k, f);
                } else if (was != base.cend() ? *was == t : t.isEmpty()) {
                    carry[k].append({kept.table, !t.isEmpty()});
                    if (!f.isEmpty())
                        alike.insert(k, f);
                } else if (was != base.cend() ? *was == f : f.isEmpty()) {
                    if (counted)
                        ++counts.changedInTarget;
                    if (was != base.cend())
                        alike.insert(k, *was);
                } else {
                    m_report.conflicts << logName(header, fromRows.value(k)) + QStringLiteral(": ") + kept.caption;
                    if (was != base.cend())
                        alike.insert(k, *was);
                }
            }
        }
        bool shownInTarget = false;
        for (auto log = carry.cbegin(); log != carry.cend(); ++log) {
            write(failure(header, fromRows.value(log.key())), [&] {
                for (const auto &[table, held] : *log)
                    carryLogRows(m_from.con, m_to.con, *table, log.key());
            });
            for (const auto &[table, held] : *log) {
                ++(held ? counts.updated : counts.copied);
                shownInTarget = shownInTarget || table == &schema::logProgram() || table == &schema::protocolIssues();
            }
        }
        // The target's table objects show its current log's program copy and register.
        if (shownInTarget) {
            for (data::TableObject *shown : {&m_to.dbLogProgram, &m_to.dbIssues}) {
                if (shown->isActive())
                    shown->refresh();
            }
        }
    }

    void programs()
    {
        data::TableObject &from = m_from.dbPrograms;
        data::TableObject &to = m_to.dbPrograms;
        const auto hashes = [](const data::TableObject &table) {
            return units(table, schema::fields::program_id, [&](int row, const QString &) { return copyrecord::hashOf(rowAt(table, row)); });
        };
        const auto name = [](const data::TableObject &table, int row) {
            return QStringLiteral("Aufheizprogramm „%1“ (%2)")
                .arg(table.valueAt(row, table.requiredFieldIndex(schema::fields::program_name)).toString(),
                     table.valueAt(row, table.requiredFieldIndex(schema::fields::program_id)).toString());
        };
        // All programs in one transaction, written as they are found.
        QList<std::function<void()>> writes;
        sync(schema::programs().name, from, to, hashes(from), hashes(to), m_report.programs, name,
             [&](int row) { writes << [&, row] { to.appendRecord(rowAt(from, row)); }; },
             [&](int row, int toRow) {
                 writes << [&, row, toRow] {
                     to.moveTo(toRow);
                     takeOver(from, row, to);
                 };
             });
        if (!writes.isEmpty()) {
            write(QStringLiteral("Die Aufheizprogramme wurden nicht kopiert: "), [&] {
                for (const auto &work : writes)
                    work();
            });
        }
    }

    void settings()
    {
        data::TableObject &from = m_from.dbPostavke;
        data::TableObject &to = m_to.dbPostavke;
        const int value = from.requiredFieldIndex(schema::fields::settings_value);
        const auto hashes = [](const data::TableObject &table) {
            return units(table, schema::fields::setting_id, [&](int row, const QString &) { return copyrecord::hashOf(rowAt(table, row)); });
        };
        const auto name = [](const data::TableObject &table, int row) {
            return QStringLiteral("Firmenangabe „%1“").arg(table.valueAt(row, table.requiredFieldIndex(schema::fields::settings_name)).toString());
        };
        QList<std::function<void()>> writes;
        const auto takeValue = [&](int row, int toRow) {
            writes << [&, row, toRow] {
                to.moveTo(toRow);
                to.edit();
                to.setValue(schema::fields::settings_value, from.valueAt(row, value));
                to.post();
            };
        };
        // Before the first copy between the two, an empty value in the target
        // takes the source's, and an empty one in the source changes nothing.
        const auto firstMeeting = [&](int row, int toRow) {
            if (isEmptyValue(from.valueAt(row, value)))
                return FirstMeeting::Kept;
            if (!isEmptyValue(to.valueAt(toRow, value)))
                return FirstMeeting::Conflict;
            takeValue(row, toRow);
            return FirstMeeting::TakenOver;
        };
        sync(schema::settings().name, from, to, hashes(from), hashes(to), m_report.settings, name,
             [&](int row) { writes << [&, row] { to.appendRecord(rowAt(from, row)); }; }, takeValue, firstMeeting);
        if (!writes.isEmpty()) {
            write(QStringLiteral("Die Firmendaten wurden nicht kopiert: "), [&] {
                for (const auto &work : writes)
                    work();
            });
        }
    }

    // The company's logo goes to a target without one; a target's own stays.
    void logo()
    {
        if (!m_to.logoUnavailable().isEmpty())
            return;
        const QByteArray logo = storedLogo(m_from.con);
        if (logo.isEmpty() || !storedLogo(m_to.con).isEmpty())
            return;
        write(QStringLiteral("Das Firmenlogo wurde nicht kopiert: "), [&] { writeLogo(m_to.con, logo); });
        ++m_report.settings.copied;
    }

    // What both hold alike now goes into the record of both, so that the
    // next copy, either way, tells who changed what since.
    void record()
    {
        for (data::TDM *dm : {&m_to, &m_from}) {
            const QString peer = dm == &m_to ? m_fromId : m_toId;
            dm->storeInTransaction(QStringLiteral("Der Stand der Kopie wurde nicht vermerkt: "), data::TDM::OnFailure::RollBack, [&] {
                for (auto it = m_alike.cbegin(); it != m_alike.cend(); ++it)
                    copyrecord::storeAlike(dm->con, peer, it.key(), it.value());
            });
        }
    }

private:
    using Hashes = QHash<QString, Unit>;

    // The rows of a table by their keys; rows without one are left out.
    static Hashes units(const data::TableObject &table, const QString &keyField, const std::function<QString(int, const QString &)> &hash)
    {
        const int key = table.requiredFieldIndex(keyField);
        Hashes found;
        for (int row = 0; row < table.recordCount(); ++row) {
            const QVariant id = table.valueAt(row, key);
            if (!id.isNull() && !found.contains(id.toString()))
                found.insert(id.toString(), Unit{row, hash(row, id.toString())});
        }
        return found;
    }

    // Each row compared three ways: as the source holds it, as the target
    // holds it, and as both held it after their last copy. A row only the
    // source changed goes over; one only the target changed stays (it goes
    // back when the copy runs the other way); one both changed is a conflict
    // and stays as it is on both; one that one side deleted is listed and
    // kept on the other. Before any copy between the two, a row the target
    // lacks comes over and one that differs is a conflict, unless
    // firstMeeting settles it.
    void sync(const QString &table, const data::TableObject &from, const data::TableObject &to, const Hashes &fromUnits, const Hashes &toUnits,
              CopyCounts &counts, const std::function<QString(const data::TableObject &, int)> &name,
              const std::function<void(int)> &copyRow, const std::function<void(int, int)> &takeOverRow,
              const std::function<FirstMeeting(int, int)> &firstMeeting = {})
    {
        const QHash<QString, QString> base = copyrecord::alike(m_to.con, m_fromId, table);
        QHash<QString, QString> &alike = m_alike[table];
        const int key = from.requiredFieldIndex(from.definition().keyField);
        for (int row = 0; row < from.recordCount(); ++row) {
            const QVariant id = from.valueAt(row, key);
            if (id.isNull()) {
                ++counts.withoutKey;
                continue;
            }
            const QString k = id.toString();
            const Unit f = fromUnits.value(k);
            if (f.row != row)
                continue;   // a second row with the same key
            const auto held = toUnits.constFind(k);
            const auto was = base.constFind(k);
            if (held == toUnits.cend()) {
                if (was != base.cend()) {
                    m_report.deletedInTarget << name(from, row);
                    alike.insert(k, *was);
                    continue;
                }
                copyRow(row);
                ++counts.copied;
                alike.insert(k, f.hash);
            } else if (held->hash == f.hash) {
                ++counts.skipped;
                alike.insert(k, f.hash);
            } else if (was != base.cend() && *was == held->hash) {
                takeOverRow(row, held->row);
                ++counts.updated;
                alike.insert(k, f.hash);
            } else if (was != base.cend() && *was == f.hash) {
                ++counts.changedInTarget;
                alike.insert(k, *was);
            } else if (const FirstMeeting met = was == base.cend() && firstMeeting ? firstMeeting(row, held->row) : FirstMeeting::Conflict;
                       met != FirstMeeting::Conflict) {
                if (met == FirstMeeting::Kept) {
                    ++counts.changedInTarget;
                } else {
                    ++counts.updated;
                    alike.insert(k, f.hash);
                }
            } else {
                m_report.conflicts << name(from, row);
                if (was != base.cend())
                    alike.insert(k, *was);
            }
        }
        for (auto it = toUnits.cbegin(); it != toUnits.cend(); ++it) {
            if (fromUnits.contains(it.key()))
                continue;
            if (const auto was = base.constFind(it.key()); was != base.cend()) {
                m_report.deletedInSource << name(to, it->row);
                alike.insert(it.key(), *was);
            }
        }
    }

    // Every field of the source's row into the target's current row.
    static void takeOver(const data::TableObject &from, int row, data::TableObject &to)
    {
        to.edit();
        for (int i = 0; i < from.fields().size(); ++i)
            to.setValue(from.fields().at(i).name, from.valueAt(row, i));
        to.post();
    }

    static QString logName(const data::TableObject &header, int row)
    {
        return QStringLiteral("Aufzeichnung %1 (%2)").arg(core::logs::logIdentity(header, rowAt(header, row)),
                                                            header.valueAt(row, header.requiredFieldIndex(schema::fields::site_id)).toString());
    }

    static QString failure(const data::TableObject &header, int row)
    {
        return QStringLiteral("Die Aufzeichnung %1 wurde nicht kopiert: ")
            .arg(header.valueAt(row, header.requiredFieldIndex(schema::fields::site_id)).toString());
    }

    // The tables a log keeps beside its header and screed details that both
    // databases have, each with its name in the report.
    QList<LogTable> comparedTables() const
    {
        QList<LogTable> tables;
        if (m_from.keepsakesUnavailable().isEmpty() && m_to.keepsakesUnavailable().isEmpty()) {
            tables << LogTable{&schema::logProgram(), QStringLiteral("Programm zur Zeit des Imports")}
                   << LogTable{&schema::logOriginal(), QStringLiteral("Originaldatei")}
                   << LogTable{&schema::protocolIssues(), QStringLiteral("ausgegebene Protokolle")}
                   << LogTable{&schema::cmReadings(), QStringLiteral("CM-Messungen")}
                   << LogTable{&schema::logRemarks(), QStringLiteral("Bemerkungen")};
        }
        if (m_from.figuresUnavailable().isEmpty() && m_to.figuresUnavailable().isEmpty() && db::hasTable(m_from.con, schema::runFigures()))
            tables << LogTable{&schema::runFigures(), QStringLiteral("Gerätedaten")};
        return tables;
    }

    // Those a new log's rows go over in by statements: the program copy and
    // the register go through the target's table objects, which show them.
    QList<const schema::TableDef *> carriedTables() const
    {
        QList<const schema::TableDef *> tables;
        for (const LogTable &t : comparedTables()) {
            if (t.table != &schema::logProgram() && t.table != &schema::protocolIssues())
                tables << t.table;
        }
        return tables;
    }

    // Every screed details row of a database by its site_id.
    static QHash<QString, QList<QVariant>> screedRows(data::TDM &dm)
    {
        QHash<QString, QList<QVariant>> rows;
        if (!dm.dbScreed.isActive())
            return rows;
        const common::RegionalSettingsSource settings = [&dm]() -> const platform::RegionalSettings & { return dm.regionalSettings(); };
        data::TableObject all(dm.con, schema::screedDetails(), settings);
        all.open();
        const int key = all.requiredFieldIndex(schema::fields::site_id);
        for (int row = 0; row < all.recordCount(); ++row)
            rows.insert(all.valueAt(row, key).toString(), rowAt(all, row));
        return rows;
    }

    // One transaction in the target; before the first, the target's backup.
    // Its failure names what was not copied.
    void write(const QString &failurePrefix, const std::function<void()> &work)
    {
        if (!m_backedUp) {
            m_backedUp = true;
            m_report.backupFailure = m_to.backUpBeforeChange();
        }
        try {
            m_to.storeInTransaction(failurePrefix, data::TDM::OnFailure::RollBack, work);
        } catch (const common::Error &e) {
            if (e.text().startsWith(failurePrefix))
                throw;
            throw common::Error(failurePrefix + e.text());
        }
    }

    data::TDM &m_from;
    data::TDM &m_to;
    CopyReport &m_report;
    const QString m_fromId;
    const QString m_toId;
    // The logs copied whole in this run.
    QSet<QString> m_newLogs;
    // By table: what both hold alike after this copy, as the record keeps it.
    QHash<QString, QHash<QString, QString>> m_alike;
    bool m_backedUp = false;
};

} // namespace

void copyDatabase(data::TDM &from, data::TDM &to, CopyReport &report)
{
    // The screed details go with their logs. Opening passes over a table it
    // could not open; here that stops the copy with its cause, unless the
    // source has no screed details at all.
    if (!from.dbScreed.isActive() && db::hasTable(from.con, schema::screedDetails()))
        from.dbScreed.open();
    if (from.dbScreed.isActive() && !to.dbScreed.isActive()) {
        db::createTableWhenMissing(to.con, schema::screedDetails());
        to.dbScreed.open();
    }
    // The same for what keeps a log as evidence: a source that has it gives
    // it, and a target that cannot take it stops the copy with the cause.
    if (!from.keepsakesUnavailable().isEmpty() && db::hasTable(from.con, schema::logProgram()))
        from.openKeepsakes();
    if (from.keepsakesUnavailable().isEmpty() && !to.keepsakesUnavailable().isEmpty())
        to.openKeepsakes();
    // All rows of either side, whatever a window had filtered.
    for (data::TDM *dm : {&from, &to})
        dm->dbHeader.setFilterSQL(QString());
    Copy copy(from, to, report);
    copy.logs();
    copy.logTables();
    copy.programs();
    copy.settings();
    copy.logo();
    copy.record();
}

} // namespace core::logs
