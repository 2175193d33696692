// A log's lines and figures as an Excel workbook, written by libxlsxwriter in its constant-memory mode.
#pragma once

#include "core/analysis/figure_text.h"
#include "core/common/log_line.h"

#include <QList>
#include <QString>

namespace core::exports {

// The most lines a workbook takes: a worksheet's rows less the title row.
inline constexpr int maxWorkbookLines = 1048576 - 1;

// Writes the workbook into file, a new file in a folder of the program's own
// (libxlsxwriter cannot write through a replacement file): the sheet
// "Zeilen" with typed cells (dates and times as Excel dates in German
// formats, temperatures as numbers, the messages as text) and a chart of the
// set and boiler temperature over time, and the sheet "Auswertung" with the
// figures. Returns false with libxlsxwriter's reason when it fails.
bool writeLogWorkbook(const QString &file, const QString &title, const common::LogLines &lines,
                      const QList<analysis::FigureLine> &figures, QString &reason);

} // namespace core::exports
