#include "platform/events/Dispatch.h"

#include "platform/errors/Exceptions.h"

#include <cstdio>

namespace {

TExceptionHandler& Handler()
{
    static TExceptionHandler handler;
    return handler;
}

void Handle(const std::exception& error, QObject* sender)
{
    if (Handler())
        Handler()(error, sender);
    else
        std::fprintf(stderr, "%s.\n", error.what());
}

} // namespace

void SetExceptionHandler(TExceptionHandler handler)
{
    Handler() = std::move(handler);
}

void HandleCurrentException(QObject* sender) noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        Handle(error, sender);
    } catch (...) {
        Handle(Exception("Unknown error"), sender);
    }
}
