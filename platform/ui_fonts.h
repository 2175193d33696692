// The fonts the forms are laid out for (Tahoma), made available where the system lacks them.
#pragma once

#include <QFont>

namespace platform {

// Windows has Tahoma. Elsewhere the metric-compatible Tahoma of the Wine font
// package (fonts-wine, not registered with fontconfig) is added to the
// application's fonts when it is installed, so captions fit their controls.
// Needs a QGuiApplication.
void registerFormFonts();

// The forms' font, Tahoma, at a pixel size. Bold text outside Windows takes a
// family with a real bold face (Liberation Sans, else DejaVu Sans): the Wine
// package's bold Tahoma has the regular letters set wide apart, and a bold
// made up from the regular face looks the same, letter-spaced instead of bold.
QFont formFont(int pixelSize, bool bold = false);

} // namespace platform
