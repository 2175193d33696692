// The workbook through libxlsxwriter: rows go to its temporary files one at a time, so a long log needs little memory.
#include "core/export/workbook_export.h"

#include "core/export/export_columns.h"
#include "core/report/line_chart.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <clocale>
#include <string>
#include <xlsxwriter.h>

namespace core::exports {

namespace {

// The columns of "Zeilen": the grid's five, then the moment of the line as
// one date value, which the chart takes as its time axis.
enum Column : lxw_col_t { DateColumn, TimeColumn, MessageColumn, SetColumn, BoilerColumn, MomentColumn };

const char *const linesSheet = "Zeilen";
const char *const figuresSheet = "Auswertung";
const char *const chartSheet = "Diagramm";

lxw_color_t rgb(const QColor &colour)
{
    return lxw_color_t(colour.rgb() & 0xFFFFFF);
}

// libxlsxwriter prints numbers with the C library, which follows the
// process's number locale: Qt sets it from the system's, and on a German
// Linux every number would go into the workbook with a decimal comma, which
// no spreadsheet reads. While a workbook is written, the C locale's numbers hold.
class CNumbers {
public:
    CNumbers()
    {
        if (const char *current = std::setlocale(LC_NUMERIC, nullptr))
            m_before = current;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumbers() { std::setlocale(LC_NUMERIC, m_before.c_str()); }
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    std::string m_before = "C";
};

// Closing writes the file; a workbook given up on must be closed too, which
// leaves a file that the caller removes.
class Workbook {
public:
    Workbook(const QByteArray &file, const QByteArray &temporaryFolder)
        : m_folder(temporaryFolder)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_folder.data();
        m_book = workbook_new_opt(file.constData(), &options);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    CNumbers m_numbers;   // first made, last gone: the whole life of the workbook
    QByteArray m_folder;
    lxw_workbook *m_book = nullptr;
};

lxw_format *numberFormat(lxw_workbook *book, const char *format)
{
    lxw_format *f = workbook_add_format(book);
    format_set_num_format(f, format);
    return f;
}

// The file names as libxlsxwriter opens them: in the system's 8-bit
// encoding on Windows (its ANSI file functions), UTF-8 elsewhere.
QByteArray libraryPath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

void addSeries(lxw_chart *chart, const QString &name, Column values, int lastRow, const QColor &colour)
{
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, linesSheet, 1, MomentColumn, lastRow, MomentColumn);
    chart_series_set_values(series, linesSheet, 1, values, lastRow, values);
    chart_series_set_name(series, name.toUtf8().constData());
    lxw_chart_line line{};
    line.color = rgb(colour);
    line.width = 1.25;
    chart_series_set_line(series, &line);
}

} // namespace

bool writeLogWorkbook(const QString &file, const QString &title, const common::LogLines &lines,
                      const QList<analysis::FigureLine> &figures, QString &reason)
{
    Workbook workbook(libraryPath(file), libraryPath(QDir::tempPath()));
    lxw_workbook *book = workbook.get();
    if (!book) {
        reason = QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden.");
        return false;
    }
    QByteArray titleBytes = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = titleBytes.data();
    workbook_set_properties(book, &properties);

    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFormat = numberFormat(book, "dd.mm.yyyy");
    lxw_format *timeFormat = numberFormat(book, "hh:mm:ss");
    lxw_format *momentFormat = numberFormat(book, "dd.mm.yyyy hh:mm:ss");
    lxw_format *wholeFormat = numberFormat(book, "0");

    lxw_worksheet *sheet = workbook_add_worksheet(book, linesSheet);
    lxw_worksheet *figureSheet = workbook_add_worksheet(book, figuresSheet);
    QStringList titles = lineColumnTitles();
    titles << QStringLiteral("Zeitpunkt");
    for (int column = 0; column < titles.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), titles.at(column).toUtf8().constData(), bold);
    worksheet_set_column(sheet, DateColumn, TimeColumn, 11, nullptr);
    worksheet_set_column(sheet, MessageColumn, MessageColumn, 30, nullptr);
    worksheet_set_column(sheet, SetColumn, BoilerColumn, 20, nullptr);
    worksheet_set_column(sheet, MomentColumn, MomentColumn, 19, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);

    const int count = lines.size();
    for (int i = 0; i < count; ++i) {
        const common::LogLine line = lines.at(i);
        const lxw_row_t row = lxw_row_t(i + 1);
        if (line.date.isValid())
            worksheet_write_number(sheet, row, DateColumn, excelDate(line.date), dateFormat);
        if (line.time.isValid())
            worksheet_write_number(sheet, row, TimeColumn, excelTime(line.time), timeFormat);
        if (!line.message.isEmpty())
            worksheet_write_string(sheet, row, MessageColumn, line.message.toUtf8().constData(), nullptr);
        if (line.setTemp)
            worksheet_write_number(sheet, row, SetColumn, *line.setTemp, wholeFormat);
        if (line.boilerTemp)
            worksheet_write_number(sheet, row, BoilerColumn, *line.boilerTemp, wholeFormat);
        if (line.date.isValid())
            worksheet_write_number(sheet, row, MomentColumn,
                                   excelDate(line.date) + (line.time.isValid() ? excelTime(line.time) : 0.0),
                                   momentFormat);
    }

    worksheet_write_string(figureSheet, 0, 0, "Angabe", bold);
    worksheet_write_string(figureSheet, 0, 1, "Wert", bold);
    worksheet_set_column(figureSheet, 0, 0, 34, nullptr);
    worksheet_set_column(figureSheet, 1, 1, 70, nullptr);
    for (int i = 0; i < figures.size(); ++i) {
        worksheet_write_string(figureSheet, lxw_row_t(i + 1), 0, figures.at(i).label.toUtf8().constData(), nullptr);
        worksheet_write_string(figureSheet, lxw_row_t(i + 1), 1, figures.at(i).value.toUtf8().constData(), nullptr);
    }

    // Points over the true time axis: a pause in the log is a gap in time,
    // not one more step of the axis; lines with a message only are bridged.
    lxw_chartsheet *chartPage = workbook_add_chartsheet(book, chartSheet);
    lxw_chart *chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT);
    const int lastRow = std::max(count, 1);
    addSeries(chart, titles.at(SetColumn), SetColumn, lastRow, report::setTempColour);
    addSeries(chart, titles.at(BoilerColumn), BoilerColumn, lastRow, report::boilerTempColour);
    if (!title.isEmpty())
        chart_title_set_name(chart, titleBytes.constData());
    chart_axis_set_num_format(chart->x_axis, "dd.mm. hh:mm");
    chart_axis_set_name(chart->y_axis, "°C");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    chart_show_blanks_as(chart, LXW_CHART_BLANKS_AS_CONNECTED);
    chartsheet_set_chart(chartPage, chart);

    const lxw_error result = workbook.close();
    if (result != LXW_NO_ERROR) {
        reason = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

} // namespace core::exports
