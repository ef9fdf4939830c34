#pragma once
// Number fields: an edit shows a value of the state as number text, and its text is read
// back only when the user edited it since it was filled. Reading back an untouched field
// would round its value to the 15 digits it shows.

#include <optional>

class QLineEdit;

// The decimal separator of the user's locale, used for every number shown or typed.
char LocaleDecimalSeparator();

// Fills the field with the value's number text; the field counts as unedited until typed
// into. A number too long for the field shows its start.
void ShowNumber(QLineEdit* field, long double value);

// The typed number when the field's text was edited since it was filled; nullopt when it
// was not, so that the value it was filled with stands. Raises ConvertError when the
// edited text is no number.
std::optional<long double> EditedNumber(const QLineEdit* field);
