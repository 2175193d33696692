// A log's lines and figures written for a spreadsheet or another tool: an Excel workbook or CSV, by the target's name.
#pragma once

#include "core/analysis/figure_text.h"
#include "core/common/log_line.h"

#include <QList>
#include <QString>
#include <optional>

namespace core::exports {

enum class ExportFormat { Workbook, Csv };

// The format a target's name asks for: ".xlsx" a workbook, ".csv" CSV (any
// case); nullopt for any other name.
std::optional<ExportFormat> exportFormat(const QString &target);

// What an export writes: the lines in their order and the figures as the
// summary lists them; title names the log (the workbook's title).
struct LogExport {
    QString title;
    const common::LogLines &lines;
    QList<analysis::FigureLine> figures;
};

// Writes the log to target in the format its name asks for. The target is
// refused as every output of the program refuses one (outputTargetRefusal),
// and written under a temporary name beside it, which takes its name only
// when whole: a failure leaves the old file or none. Throws core::common::Error with
// the user's message (an unknown suffix, a refused target, a failed write, a
// log longer than a worksheet holds).
void exportLog(const QString &target, const LogExport &log);

} // namespace core::exports
