#pragma once
// Number fields: an edit shows a value of the state as number text, and its text is read
// back only when the user edited it since it was filled. Reading back an untouched field
// would round its value to the 15 digits it shows.

#include <optional>

class QLineEdit;
class QString;
class QWidget;

// The decimal separator of the user's locale, used for every number shown or typed.
char LocaleDecimalSeparator();

// Fills the field with the value's number text; the field counts as unedited until typed
// into. A number too long for the field shows its start.
void ShowNumber(QLineEdit* field, long double value);

// Keeps the start of the field's text in sight: a field without the focus shows the start
// of a number too long for it (its sign, its leading digits), and a field given the focus
// with all its text selected shows the start too, not the tail that the select-all would
// scroll to. The field's focus-in events end here: watch them with filters installed later.
void KeepStartInSight(QLineEdit* field);

// An edit at x, y of the given size (as MakeEdit) that keeps the start of its number in
// sight.
QLineEdit* MakeNumberField(QWidget* parent, const char* name, const QString& text, int x, int y,
                           int width, int height);

// The typed number when the field's text was edited since it was filled; nullopt when it
// was not, so that the value it was filled with stands. Raises ConvertError when the
// edited text is no number.
std::optional<long double> EditedNumber(const QLineEdit* field);
