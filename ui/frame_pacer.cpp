#include "ui/frame_pacer.h"

#include <QScreen>

namespace {

constexpr double DefaultRefreshRate = 60;  // Hz

}  // namespace

void FramePacer::Start(const QScreen* screen) {
  double rate = screen != nullptr ? screen->refreshRate() : DefaultRefreshRate;
  if (!(rate >= 1 && rate <= 1000)) rate = DefaultRefreshRate;
  intervalNs_ = static_cast<qint64>(1e9 / rate);
  clock_.start();
  nextNs_ = 0;
}

bool FramePacer::FrameDue() {
  const qint64 now = clock_.nsecsElapsed();
  if (now < nextNs_) return false;
  nextNs_ = now + intervalNs_;
  return true;
}
