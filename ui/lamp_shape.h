#pragma once
// A run lamp: a filled circle whose colour the run control switches.

#include <QColor>
#include <QWidget>

class LampShape : public QWidget {
  Q_OBJECT

 public:
  LampShape(const QColor& fill, QWidget* parent);
  QColor Fill() const { return fill_; }
  void SetFill(const QColor& fill);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};
