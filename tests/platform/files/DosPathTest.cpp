#include "platform/files/DosPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Sets or unsets environment variables for the test's length, restoring them after.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value)
    {
        if (!FSaved.count(name)) {
            const char* old = std::getenv(name);
            FSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : FSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

std::optional<std::string> Host(std::string_view dosPath)
{
    const std::optional<QString> host = DosPathToHost(dosPath);
    return host ? std::optional<std::string>(host->toStdString()) : std::nullopt;
}

} // namespace

TEST(DosPath, MapsAbsolutePathsOnDriveCAndRefusesEverythingElse)
{
    ScopedEnvironment environment;
    environment.Set("PHONELIST_DRIVE_C", "/drive-c");
    const struct {
        std::string_view DosPath;
        std::optional<std::string> Host;
    } cases[] = {
        {"c:\\tolmar\\ruvo.dat", "/drive-c/tolmar/ruvo.dat"},
        {"C:\\TOLMAR\\Ruvo.Dat", "/drive-c/tolmar/ruvo.dat"},
        {"c:/tolmar/ruvo.dat", "/drive-c/tolmar/ruvo.dat"},
        {"c:\\a\\.\\b\\..\\ruvo.dat", "/drive-c/a/ruvo.dat"},
        {"c:\\\xC4RGER\\\xD6L.TXT", "/drive-c/\xC3\xA4rger/\xC3\xB6l.txt"}, // Windows-1252 to UTF-8
        {"c:\\..\\ruvo.dat", std::nullopt},
        {"c:\\a\\..\\..\\ruvo.dat", std::nullopt},
        {"c:ruvo.dat", std::nullopt},
        {"\\tolmar\\ruvo.dat", std::nullopt},
        {"tolmar\\ruvo.dat", std::nullopt},
        {"d:\\tolmar\\ruvo.dat", std::nullopt},
        {"c:\\", std::nullopt},
        {"c:\\tolmar\\", std::nullopt},
        {"c:\\tolmar\\\\ruvo.dat", std::nullopt},
        {"c:\\tol?mar\\ruvo.dat", std::nullopt},
        {"c:\\tolmar\\ruvo\tdat", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Host(c.DosPath), c.Host) << c.DosPath;
}

TEST(DosPath, DriveCDefaultsToTheUsersDataDirectory)
{
    ScopedEnvironment environment;
    environment.Set("PHONELIST_DRIVE_C", "");
    environment.Set("HOME", "/home/someone");
    environment.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(Host("c:\\x"), "/data/phonelist/c/x");
    environment.Set("XDG_DATA_HOME", "relative");
    EXPECT_EQ(Host("c:\\x"), "/home/someone/.local/share/phonelist/c/x");
    environment.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Host("c:\\x"), "/home/someone/.local/share/phonelist/c/x");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(Host("c:\\x"), std::nullopt);
}
