#pragma once
// The platform's error classes. Every error carries its message as text in UTF-8;
// the messages themselves live in the string table (Messages.h).

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string_view message) : FMessage(message) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// An index outside an item list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A list box, or any list with 16-bit indices, has no room for another item.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// Where on the host a file error happened, and why as the system said it: the host path of the
// file concerned (in the system's encoding) and the errno of the call that failed, 0 when no call
// failed (a name that leads to a folder or a FIFO, which is refused before it is opened).
struct TFileFault {
    std::string HostPath;
    int SystemError = 0;
};

// Base of the file stream errors. An error about a file on the host carries its fault, which the
// error box explains under the message; the message itself names the file as the program did.
class EStreamError : public Exception {
public:
    using Exception::Exception;
    EStreamError(std::string_view message, std::optional<TFileFault> fault)
        : Exception(message), FFault(std::move(fault))
    {
    }
    const std::optional<TFileFault>& Fault() const noexcept { return FFault; }

private:
    std::optional<TFileFault> FFault;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A stream that cannot be read, or a form stream that is damaged or names a property, value or
// handler the form and its controls do not have.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A form stream names a class that is not registered.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// A form asked for a control by name that it does not own, or that is of another class.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};
