#pragma once
// The about box: the program's name, version and what it is.

#include <QDialog>

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent);

 protected:
  void showEvent(QShowEvent* event) override;
};
