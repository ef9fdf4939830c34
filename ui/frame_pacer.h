#pragma once
// When a running loop's pass may go on screen: at most once per refresh of the display.
// The screen cannot show more, and showing (the picture, the listing's text) costs more
// than a pass of a small scene.

#include <QElapsedTimer>

class QScreen;

class FramePacer {
 public:
  // The refresh rate of screen, or 60 Hz when there is none or it says nothing sensible.
  // The first frame is due at once.
  void Start(const QScreen* screen);
  // True when a frame is due; the next one is then due a refresh interval from now.
  bool FrameDue();

 private:
  QElapsedTimer clock_;
  qint64 intervalNs_ = 0;
  qint64 nextNs_ = 0;
};
