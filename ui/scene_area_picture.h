#pragma once
// The picture of the scene area: the scene or the built-in image as the view shows it, in
// the colours and groups of the law's scope and split, with the taons' numbers when they
// are asked for. A scene drawn without numbers keeps track of its marks, so that the next
// drawing erases only those.

#include <QImage>
#include <functional>

#include "engine/engine_settings.h"
#include "model/scene.h"
#include "view/scene_drawing.h"
#include "view/view_state.h"

class SceneView;

class SceneAreaPicture {
 public:
  SceneAreaPicture() = default;
  // area shows the picture; settings gives the law's controls as they are.
  SceneAreaPicture(SceneView* area, Scene& scene, ViewState& view,
                   std::function<EngineSettings()> settings);

  // The picture as last drawn.
  const QImage& Picture() const;
  bool ShowNumbers() const { return showNumbers_; }
  // View > Show Numbers of Points (F7): drawn at once.
  void SetShowNumbers(bool on);
  // The view's centre is the middle of the area, as it is sized now.
  void RecomputeCenter();
  // Draws the picture without putting it on screen (a run's passes between two frames).
  void Render();
  // Puts the picture drawn last on screen.
  void Show();
  // Draws the picture and puts it on screen.
  void Redraw();

 private:
  SceneView* area_ = nullptr;
  Scene* scene_ = nullptr;
  ViewState* view_ = nullptr;
  std::function<EngineSettings()> settings_;
  bool showNumbers_ = false;
  MarkTrail markTrail_;  // the marks on the picture, while it shows a scene drawn without numbers
};
