// The details chart as a working tool: zoom and pan along the points, a read-out of the nearest point, the messages as marks.
#pragma once

#include "core/chart/chart_points.h"
#include "core/chart/chart_read_out.h"
#include "core/chart/chart_viewport.h"

#include <QChartView>
#include <QPixmap>

#include <memory>

class QLineSeries;
class QToolButton;
class QValueAxis;

namespace details {

// Shows two line series (set and boiler temperature) over the point numbers.
// The wheel zooms the horizontal axis around the mouse, a left drag zooms to
// the dragged range, a right drag or Shift + left drag pans, a double-click or
// "Gesamtansicht" shows the whole log; the vertical axis follows the visible
// points. Everything the mouse does between redraws costs the same for any
// length of log: the chart is painted once per change of view into a layer,
// and the read-out and the marks under the mouse are found by index and by
// binary search; the series hold only the points that the visible stretch
// needs at the view's width, so that a redraw does not grow with the log.
// It draws values it is given and reads no table; the read-out reads the
// few lines it names from the lines it is given, so that a long log's
// dates and times are not kept a second time beside its points.
class TemperatureChartView : public QChartView {
    Q_OBJECT
public:
    explicit TemperatureChartView(QWidget *parent = nullptr);

    // Adds a series in legend order; the later one is drawn over the earlier.
    QLineSeries *addLineSeries(const char *name, const QString &title, const QColor &colour);

    // Shows the points of the lines; the read-out reads what it names from
    // them, its dates and times written by rs. The first series gets the set
    // temperatures, the second the boiler temperatures. A zoomed view stays
    // zoomed where the new points allow it.
    void setPoints(core::chart::DetailsChartPoints points, std::shared_ptr<const core::common::LogLines> lines,
                   const platform::RegionalSettings &rs);

    qreal visibleLow() const { return m_view.low(); }
    qreal visibleHigh() const { return m_view.high(); }
    qreal wholeLow() const { return m_view.wholeLow(); }
    qreal wholeHigh() const { return m_view.wholeHigh(); }
    bool isZoomed() const { return m_view.isZoomed(); }

    // Shows low to high on the horizontal axis, kept within the whole log and
    // no narrower than two points.
    void zoomTo(qreal low, qreal high);
    void showWhole();
    // Centres the view on the row's place (its point, its mark, or where it
    // stands between the points) and keeps the span; a whole view first
    // narrows to a tenth of the log.
    void centreOnRow(int row);

    // The lines of the read-out box; empty while the mouse is off the plot.
    QStringList readOut() const { return m_readOut; }

    const core::chart::DetailsChartPoints &points() const { return m_points; }
    // How often the chart has been drawn into its layer: a change of view
    // draws it once, the read-out and the zoom selection never.
    int layerPaints() const { return m_layerPaints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class Drag { None, Zoom, Pan };

    QRectF plotArea() const;   // in viewport pixels
    // Redraws when the change moved the stretch in sight.
    void redrawIf(bool moved);
    qreal valueAt(qreal pixel) const;
    qreal pixelAt(qreal value) const;
    void applyRange();
    void scaleValueAxis();
    void drawVisiblePoints();
    void updateReadOut(const QPoint &pos);
    void hideReadOut();
    void invalidateLayer();
    void paintMarks(QPainter &painter) const;
    void paintOverlay(QPainter &painter) const;
    QRectF selectionRect() const;
    QRectF readOutBox() const;
    QRect overlayBounds() const;
    void updateOverlay();

    QValueAxis *m_axisX;
    QValueAxis *m_axisY;
    QList<QLineSeries *> m_series;
    QToolButton *m_wholeButton;

    core::chart::DetailsChartPoints m_points;
    std::shared_ptr<const core::common::LogLines> m_lines;
    platform::RegionalSettings m_regionalSettings;
    core::chart::ChartViewport m_view;

    // The chart and its marks as last drawn; the read-out is painted over it.
    QPixmap m_layer;
    bool m_layerValid = false;
    int m_layerPaints = 0;
    int m_drawnColumns = 0;

    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    QPoint m_dragPos;
    qreal m_pressLow = 0;
    qreal m_pressHigh = 1;

    int m_readOutPoint = -1;   // the point under the read-out line, -1 while hidden
    QPoint m_mousePos;
    QStringList m_readOut;
    QRect m_overlayBounds;   // where the overlay was last painted
};

} // namespace details
