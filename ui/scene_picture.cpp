/*
 * Paints the scene into the scene area's picture with the engine settings read at each Render;
 * Show hands the picture to the area, and Redraw does both in that order.
 */
#include "ui/scene_picture.h"

#include <QPainter>

#include "ui/scene_view.h"

ScenePicture::ScenePicture(SceneView* area, Scene& scene, ViewState& view,
                           std::function<EngineSettings()> settings)
    : area_(area), scene_(&scene), view_(&view), settings_(std::move(settings)) {}

const QImage& ScenePicture::Picture() const {
  return area_->Picture();
}

void ScenePicture::SetShowNumbers(bool on) {
  showNumbers_ = on;
  Redraw();
}

void ScenePicture::RecomputeCenter() {
  SetCenter(*view_, area_->width(), area_->height());
}

void ScenePicture::Render() {
  // A resize gives a new black picture, so the trail of marks drawn on the old picture is
  // forgotten.
  if (area_->FitPicture()) markTrail_.Forget();
  QImage& picture = area_->Picture();
  const EngineSettings settings = settings_();
  DrawOptions options;
  options.ShowNumbers = showNumbers_;
  options.Taoscope = settings.Scope == Scope::Taoscope;
  options.Group2Size = Group2Size(settings.Split);
  if (scene_->ImageMode) {
    // The image keeps no trail, so the next scene draw starts without one.
    markTrail_.Forget();
    QPainter painter(&picture);
    DrawImage(painter, picture.rect(), *scene_, *view_, options);
  } else {
    DrawScene(picture, picture.rect(), *scene_, *scene_, *view_, options, markTrail_);
  }
}

void ScenePicture::Show() {
  area_->ShowPicture();
}

void ScenePicture::Redraw() {
  Render();
  Show();
}
