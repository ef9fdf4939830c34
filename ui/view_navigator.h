#pragma once
// The navigation commands of the scene area: the pad, drags with the mouse, Ctrl+arrows,
// "Move to center", "ShowSpin" and the amplitude. Each changes the view and has the window
// redraw; the arithmetic is the view's own.

#include <functional>

#include "model/drawing_buffers.h"
#include "view/navigation.h"
#include "view/view_state.h"

class QMouseEvent;

class ViewNavigator {
 public:
  ViewNavigator() = default;
  // drawing tells whether an image is shown; redraw draws the view afresh.
  ViewNavigator(ViewState& view, const DrawingBuffers& drawing, std::function<void()> redraw)
      : view_(&view), drawing_(&drawing), redraw_(std::move(redraw)) {}

  const NavigationSteps& Steps() const { return steps_; }
  void ResetSteps() { steps_ = NavigationSteps{}; }
  bool SpinOn() const { return spinOn_; }
  void SetSpin(bool on) { spinOn_ = on; }  // a dragged image keeps turning
  // The window's timer, every 300 ms: a spinning image is drawn at its next turn.
  void RedrawWhileSpinning() {
    if (spinOn_) redraw_();
  }

  void Turn(TurnButton button);  // a turn button of the pad: turn by one angle step
  void StopSpin();               // middle of the pad
  void ZoomIn();                 // by three zoom steps
  void ZoomOut();
  void MouseDown(const QMouseEvent* event);  // where a drag starts
  void MouseUp(const QMouseEvent* event);    // turn or zoom by the drag
  void Move(PanDirection direction);         // Ctrl+arrows: move the picture
  void MoveToCenter();                       // zoom and offset back to their start
  void SetAmplitude(int position);           // "Amplitude": the angle and zoom steps

 private:
  ViewState* view_ = nullptr;
  const DrawingBuffers* drawing_ = nullptr;
  std::function<void()> redraw_;
  NavigationSteps steps_;
  MousePresses presses_;
  bool spinOn_ = false;
};
