#pragma once
// Event filters for the window's edit fields.
//
// NumberKeyFilter: a number field lets through only the digits, the backspace, the comma,
// the minus sign and the full stop; every other typed character is dropped. Keys that
// type nothing (arrows, Delete, Home), focus and confirmation keys (Tab, Return, Escape)
// and combinations with Ctrl (copy, paste, the window's shortcuts) still work.
//
// ManagerKeysFilter: a text field claims Ctrl+arrows for moving its caret by words; with
// this filter those keys reach the window's hidden Manager commands instead.

#include <QObject>

class QKeyEvent;

class NumberKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  static bool LetsThrough(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class ManagerKeysFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  static bool IsManagerKey(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
