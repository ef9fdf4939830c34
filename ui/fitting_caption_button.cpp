#include "ui/fitting_caption_button.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
constexpr int SmallestPixels = 5;

// The button's font, or a smaller size of it, at which the caption fits the area.
QFont FittingFont(QFont font, const QRect& area, const QString& caption) {
  for (int size = QFontInfo(font).pixelSize(); size > SmallestPixels; --size) {
    font.setPixelSize(size);
    if (area.contains(QFontMetrics(font).boundingRect(area, CaptionFlags, caption))) break;
  }
  return font;
}

}  // namespace

void FittingCaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  // The bevel takes a pixel on every side.
  const QRect area = rect().adjusted(1, 1, -1, -1);
  painter.setFont(FittingFont(font(), area, caption));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, CaptionFlags, caption);
}
