#pragma once
// The text form format, in which a form description is written and kept in the sources; the
// build converts it into the binary form stream (FormStream.h) with the converter program
// (FormConverter.cpp, used through add_form_resource in FormResource.cmake).
//
//     # A comment runs to the end of the line.
//     Form1: TForm1 {
//         Caption = "phone list"            # string: "..." with \" \\ and \xHH (a code page byte)
//         Left = 1                          # integer: [-]digits, 32-bit
//         BorderStyle = bsDialog            # identifier; True and False are booleans
//         BorderIcons = [biSystemMenu, biMinimize]     # set of identifiers, maybe empty: []
//         Font.Height = -12                 # a property of a property
//         Button1: TButton {                # a control on the object around it
//             OnClick = Button1Click        # an event: the form's handler of that name
//         }
//         quorvel1: TQuorvel {
//             About = 0.99                  # real: digits with "." or an exponent; stored as
//         }                                 # 80-bit extended, converted exactly
//     }
//
// The file is UTF-8; strings are converted to the ANSI code page, and a character the code
// page lacks is an error. Properties and controls may come in any order inside an object;
// the stream holds the properties first, the controls in the order written. Nothing is checked
// against the classes here: the form reader does that when the form is created.

#include "platform/errors/Exceptions.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A text form description that is not well formed; the message begins with the line number
// ("12: ...").
class EFormTextError : public Exception {
public:
    using Exception::Exception;
};

// The binary form stream of a text form description.
std::vector<std::uint8_t> ConvertFormText(std::string_view text);
