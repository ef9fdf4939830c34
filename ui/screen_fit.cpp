#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The screen a window opens on: its owner's, or its own.
const QScreen* ScreenOf(const QWidget* window) {
  if (const QWidget* owner = window->parentWidget()) return owner->screen();
  return window->screen();
}

// The frame the window manager puts around the window: known once it was shown; until
// then room for a title bar and borders.
QSize FrameOf(const QWidget* window) {
  const QSize frame = window->frameGeometry().size() - window->size();
  if (frame.width() > 0 || frame.height() > 0) return frame;
  return QSize(16, 40);
}

}  // namespace

QSize SizeOnScreen(const QWidget* window, const QSize& designed) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return designed;
  return designed.boundedTo(screen->availableGeometry().size() - FrameOf(window));
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  QRect frame(QPoint(), window->size() + FrameOf(window));
  frame.moveCenter(free.center());
  window->move(std::max(frame.left(), free.left()), std::max(frame.top(), free.top()));
}
