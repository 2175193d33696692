// Scroll-bar metrics that the column-width rules of the lists depend on.
#pragma once

class QAbstractScrollArea;

namespace platform {

// The size of a vertical scroll bar's line (arrow) button. On Windows the
// system metric of a standard vertical bar's arrow button; elsewhere, and when
// the system cannot answer, the style's scroll-bar extent, which is what a
// standard vertical bar's arrow button measures.
int verticalScrollBarLineButton(const QAbstractScrollArea *area);

} // namespace platform
