#pragma once
// Sets or unsets environment variables for as long as the object lives, restoring each one's
// earlier value (or its absence) after.

#include <map>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets the variable to value; a null value unsets it.
    void Set(const char* name, const char* value);

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};
