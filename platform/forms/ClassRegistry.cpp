/*
 * Maps class names in a form description to factories and property writers, and turns stored
 * values into the types that setters take. The registry is built with the built-in classes on
 * first use, and both registration and look-up go through it. A writer found through a class
 * converts its value with the functions at the end, then calls the control's setter. A value of
 * the wrong kind raises EReadError before the setter runs. A base has to be registered before the
 * classes that name it.
 */
#include "platform/forms/ClassRegistry.h"

#include "platform/controls/TButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TListBox.h"
#include "platform/errors/Messages.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TFormReader.h"
#include "platform/text/CodePage.h"

#include <memory>

namespace {

// Classes by name. A class registered again is updated in place, so that the classes based on
// it keep a valid Base.
using TRegistry = std::map<std::string, std::unique_ptr<TControlClass>, std::less<>>;

[[noreturn]] void InvalidValue()
{
    throw EReadError(SInvalidPropertyValue);
}

// The reference points into the value passed in, so it is valid only as long as that value. Kinds
// are matched exactly, with no conversion: an integer asked for as a string raises.
template <class T>
const T& ValueAs(const TFormValue& value)
{
    const T* typed = std::get_if<T>(&value);
    if (!typed)
        InvalidValue();
    return *typed;
}

// The base is resolved before the entry is touched, so an unknown base raises and leaves the
// registry as it was.
void Add(TRegistry& registry, std::string name, std::string_view baseName, std::function<TWinControl*(QObject*)> create,
         TPropertyTable properties)
{
    const TControlClass* base = nullptr;
    if (!baseName.empty()) {
        const auto found = registry.find(baseName);
        if (found == registry.end())
            throw EClassNotFound(FmtLoadStr(SClassNotFound, baseName));
        base = found->second.get();
    }
    // This copies the name as the key, so it must come before the name is moved into the class
    // below. A new name gets a null entry here, which the next step fills.
    auto& entry = registry[name];
    if (!entry)
        entry = std::make_unique<TControlClass>();
    *entry = TControlClass{std::move(name), base, std::move(create), std::move(properties)};
}

// Left, Top, Width and Height each set one side of the bounds.
template <int Side>
TPropertyWriter BoundsProperty()
{
    // The other three sides are read from the control when the value is written, so the properties
    // may come in any order. Width 75 on a control at 8, 16 sized 100 by 25 gives SetBounds(8, 16,
    // 75, 25).
    return [](TWinControl& control, const TFormValue& value, TFormReader&) {
        int bounds[] = {control.Left(), control.Top(), control.Width(), control.Height()};
        bounds[Side] = IntegerValue(value);
        control.SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    };
}

// A property of the form's font.
template <class Change>
TPropertyWriter FontProperty(Change change)
{
    // The cast is unchecked, so these writers may be registered only for TForm and classes derived
    // from it. The font is changed as a copy and handed back through SetFont, which also applies
    // it to a window that already exists.
    return [change](TWinControl& control, const TFormValue& value, TFormReader&) {
        TForm& form = static_cast<TForm&>(control);
        TFont font = form.Font();
        change(font, value);
        form.SetFont(font);
    };
}

// Takes either a number from 0 to 0xFFFFFF or one of the identifiers below; -1, 0x1000000 and an
// unlisted identifier all raise EReadError.
TColor ColorValue(const TFormValue& value)
{
    if (const auto* rgb = std::get_if<std::int32_t>(&value)) {
        if (*rgb < 0 || *rgb > 0xFFFFFF)
            InvalidValue();
        return static_cast<TColor>(*rgb);
    }
    static const TIdentTable<TColor> colors = {
        {"clBlack", clBlack},   {"clWhite", clWhite},     {"clWindowText", clWindowText},
        {"clWindow", clWindow}, {"clBtnText", clBtnText},
    };
    return EnumValue(value, colors);
}

// Fills a local registry because calling Registry() from here would re-enter the initialisation of
// its static. TWinControl comes first, as the controls after it name it as their base. TForm has
// no base, so it repeats Left and Top, and Width, Height or TabOrder are not found for it.
TRegistry BuiltInClasses()
{
    TRegistry registry;
    Add(registry, "TWinControl", "", nullptr,
        {
            {"Left", BoundsProperty<0>()},
            {"Top", BoundsProperty<1>()},
            {"Width", BoundsProperty<2>()},
            {"Height", BoundsProperty<3>()},
            {"TabOrder", Property<&TWinControl::SetTabOrder>()},
        });
    Add(registry, "TButton", "TWinControl", Creator<TButton>(),
        {
            {"Caption", Property<&TButton::SetCaption>()},
            {"OnClick", Property<&TButton::SetOnClick>()},
        });
    Add(registry, "TEdit", "TWinControl", Creator<TEdit>(),
        {
            {"Text", Property<&TEdit::SetText>()},
        });
    Add(registry, "TListBox", "TWinControl", Creator<TListBox>(),
        {
            {"ItemHeight", Property<&TListBox::SetItemHeight>()},
            {"Sorted", Property<&TListBox::SetSorted>()},
        });
    // The form's own properties: a form is not created from its stream, it reads it.
    Add(registry, "TForm", "", nullptr,
        {
            {"Left", BoundsProperty<0>()},
            {"Top", BoundsProperty<1>()},
            {"ClientWidth", Property<&TForm::SetClientWidth>()},
            {"ClientHeight", Property<&TForm::SetClientHeight>()},
            {"Caption", Property<&TForm::SetCaption>()},
            {"BorderStyle",
             EnumProperty<&TForm::SetBorderStyle, TFormBorderStyle>({
                 {"bsNone", bsNone},
                 {"bsSingle", bsSingle},
                 {"bsSizeable", bsSizeable},
                 {"bsDialog", bsDialog},
             })},
            {"BorderIcons",
             SetProperty<&TForm::SetBorderIcons, TBorderIcons>({
                 {"biSystemMenu", biSystemMenu},
                 {"biMinimize", biMinimize},
                 {"biMaximize", biMaximize},
             })},
            {"Position",
             EnumProperty<&TForm::SetPosition, TPosition>({
                 {"poDesigned", poDesigned},
                 {"poDefault", poDefault},
             })},
            {"Font.Name", FontProperty([](TFont& font, const TFormValue& value) { font.SetName(StringValue(value)); })},
            {"Font.Height",
             FontProperty([](TFont& font, const TFormValue& value) { font.SetHeight(IntegerValue(value)); })},
            {"Font.Color",
             FontProperty([](TFont& font, const TFormValue& value) { font.SetColor(ColorValue(value)); })},
            {"Font.Style", FontProperty([](TFont& font, const TFormValue& value) {
                 static const TIdentTable<TFontStyles> styles = {
                     {"fsBold", fsBold},
                     {"fsItalic", fsItalic},
                     {"fsUnderline", fsUnderline},
                     {"fsStrikeOut", fsStrikeOut},
                 };
                 // The stored set replaces the whole style: fsBold with fsItalic gives both bits
                 // joined, and an empty set clears them all.
                 font.SetStyle(MaskValue(value, styles));
             })},
            {"PixelsPerInch", Property<&TForm::SetPixelsPerInch>()},
            {"TextHeight", Property<&TForm::SetTextHeight>()},
            {"Scaled", Property<&TForm::SetScaled>()},
        });
    // Base pointers survive the return, because the classes live on the heap and only their owning
    // pointers belong to the map.
    return registry;
}

TRegistry& Registry()
{
    static TRegistry registry = BuiltInClasses();
    return registry;
}

} // namespace

// The nearest class wins, so a derived class can replace a writer of its base. For TButton,
// Caption is found at once and Left one step up in TWinControl. The pointer refers into the
// class's table and must not be kept across a new registration of that class.
const TPropertyWriter* TControlClass::FindProperty(std::string_view name) const
{
    for (const TControlClass* each = this; each; each = each->Base)
        if (const auto found = each->Properties.find(name); found != each->Properties.end())
            return &found->second;
    return nullptr;
}

void RegisterControlClass(std::string name, std::string_view baseName,
                          std::function<TWinControl*(QObject* owner)> create, TPropertyTable properties)
{
    Add(Registry(), std::move(name), baseName, std::move(create), std::move(properties));
}

const TControlClass& FindClass(std::string_view name)
{
    const TRegistry& registry = Registry();
    // Uses find rather than indexing, which would add a null entry for an unknown name.
    const auto found = registry.find(name);
    if (found == registry.end())
        throw EClassNotFound(FmtLoadStr(SClassNotFound, name));
    return *found->second;
}

std::int32_t IntegerValue(const TFormValue& value)
{
    return ValueAs<std::int32_t>(value);
}

double RealValue(const TFormValue& value)
{
    // Every 32-bit integer is exact as a double, so this path loses nothing.
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        return *integer;
    return ExtendedToDouble(ValueAs<TExtendedBytes>(value));
}

std::string StringValue(const TFormValue& value)
{
    return AnsiToUtf8(ValueAs<std::string>(value));
}

const std::string& IdentValue(const TFormValue& value)
{
    return ValueAs<TIdentValue>(value).Name;
}

// The comparison is case-sensitive: the identifier true raises, as does the integer 1.
bool BooleanValue(const TFormValue& value)
{
    const std::string& name = IdentValue(value);
    if (name != "False" && name != "True")
        InvalidValue();
    return name == "True";
}

const std::vector<std::string>& SetValue(const TFormValue& value)
{
    return ValueAs<TSetValue>(value).Members;
}

TMethod HandlerValue(const TFormValue& value, TFormReader& reader)
{
    return reader.FindHandler(IdentValue(value));
}
