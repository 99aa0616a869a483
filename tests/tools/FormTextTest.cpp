// The form converter's text to form stream: the stream's layout, strings in the code page, errors.
#include "tools/formconv/FormText.h"
#include "platform/forms/FormStream.h"

#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes int so that character literals and hexadecimal values can stand in one list; each is cut
// to its low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A name as the stream holds it: one length byte, then the characters with no terminator, so
// "Left" is 4, 'L', 'e', 'f', 't'. The length must fit in that byte, so 255 characters at most.
std::vector<std::uint8_t> Name(std::string_view name)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// The whole stream of a small description, byte for byte: the layout of every kind of value,
// properties before controls, and About as the 80-bit extended value of 0.99.
TEST(ConvertFormText, WritesTheFormStreamLayout)
{
    // The literal is raw, so the backslash escapes reach the converter as written and it is the
    // converter that resolves them.
    const auto stream = ConvertFormText(R"(
        Form1: TForm1 {
            quorvel1: TQuorvel {
                About = 0.99
            }
            Caption = "\xE9t\"e\\"      # properties after a control still come first
            Left = -2
            BorderIcons = [biSystemMenu, biMinimize]
            Scaled = False
            Font.Style = []
        }
    )");
    // The class name comes before the object's name, the reverse of the text. Caption's length is
    // four bytes, lowest first, and counts the 5 bytes left after the escapes are resolved; -2 is
    // likewise FE FF FF FF. A zero ends a set, a property list and a control list alike: the one
    // after Font.Style's empty set ends Form1's properties, and the last three end quorvel1's
    // properties, its empty control list and Form1's control list.
    const auto expected = Concat({
        Bytes({'T', 'P', 'F', '0'}),
        Name("TForm1"),
        Name("Form1"),
        Name("Caption"),
        Bytes({0x02, 5, 0, 0, 0, 0xE9, 't', '"', 'e', '\\'}),
        Name("Left"),
        Bytes({0x01, 0xFE, 0xFF, 0xFF, 0xFF}),
        Name("BorderIcons"),
        Bytes({0x05}),
        Name("biSystemMenu"),
        Name("biMinimize"),
        Bytes({0}),
        Name("Scaled"),
        Bytes({0x03}),
        Name("False"),
        Name("Font.Style"),
        Bytes({0x05, 0}),
        Bytes({0}),
        Name("TQuorvel"),
        Name("quorvel1"),
        Name("About"),
        Bytes({0x04, 0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F}),
        Bytes({0}),
        Bytes({0}),
        Bytes({0}),
    });
    EXPECT_EQ(stream, expected);
}

TEST(ConvertFormText, TakesStringsIntoTheCodePage)
{
    // This literal is not raw, so the string holds a real tab, which passes through unchanged. The
    // two characters before it take five bytes in UTF-8 and must come out as one byte each, E9 and
    // 80.
    const auto stream = ConvertFormText("F: T { Caption = \"é€\tx\" }");
    TFormStreamReader reader(stream);
    // These two reads move past the class name and the form's name, which stand before the first
    // property.
    reader.ReadName();
    reader.ReadName();
    EXPECT_EQ(reader.ReadName(), "Caption");
    EXPECT_EQ(reader.ReadValue(), TFormValue(std::string("\xE9\x80\tx")));
}

TEST(ConvertFormText, NamesTheLineOfWhatIsNotWellFormed)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "1: the form's name expected"},
        {"Form1 TForm1 {}", "1: \":\" expected after Form1"},
        {"Form1: TForm1 {\n  Left = \n}", "3: value expected"},
        {"Form1: TForm1 {\n  Left = 1\n", "3: \"}\" expected to close Form1"},
        {"Form1: TForm1 {\n\n  Left 1\n}", "3: \"=\" expected after Left"},
        {"Form1: TForm1 { Left = 1 Left = 2 }", "1: Form1.Left given twice"},
        {"Form1: TForm1 { Left = 4294967296 }", "1: \"4294967296\" is not a 32-bit integer"},
        {"Form1: TForm1 { Left = 12px }", "1: \"12px\" is not a 32-bit integer"},
        {"Form1: TForm1 { About = 1e99999 }", "1: \"1e99999\" is not a real number in range"},
        {"Form1: TForm1 {\n Caption = \"open\n\" }", "2: string not closed"},
        {"Form1: TForm1 { Caption = \"日本\" }", "1: string holds a character outside the ANSI code page"},
        {"Form1: TForm1 { Caption = \"\\n\" }", "1: unknown escape in string"},
        {"Form1: TForm1 { Caption = \"\\x4\" }", "1: \\x needs two hexadecimal digits"},
        {"Form1: TForm1 { Icons = [a b] }", "1: \",\" expected between set members"},
        {"Form1: TForm1 { Font. = 1 }", "1: property name expected after \".\""},
        {"Form1: TForm1 {}\nForm2: TForm2 {}", "2: text after the form's closing \"}\""},
        {"class TGauge TListBox in \"g.h\"", "1: \":\" expected after class TGauge"},
        {"class TGauge: TListBox \"g.h\"", "1: \"in\" expected"},
        {"class TGauge: TListBox from \"g.h\"", "1: \"in\" expected after class TGauge: TListBox"},
        {"class TGauge: TListBox in g.h", "1: header expected after \"in\""},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THROW_MSG(ConvertFormText(text), EFormTextError, message);
}
