// Environment variables set or unset for as long as the object lives, then restored.
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

void ScopedEnvironment::Set(const char* name, const char* value)
{
    // Only a name's first Set saves; a second would record the test's own value as the earlier
    // one.
    if (!FSaved.contains(name)) {
        const char* old = std::getenv(name);
        FSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : FSaved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}
