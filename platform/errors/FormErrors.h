#pragma once
// The errors of reading a stored form description. Each names what the reader could not make
// sense of, so that a broken form description is a clear error when the form is created.

#include "platform/errors/Exceptions.h"

#include <string_view>

// A form stream that is damaged, or that names a property, value or handler the form and its
// controls do not have.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A form stream names a class that is not registered (ClassRegistry.h).
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// A form asked for a control by name that it does not own, or that is of another class.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr std::string_view SInvalidStream = "Invalid stream format";
inline constexpr std::string_view SResNotFound = "Resource %s not found";
inline constexpr std::string_view SClassNotFound = "Class %s not found";
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view SHandlerNotFound = "Handler %s not found";
inline constexpr std::string_view SWrongFormClass = "Form description is for class %s";
// Prefixed to an error raised while a property is read: the object's and the property's name.
inline constexpr std::string_view SErrorReading = "Error reading %s: ";
inline constexpr std::string_view SComponentNotFound = "Control %s not found";
// Followed by the control's class, ", not a " and the class asked for.
inline constexpr std::string_view SComponentWrongClass = "Control %s is a ";
inline constexpr std::string_view SNotCreatable = "Class %s cannot be placed on a form";
inline constexpr std::string_view SDuplicateName = "A control named %s already exists";
