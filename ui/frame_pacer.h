#pragma once
// When a running loop's pass may go on screen: at most once per refresh of the display.
// The screen cannot show more, and showing (the picture, the listing's text) costs more
// than a pass of a small scene.

#include <QtGlobal>
#include <functional>

class QScreen;

// Nanoseconds since any fixed moment; only differences count.
using FrameClock = std::function<qint64()>;

// The steady clock of the machine.
FrameClock SteadyFrameClock();

class FramePacer {
 public:
  explicit FramePacer(FrameClock clock = SteadyFrameClock()) : clock_(std::move(clock)) {}

  // The refresh rate of screen, or 60 Hz when there is none or it says nothing sensible.
  // The first frame is due at once.
  void Start(const QScreen* screen);
  // True when a frame is due; the next one is then due a refresh interval from now.
  bool FrameDue();

 private:
  FrameClock clock_;
  qint64 intervalNs_ = 0;
  qint64 nextNs_ = 0;
};
