// CSV written a megabyte at a time, so that a long log never stands in memory as text.
#include "core/export/csv_export.h"

#include "core/export/export_columns.h"
#include "platform/replacement_file.h"

namespace core::exports {

namespace {

// The chunk is flushed once it reaches 1 << 20 = 1048576 bytes; the test follows each whole row,
// so a chunk can run one row past that size.
constexpr qsizetype chunkBytes = 1 << 20;

QString csvField(const QString &text)
{
    // Cells are joined with ';' and rows end in CRLF, so only these four characters need quoting;
    // for example a"b;c is written as "a""b;c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString temperature(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

bool writeLogCsv(const QString &target, const common::LogLines &lines, QString &reason)
{
    platform::ReplacementFile file(target);
    if (!file.open(reason))
        return false;
    // The byte-order mark opens the first chunk, so it stands once, at the file's start before the
    // title row.
    QByteArray chunk("\xEF\xBB\xBF");
    const auto row = [&](const QStringList &cells) {
        chunk += cells.join(QLatin1Char(';')).toUtf8();
        chunk += "\r\n";
    };
    row(lineColumnTitles());
    for (int i = 0; i < lines.size(); ++i) {
        const common::LogLine line = lines.at(i);
        row({line.date.isValid() ? line.date.toString(exportDateFormat) : QString(),
             line.time.isValid() ? line.time.toString(exportTimeFormat) : QString(), csvField(line.message),
             temperature(line.setTemp), temperature(line.boilerTemp)});
        if (chunk.size() >= chunkBytes) {
            if (!file.write(chunk.constData(), chunk.size(), reason))
                return false;
            chunk.clear();
        }
    }
    // The remainder is written here, which for an empty log is the mark and the title row; commit
    // runs only after that write succeeds.
    return file.write(chunk.constData(), chunk.size(), reason) && file.commit(reason);
}

} // namespace core::exports
