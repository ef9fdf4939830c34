/*
 * Draws an antialiased, black-edged circle in the fill colour, centred in the widget and sized to
 * its shorter side less one pixel; changing the fill schedules a repaint.
 */
#include "ui/lamp_shape.h"

#include <QPainter>

LampShape::LampShape(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void LampShape::SetFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void LampShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  painter.setBrush(fill_);
  const int side = qMin(width(), height()) - 1;
  painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
