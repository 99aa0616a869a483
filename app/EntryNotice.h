#pragma once
// What the entry field tells the user in a tooltip at the field: which character it refused
// (with a beep), and, while its text is longer than an
// entry keeps, that only the first 255 characters are kept. While the tooltip shows, a screen
// reader finds the notice as a notification, which it speaks as it shows.

#include <cstddef>

class TWinControl;

// «a line break cannot be kept in the phone list file.» at the field, with a beep. A character
// that the list file cannot keep in a line is named as ListFileCannotKeep names it; a character
// that shows nothing on its own (a space, a mark, a format character, a line separator) is named
// by its code, as U+2028.
void SayRefused(TWinControl& field, char32_t character);

// «Only the first 255 characters are kept.» at the field while a text of that many characters is longer
// than an entry keeps; taken down again once it is not.
void SayLengthKept(TWinControl& field, std::size_t length);
