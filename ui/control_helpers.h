#pragma once
// Small helpers for laying out controls at fixed places.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Names the control (for lookup by name) and puts it at x, y with the given size.
void Place(QWidget* control, const char* name, int x, int y, int width, int height);

void SetTextColor(QWidget* control, const QColor& color);
void SetBaseColor(QWidget* control, const QColor& color);

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                    int height);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                  int height);
// A label at x, y that takes the size of its text, in the given font when one is given.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int x, int y,
                    const QFont* font = nullptr);
