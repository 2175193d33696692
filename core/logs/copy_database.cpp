// Copying between databases: every row read and written through the table objects, so that any engine serves either side.
#include "core/logs/copy_database.h"

#include "core/logs/run_figures.h"

#include "core/common/error.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"

#include <QSet>

namespace core {

namespace {

QList<QVariant> rowAt(const TableObject &table, int row)
{
    QList<QVariant> values;
    values.reserve(table.fields().size());
    for (int f = 0; f < table.fields().size(); ++f)
        values.append(table.valueAt(row, f));
    return values;
}

// The keys a table object holds; rows without one are left out.
QSet<QString> keysOf(const TableObject &table, const QString &keyField)
{
    const int key = table.requiredFieldIndex(keyField);
    QSet<QString> keys;
    for (int row = 0; row < table.recordCount(); ++row) {
        const QVariant value = table.valueAt(row, key);
        if (!value.isNull())
            keys.insert(value.toString());
    }
    return keys;
}

// Appends every row of from as it is into to.
void appendAll(const TableObject &from, TableObject &to)
{
    for (int row = 0; row < from.recordCount(); ++row)
        to.appendRecord(rowAt(from, row));
}

bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

class Copy {
public:
    Copy(TDM &from, TDM &to, CopyReport &report)
        : m_from(from)
        , m_to(to)
        , m_report(report)
    {
    }

    void logs()
    {
        TableObject &header = m_from.dbHeader;
        const int key = header.requiredFieldIndex(fields::site_id);
        QSet<QString> held = keysOf(m_to.dbHeader, fields::site_id);
        const bool withScreed = m_from.dbScreed.isActive();
        for (int row = 0; row < header.recordCount(); ++row) {
            const QVariant siteId = header.valueAt(row, key);
            if (siteId.isNull()) {
                ++m_report.logs.withoutKey;
                continue;
            }
            if (held.contains(siteId.toString())) {
                ++m_report.logs.skipped;
                continue;
            }
            // The lines and screed details follow the source's current log.
            header.moveTo(row);
            write(QStringLiteral("Die Aufzeichnung %1 wurde nicht kopiert: ").arg(siteId.toString()), [&] {
                m_to.dbHeader.appendRecord(rowAt(header, row));
                appendAll(m_from.dbData, m_to.dbData);
                if (withScreed)
                    appendAll(m_from.dbScreed, m_to.dbScreed);
                if (m_to.figuresUnavailable().isEmpty())
                    copyRunFigures(m_from.con, m_to.con, siteId.toString());
            });
            held.insert(siteId.toString());
            ++m_report.logs.copied;
        }
    }

    void programs()
    {
        const TableObject &from = m_from.dbPrograms;
        const int key = from.requiredFieldIndex(fields::program_id);
        QSet<QString> held = keysOf(m_to.dbPrograms, fields::program_id);
        QList<int> rows;
        CopyCounts counts;
        for (int row = 0; row < from.recordCount(); ++row) {
            const QVariant id = from.valueAt(row, key);
            if (id.isNull()) {
                ++counts.withoutKey;
            } else if (held.contains(id.toString())) {
                ++counts.skipped;
            } else {
                held.insert(id.toString());
                rows.append(row);
            }
        }
        if (!rows.isEmpty()) {
            write(QStringLiteral("Die Aufheizprogramme wurden nicht kopiert: "), [&] {
                for (int row : rows)
                    m_to.dbPrograms.appendRecord(rowAt(from, row));
            });
        }
        counts.copied = int(rows.size());
        m_report.programs = counts;
    }

    void settings()
    {
        const TableObject &from = m_from.dbPostavke;
        TableObject &to = m_to.dbPostavke;
        const int key = from.requiredFieldIndex(fields::setting_id);
        const int value = from.requiredFieldIndex(fields::settings_value);
        // What the target holds: each key's row, and whether its value is empty.
        QHash<QString, bool> emptyIn;
        for (int row = 0; row < to.recordCount(); ++row) {
            const QVariant id = to.valueAt(row, key);
            if (!id.isNull() && !emptyIn.contains(id.toString()))
                emptyIn.insert(id.toString(), isEmptyValue(to.valueAt(row, value)));
        }
        QList<int> added, filled;
        CopyCounts counts;
        for (int row = 0; row < from.recordCount(); ++row) {
            const QVariant id = from.valueAt(row, key);
            if (id.isNull()) {
                ++counts.withoutKey;
                continue;
            }
            const auto held = emptyIn.find(id.toString());
            if (held == emptyIn.end())
                added.append(row);
            else if (*held && !isEmptyValue(from.valueAt(row, value)))
                filled.append(row);
            else
                ++counts.skipped;
            emptyIn.insert(id.toString(), false);
        }
        if (!added.isEmpty() || !filled.isEmpty()) {
            write(QStringLiteral("Die Firmendaten wurden nicht kopiert: "), [&] {
                for (int row : filled) {
                    if (!to.locate(fields::setting_id, from.valueAt(row, key)))
                        continue;
                    to.edit();
                    to.setValue(fields::settings_value, from.valueAt(row, value));
                    to.post();
                }
                for (int row : added)
                    to.appendRecord(rowAt(from, row));
            });
        }
        counts.copied = int(added.size() + filled.size());
        m_report.settings = counts;
    }

private:
    // One transaction in the target; before the first, the target's backup.
    // Its failure names what was not copied.
    void write(const QString &failurePrefix, const std::function<void()> &work)
    {
        if (!m_backedUp) {
            m_backedUp = true;
            m_report.backupFailure = m_to.backUpBeforeChange();
        }
        try {
            m_to.storeInTransaction(failurePrefix, TDM::OnFailure::RollBack, work);
        } catch (const Error &e) {
            if (e.text().startsWith(failurePrefix))
                throw;
            throw Error(failurePrefix + e.text());
        }
    }

    TDM &m_from;
    TDM &m_to;
    CopyReport &m_report;
    bool m_backedUp = false;
};

} // namespace

void copyDatabase(TDM &from, TDM &to, CopyReport &report)
{
    // The screed details go with their logs. Opening passes over a table it
    // could not open; here that stops the copy with its cause, unless the
    // source has no screed details at all.
    if (!from.dbScreed.isActive() && hasTable(from.con, schema::screedDetails()))
        from.dbScreed.open();
    if (from.dbScreed.isActive() && !to.dbScreed.isActive()) {
        createTableWhenMissing(to.con, schema::screedDetails());
        to.dbScreed.open();
    }
    // All rows of either side, whatever a window had filtered.
    for (TDM *dm : {&from, &to})
        dm->dbHeader.setFilterSQL(QString());
    Copy copy(from, to, report);
    copy.logs();
    copy.programs();
    copy.settings();
}

} // namespace core
