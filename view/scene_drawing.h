#pragma once
// Drawing the scene and the built-in image on a painter the caller hands in (the window's
// surface, or an image for kes2 render). The scene area is the caller's rectangle.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <array>

#include "model/drawing_buffers.h"
#include "model/taon_groups.h"
#include "model/taon_state.h"
#include "view/view_state.h"

// What the drawings read besides the scene and the view. The scheme and the split are the
// law's (the window's scope and split buttons, or kes2's options).
struct DrawOptions {
  bool ShowNumbers = false;  // "Show Numbers of Points". Default: off.
  bool Taoscope = false;     // marks coloured by parity, else by group. Default: off.
  int Group2Size = 30;       // the last Group2Size taons are group 2. Default: 30.
};

// Fills the scene area with black (outline black too).
void ClearSceneArea(QPainter& painter, const QRect& sceneArea);

// Projects and draws every present taon as a 2x2 mark in its scheme's colour, then the
// numbers when asked. Writes the projection into drawing.
void DrawScene(QPainter& painter, const QRect& sceneArea, const TaonState& taons,
               DrawingBuffers& drawing, ViewState& view, const DrawOptions& options);

// Where a drawing without numbers left its marks on a picture that is black besides. The
// run loop draws every pass on the same picture: blackening just those spots leaves it as
// clearing the whole area would, for a small part of the work.
class MarkTrail {
 public:
  // The picture was made anew or drawn on otherwise: the next drawing clears all the area.
  void Forget() { known_ = false; }

 private:
  friend void DrawScene(QImage&, const QRect&, const TaonState&, DrawingBuffers&, ViewState&,
                        const DrawOptions&, MarkTrail&);
  bool EraseFrom(QImage& picture, const QRect& sceneArea) const;
  void Remember(const QImage& picture, const QRect& sceneArea, const TaonState& taons,
                const DrawingBuffers& drawing);

  bool known_ = false;
  QSize pictureSize_;
  QRect area_;
  int count_ = 0;
  std::array<QPoint, TaonState::TaonCount> spots_{};
};

// DrawScene on picture, which nothing has drawn on since the last drawing with trail
// unless trail was told to forget since: the same picture, with the clearing cut down to
// the last drawing's marks where trail knows them, and the marks written without a
// painter on a picture of Format_RGB32.
void DrawScene(QImage& picture, const QRect& sceneArea, const TaonState& taons,
               DrawingBuffers& drawing, ViewState& view, const DrawOptions& options,
               MarkTrail& trail);

// The marks and numbers of DrawScene over what the area already shows, from the screen
// positions of the last projection.
void DrawMarksAndNumbers(QPainter& painter, const QRect& sceneArea, const TaonState& taons,
                         const DrawingBuffers& drawing, const DrawOptions& options);

// The colour of taon i's mark: Taoscope odd red, even lime; Gravoscope lime for the first
// TaonCount - Group2Size taons, yellow for the rest.
QColor MarkColour(int i, const DrawOptions& options);

// BuildTurnMatrix, clear, and for image kind 1: turn the 19 points in place, project
// them and draw the 51 wireframe edges (three white, the rest red), then the numbers.
void DrawImage(QPainter& painter, const QRect& sceneArea, DrawingBuffers& drawing, ViewState& view,
               const DrawOptions& options);
