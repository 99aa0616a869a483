#pragma once
// The platform's error classes. Every error carries its message as text in the ANSI code page;
// the messages themselves live in the string table (Messages.h).

#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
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

// Base of the file stream errors.
class EStreamError : public Exception {
public:
    using Exception::Exception;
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
