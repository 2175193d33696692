// Zoom, pan, read-out and message marks over the details chart, drawn from a cached layer so the mouse stays quick on long logs.
#include "details/temperature_chart_view.h"

#include "core/chart/axis_scale.h"
#include "core/chart/drawn_points.h"

#include <QChart>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace details {

namespace {

// Each wheel notch shows this share of the span before it.
constexpr qreal wheelFactor = 0.8;
// A left drag shorter than this is a click, not a range.
constexpr int dragThreshold = 4;
// How near the mouse must be to a mark to name it.
constexpr qreal markReach = 4;

const QColor markColour(96, 96, 96, 120);
const QColor markTipColour(96, 96, 96);
const QColor readOutColour(40, 40, 40);
const QColor selectionColour(0, 120, 215);

// Up to eight ticks on each axis.
constexpr int maxSteps = 8;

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

} // namespace

TemperatureChartView::TemperatureChartView(QWidget *parent)
    : QChartView(new QChart, parent)
{
    QChart *chart = this->chart();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(palette().color(QPalette::Window));
    m_axisX = new QValueAxis;
    m_axisX->setLabelFormat(QStringLiteral("%d"));
    m_axisY = new QValueAxis;
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);

    m_wholeButton = new QToolButton(this);
    m_wholeButton->setObjectName(QStringLiteral("wholeViewButton"));
    m_wholeButton->setText(QStringLiteral("Gesamtansicht"));
    m_wholeButton->setToolTip(QStringLiteral("Die ganze Aufzeichnung zeigen (auch Doppelklick)"));
    m_wholeButton->setEnabled(false);
    connect(m_wholeButton, &QToolButton::clicked, this, &TemperatureChartView::showWhole);

    // Whatever the chart changes by itself (layout, legend) is drawn anew.
    connect(scene(), &QGraphicsScene::changed, this, &TemperatureChartView::invalidateLayer);

    applyRange();
}

QLineSeries *TemperatureChartView::addLineSeries(const char *name, const QString &title, const QColor &colour)
{
    auto *series = new QLineSeries;
    series->setObjectName(QString::fromLatin1(name));
    series->setName(title);
    // One pixel wide: wider anti-aliased lines take several times as long to draw for long logs.
    series->setPen(QPen(colour, 1));
    chart()->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    m_series.append(series);
    return series;
}

void TemperatureChartView::setPoints(core::chart::DetailsChartPoints points, std::shared_ptr<const core::common::LogLines> lines,
                                     const platform::RegionalSettings &rs)
{
    for (QLineSeries *series : m_series)
        series->clear();
    m_points = std::move(points);
    m_lines = std::move(lines);
    m_regionalSettings = rs;
    hideReadOut();
    m_view.setPoints(m_points);
    applyRange();
}

void TemperatureChartView::redrawIf(bool moved)
{
    if (moved)
        applyRange();
}

void TemperatureChartView::zoomTo(qreal low, qreal high)
{
    redrawIf(m_view.zoomTo(low, high));
}

void TemperatureChartView::showWhole()
{
    redrawIf(m_view.showWhole());
}

void TemperatureChartView::centreOnRow(int row)
{
    redrawIf(m_view.centreOnRow(m_points, row));
}

void TemperatureChartView::applyRange()
{
    setTicks(m_axisX, m_view.low(), m_view.high(), int(core::chart::tickStep(m_view.span(), maxSteps)));
    scaleValueAxis();
    drawVisiblePoints();
    m_wholeButton->setEnabled(isZoomed());
    invalidateLayer();
    if (!m_readOut.isEmpty())
        updateReadOut(m_mousePos);
}

// The vertical axis spans the values of the visible points and their
// neighbours just outside, whose lines run to the edge, widened to whole ticks.
void TemperatureChartView::scaleValueAxis()
{
    const std::optional<core::chart::ValueSpan> span =
        core::chart::valueSpan(m_points, qsizetype(std::floor(m_view.low())), qsizetype(std::ceil(m_view.high())));
    const core::chart::AxisScale y = span ? core::chart::axisScale(span->low, span->high, maxSteps) : core::chart::AxisScale{0, 1, 1};
    setTicks(m_axisY, y.low, y.high, int(y.step));
}

// The axes first and then one replace per series: every change of either
// makes the chart work out the lines' geometry anew, and a log of 100,000
// lines filled point by point would do that 200,000 times.
void TemperatureChartView::drawVisiblePoints()
{
    if (m_series.size() < 2)
        return;
    m_drawnColumns = viewport()->width();
    const int first = int(std::floor(m_view.low()));
    const int last = int(std::ceil(m_view.high()));
    m_series.at(0)->replace(core::chart::drawnPoints(m_points.setTemp, first, last, m_drawnColumns));
    m_series.at(1)->replace(core::chart::drawnPoints(m_points.boilerTemp, first, last, m_drawnColumns));
}

QRectF TemperatureChartView::plotArea() const
{
    return viewportTransform().mapRect(chart()->mapRectToScene(chart()->plotArea()));
}

qreal TemperatureChartView::valueAt(qreal pixel) const
{
    const QRectF plot = plotArea();
    if (plot.width() <= 0)
        return m_view.low();
    return m_view.low() + (pixel - plot.left()) / plot.width() * m_view.span();
}

qreal TemperatureChartView::pixelAt(qreal value) const
{
    const QRectF plot = plotArea();
    return plot.left() + (value - m_view.low()) / m_view.span() * plot.width();
}

void TemperatureChartView::updateReadOut(const QPoint &pos)
{
    m_mousePos = pos;
    const QRectF plot = plotArea();
    const int count = int(m_points.setTemp.size());
    if (count == 0 || !plot.adjusted(0, 0, 1, 1).contains(pos)) {
        hideReadOut();
        return;
    }
    // Points stand at 0, 1, 2, ...: the nearest visible one is found by rounding.
    const int firstVisible = std::max(0, int(std::ceil(m_view.low())));
    const int lastVisible = std::min(count - 1, int(std::floor(m_view.high())));
    const qreal value = valueAt(pos.x());
    const int point = std::clamp(int(std::lround(value)), firstVisible, std::max(firstVisible, lastVisible));
    const qreal reach = markReach * m_view.span() / std::max<qreal>(plot.width(), 1);
    const QStringList lines = m_lines ? core::chart::readOutLines(m_points, *m_lines, m_regionalSettings, point, value, reach) : QStringList();

    m_readOutPoint = point;
    m_readOut = lines;
    updateOverlay();
}

void TemperatureChartView::hideReadOut()
{
    if (m_readOut.isEmpty() && m_readOutPoint < 0)
        return;
    m_readOutPoint = -1;
    m_readOut.clear();
    updateOverlay();
}

void TemperatureChartView::invalidateLayer()
{
    m_layerValid = false;
    viewport()->update();
}

void TemperatureChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    const QSize hint = m_wholeButton->sizeHint();
    m_wholeButton->setGeometry(width() - hint.width() - 8, 8, hint.width(), hint.height());
    if (viewport()->width() != m_drawnColumns)
        drawVisiblePoints();
    invalidateLayer();
}

void TemperatureChartView::paintEvent(QPaintEvent *)
{
    const QSize size = viewport()->size();
    const qreal ratio = viewport()->devicePixelRatioF();
    if (!m_layerValid || m_layer.size() != size * ratio) {
        m_layer = QPixmap(size * ratio);
        m_layer.setDevicePixelRatio(ratio);
        m_layer.fill(palette().color(QPalette::Window));
        QPainter layer(&m_layer);
        layer.setRenderHints(renderHints());
        scene()->render(&layer, QRectF(QPointF(0, 0), size), QRectF(mapToScene(QPoint(0, 0)), QSizeF(size)));
        paintMarks(layer);
        m_layerValid = true;
        ++m_layerPaints;
    }
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, m_layer);
    paintOverlay(painter);
    m_overlayBounds = overlayBounds();
}

// A thin line over the plot's height for each visible mark, with a small tip
// at the top so that single messages are found at a glance. A long log may
// carry thousands of messages: the marks are set as pixels into one row for
// the lines and a few rows for the tips, which are then drawn stretched over
// the plot's height, so that the work depends on the width, not on the marks.
void TemperatureChartView::paintMarks(QPainter &painter) const
{
    const QRectF plot = plotArea();
    const int width = viewport()->width();
    if (m_points.marks.isEmpty() || plot.height() <= 0 || width <= 0)
        return;
    constexpr int tipRows = 5;
    QImage lines(width, 1, QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    QImage tips(width, tipRows, QImage::Format_ARGB32_Premultiplied);
    tips.fill(Qt::transparent);
    const QRgb line = qPremultiply(markColour.rgba());
    const QRgb tip = qPremultiply(markTipColour.rgba());

    const auto byX = [](const core::chart::ChartMark &mark, qreal x) { return mark.x < x; };
    const auto begin = std::lower_bound(m_points.marks.cbegin(), m_points.marks.cend(), m_view.low(), byX);
    for (auto mark = begin; mark != m_points.marks.cend() && mark->x <= m_view.high(); ++mark) {
        const int x = int(std::lround(pixelAt(mark->x)));
        if (x < 0 || x >= width)
            continue;
        reinterpret_cast<QRgb *>(lines.scanLine(0))[x] = line;
        // The tip narrows from seven pixels at the top to one above the plot.
        for (int row = 0; row < tipRows; ++row) {
            const int half = (tipRows - 1 - row) * 3 / (tipRows - 1);
            auto *pixels = reinterpret_cast<QRgb *>(tips.scanLine(row));
            for (int i = std::max(0, x - half); i <= std::min(width - 1, x + half); ++i)
                pixels[i] = tip;
        }
    }
    const qreal top = std::round(plot.top());
    painter.drawImage(QRectF(0, top, width, std::round(plot.bottom()) - top), lines);
    painter.drawImage(QPointF(0, top - tipRows), tips);
}

QRectF TemperatureChartView::selectionRect() const
{
    if (m_drag != Drag::Zoom)
        return {};
    const QRectF plot = plotArea();
    const qreal left = std::clamp<qreal>(std::min(m_pressPos.x(), m_dragPos.x()), plot.left(), plot.right());
    const qreal right = std::clamp<qreal>(std::max(m_pressPos.x(), m_dragPos.x()), plot.left(), plot.right());
    return QRectF(left, plot.top(), right - left, plot.height());
}

// The box beside the read-out line, on the side with room for it.
QRectF TemperatureChartView::readOutBox() const
{
    if (m_readOutPoint < 0 || m_readOut.isEmpty())
        return {};
    const QRectF plot = plotArea();
    const qreal x = pixelAt(m_readOutPoint);
    const QFontMetrics metrics(font());
    int textWidth = 0;
    for (const QString &line : m_readOut)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QSizeF box(textWidth + 12, m_readOut.size() * metrics.height() + 8);
    qreal left = x + 10;
    if (left + box.width() > plot.right())
        left = x - 10 - box.width();
    return QRectF(QPointF(std::max(left, plot.left()), plot.top() + 8), box);
}

// Everything the overlay paints, so that a move repaints only what changed.
QRect TemperatureChartView::overlayBounds() const
{
    QRectF bounds = selectionRect() | readOutBox();
    if (m_readOutPoint >= 0) {
        const QRectF plot = plotArea();
        const qreal x = pixelAt(m_readOutPoint);
        bounds |= QRectF(x - 6, plot.top() - 6, 12, plot.height() + 12);
    }
    return bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TemperatureChartView::updateOverlay()
{
    const QRect bounds = overlayBounds();
    viewport()->update(QRegion(m_overlayBounds) + bounds);
    m_overlayBounds = bounds;
}

void TemperatureChartView::paintOverlay(QPainter &painter) const
{
    const QRectF selection = selectionRect();
    if (!selection.isNull()) {
        QColor fill = selectionColour;
        fill.setAlpha(40);
        painter.fillRect(selection, fill);
        painter.setPen(QPen(selectionColour, 1));
        painter.drawRect(selection);
    }
    if (m_readOutPoint < 0)
        return;

    const QRectF plot = plotArea();
    const qreal x = pixelAt(m_readOutPoint);
    painter.setPen(QPen(readOutColour, 1, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    const qreal valueLow = m_axisY->min();
    const qreal valueHigh = m_axisY->max();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int s = 0; s < m_series.size() && s < 2; ++s) {
        const core::chart::ChartTemps &temps = s == 0 ? m_points.setTemp : m_points.boilerTemp;
        const qreal y = plot.bottom() - (temps.value(m_readOutPoint) - valueLow) / (valueHigh - valueLow) * plot.height();
        painter.setPen(QPen(m_series.at(s)->color(), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
    }

    const QRectF frame = readOutBox();
    if (frame.isNull())
        return;
    const QFontMetrics metrics(font());
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(frame);
    painter.setPen(readOutColour);
    for (int i = 0; i < m_readOut.size(); ++i)
        painter.drawText(QPointF(frame.left() + 6, frame.top() + 4 + i * metrics.height() + metrics.ascent()),
                         m_readOut.at(i));
}

void TemperatureChartView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_points.setTemp.isEmpty()) {
        event->ignore();
        return;
    }
    const QRectF plot = plotArea();
    const qreal anchor = valueAt(std::clamp(event->position().x(), plot.left(), plot.right()));
    redrawIf(m_view.zoomAround(anchor, std::pow(wheelFactor, delta / 120.0)));
    event->accept();
}

void TemperatureChartView::mousePressEvent(QMouseEvent *event)
{
    const bool pan = event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (m_points.setTemp.isEmpty() || (!pan && event->button() != Qt::LeftButton)) {
        event->ignore();
        return;
    }
    m_drag = pan ? Drag::Pan : Drag::Zoom;
    m_pressPos = m_dragPos = event->position().toPoint();
    m_pressLow = m_view.low();
    m_pressHigh = m_view.high();
    if (pan)
        viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void TemperatureChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::Pan) {
        const qreal shift = (m_pressPos.x() - pos.x()) * (m_pressHigh - m_pressLow) / std::max<qreal>(plotArea().width(), 1);
        redrawIf(m_view.pan(m_pressLow, m_pressHigh, shift));
    } else if (m_drag == Drag::Zoom) {
        m_dragPos = pos;
        updateOverlay();
    }
    updateReadOut(pos);
    event->accept();
}

void TemperatureChartView::mouseReleaseEvent(QMouseEvent *event)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    viewport()->setCursor(Qt::CrossCursor);
    if (drag == Drag::Zoom) {
        const QPoint pos = event->position().toPoint();
        updateOverlay();
        if (std::abs(pos.x() - m_pressPos.x()) >= dragThreshold) {
            const QRectF plot = plotArea();
            const qreal from = valueAt(std::clamp<qreal>(std::min(pos.x(), m_pressPos.x()), plot.left(), plot.right()));
            const qreal to = valueAt(std::clamp<qreal>(std::max(pos.x(), m_pressPos.x()), plot.left(), plot.right()));
            zoomTo(from, to);
        }
    }
    event->accept();
}

void TemperatureChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag = Drag::None;
    showWhole();
    event->accept();
}

void TemperatureChartView::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    hideReadOut();
}

} // namespace details
