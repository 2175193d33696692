// The export's one entry: the target checked, the format chosen, the workbook moved into place.
#include "core/export/log_export.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/export/csv_export.h"
#include "core/export/workbook_export.h"
#include "platform/replacement_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace core::exports {

namespace {

common::Error writeError(const QString &target, const QString &reason)
{
    const QString text = QStringLiteral("„%1“ kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(target));
    return common::Error(reason.isEmpty() ? text : text + QLatin1Char(' ') + reason);
}

// libxlsxwriter writes to a file name of its own, so the workbook is made
// in a private temporary folder and then copied beside the target under a
// temporary name, which takes the target's name once whole.
void exportWorkbook(const QString &target, const LogExport &log)
{
    if (log.lines.size() > maxWorkbookLines)
        throw common::Error(QStringLiteral("Die Aufzeichnung hat %1 Zeilen; ein Excel-Tabellenblatt fasst höchstens %2. "
                                   "Als CSV lässt sie sich ganz exportieren.")
                        .arg(log.lines.size())
                        .arg(maxWorkbookLines));
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tarv-export-XXXXXX")));
    if (!folder.isValid())
        throw writeError(target, folder.errorString());
    const QString made = folder.filePath(QStringLiteral("export.xlsx"));
    QString reason;
    if (!writeLogWorkbook(made, log.title, log.lines, log.figures, reason)
        || !platform::copyWhole(made, target, reason))
        throw writeError(target, reason);
}

} // namespace

std::optional<ExportFormat> exportFormat(const QString &target)
{
    const QString suffix = QFileInfo(target).suffix();
    if (suffix.compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Workbook;
    if (suffix.compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Csv;
    return std::nullopt;
}

void exportLog(const QString &target, const LogExport &log)
{
    const std::optional<ExportFormat> format = exportFormat(target);
    if (!format)
        throw common::Error(QStringLiteral("„%1“ endet weder auf .xlsx noch auf .csv: das Format der Ausgabe ist unklar.")
                        .arg(QDir::toNativeSeparators(target)));
    const QString refusal = common::outputTargetRefusal(target);
    if (!refusal.isEmpty())
        throw writeError(target, refusal);
    // A link keeps pointing where it did: the file it names gets the new content.
    const QFileInfo info(target);
    const QString landing = info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
    if (*format == ExportFormat::Workbook) {
        exportWorkbook(landing, log);
        return;
    }
    QString reason;
    if (!writeLogCsv(landing, log.lines, reason))
        throw writeError(target, reason);
}

} // namespace core::exports
