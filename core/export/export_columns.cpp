// Column titles from the LogData definitions and Excel's day count.
#include "core/export/export_columns.h"

#include "core/logs/log_rules.h"
#include "core/schema/schema.h"

namespace core::exports {

QStringList lineColumnTitles()
{
    QStringList titles;
    // The titles follow the order of lineColumns(), each label trimmed.
    for (const QString &field : logs::lineColumns())
        titles << schema::logData().field(field).displayLabel().trimmed();
    return titles;
}

double excelDate(const QDate &date)
{
    // Computed once; 1 January 1900 gives 2, its days after dayZero.
    static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    return double(date.toJulianDay() - dayZero);
}

double excelTime(const QTime &time)
{
    // A fraction of a day: 06:00:00 is 21600000 ms, giving 0.25.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace core::exports
