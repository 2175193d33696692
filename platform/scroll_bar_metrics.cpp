// Line-button size of a vertical scroll bar: the system's answer on Windows, the style's elsewhere.
#include "platform/scroll_bar_metrics.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

int verticalScrollBarLineButton(const QAbstractScrollArea *area)
{
#ifdef Q_OS_WIN
    // Qt draws its own scroll bars, so there is no native bar to ask with
    // GetScrollBarInfo; the system metric is the arrow button such a bar has.
    if (const int arrow = GetSystemMetrics(SM_CYVSCROLL); arrow > 0)
        return arrow;
#endif
    const QStyle *style = area ? area->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area ? area->verticalScrollBar() : nullptr) : 17;
}

} // namespace platform
