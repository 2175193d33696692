// The reference settings through a table object of their own over Settings, so that a filter on the shared one never hides a row.
#include "core/logs/reference_settings.h"

#include "core/analysis/figure_rules.h"
#include "core/analysis/reference_values.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/schema/schema.h"

namespace core::logs {

namespace {

// Falls back to the key itself when no delivered setting has that id, so an error message always
// names something.
QString caption(const QString &key)
{
    for (const schema::DeliveredSetting &setting : schema::referenceSettings()) {
        if (setting.id == key)
            return setting.name;
    }
    return key;
}

// Trims, parses and checks the inclusive range, then returns the number's own text: " 07 " becomes
// "7".
QString checkedWhole(const QString &text, const QString &key, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        throw common::Error(QStringLiteral("„%1“: „%2“ ist keine ganze Zahl von %3 bis %4.").arg(caption(key), text).arg(low).arg(high));
    return QString::number(value);
}

// Returns the value re-formatted by cmPercentText, so each stored value has one form whatever the
// user typed.
QString checkedCm(const QString &text, const QString &key)
{
    const std::optional<double> value = analysis::cmPercentValue(text);
    if (!value || *value <= 0 || *value > analysis::highestCmPercent)
        throw common::Error(QStringLiteral("„%1“: „%2“ ist kein CM-Wert über 0 bis %3 (etwa 1,8).")
                        .arg(caption(key), text, analysis::cmPercentText(analysis::highestCmPercent)));
    return analysis::cmPercentText(*value);
}

// Every Settings row, unfiltered.
class AllSettings {
public:
    // m_regional is declared before table and so is built first; the table's constructor is handed
    // it. The table has no filter and is ordered by settings_order.
    explicit AllSettings(data::TDM &dm)
        : m_regional([&dm]() -> const platform::RegionalSettings & { return dm.regionalSettings(); })
        , table(dm.con, schema::settings(), m_regional, schema::fields::settings_order)
    {
        table.open();
    }

private:
    common::RegionalSettingsSource m_regional;

public:
    data::TableObject table;
};

} // namespace

// Makes one placeholder per reference setting in the order of companyRowsFilterValues. Three
// settings give "setting_id NOT IN (?1, ?2, ?3)".
QString companyRowsFilter()
{
    QStringList marks;
    for (int i = 1; i <= schema::referenceSettings().size(); ++i)
        marks << QStringLiteral("?%1").arg(i);
    return QStringLiteral("setting_id NOT IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

QList<QVariant> companyRowsFilterValues()
{
    QList<QVariant> keys;
    for (const schema::DeliveredSetting &setting : schema::referenceSettings())
        keys << setting.id;
    return keys;
}

// A fresh unfiltered table is opened for each read. The ramp limit is turned into whole hours by
// integer division: 7200 s gives "2".
ReferenceSettings readReferenceSettings(data::TDM &dm)
{
    AllSettings all(dm);
    const data::TableObject &settings = all.table;
    const analysis::ReferenceValues values = analysis::referenceValues(settings);
    return ReferenceSettings{QString::number(values.cementWaitDays), QString::number(values.sulphateWaitDays),
                             analysis::cmPercentText(values.cementCmPercent), analysis::cmPercentText(values.sulphateCmPercent),
                             QString::number(analysis::figureRules(settings).rampLimitSeconds / 3600),
                             analysis::handoverText(settings)};
}

void storeReferenceSettings(data::TDM &dm, const ReferenceSettings &values)
{
    // The limit is the settings_value column's size from the schema, checked before anything else.
    const int longestText = schema::settings().field(schema::fields::settings_value).size;
    if (values.handover.size() > longestText)
        throw common::Error(QStringLiteral("„%1“ ist länger als %2 Zeichen.").arg(caption(schema::handoverText)).arg(longestText));
    // The braced list is evaluated in order, so the first bad value throws before any transaction
    // opens and nothing is written.
    const QHash<QString, QString> checked{
        {schema::cementWaitDays, checkedWhole(values.cementWaitDays, schema::cementWaitDays, 0, analysis::longestWaitDays)},
        {schema::sulphateWaitDays, checkedWhole(values.sulphateWaitDays, schema::sulphateWaitDays, 0, analysis::longestWaitDays)},
        {schema::cementCmPercent, checkedCm(values.cementCmPercent, schema::cementCmPercent)},
        {schema::sulphateCmPercent, checkedCm(values.sulphateCmPercent, schema::sulphateCmPercent)},
        {schema::rampLimitHours, checkedWhole(values.rampLimitHours, schema::rampLimitHours, 1, 24 * 366)},
        {schema::handoverText, values.handover.trimmed()},
    };
    AllSettings settings(dm);
    data::TableObject &all = settings.table;
    const int id = all.requiredFieldIndex(schema::fields::setting_id);
    // On failure the writes are rolled back and the error is prefixed with this text.
    dm.storeInTransaction(QStringLiteral("Die Richtwerte wurden nicht gespeichert: "), data::TDM::OnFailure::RollBack, [&] {
        for (const schema::DeliveredSetting &setting : schema::referenceSettings()) {
            const QString value = checked.value(setting.id);
            int row = 0;
            // Linear search for the setting's row by id. Reaching recordCount means the row is
            // missing.
            while (row < all.recordCount() && all.valueAt(row, id).toString() != setting.id)
                ++row;
            if (row < all.recordCount()) {
                // An unchanged value is skipped, so no edit is posted for it.
                if (all.valueAt(row, all.requiredFieldIndex(schema::fields::settings_value)).toString() == value)
                    continue;
                all.moveTo(row);
                all.edit();
                all.setValue(schema::fields::settings_value, value);
                all.post();
            } else {
                // The values go in the table's field order: id, name, order, value.
                all.appendRecord({setting.id, setting.name, setting.order, value});
            }
        }
        // Inside the transaction: a failed read undoes the writes, so that
        // the shared table object never shows other values than the file.
        if (dm.dbPostavke.isActive())
            dm.dbPostavke.reread();
    });
}

} // namespace core::logs
