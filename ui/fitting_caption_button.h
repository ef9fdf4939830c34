#pragma once
// A speed button whose caption is always shown whole: a caption wider than the button is
// wrapped at its spaces and drawn smaller until it fits ("Yes Null" on the "0" button).

#include <QToolButton>

class FittingCaptionButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
