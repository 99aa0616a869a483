// Where the tests find the list file and what is kept beside it, from the program's DOS paths.
#include "tests/support/ListFilePaths.h"

#include "app/ListBackups.h"
#include "app/ListFile.h"

#include <algorithm>
#include <cctype>
#include <regex>

std::string OnDriveC(std::string_view dosPath)
{
    // Cuts off the drive letter, the colon and the first backslash without looking at them; a path
    // shorter than three characters makes substr throw std::out_of_range.
    std::string relative(dosPath.substr(3));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::transform(relative.begin(), relative.end(), relative.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return relative;
}

std::string NameOf(std::string_view dosPath)
{
    const std::string relative = OnDriveC(dosPath);
    // For a file in the drive's top rfind finds no slash and gives npos, which plus 1 wraps to 0,
    // so the whole name is kept.
    return relative.substr(relative.rfind('/') + 1);
}

std::string ListFolderOnDrive()
{
    return OnDriveC(ListFolderPath());
}

std::string ListFileOnDrive()
{
    return OnDriveC(ListFilePath);
}

std::string ListBackupOnDrive()
{
    return OnDriveC(ListBackupPath());
}

std::string ListOlderBackupOnDrive(int n)
{
    return OnDriveC(ListOlderBackupPath(n));
}

std::string ListLockOnDrive()
{
    return ListFolderOnDrive() + "/." + NameOf(ListFilePath) + ".lock";
}

std::string SaveLeftoverPattern(std::string_view dosPath)
{
    const std::string relative = OnDriveC(dosPath);
    const std::size_t slash = relative.rfind('/') + 1;
    const auto literal = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    };
    // The two parts are escaped separately so that the dot can go between them: "c:\A\B.TXT" gives
    // a/\.b\.txt\.~save-[0-9a-z]{12}.
    return literal(relative.substr(0, slash)) + "\\." + literal(relative.substr(slash)) + "\\.~save-[0-9a-z]{12}";
}
