#pragma once
// Windows on a screen too small for them (a small screen, a large scale factor): they take
// the room the screen has, frame included, and show the rest by scrolling.

#include <QSize>

class QWidget;

// The size a window designed at `designed` takes on the screen it opens on.
QSize SizeOnScreen(const QWidget* window, const QSize& designed);
// Centres the window on the free area of its screen, its title bar kept on the screen.
void CentreOnScreen(QWidget* window);
