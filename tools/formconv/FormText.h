#pragma once
// The text form format, in which a form description is written and kept in the sources; the
// build converts it into the binary form stream (FormStream.h) with the converter program
// (FormConverter.cpp, used through add_form_resource in FormResource.cmake), and into the code
// that names the form's controls and handlers (FormCode.h).
//
//     # A comment runs to the end of the line.
//     class TQuorvel: TListBox in "component/TQuorvel.h"   # a class beyond the platform's
//     Form1: TForm1 {                                      # controls: its base and header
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
// against the classes here: the form reader does that when the form is created. The class
// declarations are not in the stream.

#include "platform/errors/Exceptions.h"
#include "platform/forms/FormStream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A text form description that is not well formed; the message begins with the line number
// ("12: ...").
class EFormTextError : public Exception {
public:
    using Exception::Exception;
};

// A class declared before the form: the class it is based on and the header that declares it.
struct TFormClassDeclaration {
    std::string Name;
    std::string Base;
    std::string Header;
};

// An object of a description: the form or a control, with its properties in the order written
// (strings in the code page) and the controls on it.
struct TFormTextObject {
    std::string Name;
    std::string ClassName;
    std::vector<std::pair<std::string, TFormValue>> Properties;
    std::vector<TFormTextObject> Children;
};

struct TFormText {
    std::vector<TFormClassDeclaration> Classes;
    TFormTextObject Form;
};

// The parsed description.
TFormText ParseFormText(std::string_view text);

// The binary form stream of a text form description.
std::vector<std::uint8_t> ConvertFormText(std::string_view text);
