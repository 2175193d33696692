// The "Richtwerte" page's values as texts: read from the Settings rows (the delivered values without a row), checked and stored.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

struct ReferenceSettings {
    QString cementWaitDays;
    QString sulphateWaitDays;
    QString cementCmPercent;
    QString sulphateCmPercent;
    QString rampLimitHours;
    QString handover;
    bool operator==(const ReferenceSettings &) const = default;
};

// As the protocols use them: a missing or unusable row shows the delivered
// value. Read from the file, whatever filter a window set on dm.dbPostavke.
ReferenceSettings readReferenceSettings(data::TDM &dm);

// The filter that leaves the page's rows out of the company's list, with its values.
QString companyRowsFilter();
QList<QVariant> companyRowsFilterValues();

// Checks each value (whole days 0 to 365, a CM value above 0 up to 10, whole
// hours 1 to 8784, a sentence of at most 1200 characters) and throws
// core::common::Error naming the first that is not; then writes them all in one
// transaction, making the rows that are missing, and reads dm.dbPostavke again.
void storeReferenceSettings(data::TDM &dm, const ReferenceSettings &values);

} // namespace core::logs
