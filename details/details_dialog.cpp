// The log details dialog: grid over dsData, chart filled from the LogData rows whenever "Grafik" is chosen.
#include "details/details_dialog.h"

#include "core/chart/axis_scale.h"
#include "core/chart/chart_points.h"
#include "core/data/data_module.h"
#include "details/column_widths.h"
#include "platform/scroll_bar_metrics.h"
#include "widgets/db_grid.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

QLineSeries *lineSeries(const char *name, const QString &title, const QColor &colour)
{
    auto *series = new QLineSeries;
    series->setObjectName(QString::fromLatin1(name));
    series->setName(title);
    // One pixel wide: wider anti-aliased lines take several times as long to draw for long logs.
    series->setPen(QPen(colour, 1));
    return series;
}

void setTicks(QValueAxis *axis, qreal low, qreal high, int step)
{
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // Range and step change one after the other; the order keeps the axis
    // from ever holding a wide range with a fine step, which would lay out
    // one label per point of a long log in between.
    if (step >= axis->tickInterval()) {
        axis->setTickInterval(step);
        axis->setRange(low, high);
    } else {
        axis->setRange(low, high);
        axis->setTickInterval(step);
    }
}

// Up to eight ticks on each axis. The horizontal axis ends at the last point;
// the vertical one spans the values, widened to whole ticks.
void scaleAxes(QValueAxis *axisX, QValueAxis *axisY, const core::ChartPoints &points)
{
    constexpr int maxSteps = 8;
    const int lastX = std::max(int(points.setTemp.size()) - 1, 1);
    setTicks(axisX, 0, lastX, int(core::tickStep(lastX, maxSteps)));

    const std::optional<core::ValueSpan> span = core::valueSpan(points);
    const core::AxisScale y = span ? core::axisScale(span->low, span->high, maxSteps) : core::AxisScale{0, 1, 1};
    setTicks(axisY, y.low, y.high, int(y.step));
}

} // namespace

Tfrm_displayLog::Tfrm_displayLog(core::TDM &dm, QWidget *parent)
    : QDialog(parent)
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

    DBGrid1 = new widgets::DBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(&m_dm.dsData,
                           {QStringLiteral("log_date"), QStringLiteral("log_time"), QStringLiteral("message"),
                            QStringLiteral("set_temp"), QStringLiteral("boiler_temp")});
    auto *dataLayout = new QVBoxLayout(TabSheet1);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(DBGrid1);
    // The grid takes its final width only once its tab is laid out, so the
    // width rule follows the grid's own size changes.
    DBGrid1->installEventFilter(this);

    auto *chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(palette().color(QPalette::Window));
    Series1 = lineSeries("Series1", core::setTempTitle(), Qt::blue);
    Series2 = lineSeries("Series2", core::boilerTempTitle(), Qt::red);
    // Added in legend order; the later series is drawn over the earlier one.
    chart->addSeries(Series1);
    chart->addSeries(Series2);
    m_axisX = new QValueAxis;
    m_axisX->setLabelFormat(QStringLiteral("%d"));
    m_axisY = new QValueAxis;
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    for (QLineSeries *series : {Series1, Series2}) {
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    }
    scaleAxes(m_axisX, m_axisY, {});

    Chart1 = new QChartView(chart, TabSheet2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFrameShape(QFrame::NoFrame);
    auto *chartLayout = new QVBoxLayout(TabSheet2);
    chartLayout->setContentsMargins(5, 5, 5, 5);
    chartLayout->addWidget(Chart1);

    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { widgets::guarded([&] { PageControl1Change(index); }); });

    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([&] { Button1Click(); }); });

    // Fixed border: only the main window's details action sets another size.
    setFixedSize(958, 524);
}

void Tfrm_displayLog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Anchors: the tabs keep 10 pixels to the left, top and right and 39 pixels
    // below for the button, which keeps 8 pixels to the right and bottom.
    PageControl1->setGeometry(10, 10, width() - 20, height() - 10 - 39);
    Button1->setGeometry(width() - 8 - 75, height() - 8 - 25, 75, 25);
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
}

void Tfrm_displayLog::fillChart()
{
    Series1->clear();
    Series2->clear();
    scaleAxes(m_axisX, m_axisY, {});

    core::TableObject &logData = m_dm.dbData;
    logData.first();
    const core::ChartPoints points = core::chartPoints(logData, core::detailsChartRule);
    // The axes first and then one replace per series: every change of either
    // makes the chart work out the lines' geometry anew, and a log of 100,000
    // lines filled point by point would do that 200,000 times.
    scaleAxes(m_axisX, m_axisY, points);
    Series1->replace(points.setTemp);
    Series2->replace(points.boilerTemp);
    logData.first();
}

void Tfrm_displayLog::Button1Click()
{
    close();
}
