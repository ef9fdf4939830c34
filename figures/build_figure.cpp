#include "figures/build_figure.h"

#include "exactmath/exact_math.h"

namespace {

struct Point {
  long double x, y, z;
};

// The point dividing the segment first..second in the proportion ratio : 1.
Point DivideSegment(const Point& first, const Point& second, double ratio) {
  const long double r = ratio;
  return {(r * second.x + first.x) / (1 + r), (r * second.y + first.y) / (1 + r),
          (r * second.z + first.z) / (1 + r)};
}

Point DrawPoint(const DrawingBuffers& s, int k) {
  return {s.DrawX[k], s.DrawY[k], s.DrawZ[k]};
}

void SetDrawPoint(DrawingBuffers& s, int k, const Point& p) {
  s.DrawX[k] = p.x;
  s.DrawY[k] = p.y;
  s.DrawZ[k] = p.z;
}

// Each new point reflects vertex d of tetrahedron a, b, c, d through the centroid of the
// face a, b, c; a, b, c and the new point are the next tetrahedron of the chain.
struct Reflection {
  int k, a, b, c, d;
};
constexpr Reflection SpiralSteps[] = {
    {6, 1, 2, 5, 3},      {7, 1, 2, 6, 5},      {8, 2, 6, 7, 1},      {9, 2, 6, 8, 7},
    {10, 2, 8, 9, 6},     {11, 2, 8, 10, 9},    {12, 2, 10, 11, 8},   {13, 2, 10, 12, 11},
    {14, 10, 12, 13, 2},  {15, 10, 12, 14, 13}, {16, 10, 14, 15, 12}, {17, 10, 14, 16, 15},
    {18, 10, 16, 17, 14}, {19, 10, 16, 18, 17},
};

void BuildSpiral(DrawingBuffers& s) {
  const long double PiThird = 1.0471975511965977461L;
  const long double R = 0.5L / Sin(PiThird);          // circumradius of the unit triangle
  const long double h = Sqrt(1 - 0.5L * 0.5L);        // its height
  const long double H = Sqrt(h * h - 0.5L * 0.5L);    // apex distance from the base plane
  const double u = static_cast<double>((h - R) / R);  // edge midpoint -> face centroid

  SetDrawPoint(s, 1, {0, 0, 0});
  SetDrawPoint(s, 2, {1, 0, 0});
  SetDrawPoint(s, 3, {0.5L, 0, h});
  SetDrawPoint(s, 4, {0.5L, H, h - R});
  SetDrawPoint(s, 5, {0.5L, -H, h - R});

  for (const Reflection& step : SpiralSteps) {
    const Point M = DivideSegment(DrawPoint(s, step.a), DrawPoint(s, step.b), 1);
    const Point G = DivideSegment(M, DrawPoint(s, step.c), u);
    const Point d = DrawPoint(s, step.d);
    SetDrawPoint(s, step.k, {G.x * 2 - d.x, G.y * 2 - d.y, G.z * 2 - d.z});
  }
}

// Four taons at rest on the corners of a square of side 0.424 in the plane y = 0.212.
void PlaceSquareScene(TaonState& s, DrawingBuffers& drawing) {
  const long double side = 0.212L;
  SetDrawPoint(drawing, 1, {side, side, -side});
  SetDrawPoint(drawing, 2, {side, side, side});
  SetDrawPoint(drawing, 3, {-side, side, side});
  SetDrawPoint(drawing, 4, {-side, side, -side});

  s.A1 = s.A2 = 1;
  s.B1 = s.B2 = 2.718L;
  s.C1 = s.C2 = 5;
  s.D1 = s.D2 = 10;
  s.F1 = s.F2 = 20;

  for (int i = 1; i <= 4; ++i) {
    s.Exists[i] = 1;
    s.Ux[i] = s.Uy[i] = s.Uz[i] = 0;
    s.Uxn[i] = s.Ux[i];
    s.Uyn[i] = s.Uy[i];
    s.Uzn[i] = s.Uz[i];
    s.X[i] = drawing.DrawX[i];
    s.Xn[i] = s.X[i];
    s.Y[i] = drawing.DrawY[i];
    s.Yn[i] = s.Y[i];
    s.Z[i] = drawing.DrawZ[i];
    s.Zn[i] = s.Z[i];
  }
}

void ClearDrawing(DrawingBuffers& drawing) {
  for (int i = 1; i <= TaonSlots; ++i) SetDrawPoint(drawing, i, {0, 0, 0});
}

}  // namespace

void BuildFigure(TaonState& taons, DrawingBuffers& drawing) {
  ClearDrawing(drawing);
  if (!drawing.ImageMode)
    PlaceSquareScene(taons, drawing);
  else if (drawing.ImageKind == ImageKind::Spiral)
    BuildSpiral(drawing);
}

void BuildSpiralImage(DrawingBuffers& drawing) {
  drawing.ImageMode = true;
  drawing.ImageKind = ImageKind::Spiral;
  ClearDrawing(drawing);
  BuildSpiral(drawing);
}

void BuildSquareScene(TaonState& taons, DrawingBuffers& drawing) {
  drawing.ImageMode = false;
  BuildFigure(taons, drawing);
}
