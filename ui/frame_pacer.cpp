/*
 * Paces frames by comparing an injected clock's nanoseconds with the next due moment, spacing
 * frames by one refresh interval of the screen.
 */
#include "ui/frame_pacer.h"

#include <QElapsedTimer>
#include <QScreen>

namespace {

constexpr double DefaultRefreshRate = 60;  // Hz

}  // namespace

FrameClock SteadyFrameClock() {
  QElapsedTimer timer;
  timer.start();
  return [timer] { return timer.nsecsElapsed(); };
}

void FramePacer::Start(const QScreen* screen) {
  double rate = screen != nullptr ? screen->refreshRate() : DefaultRefreshRate;
  // The negated test also catches NaN: 0 Hz or 5000 Hz falls back to 60 Hz, so 1e9 / 60 gives an
  // interval of 16666666 ns.
  if (!(rate >= 1 && rate <= 1000)) rate = DefaultRefreshRate;
  intervalNs_ = static_cast<qint64>(1e9 / rate);
  nextNs_ = clock_();
}

bool FramePacer::FrameDue() {
  const qint64 now = clock_();
  if (now < nextNs_) return false;
  nextNs_ = now + intervalNs_;
  return true;
}
