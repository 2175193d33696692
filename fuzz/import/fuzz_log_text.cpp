// libFuzzer target: decoding, line and field splitting of device log files, the regional conversions and the line rules.
#include "core/common/conversions.h"
#include "core/import/log_parser.h"
#include "core/import/log_text.h"
#include "tests/support/regional_fixtures.h"

#include <cstddef>
#include <cstdint>

namespace {

using platform::RegionalSettings;

// Stops the run with a trap, so libFuzzer records the input as a crash whenever a checked property
// fails.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Whatever converts must show and convert back to the same value.
void convert(const QString &text, const RegionalSettings &rs)
{
    static const QDate today(2026, 12, 12);
    if (const auto date = core::common::tryTextToDate(text, rs, today)) {
        check(date->isValid());
        // A parsed date, shown under the same settings and read again with the same reference day,
        // must give back the very same date.
        check(core::common::tryTextToDate(core::common::dateToText(*date, rs), rs, today) == date);
    }
    if (const auto time = core::common::tryTextToTime(text, rs)) {
        check(time->isValid());
        // The expected value drops the milliseconds, because the shown time is compared only by
        // hour, minute and second.
        const QTime seconds(time->hour(), time->minute(), time->second());
        check(core::common::tryTextToTime(core::common::timeToText(*time, rs), rs) == seconds);
    }
    // An integer must survive being printed with QString::number and read back.
    if (const auto number = core::common::tryTextToInt(text))
        check(core::common::tryTextToInt(QString::number(*number)) == number);
}

// What the line rules give holds together: rows only under a header, a row
// for every line read, an end date only from a last line read in full.
void parse(const QString &text, qsizetype lines, const RegionalSettings &rs)
{
    static const QDate today(2026, 12, 12);
    const core::import::ParsedLog log = core::import::parseLogText(text, rs, today);
    // Rows come only with a header: a log without a header must have no rows.
    check(log.header || log.lines.size() == 0);
    check(log.lines.size() <= lines);
    for (int i = 0; i < log.lines.size(); ++i) {
        const core::common::LogLine line = log.lines.at(i);
        check(line.date.isValid() && line.time.isValid());
        // A row with a set temperature carries no message, and a boiler temperature appears only
        // together with a set temperature.
        check(!line.setTemp || line.message.isEmpty());
        check(line.setTemp || !line.boilerTemp);
        check(line.message.size() <= 128);
    }
    if (log.header)
        check(log.header->startDate.isValid() && log.header->boilerSerial.size() <= 20 && log.header->programName.size() <= 128);
    // An end date requires a run without failure and at least two lines, and it must equal the
    // date of the last row.
    if (log.endDate)
        check(!log.failure && lines >= 2 && *log.endDate == log.lines.at(log.lines.size() - 1).date);
    // Without a failure there is one row per split line, and an end date exactly when there are
    // two lines or more; a failure always carries some text.
    if (!log.failure)
        check(log.lines.size() == lines && log.endDate.has_value() == (lines >= 2));
    else
        check(!log.failure->isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const RegionalSettings settings[] = {RegionalSettings::german(), testsupport::usRegionalSettings(), testsupport::isoRegionalSettings()};
    const QString text = core::import::decodeLogText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Decoding must never leave a NUL character in the text.
    check(!text.contains(QChar(0)));
    qsizetype covered = 0;
    for (QStringView line : core::import::splitLines(text)) {
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        // The split lines exclude their breaks, so their lengths can add up to at most the size of
        // the text.
        covered += line.size();
        const QStringList fields = core::import::splitFields(line);
        check(line.isEmpty() == fields.isEmpty());
        // Without quotes, splitting is undone by joining.
        if (!line.contains(QLatin1Char('"')))
            check(fields.join(QLatin1Char(';')) == line);
        for (const QString &field : fields) {
            // This copy without 'C' characters is passed to tryTextToInt only to exercise it; its
            // result is not checked.
            QString noC = field;
            noC.remove(QLatin1Char('C'));
            for (const RegionalSettings &rs : settings)
                convert(field, rs);
            core::common::tryTextToInt(noC);
        }
    }
    check(covered <= text.size());
    // The line count from a second split is the count that parse checks the rows against, under
    // each of the three regional settings.
    const qsizetype lines = core::import::splitLines(text).size();
    for (const RegionalSettings &rs : settings)
        parse(text, lines, rs);
    return 0;
}
