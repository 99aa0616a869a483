/*
 * Keeps the one error handler of the process and passes errors to it, or to standard error while
 * none is installed.
 */
#include "platform/events/Dispatch.h"

#include "platform/errors/Exceptions.h"

#include <cstdio>

namespace {

TExceptionHandler& Handler()
{
    static TExceptionHandler handler;
    return handler;
}

void Handle(const std::exception& error)
{
    if (Handler())
        Handler()(error);
    else
        std::fprintf(stderr, "%s.\n", error.what());
}

} // namespace

void SetExceptionHandler(TExceptionHandler handler)
{
    Handler() = std::move(handler);
}

void HandleCurrentException() noexcept
{
    try {
        // Rethrown to learn the type of the error being handled; with none being handled, this
        // line would end the program.
        throw;
    } catch (const std::exception& error) {
        Handle(error);
    } catch (...) {
        Handle(Exception("Unknown error"));
    }
}
