// The log details dialog: grid over dsData, chart and figures worked out from the LogData rows whenever their tab is chosen.
#include "details/details_dialog.h"

#include "core/analysis/log_figures.h"
#include "core/analysis/figure_rules.h"
#include "core/analysis/program_days.h"
#include "core/chart/chart_points.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/export/current_log_export.h"
#include "core/protocol/pdf_file_name.h"
#include "core/schema/field_names.h"
#include "core/logs/log_rules.h"
#include "core/logs/stored_log_lines.h"
#include "core/report/line_chart.h"
#include "details/column_widths.h"
#include "details/figures_view.h"
#include "details/temperature_chart_view.h"
#include "platform/documents_folder.h"
#include "platform/scroll_bar_metrics.h"
#include "widgets/db_grid.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString workbookFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QString csvFilter = QStringLiteral("CSV, Semikolon getrennt (*.csv)");

std::optional<QString> systemExportDialog(QWidget *parent, const QString &proposal)
{
    QFileDialog dialog(parent, QStringLiteral("Aufzeichnung exportieren"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({workbookFilter, csvFilter});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == csvFilter ? QStringLiteral("csv") : QStringLiteral("xlsx"));
    });
    const QString folder = platform::documentsFolder();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void messageBox(QWidget *parent, const QString &text, bool failed)
{
    widgets::showMessageBox(parent, text, failed ? widgets::BoxIcon::Error : widgets::BoxIcon::Information);
}

} // namespace

Tfrm_displayLog::Tfrm_displayLog(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , askExportFile(systemExportDialog)
    , showExportMessage(messageBox)
    , m_dm(dm)
{
    // The main window's details action sets the size.
    widgets::setUpDialog(this, QStringLiteral("frm_displayLog"), QStringLiteral("Aufzeichnung"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Daten"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Grafik"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Auswertung"));

    DBGrid1 = new widgets::DBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(&m_dm.dsData,
                           core::logs::lineColumns());
    auto *dataLayout = new QVBoxLayout(TabSheet1);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(DBGrid1);
    // The grid takes its final width only once its tab is laid out, so the
    // width rule follows the grid's own size changes.
    DBGrid1->installEventFilter(this);

    Chart1 = new details::TemperatureChartView(TabSheet2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    // Added in legend order; the later series is drawn over the earlier one.
    Series1 = Chart1->addLineSeries("Series1", core::chart::setTempTitle(), core::report::setTempColour);
    Series2 = Chart1->addLineSeries("Series2", core::chart::boilerTempTitle(), core::report::boilerTempColour);
    auto *chartLayout = new QVBoxLayout(TabSheet2);
    chartLayout->setContentsMargins(5, 5, 5, 5);
    chartLayout->addWidget(Chart1);

    Figures1 = new details::FiguresView(TabSheet3);
    Figures1->setObjectName(QStringLiteral("Figures1"));
    auto *figuresLayout = new QVBoxLayout(TabSheet3);
    figuresLayout->setContentsMargins(5, 5, 5, 5);
    figuresLayout->addWidget(Figures1);
    connect(Figures1, &details::FiguresView::messageActivated, this,
            [this](int row) { widgets::guarded([&] { MessageActivated(row); }); });

    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { widgets::guarded([&] { PageControl1Change(index); }); });

    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->resize(75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([&] { Button1Click(); }); });

    ExportButton = new QPushButton(QStringLiteral("Exportieren…"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->resize(95, 25);
    connect(ExportButton, &QPushButton::clicked, this, [this] { widgets::guarded([&] { ExportClick(); }); });

    // Fixed border: only the main window's details action sets another size.
    setFixedSize(958, 524);
}

void Tfrm_displayLog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Anchors: the tabs keep 10 pixels to the left, top and right and 39 pixels
    // below for the button, which keeps 8 pixels to the right and bottom (and
    // the width its caption needs, widgets::fitButtonsToCaptions).
    PageControl1->setGeometry(10, 10, width() - 20, height() - 10 - 39);
    Button1->move(width() - 8 - Button1->width(), height() - 8 - Button1->height());
    ExportButton->move(10, height() - 8 - ExportButton->height());
}

bool Tfrm_displayLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::Resize)
        widgets::guarded([&] { FormResize(); });
    return QDialog::eventFilter(watched, event);
}

void Tfrm_displayLog::FormResize()
{
    DBGrid1->setColumnWidths(details::columnWidths(DBGrid1->outerWidth(), platform::verticalScrollBarLineButton(DBGrid1)));
}

void Tfrm_displayLog::PageControl1Change(int index)
{
    if (index == 1)
        fillChart();
    else if (index == 2)
        fillFigures();
}

void Tfrm_displayLog::fillChart()
{
    core::data::TableObject &logData = m_dm.dbData;
    logData.first();
    // The read-out reads its lines from the table object when the mouse asks.
    auto lines = std::make_shared<const core::logs::StoredLogLines>(logData);
    Chart1->setPoints(core::chart::detailsChartPoints(*lines), lines, m_dm.regionalSettings());
    logData.first();
}

// Worked out afresh on every visit, like the chart; the rows are read where
// they stand, without moving the cursor.
void Tfrm_displayLog::fillFigures()
{
    using namespace core::analysis;
    const QString program = m_dm.dbHeader.isEmpty() ? QString() : m_dm.dbHeader.text(core::schema::fields::program_name);
    Figures1->setFigures(logFigures(core::logs::StoredLogLines(m_dm.dbData), figureRules(m_dm.dbPostavke)), logProgramDays(m_dm.dbLogProgram, m_dm.dbPrograms, program), m_dm.regionalSettings());
}

// A message chosen under "Auswertung": its row becomes the current row, which
// "Daten" shows selected, and the chart stands centred on it (the chart is
// filled first, which puts the cursor on the first row as every fill does).
void Tfrm_displayLog::MessageActivated(int row)
{
    fillChart();
    Chart1->centreOnRow(row);
    m_dm.dbData.moveTo(row);
}

// The current log as the user's file; the lines are read where they stand,
// without moving the cursor.
void Tfrm_displayLog::ExportClick()
{
    const QString name = m_dm.dbHeader.isEmpty() ? QString() : m_dm.dbHeader.text(core::schema::fields::site_name).trimmed();
    const QString proposal =
        QFileInfo(core::protocol::proposedPdfFileName(QString(), name.isEmpty() ? QStringLiteral("Aufzeichnung") : name))
            .completeBaseName()
        + QStringLiteral(".xlsx");
    const std::optional<QString> target = askExportFile(this, proposal);
    if (!target)
        return;
    try {
        const int lines = core::exports::exportCurrentLog(m_dm, *target);
        showExportMessage(this, QStringLiteral("%1 Zeilen wurden exportiert:\n%2").arg(lines).arg(QDir::toNativeSeparators(*target)), false);
    } catch (const core::common::Error &error) {
        showExportMessage(this, error.text(), true);
    }
}

void Tfrm_displayLog::Button1Click()
{
    close();
}
