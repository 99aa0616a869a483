#pragma once
// The one place where the platform calls into the system's code. Every event that the
// platform delivers (a click, or any other notification the system is given) runs through
// Dispatch, which catches every error that leaves the system's code and hands it to the
// application object (TApplication::HandleException), so that no exception ever crosses Qt's
// event loop; the loop then goes on.
//
// Qt callbacks that call the system's code and that the system connects itself (a queued call,
// a timer) go through Dispatch as well, e.g. TApplication::Post.

#include <utility>

// Hands the error being handled (inside a catch block) to the application object: any
// std::exception, the platform's Exception among them, shows its message; anything else shows
// "Unknown error". With no application object the message goes to standard error.
void HandleCurrentException() noexcept;

template <class Code>
void Dispatch(Code&& code) noexcept
{
    try {
        std::forward<Code>(code)();
    } catch (...) {
        HandleCurrentException();
    }
}
