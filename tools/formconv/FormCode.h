#pragma once
// The C++ code the converter makes from a text form description (FormText.h), beside its
// stream, so that no one writes the form's bookkeeping by hand:
//
// - FormControlsHeader: for the form class T (TForm1), the class TControls (TForm1Controls)
//   that T derives from beside TForm, as a Qt form class holds its uic-made Ui class: a field
//   for each control of the description, FindControls, which finds them all once the form is
//   read, and Handlers, the form's handlers that the description binds events to, by name, for
//   TForm::ReadForm. A handler named in the description and missing in T fails to compile.
// - PlainQtWindowHeader: the window as a plain Qt Widgets program makes it, with nothing of the
//   platform (a benchmark's reference): the struct TWidgets (TForm1Widgets) of the controls as
//   Qt widgets and SetUpTWidgets, which gives a QWidget the form's caption, size and font and
//   makes the controls on it, in their places, with their texts, in their tab order. It leaves
//   out what a plain window has no use for: events, the stored position, scaling, values only
//   the platform's classes take.
//
// The platform's controls (TButton, TEdit, TListBox) and the form (TForm) are known; any other
// class is declared in the description with its base and header. A class neither known nor
// declared, or declared on an unknown base, raises EFormTextError naming it.

#include "tools/formconv/FormText.h"

#include <string>
#include <string_view>

// sourceName, the description's file name, is named in the header's first lines.
std::string FormControlsHeader(const TFormText& form, std::string_view sourceName);
std::string PlainQtWindowHeader(const TFormText& form, std::string_view sourceName);
