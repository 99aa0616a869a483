/*
 * Rethrows the exception being handled to sort it by type, then passes it to the application
 * object or prints it.
 */
#include "platform/application/Dispatch.h"

#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"

#include <cstdio>
#include <exception>

namespace {

void Handle(const std::exception& error)
{
    if (Application)
        Application->HandleException(error);
    else
        std::fprintf(stderr, "%s.\n", error.what());
}

} // namespace

void HandleCurrentException() noexcept
{
    try {
        // With no exception being handled, a bare throw would end the program.
        throw;
    } catch (const std::exception& error) {
        Handle(error);
    } catch (...) {
        Handle(Exception("Unknown error"));
    }
}
