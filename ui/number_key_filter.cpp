/*
 * Two key filters for edit fields. NumberKeyFilter swallows a key press whose typed text holds
 * anything but digits, comma, minus or full stop, and passes every other event on.
 * ManagerKeysFilter consumes Ctrl+arrow shortcut overrides and leaves them unaccepted, so the
 * field never claims those keys.
 */
#include "ui/number_key_filter.h"

#include <QKeyEvent>

// Ctrl combinations pass before any text check, so pasting text with letters is not stopped here.
bool NumberKeyFilter::LetsThrough(const QKeyEvent& event) {
  if (event.modifiers() & Qt::ControlModifier) return true;
  switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return true;  // arrows, Home, End and other keys that type nothing
  for (const QChar c : text) {
    const bool allowed = (c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'.';
    if (!allowed) return false;
  }
  return true;
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !LetsThrough(*static_cast<QKeyEvent*>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

bool ManagerKeysFilter::IsManagerKey(const QKeyEvent& event) {
  // Masking off the keypad modifier lets keypad arrows count too; Ctrl together with Shift or Alt
  // does not count.
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  const int key = event.key();
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool ManagerKeysFilter::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the override unaccepted hands the key to the window's shortcuts.
  if (event->type() == QEvent::ShortcutOverride && IsManagerKey(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
