#pragma once
// Reads a form stream (FormStream.h) into a form: creates each control by its class name
// (ClassRegistry.h), owned by the form and placed on the object around it, sets each property
// by its name and binds each event to the handler of that name among those the form gives.
// Whatever it cannot make sense of is an error naming it: EClassNotFound for a class, EReadError
// for the rest, with "Error reading Object.Property: " in front when it concerns a property.

#include "platform/events/TMethodEvent.h"
#include "platform/forms/FormStream.h"

#include <span>
#include <string>

struct TControlClass;
struct TNamedHandler;
class TForm;
class TWinControl;

class TFormReader {
public:
    TFormReader(TForm& form, std::span<const std::uint8_t> stream, std::span<const TNamedHandler> handlers);

    // Reads the whole stream; the root object must be of the form's class.
    void Read();

    // The form's handler of that name; raises EReadError "Handler %s not found".
    TMethod FindHandler(const std::string& name);

private:
    void ReadProperties(TWinControl& object, const TControlClass& objectClass);
    void ReadChildren(TWinControl& parent);

    TForm& FForm;
    TFormStreamReader FStream;
    std::span<const TNamedHandler> FHandlers;
};
