// The device log's line rules: kinds of line, which field holds what, and the conversions of the values.
#include "core/import/log_parser.h"

#include "core/common/error.h"
#include "core/schema/field_names.h"
#include "core/schema/field_values.h"
#include "core/schema/schema.h"
#include "core/import/log_text.h"

#include <algorithm>
#include <limits>

namespace core::import {

namespace {

// Reads the fields of one line after the other, each as the line's kind
// wants it. A failure is thrown with the text the import reports.
class LineReader {
public:
    LineReader(const platform::RegionalSettings &rs, const QDate &today)
        : m_rs(rs)
        , m_today(today)
        , m_boilerSerial(schema::logHeader().field(schema::fields::boiler_serial))
        , m_programName(schema::logHeader().field(schema::fields::program_name))
        , m_boilerTemp(schema::logData().field(schema::fields::boiler_temp))
        , m_message(schema::logData().field(schema::fields::message))
    {
    }

    void headerLine(QStringView line, ParsedLog &log)
    {
        split(line);
        ParsedLog::Header header;
        header.boilerSerial = text(m_boilerSerial, 0);
        header.startDate = date(1);
        header.programName = text(m_programName, 3);
        log.header = std::move(header);
        log.lines.append(messageLine(1, 4));
    }

    void entryLine(QStringView line, ParsedLog &log)
    {
        split(line);
        common::LogLine entry;
        entry.date = date(0);
        entry.time = time(1);
        const QStringView reading = field(2);
        // Without its capital Cs the reading is either the set temperature or a message.
        if (const auto temperature = common::tryTextToInt(withoutC(reading))) {
            entry.setTemp = *temperature;
            const QStringView boiler = withoutC(field(3));
            if (const auto number = common::tryTextToInt(boiler)) {
                entry.boilerTemp = *number;
            } else {
                // Empty text is an empty temperature; the field rejects any
                // other text with its own message.
                const QVariant value = schema::convertFieldValue(m_boilerTemp, boiler.toString(), m_rs);
                if (!value.isNull())
                    entry.boilerTemp = value.toInt();
            }
        } else {
            entry.message = text(m_message, 2);
        }
        log.lines.append(entry);
    }

    void endLine(QStringView line, ParsedLog &log)
    {
        split(line);
        const common::LogLine end = messageLine(0, 2);
        log.lines.append(end);
        log.endDate = end.date;
    }

private:
    // The most fields a kind of line reads: the header line's five.
    static constexpr qsizetype kFieldsRead = 5;

    void split(QStringView line)
    {
        FieldCursor cursor(line);
        m_count = 0;
        while (m_count < kFieldsRead && cursor.next(m_fields[m_count], m_unquoted[m_count]))
            ++m_count;
    }

    QStringView field(qsizetype index) const
    {
        if (index >= m_count)
            throw common::Error(QStringLiteral("List index out of bounds (%1)").arg(index));
        return m_fields[index];
    }

    // The row of the header line and of the end line: the date, the time in
    // the field after it, and a message.
    common::LogLine messageLine(qsizetype dateField, qsizetype messageField) const
    {
        common::LogLine row;
        row.date = date(dateField);
        row.time = time(dateField + 1);
        row.message = text(m_message, messageField);
        return row;
    }

    QDate date(qsizetype index) const { return common::textToDate(field(index), m_rs, m_today); }
    QTime time(qsizetype index) const { return common::textToTime(field(index), m_rs); }

    // A text field's value as its field stores it.
    QString text(const schema::FieldDef &target, qsizetype index) const
    {
        return schema::convertFieldValue(target, field(index).toString(), m_rs).toString();
    }

    // The text with every capital C removed; a view into the text when it has none.
    QStringView withoutC(QStringView text)
    {
        if (firstC(text) == text.size())
            return text;
        m_withoutC.resize(text.size());
        QChar *out = m_withoutC.data();
        for (const QChar c : text) {
            if (c != QLatin1Char('C'))
                *out++ = c;
        }
        return QStringView(m_withoutC.constData(), out);
    }

    // Where the first capital C stands; the text's size when it has none. The
    // readings are a few characters long: a plain loop is the quickest search.
    static qsizetype firstC(QStringView text)
    {
        qsizetype i = 0;
        while (i < text.size() && text[i] != QLatin1Char('C'))
            ++i;
        return i;
    }

    const platform::RegionalSettings &m_rs;
    const QDate m_today;
    const schema::FieldDef &m_boilerSerial;
    const schema::FieldDef &m_programName;
    const schema::FieldDef &m_boilerTemp;
    const schema::FieldDef &m_message;
    QStringView m_fields[kFieldsRead];
    QString m_unquoted[kFieldsRead];
    qsizetype m_count = 0;
    QString m_withoutC;
};

} // namespace

ParsedLog parseLogText(const QString &text, const platform::RegionalSettings &rs, const QDate &today)
{
    ParsedLog log;
    LineReader reader(rs, today);
    LineCursor lines(text);
    QStringView line, next;
    // A line of the file is a row: the list takes its size at once.
    log.lines.reserve(int(std::min<qsizetype>(text.count(QLatin1Char('\n')) + 1, std::numeric_limits<int>::max())));
    try {
        // A file of one line has only its header line: the log has no end
        // date, like a recording cut short.
        if (!lines.next(line))
            return log;
        reader.headerLine(line, log);
        if (!lines.next(line))
            return log;
        // The line after decides whether this one is the last.
        while (lines.next(next)) {
            reader.entryLine(line, log);
            line = next;
        }
        reader.endLine(line, log);
    } catch (const common::Error &e) {
        log.failure = e.text();
    }
    return log;
}

} // namespace core::import
