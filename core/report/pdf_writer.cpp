// PDF output of the report through QPdfWriter into a QSaveFile.
#include "core/report/pdf_writer.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "platform/freed_memory.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace core::report {

namespace {

// The layout's unit: painter coordinates are px at 96 per inch.
constexpr int resolution = 96;
// Pages written between givings back of freed memory: often enough to keep a
// long protocol's memory flat, seldom enough to cost nothing measurable.
constexpr int pagesBetweenMemoryReturns = 100;

QPageLayout pageLayout(const Sheet &sheet)
{
    // Landscape paper is passed to QPageSize in portrait form and turned by the orientation, so
    // 297×210 landscape becomes 210×297 marked Landscape; the margins are zero because the sheet's
    // printable rectangle already holds them.
    const QSizeF portrait = sheet.orientation == QPageLayout::Landscape ? sheet.paperMm.transposed() : sheet.paperMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       sheet.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool writePdf(const ReportLayout &layout, const QString &path, const ChartPainter &chartPainter,
              const Progress &progress)
{
    // Checked before QSaveFile opens, so a refused target gets no temporary file beside it.
    const QString refusal = common::outputTargetRefusal(path);
    if (!refusal.isEmpty())
        throw common::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(path), refusal));
    const int total = layout.sheetCount();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw common::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(path), file.errorString()));

    // The writer writes into the QSaveFile, so every page goes to the temporary file until
    // commit() gives it the chosen name.
    QPdfWriter writer(&file);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(resolution);
    writer.setCreator(QString());
    writer.setTitle(layout.documentTitle());

    // Counts painted pages through stepDone(), once per sheet.
    platform::FreedMemoryKept keptMemory(pagesBetweenMemoryReturns);
    QPainter painter;
    for (int i = 0; i < total; ++i) {
        // Progress sees the count of sheets already written; a stop ends any begun painter and
        // cancels the save file, so the commit below discards the temporary and an existing file
        // keeps its content.
        if (progress && !progress(i, total)) {
            if (painter.isActive())
                painter.end();
            file.cancelWriting();
            return false;
        }
        const Sheet sheet = layout.sheet(i);
        // The first page's layout must be set before begin(), which opens that page; each later
        // layout is set before newPage(), which takes it for the new page.
        if (i == 0) {
            writer.setPageLayout(pageLayout(sheet));
            if (!painter.begin(&writer))
                throw common::Error(QStringLiteral("Cannot write file \"%1\".").arg(nativePath(path)));
            painter.setRenderHint(QPainter::Antialiasing);
        } else {
            writer.setPageLayout(pageLayout(sheet));
            if (!writer.newPage())
                throw common::Error(QStringLiteral("Cannot write file \"%1\".").arg(nativePath(path)));
        }
        paintSheet(painter, sheet, chartPainter);
        keptMemory.stepDone();
    }
    painter.end();
    // A write error recorded during painting is checked before commit, so a damaged file never
    // takes the target's name.
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw common::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(nativePath(path), file.errorString()));
    // The final report of total, total comes only after a successful commit; its return value is
    // ignored.
    if (progress)
        progress(total, total);
    return true;
}

} // namespace core::report
