// Fills a fixture database row by row through table objects over one
// connection.
#include "tests/support/log_database_builder.h"

#include "core/db/connection.h"
#include "core/schema/schema.h"
#include "core/data/table_object.h"
#include "tests/support/test_support.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

namespace testsupport {

// Delegates to the path constructor with the file that makeDatabase creates in dir under name.
LogDatabaseBuilder::LogDatabaseBuilder(const QTemporaryDir &dir, const QString &name)
    : LogDatabaseBuilder(makeDatabase(dir, name))
{
}

// m_settingsSource hands out m_settings by reference through the captured this; copying is
// deleted, so that pointer cannot end up in a copy.
LogDatabaseBuilder::LogDatabaseBuilder(const QString &path)
    : m_path(path)
    , m_settings(platform::RegionalSettings::german())
    , m_settingsSource([this]() -> const platform::RegionalSettings & { return m_settings; })
    , m_con(std::make_unique<core::db::Connection>())
{
    // Every table object made later shares this one open connection, and batch() runs its
    // transactions on it.
    m_con->setDatabase(path);
    m_con->open();
}

LogDatabaseBuilder::~LogDatabaseBuilder() = default;

LogDatabaseBuilder &LogDatabaseBuilder::log(const QString &siteId, const QString &siteName, const QVariant &status,
                                            const Fields &more)
{
    Fields fields{{QStringLiteral("site_id"), siteId},
                  {QStringLiteral("site_name"), siteName},
                  {QStringLiteral("log_status"), status}};
    // more is appended after the fixed fields, and valuesOf() lets a later pair win, so a site_id
    // or log_status given in more overrides the argument.
    fields << more;
    return row(core::schema::logHeader(), fields);
}

LogDatabaseBuilder &LogDatabaseBuilder::line(const QString &recordId, const QString &siteId, const Fields &more)
{
    Fields fields{{QStringLiteral("record_id"), recordId}, {QStringLiteral("site_id"), siteId}};
    fields << more;
    return row(core::schema::logData(), fields);
}

LogDatabaseBuilder &LogDatabaseBuilder::lines(const QString &siteId, const QStringList &lines, const QString &prefix)
{
    // An empty part becomes a null QVariant; any other part goes through toInt(), so a part that
    // is not a number is stored as 0.
    const auto number = [](const QString &part) { return part.isEmpty() ? QVariant() : QVariant(part.toInt()); };
    const auto text = [](const QString &part) { return part.isEmpty() ? QVariant() : QVariant(part); };
    return batch([&](LogDatabaseBuilder &builder) {
        for (int i = 0; i < lines.size(); ++i) {
            QStringList parts = lines.at(i).split(QLatin1Char('|'));
            // Short lines are padded to five parts, e.g. "20|21" gets an empty message and the
            // default date and time.
            while (parts.size() < 5)
                parts.append(QString());
            // The text is parsed as ISO; a part that does not parse gives an invalid QDate, which
            // is stored as it is.
            const QDate date
                = QDate::fromString(parts.at(3).isEmpty() ? QStringLiteral("2024-03-05") : parts.at(3), Qt::ISODate);
            const QTime time
                = QTime::fromString(parts.at(4).isEmpty() ? QStringLiteral("10:00:00") : parts.at(4), Qt::ISODate);
            // Record ids are prefix plus the line's index, e.g. the prefix "x1-" gives "x1-0".
            builder.line(prefix + QString::number(i), siteId,
                         {{QStringLiteral("set_temp"), number(parts.at(0))},
                          {QStringLiteral("boiler_temp"), number(parts.at(1))},
                          {QStringLiteral("message"), text(parts.at(2))},
                          {QStringLiteral("log_date"), date},
                          {QStringLiteral("log_time"), time}});
        }
    });
}

LogDatabaseBuilder &LogDatabaseBuilder::messages(const QString &siteId, int count, const QString &messagePattern,
                                                 const QString &prefix)
{
    // With the pattern "Meldung %1" and count 3 the messages are "Meldung 0", "Meldung 1" and
    // "Meldung 2".
    return batch([&](LogDatabaseBuilder &builder) {
        for (int i = 0; i < count; ++i)
            builder.line(prefix + QString::number(i), siteId, {{QStringLiteral("message"), messagePattern.arg(i)}});
    });
}

LogDatabaseBuilder &LogDatabaseBuilder::program(const QString &id, const QString &name, const QVariant &days,
                                                const QVariant &sequence, const QVariant &status,
                                                const QVariant &endTemperature)
{
    return row(core::schema::programs(), {{QStringLiteral("program_id"), id},
                                          {QStringLiteral("program_name"), name},
                                          {QStringLiteral("days"), days},
                                          {QStringLiteral("sequence"), sequence},
                                          {QStringLiteral("program_status"), status},
                                          {QStringLiteral("end_temperature"), endTemperature}});
}

LogDatabaseBuilder &LogDatabaseBuilder::batch(const std::function<void(LogDatabaseBuilder &)> &write)
{
    // Any exception from write rolls back every row the callback added and is thrown on to the
    // caller, so a batch is stored all or not at all.
    m_con->beginTransaction();
    try {
        write(*this);
        m_con->commit();
    } catch (...) {
        m_con->rollback();
        throw;
    }
    return *this;
}

LogDatabaseBuilder &LogDatabaseBuilder::row(const core::schema::TableDef &table, const Fields &fields)
{
    append(table, valuesOf(table, fields));
    return *this;
}

void LogDatabaseBuilder::append(const core::schema::TableDef &table, const QList<QVariant> &values)
{
    // operator[] makes an empty slot on the first row of a table; the object is created and opened
    // only then and is reused for every later row of that table.
    std::unique_ptr<core::data::TableObject> &object = m_tables[table.name];
    if (!object) {
        object = std::make_unique<core::data::TableObject>(*m_con, table, m_settingsSource);
        object->open();
    }
    object->appendRecord(values);
}

QList<QVariant> LogDatabaseBuilder::valuesOf(const core::schema::TableDef &table, const Fields &fields) const
{
    // Every field starts as a null QVariant, so fields the caller leaves out stay empty.
    QList<QVariant> values(table.fields.size());
    for (const auto &[name, value] : fields) {
        const int index = table.indexOf(name);
        // A field name the table does not have ends the whole test program, not just the test
        // function.
        if (index < 0)
            qFatal("the table %s has no field %s", qPrintable(table.name), qPrintable(name));
        values[index] = value;
    }
    return values;
}

} // namespace testsupport
