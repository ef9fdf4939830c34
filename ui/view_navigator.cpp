/*
 * Forwards the scene area's navigation commands to the view's free functions, together with the
 * shared view state, the current steps and the redraw callback. Most commands redraw right after
 * the change. Turn and MouseUp hand the redraw callback to the called function instead.
 */
#include "ui/view_navigator.h"

#include <QMouseEvent>

namespace {

// The middle button and any other button become Other.
MouseButton ButtonOf(const QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return MouseButton::Right;
  if (event->button() == Qt::LeftButton) return MouseButton::Left;
  return MouseButton::Other;
}

}  // namespace

void ViewNavigator::Turn(TurnButton button) {
  PressTurnButton(*view_, button, steps_.AngleStep, drawing_->ImageMode, redraw_);
}

void ViewNavigator::StopSpin() {
  StopTurning(*view_);
  redraw_();
}

void ViewNavigator::ZoomIn() {
  ::ZoomIn(*view_, steps_.ZoomStep);
  redraw_();
}

void ViewNavigator::ZoomOut() {
  ::ZoomOut(*view_, steps_.ZoomStep);
  redraw_();
}

void ViewNavigator::MouseDown(const QMouseEvent* event) {
  // The position is rounded to whole pixels. The press is only recorded here, and MouseUp pairs it
  // with the release point.
  const QPoint at = event->position().toPoint();
  ::MouseDown(presses_, ButtonOf(event), at.x(), at.y());
}

void ViewNavigator::MouseUp(const QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  ::MouseUp(*view_, presses_, ButtonOf(event), at.x(), at.y(), steps_, drawing_->ImageMode, spinOn_,
            redraw_);
}

void ViewNavigator::Move(PanDirection direction) {
  ::MovePicture(*view_, direction, steps_.PanStep);
  redraw_();
}

void ViewNavigator::MoveToCenter() {
  ::MoveToCenter(*view_);
  redraw_();
}

void ViewNavigator::SetAmplitude(int position) {
  // The new steps are derived from the slider position and the current steps. The view itself is
  // unchanged, so there is no redraw.
  steps_ = StepsForTrackBar(position, steps_);
}
