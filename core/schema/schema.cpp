// The tables of TarvLogs.db with their fields, kinds, sizes and display labels.
#include "core/schema/schema.h"

#include "core/common/error.h"
#include "core/schema/field_names.h"

namespace core::schema {

// Two passes: an exact match anywhere wins over a case-insensitive one, so with fields "Name" and
// "name" a lookup of "name" returns the second; the first field equal ignoring case wins only when
// no exact match exists.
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
    // Unlike indexOf, a missing name is an error here; the returned reference points into this
    // TableDef's fields list and is valid as long as that list is.
    const int i = indexOf(fieldName);
    if (i < 0)
        throw common::Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    return fields.at(i);
}

namespace {

// A text field with its size limit; convertFieldValue cuts a longer value to this size.
FieldDef text(const QString &name, int size, const char *label = "")
{
    return FieldDef{name, FieldKind::Text, size, QString::fromUtf8(label)};
}

// A field of any kind with size 0, which withinSize reads as no limit; it is used for integers,
// dates, times and long text.
FieldDef of(const QString &name, FieldKind kind, const char *label = "")
{
    return FieldDef{name, kind, 0, QString::fromUtf8(label)};
}

} // namespace

const TableDef &settings()
{
    // Built once on the first call and kept for the program's life, so the pointers that allTables
    // and laterTables return stay valid. The aggregate order is name, key field, fields,
    // key-is-primary, indexed columns, row caption: Settings declares setting_id as its primary
    // key and has no extra index.
    static const TableDef def{QStringLiteral("Settings"), fields::setting_id, {
        text(fields::setting_id, 50),
        text(fields::settings_name, 150, "Name"),
        of(fields::settings_order, FieldKind::Integer),
        text(fields::settings_value, 1200, "Value"),
    }, true, {}, QStringLiteral("Die Firmenangabe")};
    return def;
}

const TableDef &logHeader()
{
    // LogHeader's site_id is not declared primary but gets an index of its own; the key field is
    // the only one without a label.
    static const TableDef def{QStringLiteral("LogHeader"), fields::site_id, {
        text(fields::site_id, 128),
        text(fields::site_name, 250, "Name"),
        of(fields::site_address, FieldKind::LongText, "Adresse"),
        text(fields::reference, 250, "Referenz"),
        text(fields::created_by, 150, "Erstellt durch"),
        of(fields::report_date, FieldKind::Date, "Datum"),
        of(fields::log_status, FieldKind::Integer, "Status"),
        text(fields::boiler_serial, 20, "Seriennummer"),
        text(fields::program_name, 128, "Programm"),
        of(fields::start_date, FieldKind::Date, "Programm Start"),
        of(fields::end_date, FieldKind::Date, "Programm Ende"),
    }, false, {fields::site_id}, QStringLiteral("Die Aufzeichnung")};
    return def;
}

const TableDef &logData()
{
    static const TableDef def{QStringLiteral("LogData"), fields::record_id, {
        text(fields::record_id, 128),
        text(fields::site_id, 250),
        of(fields::set_temp, FieldKind::Integer, "Solltemperatur (°C)"),
        of(fields::boiler_temp, FieldKind::Integer, " Kesseltemperatur (°C)"),
        text(fields::message, 128, "Nachricht"),
        of(fields::log_date, FieldKind::Date, "Datum"),
        of(fields::log_time, FieldKind::Time, "Uhrzeit"),
    // The master-detail link reads the lines of a log by site_id; record_id
    // has no index, which keeps the import's writes lean.
    }, false, {fields::site_id}, QStringLiteral("Die Zeile der Aufzeichnung")};
    return def;
}

const TableDef &programs()
{
    // Programs keeps its key non-primary with an index on it; program_status and end_temperature
    // carry no label.
    static const TableDef def{QStringLiteral("Programs"), fields::program_id, {
        text(fields::program_id, 128),
        text(fields::program_name, 50, "Name"),
        of(fields::days, FieldKind::Integer, "Number od days"),
        text(fields::sequence, 500, "Temperature sequence"),
        of(fields::program_status, FieldKind::Integer),
        of(fields::end_temperature, FieldKind::Integer),
    }, false, {fields::program_id}, QStringLiteral("Das Aufheizprogramm")};
    return def;
}

const TableDef &screedDetails()
{
    // One row per log: site_id is the primary key here, whereas in LogData it is an ordinary
    // indexed column.
    static const TableDef def{QStringLiteral("ScreedDetails"), fields::site_id, {
        text(fields::site_id, 128),
        text(fields::screed_type, 100, "Estrichart"),
        text(fields::screed_thickness, 30, "Estrichdicke"),
        of(fields::laying_date, FieldKind::Date, "Einbaudatum"),
        text(fields::cm_value, 30, "CM-Messung"),
        of(fields::cm_date, FieldKind::Date, "CM-Messung am"),
    }, true, {}, QStringLiteral("Die Estrichangabe der Aufzeichnung")};
    return def;
}

const TableDef &copyRecord()
{
    // copy_key is the primary key, up to 400 units long; peer_id has an index of its own.
    static const TableDef def{QStringLiteral("CopyRecord"), fields::copy_key, {
        text(fields::copy_key, 400),
        text(fields::peer_id, 36),
        text(fields::table_name, 50),
        text(fields::row_key, 250),
        text(fields::row_hash, 64),
    }, true, {fields::peer_id}, QStringLiteral("Der Vermerk der letzten Kopie")};
    return def;
}

const TableDef &logProgram()
{
    // No caption is passed, so messages name its rows with the default "Die Zeile"; the same holds
    // for LogOriginal, RunFigures, CompanyLogo and ProtocolIssues.
    static const TableDef def{QStringLiteral("LogProgram"), fields::site_id, {
        text(fields::site_id, 128),
        text(fields::program_name, 128, "Programm"),
        of(fields::days, FieldKind::Integer, "Tage"),
        text(fields::sequence, 500, "Temperaturen"),
        of(fields::end_temperature, FieldKind::Integer, "Temperatur nach Programmende"),
    }, true, {}};
    return def;
}

const TableDef &logOriginal()
{
    // packed_content is LongText, so convertFieldValue never cuts it and holdsTextAsIs accepts it
    // at any length.
    static const TableDef def{QStringLiteral("LogOriginal"), fields::site_id, {
        text(fields::site_id, 128),
        text(fields::file_name, 260, "Originaldatei"),
        of(fields::file_size, FieldKind::Integer, "Bytes"),
        text(fields::sha256, 64, "SHA-256"),
        of(fields::packed_content, FieldKind::LongText),
    }, true, {}};
    return def;
}

const TableDef &runFigures()
{
    static const TableDef def{QStringLiteral("RunFigures"), fields::site_id, {
        text(fields::site_id, 128),
        of(fields::run_seconds, FieldKind::Integer, "Betriebsstunden"),
        of(fields::run_days, FieldKind::Integer, "Einsatztage"),
        of(fields::fault_messages, FieldKind::Integer, "Meldungen"),
    }, true, {}};
    return def;
}

const TableDef &companyLogo()
{
    static const TableDef def{QStringLiteral("CompanyLogo"), fields::logo_id, {
        text(fields::logo_id, 20),
        of(fields::logo_content, FieldKind::LongText, "Logo"),
    }, true, {}};
    return def;
}

const TableDef &protocolIssues()
{
    // Two extra indexes, on site_id and sha256, besides the primary key issue_id.
    static const TableDef def{QStringLiteral("ProtocolIssues"), fields::issue_id, {
        text(fields::issue_id, 128),
        text(fields::site_id, 128),
        text(fields::issue_kind, 20, "Art"),
        of(fields::issue_number, FieldKind::Integer, "Ausgabe"),
        of(fields::issue_date, FieldKind::Date, "Datum"),
        of(fields::issue_time, FieldKind::Time, "Uhrzeit"),
        text(fields::created_by, 150, "Erstellt durch"),
        text(fields::file_name, 260, "Datei"),
        of(fields::page_count, FieldKind::Integer, "Seiten"),
        text(fields::sha256, 64, "SHA-256"),
    }, true, {fields::site_id, fields::sha256}};
    return def;
}

const TableDef &cmReadings()
{
    // reading_order carries no label; cm_percent is text rather than a number, so a value such as
    // "2,1" is kept as typed, up to 20 units.
    static const TableDef def{QStringLiteral("CmReadings"), fields::reading_id, {
        text(fields::reading_id, 128),
        text(fields::site_id, 128),
        of(fields::reading_order, FieldKind::Integer),
        text(fields::measuring_point, 100, "Messstelle"),
        text(fields::cm_percent, 20, "CM-%"),
        of(fields::measured_on, FieldKind::Date, "Datum"),
        text(fields::measured_by, 150, "Gemessen von"),
    }, true, {fields::site_id}, QStringLiteral("Die CM-Messung der Aufzeichnung")};
    return def;
}

const TableDef &logRemarks()
{
    static const TableDef def{QStringLiteral("LogRemarks"), fields::remark_id, {
        text(fields::remark_id, 128),
        text(fields::site_id, 128),
        text(fields::event_kind, 20),
        of(fields::event_date, FieldKind::Date),
        of(fields::event_time, FieldKind::Time),
        of(fields::remark, FieldKind::LongText, "Ursache"),
        of(fields::measure, FieldKind::LongText, "Maßnahme"),
    }, true, {fields::site_id}, QStringLiteral("Die Bemerkung der Aufzeichnung")};
    return def;
}

QList<const TableDef *> laterTables()
{
    // The six tables come in the order given here; copyRecord, runFigures and companyLogo are in
    // neither this list nor allTables.
    return {&screedDetails(), &logProgram(), &logOriginal(), &protocolIssues(), &cmReadings(), &logRemarks()};
}

QList<const TableDef *> allTables()
{
    // Only the four delivered tables; the later ones come from laterTables.
    return {&settings(), &logHeader(), &logData(), &programs()};
}

const QList<DeliveredSetting> &deliveredSettings()
{
    // Orders 1 to 4, each id one of the company keys from schema.h, each name the value for the
    // Settings row's Name column.
    static const QList<DeliveredSetting> rows{
        {companyName, QStringLiteral("Firmenname"), 1},
        {companyAddress, QStringLiteral("Adresse"), 2},
        {companyPhone, QStringLiteral("Telefon"), 3},
        {companyEmail, QStringLiteral("E-Mail"), 4},
    };
    return rows;
}

const QList<DeliveredSetting> &referenceSettings()
{
    // Orders start at 101, so they never coincide with the company rows' 1 to 4; each id is one of
    // the reference or protocol keys.
    static const QList<DeliveredSetting> rows{
        {cementWaitDays, QStringLiteral("Wartezeit vor dem Aufheizen, Zementestrich (Tage)"), 101},
        {sulphateWaitDays, QStringLiteral("Wartezeit vor dem Aufheizen, Calciumsulfatestrich (Tage)"), 102},
        {cementCmPercent, QStringLiteral("CM-Feuchte für die Belegreife, Zementestrich (CM-%)"), 103},
        {sulphateCmPercent, QStringLiteral("CM-Feuchte für die Belegreife, Calciumsulfatestrich (CM-%)"), 104},
        {rampLimitHours, QStringLiteral("Höchstdauer bis zum Erreichen der Solltemperatur (Stunden)"), 105},
        {handoverText, QStringLiteral("Übergabesatz über den Unterschriften"), 106},
    };
    return rows;
}

} // namespace core::schema
