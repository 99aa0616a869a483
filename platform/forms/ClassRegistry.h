#pragma once
// The classes that a stored form description can name, each with the properties it can set.
// The platform's own controls (TButton, TEdit, TListBox) and the form's properties are
// registered before the first look-up. Other controls are registered by a function of theirs
// that the program calls before it creates its first form (a static registration object would
// be dropped from a static library by the linker), for example:
//
//     void RegisterGauge()
//     {
//         RegisterClass<TGauge>("TGauge", "TWinControl", {
//             {"Progress", Property<&TGauge::SetProgress>()},
//         });
//     }

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/events/TMethodEvent.h"
#include "platform/forms/FormStream.h"

#include <QObject>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TFormReader;
class TWinControl;

// Sets one property of a control from its stored value. A value of another kind raises
// EReadError "Invalid property value". The control is of the class (or a class derived from
// the class) the property was registered with.
using TPropertyWriter = std::function<void(TWinControl& control, const TFormValue& value, TFormReader& reader)>;
using TPropertyTable = std::map<std::string, TPropertyWriter, std::less<>>;

struct TControlClass {
    std::string Name;
    const TControlClass* Base = nullptr;
    // Makes a control of the class owned by owner; empty for a class a stream cannot create
    // (the form, which exists before its description is read).
    std::function<TWinControl*(QObject* owner)> Create;
    TPropertyTable Properties;

    // The property's writer, looked up in this class and then in its bases; null if none.
    const TPropertyWriter* FindProperty(std::string_view name) const;
};

// Registers (or registers again) a class under its name, with the properties of its base
// (registered before; empty for none) and its own. Raises EClassNotFound for an unknown base.
void RegisterControlClass(std::string name, std::string_view baseName,
                          std::function<TWinControl*(QObject* owner)> create, TPropertyTable properties);

// What makes a control of class T, owned by owner, for a stored form description.
template <class T>
std::function<TWinControl*(QObject* owner)> Creator()
{
    return [](QObject* owner) -> TWinControl* { return new T(owner); };
}

template <class T>
void RegisterClass(std::string name, std::string_view baseName, TPropertyTable properties)
{
    RegisterControlClass(std::move(name), baseName, Creator<T>(), std::move(properties));
}

// The registered class of that name; raises EClassNotFound "Class %s not found".
const TControlClass& FindClass(std::string_view name);

// A stored value as the kind a property takes; another kind raises EReadError
// "Invalid property value". A real is rounded to the nearest double; an integer serves as a
// real too; a boolean is the identifier False or True. A string, stored in the ANSI code page as
// the old platform stored it, comes in UTF-8, as the controls keep their texts.
std::int32_t IntegerValue(const TFormValue& value);
double RealValue(const TFormValue& value);
std::string StringValue(const TFormValue& value);
const std::string& IdentValue(const TFormValue& value);
bool BooleanValue(const TFormValue& value);
const std::vector<std::string>& SetValue(const TFormValue& value);
// The handler named by an identifier value, among the form's (TFormReader::FindHandler).
TMethod HandlerValue(const TFormValue& value, TFormReader& reader);
// That handler as an event of type Event; one of other parameters raises EReadError.
template <class Event>
Event EventValue(const TFormValue& value, TFormReader& reader)
{
    const TMethod handler = HandlerValue(value, reader);
    if (!handler.Fits<Event>())
        throw EReadError(FmtLoadStr(SHandlerMismatch, IdentValue(value)));
    return handler.As<Event>();
}

namespace formproperty {

template <class Setter>
struct SetterTraits;
template <class T, class V>
struct SetterTraits<void (T::*)(V)> {
    using Class = T;
    using Value = std::remove_cvref_t<V>;
};

template <class V>
inline constexpr bool IsEvent = false;
template <class... Args>
inline constexpr bool IsEvent<TMethodEvent<Args...>> = true;

} // namespace formproperty

// A property written through a setter: void (T::*)(V) with V one of int, double,
// std::string, bool or an event type (TNotifyEvent or any other TMethodEvent: the form's
// handler of the stored name, which must have the event's parameters).
template <auto Setter>
TPropertyWriter Property()
{
    using Traits = formproperty::SetterTraits<decltype(Setter)>;
    using T = typename Traits::Class;
    using V = typename Traits::Value;
    return [](TWinControl& control, const TFormValue& value, TFormReader& reader) {
        T& object = static_cast<T&>(control);
        if constexpr (std::is_same_v<V, int>)
            (object.*Setter)(IntegerValue(value));
        else if constexpr (std::is_same_v<V, double>)
            (object.*Setter)(RealValue(value));
        else if constexpr (std::is_same_v<V, std::string>)
            (object.*Setter)(StringValue(value));
        else if constexpr (std::is_same_v<V, bool>)
            (object.*Setter)(BooleanValue(value));
        else if constexpr (formproperty::IsEvent<V>)
            (object.*Setter)(EventValue<V>(value, reader));
        else
            static_assert(sizeof(V) == 0, "no stored form of this property type");
        (void)reader;
    };
}

// The identifiers of an enumeration's values, or of the bits of a set.
template <class E>
using TIdentTable = std::vector<std::pair<std::string_view, E>>;

// The value of a stored identifier in the table; one not in it raises EReadError.
template <class E>
E EnumValue(const TFormValue& value, const TIdentTable<E>& identifiers)
{
    const std::string& name = IdentValue(value);
    const auto found =
        std::find_if(identifiers.begin(), identifiers.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == identifiers.end())
        throw EReadError(SInvalidPropertyValue);
    return found->second;
}

// A stored set as a bit mask: the bits of its members in the table, joined; a member not in
// the table raises EReadError.
template <class Mask>
Mask MaskValue(const TFormValue& value, const TIdentTable<Mask>& members)
{
    Mask mask{};
    for (const std::string& name : SetValue(value))
        mask = static_cast<Mask>(mask | EnumValue(TFormValue(TIdentValue{name}), members));
    return mask;
}

// An enumeration property: the stored identifier is looked up in the table.
template <auto Setter, class E>
TPropertyWriter EnumProperty(TIdentTable<E> identifiers)
{
    using T = typename formproperty::SetterTraits<decltype(Setter)>::Class;
    return [identifiers = std::move(identifiers)](TWinControl& control, const TFormValue& value, TFormReader&) {
        (static_cast<T&>(control).*Setter)(EnumValue(value, identifiers));
    };
}

// A set property, kept as a bit mask (MaskValue).
template <auto Setter, class Mask>
TPropertyWriter SetProperty(TIdentTable<Mask> members)
{
    using T = typename formproperty::SetterTraits<decltype(Setter)>::Class;
    return [members = std::move(members)](TWinControl& control, const TFormValue& value, TFormReader&) {
        (static_cast<T&>(control).*Setter)(MaskValue(value, members));
    };
}
