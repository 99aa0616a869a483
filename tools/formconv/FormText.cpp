#include "tools/formconv/FormText.h"

#include "platform/text/CodePage.h"
#include "tools/formconv/DecimalExtended.h"

#include <QString>

#include <cctype>
#include <charconv>
#include <string>
#include <variant>

namespace {

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// A recursive-descent parser over the text; every error names its line.
class Parser {
public:
    // Keeps only a view, so the text must outlive the parser; the tree it returns owns its
    // strings.
    explicit Parser(std::string_view text) : FText(text) {}

    TFormText ParseFile()
    {
        TFormText form;
        for (;;) {
            std::string name = ParseName("the form's name");
            SkipSpace();
            if (name != "class" || Peek() == ':') {
                form.Form = ParseObject(std::move(name));
                break;
            }
            form.Classes.push_back(ParseClassDeclaration());
        }
        SkipSpace();
        if (FAt != FText.size())
            Fail("text after the form's closing \"}\"");
        return form;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw EFormTextError(std::to_string(FLine) + ": " + what); }

    bool AtEnd() const { return FAt >= FText.size(); }
    // The end of the text reads as '\0', which belongs to no token, so scanning loops stop there
    // without a bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : FText[FAt]; }

    // The only place that counts lines: no other function steps over a newline, and a new one that
    // did would make later error messages name the wrong line.
    void SkipSpace()
    {
        while (!AtEnd()) {
            const char c = FText[FAt];
            if (c == '\n') {
                ++FLine;
                ++FAt;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FAt;
            } else if (c == '#') {
                // Stops before the newline, so that the next round of the outer loop counts it.
                while (!AtEnd() && FText[FAt] != '\n')
                    ++FAt;
            } else {
                return;
            }
        }
    }

    void Expect(char c, const char* where)
    {
        SkipSpace();
        if (Peek() != c)
            Fail(std::string("\"") + c + "\" expected " + where);
        ++FAt;
    }

    std::string ParseName(const char* what)
    {
        SkipSpace();
        if (!IsNameStart(Peek()))
            Fail(std::string(what) + " expected");
        const std::size_t start = FAt;
        while (IsNameChar(Peek()))
            ++FAt;
        if (FAt - start > 255)
            Fail(std::string(what) + " longer than 255 characters");
        return std::string(FText.substr(start, FAt - start));
    }

    // name(.name)*
    std::string ParsePropertyName(std::string first)
    {
        while (Peek() == '.') {
            ++FAt;
            if (!IsNameStart(Peek()))
                Fail("property name expected after \".\"");
            first += '.';
            first += ParseName("property name");
        }
        return first;
    }

    // After "class": Name: Base in "header".
    TFormClassDeclaration ParseClassDeclaration()
    {
        TFormClassDeclaration declaration;
        declaration.Name = ParseName("class name");
        Expect(':', ("after class " + declaration.Name).c_str());
        declaration.Base = ParseName("base class name");
        if (ParseName("\"in\"") != "in")
            Fail("\"in\" expected after class " + declaration.Name + ": " + declaration.Base);
        SkipSpace();
        if (Peek() != '"')
            Fail("header expected after \"in\"");
        declaration.Header = std::get<std::string>(ParseString());
        return declaration;
    }

    TFormTextObject ParseObject(std::string name)
    {
        TFormTextObject object;
        object.Name = std::move(name);
        Expect(':', ("after " + object.Name).c_str());
        object.ClassName = ParseName("class name");
        Expect('{', ("after " + object.ClassName).c_str());
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("\"}\" expected to close " + object.Name);
            if (Peek() == '}') {
                ++FAt;
                return object;
            }
            std::string member = ParseName("property or control");
            SkipSpace();
            if (Peek() == ':') {
                object.Children.push_back(ParseObject(std::move(member)));
                continue;
            }
            std::string property = ParsePropertyName(std::move(member));
            for (const auto& [given, value] : object.Properties)
                if (given == property)
                    Fail(object.Name + "." + property + " given twice");
            Expect('=', ("after " + property).c_str());
            object.Properties.emplace_back(std::move(property), ParseValue());
        }
    }

    // Picks the kind of value by its first character, leaving that character for the chosen
    // function to consume.
    TFormValue ParseValue()
    {
        SkipSpace();
        const char c = Peek();
        if (c == '"')
            return ParseString();
        if (c == '[')
            return ParseSet();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return ParseNumber();
        if (IsNameStart(c))
            return TIdentValue{ParseName("value")};
        Fail("value expected");
    }

    TFormValue ParseNumber()
    {
        const std::size_t start = FAt;
        if (Peek() == '-')
            ++FAt;
        // Takes in letters too, so that "12abc" is rejected as one bad number instead of being
        // read as 12 followed by a name. A sign is accepted only right after an e: "1.5e-3" is one
        // token, while "1-2" stops after the 1.
        while (IsNameChar(Peek()) || Peek() == '.' ||
               ((Peek() == '-' || Peek() == '+') && (FText[FAt - 1] == 'e' || FText[FAt - 1] == 'E')))
            ++FAt;
        const std::string_view number = FText.substr(start, FAt - start);
        // A dot or an exponent makes the value real even when it is whole: "5" is stored as an
        // integer, "5.0" and "5e0" as extended.
        if (number.find_first_of(".eE") != std::string_view::npos) {
            const auto real = DecimalToExtended(number);
            if (!real)
                Fail("\"" + std::string(number) + "\" is not a real number in range");
            return *real;
        }
        std::int32_t integer = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), integer);
        // from_chars stops quietly at the first character it cannot use, so the end must be
        // compared as well; overflow, as in 2147483648, comes back as an error code.
        if (error != std::errc() || end != number.data() + number.size())
            Fail("\"" + std::string(number) + "\" is not a 32-bit integer");
        return integer;
    }

    TFormValue ParseString()
    {
        ++FAt; // the opening quote
        std::string ansi;
        // Start of the plain characters not yet converted. Escapes must flush the run before them
        // and restart it after them: for a\x41b the runs are "a" and "b", with byte 0x41 appended
        // between them.
        std::size_t runStart = FAt;
        // Plain characters are UTF-8; each run of them goes into the code page in one piece.
        const auto flushRun = [&] {
            const std::string_view run = FText.substr(runStart, FAt - runStart);
            const auto converted = UnicodeToAnsi(QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
            if (!converted)
                Fail("string holds a character outside the ANSI code page");
            ansi += *converted;
        };
        for (;;) {
            if (AtEnd() || Peek() == '\n')
                Fail("string not closed");
            const char c = FText[FAt];
            if (c == '"') {
                flushRun();
                ++FAt;
                return ansi;
            }
            if (c != '\\') {
                ++FAt;
                continue;
            }
            flushRun();
            ++FAt;
            const char escaped = Peek();
            if (escaped == '"' || escaped == '\\') {
                ansi += escaped;
                ++FAt;
            } else if (escaped == 'x' && FAt + 2 < FText.size()) {
                unsigned byte = 0;
                const auto [end, error] = std::from_chars(FText.data() + FAt + 1, FText.data() + FAt + 3, byte, 16);
                if (error != std::errc() || end != FText.data() + FAt + 3)
                    Fail("\\x needs two hexadecimal digits");
                // Appended directly, bypassing the conversion, because the escape already gives a
                // code page byte.
                ansi += static_cast<char>(byte);
                FAt += 3;
            } else {
                Fail("unknown escape in string");
            }
            runStart = FAt;
        }
    }

    // Spaces, newlines and comments may stand between members. A name is required after each
    // comma, so "[a, ]" is an error, while "[]" gives an empty set.
    TFormValue ParseSet()
    {
        ++FAt; // [
        TSetValue set;
        SkipSpace();
        if (Peek() == ']') {
            ++FAt;
            return set;
        }
        for (;;) {
            set.Members.push_back(ParseName("set member"));
            SkipSpace();
            if (Peek() == ']') {
                ++FAt;
                return set;
            }
            Expect(',', "between set members");
        }
    }

    std::string_view FText;
    std::size_t FAt = 0;
    int FLine = 1;
};

void WriteObject(TFormStreamWriter& writer, const TFormTextObject& object)
{
    writer.BeginObject(object.ClassName, object.Name);
    for (const auto& [name, value] : object.Properties)
        writer.WriteProperty(name, value);
    writer.EndProperties();
    for (const TFormTextObject& child : object.Children)
        WriteObject(writer, child);
    writer.EndObject();
}

} // namespace

TFormText ParseFormText(std::string_view text)
{
    return Parser(text).ParseFile();
}

std::vector<std::uint8_t> ConvertFormText(std::string_view text)
{
    TFormStreamWriter writer;
    WriteObject(writer, ParseFormText(text).Form);
    return writer.Bytes();
}
