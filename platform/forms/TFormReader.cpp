/*
 * Turns a form stream into live controls in one forward pass, depth first: the root's class and
 * name, its properties, then its children, each child being again a class, a name, properties and
 * children. An empty name ends a property list or a child list, so the order of the reads is the
 * format itself. An exception stops the pass where it stands, without undoing what was already set
 * or created.
 */
#include "platform/forms/TFormReader.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/TForm.h"

TFormReader::TFormReader(TForm& form, std::span<const std::uint8_t> stream, std::span<const TNamedHandler> handlers)
    : FForm(form), FStream(stream), FHandlers(handlers)
{
}

void TFormReader::Read()
{
    const std::string className = FStream.ReadName();
    const std::string name = FStream.ReadName();
    if (className != FForm.metaObject()->className())
        throw EReadError(FmtLoadStr(SWrongFormClass, className));
    FForm.SetName(name);
    // The root is looked up as TForm, not under its own class name, which has only been compared
    // with the form's.
    ReadProperties(FForm, FindClass("TForm"));
    ReadChildren(FForm);
    FStream.CheckEnd();
}

TMethod TFormReader::FindHandler(const std::string& name)
{
    // An entry whose Handler tests false is passed over, so it ends in the same error as a missing
    // name.
    for (const TNamedHandler& each : FHandlers)
        if (each.Name == name && each.Handler)
            return each.Handler;
    throw EReadError(FmtLoadStr(SHandlerNotFound, name));
}

void TFormReader::ReadProperties(TWinControl& object, const TControlClass& objectClass)
{
    for (std::string name = FStream.ReadName(); !name.empty(); name = FStream.ReadName()) {
        // Read outside the try: an error raised here gets no Object.Property prefix.
        const TFormValue value = FStream.ReadValue();
        try {
            const TPropertyWriter* writer = objectClass.FindProperty(name);
            if (!writer)
                throw EReadError(FmtLoadStr(SUnknownProperty, name));
            (*writer)(object, value, *this);
        } catch (const Exception& error) {
            // Whatever Exception a writer raises, the caller sees an EReadError.
            throw EReadError(FmtLoadStr(SErrorReading, object.Name() + "." + name) + error.Message());
        }
    }
}

void TFormReader::ReadChildren(TWinControl& parent)
{
    for (std::string className = FStream.ReadName(); !className.empty(); className = FStream.ReadName()) {
        const std::string name = FStream.ReadName();
        if (name.empty())
            throw EReadError(SInvalidStream);
        const TControlClass& controlClass = FindClass(className);
        if (!controlClass.Create)
            throw EReadError(FmtLoadStr(SNotCreatable, className));
        // Checked before Create, so a duplicate name makes no control.
        if (FForm.FindOwnedControl(name) || name == FForm.Name())
            throw EReadError(FmtLoadStr(SDuplicateName, name));
        TWinControl* control = controlClass.Create(&FForm);
        // Named before its properties are read, since their error messages use the name.
        control->SetName(name);
        control->SetParent(&parent);
        ReadProperties(*control, controlClass);
        ReadChildren(*control);
    }
}
