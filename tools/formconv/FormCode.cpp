#include "tools/formconv/FormCode.h"

#include "platform/text/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <variant>
#include <vector>

namespace {

// A class the platform knows: its header and the Qt widget a plain window shows for it.
struct KnownClass {
    std::string_view Header;
    std::string_view PlainWidget;
};

const std::map<std::string, KnownClass, std::less<>> KnownClasses = {
    {"TButton", {"platform/controls/TButton.h", "QPushButton"}},
    {"TEdit", {"platform/controls/TEdit.h", "QLineEdit"}},
    {"TListBox", {"platform/controls/TListBox.h", "QListView"}},
};

[[noreturn]] void Fail(const std::string& what)
{
    throw EFormTextError(what);
}

const TFormClassDeclaration* Declared(const TFormText& form, std::string_view name)
{
    const auto found = std::find_if(form.Classes.begin(), form.Classes.end(),
                                    [&](const TFormClassDeclaration& each) { return each.Name == name; });
    return found == form.Classes.end() ? nullptr : &*found;
}

std::string_view HeaderOf(const TFormText& form, const std::string& className)
{
    if (const TFormClassDeclaration* declared = Declared(form, className))
        return declared->Header;
    if (const auto known = KnownClasses.find(className); known != KnownClasses.end())
        return known->second.Header;
    Fail("class " + className + " is neither a platform control nor declared with its base and header");
}

// The platform's class that className is, or is based on.
const KnownClass& KnownBaseOf(const TFormText& form, const std::string& className)
{
    std::string each = className;
    for (std::size_t steps = 0; steps <= form.Classes.size(); ++steps) {
        if (const auto known = KnownClasses.find(each); known != KnownClasses.end())
            return known->second;
        const TFormClassDeclaration* declared = Declared(form, each);
        if (!declared)
            break;
        each = declared->Base;
    }
    Fail("class " + className + " is based on no platform control");
}

// Every control of the description, at any depth, in creation order.
void ForEachControl(const TFormTextObject& object, const std::function<void(const TFormTextObject&)>& visit)
{
    for (const TFormTextObject& child : object.Children) {
        visit(child);
        ForEachControl(child, visit);
    }
}

const TFormValue* PropertyOf(const TFormTextObject& object, std::string_view name)
{
    for (const auto& [given, value] : object.Properties)
        if (given == name)
            return &value;
    return nullptr;
}

// An integer property, or fallback when it is not given or not an integer.
std::int32_t IntegerOf(const TFormTextObject& object, std::string_view name, std::int32_t fallback = 0)
{
    const TFormValue* value = PropertyOf(object, name);
    const auto* integer = value ? std::get_if<std::int32_t>(value) : nullptr;
    return integer ? *integer : fallback;
}

// A string property as a C++ literal of its UTF-8, every byte beyond ASCII and every control
// character in octal (which, unlike \x, ends after three digits).
std::string Utf8Literal(const std::string& ansi)
{
    std::string literal = "\"";
    for (const char c : AnsiToUtf8(ansi)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            literal += octal;
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

std::string Preamble(const TFormText& form, std::string_view sourceName, std::string_view what)
{
    std::ostringstream out;
    out << "#pragma once\n"
        << "// Made by the form converter from " << sourceName << "; edit that, not this file.\n"
        << "// " << what << form.Form.ClassName << ".\n\n";
    return out.str();
}

} // namespace

std::string FormControlsHeader(const TFormText& form, std::string_view sourceName)
{
    std::set<std::string> headers = {"platform/forms/TForm.h"};
    ForEachControl(form.Form,
                   [&](const TFormTextObject& control) { headers.emplace(HeaderOf(form, control.ClassName)); });

    // Each handler once, in the order the description first binds it.
    std::vector<std::string> handlers;
    const auto addHandlers = [&](const TFormTextObject& object) {
        for (const auto& [name, value] : object.Properties) {
            const auto* ident = std::get_if<TIdentValue>(&value);
            if (name.starts_with("On") && ident &&
                std::find(handlers.begin(), handlers.end(), ident->Name) == handlers.end())
                handlers.push_back(ident->Name);
        }
    };
    addHandlers(form.Form);
    ForEachControl(form.Form, addHandlers);

    const std::string& formClass = form.Form.ClassName;
    std::ostringstream out;
    out << Preamble(form, sourceName, "The controls and the bound handlers of the form class ");
    for (const std::string& header : headers)
        out << "#include \"" << header << "\"\n";
    out << "\n#include <vector>\n\n";
    out << "class " << formClass << "Controls {\n"
        << "public:\n"
        << "    // The controls, in creation order; the form owns them.\n";
    ForEachControl(form.Form, [&](const TFormTextObject& control) {
        out << "    " << control.ClassName << "* " << control.Name << " = nullptr;\n";
    });
    out << "\nprotected:\n"
        << "    // The handlers of the form that its description binds events to, by name.\n"
        << "    template <class Form>\n"
        << "    static std::vector<TNamedHandler> Handlers(Form& form)\n"
        << "    {\n"
        << "        return {\n";
    for (const std::string& handler : handlers)
        out << "            {\"" << handler << "\", TMethod::Bind<&Form::" << handler << ">(&form)},\n";
    out << "        };\n"
        << "    }\n\n"
        << "    // Finds every control once the form has read its description.\n"
        << "    void FindControls(const TForm& form)\n"
        << "    {\n";
    ForEachControl(form.Form, [&](const TFormTextObject& control) {
        out << "        " << control.Name << " = form.FindControl<" << control.ClassName << ">(\"" << control.Name
            << "\");\n";
    });
    out << "    }\n"
        << "};\n";
    return out.str();
}

std::string PlainQtWindowHeader(const TFormText& form, std::string_view sourceName)
{
    const TFormTextObject& window = form.Form;
    std::set<std::string> includes = {"QFont", "QString", "QWidget"};
    ForEachControl(window, [&](const TFormTextObject& control) {
        includes.emplace(KnownBaseOf(form, control.ClassName).PlainWidget);
    });

    const std::string widgets = window.ClassName + "Widgets";
    std::ostringstream out;
    out << Preamble(form, sourceName, "As a plain Qt Widgets program makes it, the window of the form class ");
    for (const std::string& include : includes)
        out << "#include <" << include << ">\n";
    out << "\nstruct " << widgets << " {\n";
    ForEachControl(window, [&](const TFormTextObject& control) {
        out << "    " << KnownBaseOf(form, control.ClassName).PlainWidget << "* " << control.Name << " = nullptr;\n";
    });
    out << "};\n\n"
        << "// Gives the window the form's caption, size and font, and makes the controls on it.\n"
        << "inline " << widgets << " SetUp" << widgets << "(QWidget& window)\n"
        << "{\n"
        << "    " << widgets << " widgets;\n";
    if (const TFormValue* caption = PropertyOf(window, "Caption"); caption && std::get_if<std::string>(caption))
        out << "    window.setWindowTitle(QString::fromUtf8(" << Utf8Literal(std::get<std::string>(*caption))
            << "));\n";
    const TFormValue* border = PropertyOf(window, "BorderStyle");
    const bool sizeable =
        !border || (std::get_if<TIdentValue>(border) && std::get<TIdentValue>(*border).Name == "bsSizeable");
    out << "    window." << (sizeable ? "resize" : "setFixedSize") << "(" << IntegerOf(window, "ClientWidth") << ", "
        << IntegerOf(window, "ClientHeight") << ");\n";
    out << "    QFont font;\n";
    if (const TFormValue* name = PropertyOf(window, "Font.Name"); name && std::get_if<std::string>(name))
        out << "    font.setFamily(QString::fromUtf8(" << Utf8Literal(std::get<std::string>(*name)) << "));\n";
    // A negative height is the characters' height, a positive one the cell's; a plain window
    // sizes its font by the characters.
    if (const std::int32_t height = IntegerOf(window, "Font.Height"); height != 0)
        out << "    font.setPixelSize(" << (height < 0 ? -height : height) << ");\n";
    if (const TFormValue* style = PropertyOf(window, "Font.Style"); style && std::get_if<TSetValue>(style)) {
        static const std::map<std::string, std::string, std::less<>> setters = {{"fsBold", "setBold"},
                                                                                {"fsItalic", "setItalic"},
                                                                                {"fsUnderline", "setUnderline"},
                                                                                {"fsStrikeOut", "setStrikeOut"}};
        for (const std::string& member : std::get<TSetValue>(*style).Members)
            if (const auto setter = setters.find(member); setter != setters.end())
                out << "    font." << setter->second << "(true);\n";
    }
    out << "    window.setFont(font);\n";

    std::vector<std::pair<std::int32_t, std::string>> tabOrder;
    const std::function<void(const TFormTextObject&, const std::string&)> make = [&](const TFormTextObject& parent,
                                                                                     const std::string& parentWidget) {
        for (const TFormTextObject& control : parent.Children) {
            const std::string_view plain = KnownBaseOf(form, control.ClassName).PlainWidget;
            const std::string field = "widgets." + control.Name;
            out << "    " << field << " = new " << plain << "(" << parentWidget << ");\n";
            out << "    " << field << "->setGeometry(" << IntegerOf(control, "Left") << ", "
                << IntegerOf(control, "Top") << ", " << IntegerOf(control, "Width") << ", "
                << IntegerOf(control, "Height") << ");\n";
            const TFormValue* text = PropertyOf(control, plain == "QPushButton" ? "Caption" : "Text");
            if (text && std::get_if<std::string>(text) && plain != "QListView")
                out << "    " << field << "->setText(QString::fromUtf8(" << Utf8Literal(std::get<std::string>(*text))
                    << "));\n";
            // The platform's list box gives every row one height, which is what lets it
            // show a long list at once.
            if (plain == "QListView")
                out << "    " << field << "->setUniformItemSizes(true);\n";
            if (const TFormValue* order = PropertyOf(control, "TabOrder"); order && std::get_if<std::int32_t>(order))
                tabOrder.emplace_back(std::get<std::int32_t>(*order), field);
            make(control, field);
        }
    };
    make(window, "&window");
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        out << "    QWidget::setTabOrder(" << tabOrder[i - 1].second << ", " << tabOrder[i].second << ");\n";
    out << "    return widgets;\n"
        << "}\n";
    return out.str();
}
