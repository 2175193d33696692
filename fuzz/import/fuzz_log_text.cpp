// libFuzzer target: decoding, line and field splitting of device log files, and the regional conversions.
#include "core/common/conversions.h"
#include "core/import/log_text.h"
#include "tests/common/regional_fixtures.h"

#include <cstddef>
#include <cstdint>

namespace {

using platform::RegionalSettings;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Whatever converts must show and convert back to the same value.
void convert(const QString &text, const RegionalSettings &rs)
{
    static const QDate today(2026, 12, 12);
    if (const auto date = core::tryTextToDate(text, rs, today)) {
        check(date->isValid());
        check(core::tryTextToDate(core::dateToText(*date, rs), rs, today) == date);
    }
    if (const auto time = core::tryTextToTime(text, rs)) {
        check(time->isValid());
        const QTime seconds(time->hour(), time->minute(), time->second());
        check(core::tryTextToTime(core::timeToText(*time, rs), rs) == seconds);
    }
    if (const auto number = core::tryTextToInt(text))
        check(core::tryTextToInt(QString::number(*number)) == number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const RegionalSettings settings[] = {RegionalSettings::german(), testsupport::usRegionalSettings(), testsupport::isoRegionalSettings()};
    const QString text = core::decodeLogText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(!text.contains(QChar(0)));
    qsizetype covered = 0;
    for (QStringView line : core::splitLines(text)) {
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        covered += line.size();
        const QStringList fields = core::splitFields(line);
        check(line.isEmpty() == fields.isEmpty());
        // Without quotes, splitting is undone by joining.
        if (!line.contains(QLatin1Char('"')))
            check(fields.join(QLatin1Char(';')) == line);
        for (const QString &field : fields) {
            QString noC = field;
            noC.remove(QLatin1Char('C'));
            for (const RegionalSettings &rs : settings)
                convert(field, rs);
            core::tryTextToInt(noC);
        }
    }
    check(covered <= text.size());
    return 0;
}
