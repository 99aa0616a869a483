#pragma once
// The one place where the platform calls into the program's code. Every event that the
// platform delivers (a click, or any other notification the program is given) runs through
// Dispatch, which catches every error that leaves the program's code and hands it to the
// exception handler that the application object installs (TApplication::HandleException), so
// that no exception ever crosses Qt's event loop; the loop then goes on.
//
// Qt callbacks that call the program's code and that the program connects itself (a queued call,
// a timer) go through Dispatch as well, e.g. TApplication::Post.
//
// An event of a control is dispatched with the control as its sender, which the exception
// handler is given with the error: the object whose event the error ended, as the class
// library's Sender. Code run on no control's behalf has none.

#include <exception>
#include <functional>
#include <utility>

class QObject;

// What an error that left the program's code goes to, with the sender of the event it ended
// (null for none).
using TExceptionHandler = std::function<void(const std::exception& error, QObject* sender)>;

// Installs the handler of the errors Dispatch catches; an empty one sends their messages to
// standard error.
void SetExceptionHandler(TExceptionHandler handler);

// Hands the error being handled (inside a catch block) to the exception handler, with the
// sender: any std::exception, the platform's Exception among them, as it is; anything else as
// "Unknown error".
void HandleCurrentException(QObject* sender) noexcept;

// Runs an event of sender's.
template <class Code>
void Dispatch(QObject* sender, Code&& code) noexcept
{
    try {
        std::forward<Code>(code)();
    } catch (...) {
        HandleCurrentException(sender);
    }
}

// Runs code on no control's behalf.
template <class Code>
void Dispatch(Code&& code) noexcept
{
    Dispatch(nullptr, std::forward<Code>(code));
}
