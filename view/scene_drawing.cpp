#include "view/scene_drawing.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include "figures/build_figure.h"
#include "view/projection.h"

namespace {

const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);

// The 51 edges of the 16 tetrahedra of the spiral, in drawing order; the three white ones
// (1-2, 2-10, 10-16) are each shared by four tetrahedra in a row.
struct Edge {
  int from, to;
  bool white;
};
constexpr Edge SpiralEdges[] = {
    {1, 2, true},    {2, 3, false},   {3, 1, false},   {1, 4, false},   {2, 4, false},
    {4, 3, false},   {1, 5, false},   {2, 5, false},   {5, 3, false},   {1, 6, false},
    {2, 6, false},   {6, 5, false},   {1, 7, false},   {2, 7, false},   {7, 6, false},
    {2, 8, false},   {6, 8, false},   {8, 7, false},   {2, 9, false},   {6, 9, false},
    {9, 8, false},   {2, 10, true},   {8, 10, false},  {10, 9, false},  {2, 11, false},
    {8, 11, false},  {11, 10, false}, {2, 12, false},  {10, 12, false}, {12, 11, false},
    {2, 13, false},  {10, 13, false}, {13, 12, false}, {10, 14, false}, {12, 14, false},
    {14, 13, false}, {10, 15, false}, {12, 15, false}, {15, 14, false}, {10, 16, true},
    {14, 16, false}, {16, 15, false}, {10, 17, false}, {14, 17, false}, {17, 16, false},
    {10, 18, false}, {16, 18, false}, {18, 17, false}, {10, 19, false}, {16, 19, false},
    {19, 18, false},
};
static_assert(std::size(SpiralEdges) == 51);

QFont NumberFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  font.setStyleStrategy(QFont::NoAntialias);  // crisp digits in exactly the mark's colour
  return font;
}

// A number with its top-left corner at (x, y) on an opaque black box.
void DrawNumber(QPainter& painter, int number, int x, int y, const QColor& colour) {
  const QString text = QString::number(number);
  const QFontMetrics metrics(painter.font());
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Black);
  painter.setPen(colour);
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

class ScopedSceneArea {
 public:
  ScopedSceneArea(QPainter& painter, const QRect& area) : painter_(painter) {
    painter_.save();
    painter_.setClipRect(area);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(NumberFont());
  }
  ~ScopedSceneArea() { painter_.restore(); }

 private:
  QPainter& painter_;
};

}  // namespace

QColor MarkColour(int i, const DrawOptions& options) {
  if (options.Taoscope) return i % 2 != 0 ? Red : Lime;
  return InGroup2(i, options.Group2Size) ? Yellow : Lime;
}

void ClearSceneArea(QPainter& painter, const QRect& sceneArea) {
  painter.fillRect(sceneArea, Black);
}

void DrawScene(QPainter& painter, const QRect& sceneArea, const TaonState& taons,
               DrawingBuffers& drawing, ViewState& view, const DrawOptions& options) {
  ProjectScene(taons, drawing, view);
  ClearSceneArea(painter, sceneArea);
  DrawMarksAndNumbers(painter, sceneArea, taons, drawing, options);
}

namespace {

// The pixels of a picture of Format_RGB32 within a rectangle, written directly: what a
// painter's fill of an opaque colour, without antialiasing, writes there.
class RgbPixels {
 public:
  RgbPixels(QImage& picture, const QRect& within)
      : bits_(picture.bits()), stride_(picture.bytesPerLine()), within_(within & picture.rect()) {}
  void Fill(const QRect& box, QRgb colour) {
    const QRect r = box & within_;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
      for (int x = r.left(); x <= r.right(); ++x) line[x] = colour;
    }
  }

 private:
  uchar* bits_;
  qsizetype stride_;
  QRect within_;
};

}  // namespace

void DrawScene(QImage& picture, const QRect& sceneArea, const TaonState& taons,
               DrawingBuffers& drawing, ViewState& view, const DrawOptions& options,
               MarkTrail& trail) {
  // Numbers reach beyond their boxes by as much as the font's glyphs do, and only pixels
  // of one format are written directly: other pictures are drawn whole by the painter.
  if (options.ShowNumbers || picture.format() != QImage::Format_RGB32) {
    trail.Forget();
    QPainter painter(&picture);
    DrawScene(painter, sceneArea, taons, drawing, view, options);
    return;
  }
  ProjectScene(taons, drawing, view);
  if (!trail.EraseFrom(picture, sceneArea)) {
    QPainter painter(&picture);
    ClearSceneArea(painter, sceneArea);
  }
  // The marks as DrawMarksAndNumbers fills them, in the same order.
  RgbPixels pixels(picture, sceneArea);
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (taons.Present(i))
      pixels.Fill(QRect(drawing.ScrX[i], drawing.ScrY[i], 2, 2), MarkColour(i, options).rgb());
  }
  trail.Remember(picture, sceneArea, taons, drawing);
}

bool MarkTrail::EraseFrom(QImage& picture, const QRect& sceneArea) const {
  if (!known_ || picture.size() != pictureSize_ || sceneArea != area_) return false;
  RgbPixels pixels(picture, sceneArea);
  const QRgb black = Black.rgb();
  for (int k = 0; k < count_; ++k) {
    // A pixel around each 2x2 mark besides: black already, so blackening it costs nothing
    // but a mark's edge pixel that a fill might place differently.
    pixels.Fill(QRect(spots_[k].x() - 1, spots_[k].y() - 1, 4, 4), black);
  }
  return true;
}

void MarkTrail::Remember(const QImage& picture, const QRect& sceneArea, const TaonState& taons,
                         const DrawingBuffers& drawing) {
  known_ = true;
  pictureSize_ = picture.size();
  area_ = sceneArea;
  count_ = 0;
  for (int i = 1; i <= TaonState::TaonCount; ++i)
    if (taons.Present(i))
      spots_[static_cast<std::size_t>(count_++)] = QPoint(drawing.ScrX[i], drawing.ScrY[i]);
}

void DrawMarksAndNumbers(QPainter& painter, const QRect& sceneArea, const TaonState& taons,
                         const DrawingBuffers& drawing, const DrawOptions& options) {
  const ScopedSceneArea area(painter, sceneArea);
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (taons.Present(i))
      painter.fillRect(drawing.ScrX[i], drawing.ScrY[i], 2, 2, MarkColour(i, options));
  }
  if (!options.ShowNumbers) return;
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (taons.Present(i))
      DrawNumber(painter, i, drawing.ScrX[i] + 2, drawing.ScrY[i] + 2, MarkColour(i, options));
  }
}

void DrawImage(QPainter& painter, const QRect& sceneArea, DrawingBuffers& drawing, ViewState& view,
               const DrawOptions& options) {
  BuildTurnMatrix(view);
  const ScopedSceneArea area(painter, sceneArea);
  ClearSceneArea(painter, sceneArea);
  if (drawing.ImageKind != ImageKind::Spiral) return;
  TurnImagePoints(drawing, view, SpiralPointCount);
  for (const Edge& edge : SpiralEdges) {
    painter.setPen(QPen(edge.white ? White : Red, 0));
    painter.drawLine(drawing.ScrX[edge.from], drawing.ScrY[edge.from], drawing.ScrX[edge.to],
                     drawing.ScrY[edge.to]);
  }
  if (!options.ShowNumbers) return;
  for (int k = 1; k <= SpiralPointCount; ++k) {
    DrawNumber(painter, k, drawing.ScrX[k], drawing.ScrY[k], Lime);
  }
}
