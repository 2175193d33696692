// Painting the program picture: item numbers along the axis, temperatures up, a dashed end step.
#include "programs/program_chart.h"

#include "core/programs/program_checks.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace programs {

namespace {

constexpr int kBottom = 20;   // room for the item numbers
constexpr int kTop = 8;
constexpr int kRight = 8;

// A tick distance of 1, 2 or 5 times a power of ten that gives at most five ticks.
qint64 tickStep(qint64 span)
{
    for (qint64 power = 1;; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            if (span <= 5 * power * factor)
                return power * factor;
        }
    }
}

} // namespace

ProgramChart::ProgramChart(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette shades = palette();
    shades.setColor(QPalette::Window, Qt::white);
    setPalette(shades);
}

void ProgramChart::setProgram(const core::programs::ProgramValues &program)
{
    m_steps.clear();
    for (const core::programs::SequenceItem &item : core::programs::sequenceItems(program.sequence))
        m_steps.append(item.value);
    m_end = program.endTemperature;
    update();
}

void ProgramChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The temperature axis spans the plausible range and every value drawn.
    qint64 low = core::programs::kLowestTemperature - core::programs::kLowestTemperature % 10;
    qint64 high = core::programs::kHighestTemperature;
    for (const auto &value : m_steps + QList<std::optional<int>>{m_end}) {
        if (value) {
            low = std::min<qint64>(low, *value);
            high = std::max<qint64>(high, *value);
        }
    }
    const qint64 tick = tickStep(high - low);
    low = low >= 0 ? low / tick * tick : -((-low + tick - 1) / tick) * tick;
    high = high >= 0 ? (high + tick - 1) / tick * tick : -(-high / tick) * tick;
    // Room for the widest temperature label left of the plot.
    const int left = 8 + std::max(fontMetrics().horizontalAdvance(QString::number(low)),
                                  fontMetrics().horizontalAdvance(QString::number(high)));
    const QRectF plot(left, kTop, width() - left - kRight, height() - kTop - kBottom);
    if (plot.width() < 1 || plot.height() < 1)
        return;
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    painter.drawRect(plot);
    const auto y = [&](qint64 value) { return plot.bottom() - double(value - low) / double(high - low) * plot.height(); };

    // The plausible range, so that a value outside it stands out.
    painter.fillRect(QRectF(QPointF(plot.left() + 1, y(core::programs::kHighestTemperature)),
                            QPointF(plot.right() - 1, y(core::programs::kLowestTemperature))),
                     QColor(0xe8, 0xf4, 0xe8));
    painter.setFont(font());
    for (qint64 value = low; value <= high; value += tick) {
        painter.setPen(QColor(0xe4, 0xe4, 0xe4));
        painter.drawLine(QPointF(plot.left() + 1, y(value)), QPointF(plot.right() - 1, y(value)));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(0, y(value) - 8, left - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }

    const int count = int(m_steps.size()) + (m_end ? 1 : 0);
    if (count == 0)
        return;
    const double stepWidth = plot.width() / count;
    const int labelEvery = std::max(1, int(std::ceil(24.0 / stepWidth)));
    for (int i = 0; i < m_steps.size(); ++i) {
        if (i % labelEvery == 0)
            painter.drawText(QRectF(plot.left() + i * stepWidth, plot.bottom() + 2, stepWidth, kBottom - 2),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QString::number(i + 1));
    }

    // A step rises or falls at the item's left edge; an item that is no number leaves a gap.
    QPainterPath path;
    bool open = false;
    for (int i = 0; i < m_steps.size(); ++i) {
        const double left = plot.left() + i * stepWidth;
        if (!m_steps.at(i)) {
            open = false;
            continue;
        }
        const double level = y(*m_steps.at(i));
        if (open)
            path.lineTo(left, level);
        else
            path.moveTo(left, level);
        path.lineTo(left + stepWidth, level);
        open = true;
    }
    painter.setPen(QPen(QColor(0xc0, 0x30, 0x20), 2));
    painter.drawPath(path);

    if (m_end) {
        const double left = plot.left() + m_steps.size() * stepWidth;
        const double level = y(*m_end);
        QPen dashed(QColor(0xc0, 0x30, 0x20), 2, Qt::DashLine);
        painter.setPen(dashed);
        if (!m_steps.isEmpty() && m_steps.last())
            painter.drawLine(QPointF(left, y(*m_steps.last())), QPointF(left, level));
        painter.drawLine(QPointF(left, level), QPointF(left + stepWidth, level));
    }
}

} // namespace programs
