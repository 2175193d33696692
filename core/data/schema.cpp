// The tables of TarvLogs.db with their fields, kinds, sizes and display labels.
#include "core/data/schema.h"

#include "core/common/error.h"

namespace core {

// Two passes: an exact match wins over a field that differs only in case. On LogHeader, "Site_ID"
// finds site_id at 0 in the second pass. -1 when neither pass finds the name.
int TableDef::indexOf(const QString &fieldName) const
{
    // Names as the schema writes them are the rule; any other case the exception.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == fieldName)
            return i;
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldDef &TableDef::field(const QString &fieldName) const
{
    const int i = indexOf(fieldName);
    // The message names the field asked for, so a misspelt name in a caller shows up as it was
    // written.
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    return fields.at(i);
}

namespace schema {

namespace {

// A Text field with its size; without a label, the label is empty.
FieldDef text(const char *name, int size, const char *label = "")
{
    return FieldDef{QString::fromUtf8(name), FieldKind::Text, size, QString::fromUtf8(label)};
}

// For kinds that take no size, so the size is 0.
FieldDef of(const char *name, FieldKind kind, const char *label = "")
{
    return FieldDef{QString::fromUtf8(name), kind, 0, QString::fromUtf8(label)};
}

} // namespace

const TableDef &settings()
{
    // A function-local static is built once, on the first call, and every caller gets the same
    // object. References to it stay valid for the program's life.
    static const TableDef def{QStringLiteral("Settings"), QStringLiteral("setting_id"), {
        text("setting_id", 50),
        text("settings_name", 150, "Name"),
        of("settings_order", FieldKind::Integer),
        text("settings_value", 1200, "Value"),
    }, true, {}};
    return def;
}

const TableDef &logHeader()
{
    // Keyed by site_id; LogData rows carry the same site_id, by which the lines of a log are read.
    static const TableDef def{QStringLiteral("LogHeader"), QStringLiteral("site_id"), {
        text("site_id", 128),
        text("site_name", 250, "Name"),
        of("site_address", FieldKind::LongText, "Adresse"),
        text("reference", 250, "Referenz"),
        text("created_by", 150, "Erstellt durch"),
        of("report_date", FieldKind::Date, "Datum"),
        of("log_status", FieldKind::Integer, "Status"),
        text("boiler_serial", 20, "Seriennummer"),
        text("program_name", 128, "Programm"),
        of("start_date", FieldKind::Date, "Programm Start"),
        of("end_date", FieldKind::Date, "Programm Ende"),
    }, false, {QStringLiteral("site_id")}};
    return def;
}

const TableDef &logData()
{
    // Each log line is keyed by its own record_id and belongs to its log through site_id.
    static const TableDef def{QStringLiteral("LogData"), QStringLiteral("record_id"), {
        text("record_id", 128),
        text("site_id", 250),
        of("set_temp", FieldKind::Integer, "Solltemperatur (°C)"),
        of("boiler_temp", FieldKind::Integer, " Kesseltemperatur (°C)"),
        text("message", 128, "Nachricht"),
        of("log_date", FieldKind::Date, "Datum"),
        of("log_time", FieldKind::Time, "Uhrzeit"),
    // The master-detail link reads the lines of a log by site_id; record_id
    // has no index, which keeps the import's writes lean.
    }, false, {QStringLiteral("site_id")}};
    return def;
}

const TableDef &programs()
{
    // Keyed by program_id. LogHeader holds program_name as text, not this key.
    static const TableDef def{QStringLiteral("Programs"), QStringLiteral("program_id"), {
        text("program_id", 128),
        text("program_name", 50, "Name"),
        of("days", FieldKind::Integer, "Number od days"),
        text("sequence", 500, "Temperature sequence"),
        of("program_status", FieldKind::Integer),
        of("end_temperature", FieldKind::Integer),
    }, false, {QStringLiteral("program_id")}};
    return def;
}

QList<const TableDef *> allTables()
{
    // Settings, LogHeader, LogData, Programs, in that order. Each call returns pointers to the
    // same static definitions, so they compare equal across calls.
    return {&settings(), &logHeader(), &logData(), &programs()};
}

const QList<DeliveredSetting> &deliveredSettings()
{
    // Built once, like the table definitions, and handed out by reference.
    static const QList<DeliveredSetting> rows{
        {QStringLiteral("company.name"), QStringLiteral("Firmenname"), 1},
        {QStringLiteral("company.address"), QStringLiteral("Adresse"), 2},
        {QStringLiteral("company.phone"), QStringLiteral("Telefon"), 3},
        {QStringLiteral("company.email"), QStringLiteral("E-Mail"), 4},
    };
    return rows;
}

} // namespace schema

} // namespace core
