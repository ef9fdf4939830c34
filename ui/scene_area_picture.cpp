/*
 * SceneAreaPicture draws into the image owned by the scene view and leaves putting it on screen to
 * Show. A run can therefore render every pass but show only some. The settings are read afresh on
 * each Render.
 */
#include "ui/scene_area_picture.h"

#include <QPainter>

#include "ui/scene_view.h"

SceneAreaPicture::SceneAreaPicture(SceneView* area, Scene& scene, ViewState& view,
                                   std::function<EngineSettings()> settings)
    : area_(area), scene_(&scene), view_(&view), settings_(std::move(settings)) {}

const QImage& SceneAreaPicture::Picture() const {
  return area_->Picture();
}

void SceneAreaPicture::SetShowNumbers(bool on) {
  showNumbers_ = on;
  Redraw();
}

void SceneAreaPicture::RecomputeCenter() {
  SetCenter(*view_, area_->width(), area_->height());
}

void SceneAreaPicture::Render() {
  // When FitPicture returns true, the mark trail is dropped.
  if (area_->FitPicture()) markTrail_.Forget();
  QImage& picture = area_->Picture();
  const EngineSettings settings = settings_();
  DrawOptions options;
  options.ShowNumbers = showNumbers_;
  options.Taoscope = settings.Scope == Scope::Taoscope;
  options.Group2Size = Group2Size(settings.Split);
  if (scene_->ImageMode) {
    // The built-in image is painted whole and keeps no trail, so the next scene drawing starts
    // without one.
    markTrail_.Forget();
    QPainter painter(&picture);
    DrawImage(painter, picture.rect(), *scene_, *view_, options);
  } else {
    DrawScene(picture, picture.rect(), *scene_, *scene_, *view_, options, markTrail_);
  }
}

void SceneAreaPicture::Show() {
  area_->ShowPicture();
}

void SceneAreaPicture::Redraw() {
  Render();
  Show();
}
