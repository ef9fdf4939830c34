#include "ui/program_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = size / 7.0;
    const QPointF points[] = {{0.3, 0.3}, {0.7, 0.35}, {0.45, 0.7}, {0.75, 0.75}};
    for (int i = 0; i < 4; ++i) {
      painter.setBrush(i % 2 == 0 ? QColor(0, 255, 0) : QColor(255, 255, 0));
      painter.drawEllipse(QPointF(points[i].x() * size, points[i].y() * size), r, r);
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}
