#pragma once
// The window's fonts. The faces it was designed with ("MS Sans Serif", "Times New Roman",
// "Arial") are asked for by name and replaced by the nearest faces the system has.

#include <QFont>

// Registers the replacements; call once after the application object exists.
void RegisterFontSubstitutes();

QFont SansFont(int pointSize = 8);               // "MS Sans Serif"
QFont SerifPixelFont(int pixelSize, bool bold);  // "Times New Roman"
QFont ArialPixelFont(int pixelSize, bool bold);  // "Arial"
QFont SansPixelFont(int pixelSize, bool bold);   // "MS Sans Serif" at a pixel size
