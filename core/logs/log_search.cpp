// The search condition: each word over the text columns (case folded, every character taken literally) or a German date over the run's days.
#include "core/logs/log_search.h"

#include "core/common/error.h"
#include "core/db/table_sql.h"
#include "core/schema/field_names.h"

#include <QRegularExpression>
#include <QStringList>

namespace core::logs {

namespace {

// What a word may be found in: the columns the lists and the protocol show as text.
const QStringList &textColumns()
{
    static const QStringList columns{schema::fields::reference, schema::fields::site_name, schema::fields::site_address, schema::fields::boiler_serial,
                                     schema::fields::program_name, schema::fields::created_by};
    return columns;
}

// The values go in as parameters; the condition only counts them.
class Conditions {
public:
    // Appends the value and returns its 1-based placeholder: the first call gives "?1", the second
    // "?2". The numbers follow the values list, not the position in the SQL text.
    QString place(const QVariant &value)
    {
        values.append(value);
        return QStringLiteral("?%1").arg(values.size());
    }
    // The parentheses keep a word's OR alternatives from mixing with the AND that joins the parts.
    void add(const QString &condition) { parts.append(QStringLiteral("(%1)").arg(condition)); }

    QStringList parts;
    QList<QVariant> values;
};

void addWord(Conditions &c, const QString &word, db::Dialect dialect)
{
    // The word is lower-cased before it is bound. Every word places at least this one value.
    QStringList alternatives{db::foundInSql(textColumns(), c.place(word.toLower()), dialect)};
    // A word that is also a date, such as "03.2026", adds start_date or end_date between
    // 2026-03-01 and 2026-03-31. The two bounds are placed once and used by both columns.
    if (const auto range = germanDateRange(word)) {
        const QString first = c.place(range->first);
        const QString last = c.place(range->last);
        for (const QString &column : {schema::fields::start_date, schema::fields::end_date})
            alternatives << QStringLiteral("%1 BETWEEN %2 AND %3").arg(column, first, last);
    }
    c.add(alternatives.join(QStringLiteral(" OR ")));
}

// For "2025", first gives 2025-01-01 (the "from" end) and not first gives 2025-12-31 (the "to"
// end). Text that is no date throws with the field's name.
QDate periodEnd(const QString &text, const QString &name, bool first)
{
    const auto range = germanDateRange(text.trimmed());
    if (!range)
        throw common::Error(QStringLiteral("„%1“ ist als %2 kein Datum: erwartet wird TT.MM.JJJJ, MM.JJJJ oder JJJJ.").arg(text.trimmed(), name));
    return first ? range->first : range->last;
}

} // namespace

std::optional<DateRange> germanDateRange(const QString &text)
{
    // Captures 1 = day, 2 = month, 3 = year. The day group sits inside the month group, so a day
    // never comes without a month.
    static const QRegularExpression form(QStringLiteral("^(?:(?:(\\d{1,2})\\.)?(\\d{1,2})\\.)?(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(3).toInt();
    if (m.captured(2).isEmpty()) {
        // "0000" is rejected because QDate has no year 0.
        if (year < 1)
            return std::nullopt;
        return DateRange{QDate(year, 1, 1), QDate(year, 12, 31)};
    }
    const int month = m.captured(2).toInt();
    const QDate firstOfMonth(year, month, 1);
    // A month of 0 or 13 or more gives an invalid first day and no range.
    if (!firstOfMonth.isValid())
        return std::nullopt;
    if (m.captured(1).isEmpty())
        return DateRange{firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    const QDate day(year, month, m.captured(1).toInt());
    // "31.04.2026" is an invalid day and gives no range.
    if (!day.isValid())
        return std::nullopt;
    return DateRange{day, day};
}

LogFilter logFilter(Tab tab, const LogSearch &search, db::Dialect dialect)
{
    Conditions c;
    if (const QString status = tabFilter(tab); !status.isEmpty())
        c.add(status);
    // Splits on any run of whitespace and drops empty pieces, so "  a  b " gives two words, each
    // required.
    const QStringList words = search.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &word : words)
        addWord(c, word, dialect);
    // The run touches the period: it starts before the period ends and ends
    // (a run without an end: starts) after it begins.
    if (!search.from.trimmed().isEmpty()) {
        const QDate from = periodEnd(search.from, QStringLiteral("Beginn des Zeitraums („von“)"), true);
        // A run without an end is compared by its start.
        c.add(QStringLiteral("COALESCE(%1, %2) >= %3").arg(schema::fields::end_date, schema::fields::start_date, c.place(from)));
    }
    if (!search.to.trimmed().isEmpty()) {
        const QDate to = periodEnd(search.to, QStringLiteral("Ende des Zeitraums („bis“)"), false);
        c.add(QStringLiteral("COALESCE(%1, %2) <= %3").arg(schema::fields::start_date, schema::fields::end_date, c.place(to)));
    }
    if (!search.serial.trimmed().isEmpty())
        c.add(QStringLiteral("%1 = %2").arg(schema::fields::boiler_serial, c.place(search.serial.trimmed())));
    // Every other part places a value. One part with no values is therefore the tab's status
    // alone, returned without parentheses. With the All tab and no search, the join below gives an
    // empty condition.
    if (c.parts.size() == 1 && c.values.isEmpty())
        return LogFilter{tabFilter(tab), {}};
    return LogFilter{c.parts.join(QStringLiteral(" AND ")), c.values};
}

} // namespace core::logs
