/*
 * Helpers that name controls and put them at fixed coordinates, and that colour them by changing a
 * copy of their palette. Every control made by MakeEdit, MakeLabel or MakeCaption is a child of
 * the given parent and passes through Place, so it can be found by its object name.
 */
#include "ui/control_helpers.h"

#include <QLabel>
#include <QLineEdit>

void Place(QWidget* control, const char* name, int x, int y, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, width, height);
}

void SetTextColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  // One colour for all three text roles, so a label, a button, a check box or an edit takes it,
  // whichever role its style paints text with.
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  control->setPalette(palette);
}

void SetBaseColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, color);
  control->setPalette(palette);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                    int height) {
  auto* edit = new QLineEdit(text, parent);
  Place(edit, name, x, y, width, height);
  // With no margins the text starts at the very edge of the fixed-width field.
  edit->setTextMargins(0, 0, 0, 0);
  return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                  int height) {
  auto* label = new QLabel(text, parent);
  Place(label, name, x, y, width, height);
  return label;
}

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int x, int y,
                    const QFont* font) {
  // The label is made at 0x0 and sized only after its font is set. Sizing it first would keep the
  // size of the default font.
  QLabel* label = MakeLabel(parent, name, text, x, y, 0, 0);
  if (font) label->setFont(*font);
  label->adjustSize();
  return label;
}
