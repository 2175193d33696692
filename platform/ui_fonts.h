// The fonts the forms are laid out for (Tahoma), made available where the system lacks them.
#pragma once

namespace platform {

// Windows has Tahoma. Elsewhere the metric-compatible Tahoma of the Wine font
// package (fonts-wine, not registered with fontconfig) is added to the
// application's fonts when it is installed, so captions fit their controls.
// Needs a QGuiApplication.
void registerFormFonts();

} // namespace platform
