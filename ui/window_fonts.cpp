/*
 * Builds QFonts under the face names of the design and registers fallback lists, so that Qt
 * resolves those names to faces the system has. All three pixel-size helpers go through Face and
 * PixelFace, while SansFont alone is sized in points.
 */
#include "ui/window_fonts.h"

#include <QStringList>

// Each design name gets a list that is tried in order and ends in a generic family. Substitutions
// are global to the application, so they apply to every later font lookup.
void RegisterFontSubstitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                  QStringLiteral("Sans Serif")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             QStringList{QStringLiteral("Liberation Serif"),
                                         QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
  QFont::insertSubstitutions(QStringLiteral("Arial"), QStringList{QStringLiteral("Liberation Sans"),
                                                                  QStringLiteral("DejaVu Sans"),
                                                                  QStringLiteral("Sans Serif")});
}

namespace {

// The style hint gives Qt a family class to fall back on when neither the name nor its substitutes
// are found.
QFont Face(const char* family, QFont::StyleHint hint) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint);
  return font;
}

// A pixel size keeps text at the design's pixel height whatever the screen's DPI.
QFont PixelFace(const char* family, QFont::StyleHint hint, int pixelSize, bool bold) {
  QFont font = Face(family, hint);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SansFont(int pointSize) {
  QFont font = Face("MS Sans Serif", QFont::SansSerif);
  font.setPointSize(pointSize);
  return font;
}

QFont SerifPixelFont(int pixelSize, bool bold) {
  return PixelFace("Times New Roman", QFont::Serif, pixelSize, bold);
}

QFont ArialPixelFont(int pixelSize, bool bold) {
  return PixelFace("Arial", QFont::SansSerif, pixelSize, bold);
}

QFont SansPixelFont(int pixelSize, bool bold) {
  return PixelFace("MS Sans Serif", QFont::SansSerif, pixelSize, bold);
}
