// Writes a laid-out report as a PDF/A file, complete or not at all.
#pragma once

#include "core/report/report_painter.h"

#include <QString>
#include <functional>

namespace core::report {

// Called before each sheet and once at the end with done == total; returning
// false stops the writing.
using Progress = std::function<bool(int done, int total)>;

// Writes every sheet into path: PDF/A-1b, fonts embedded, compressed, no
// protection, no author or creator, the layout's document title. The file is written under a temporary
// name in the target folder and takes the chosen name only when complete, so
// that a failure or a stop leaves an existing file untouched and no half file.
// A target that no output may replace (outputTargetRefusal: a folder, a
// device, the open database, one of the program's own files) is refused
// before anything is laid out on the disk.
// Returns false when progress stopped it; throws core::common::Error with the cause.
bool writePdf(const ReportLayout &layout, const QString &path, const ChartPainter &chartPainter,
              const Progress &progress = {});

} // namespace core::report
