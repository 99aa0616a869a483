// The reference model of a phone list session, which the random session holds the program to.
#include "tests/app/SessionModel.h"

#include "platform/lists/TStrings.h"
#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace {

std::optional<std::string> InCodePage(const std::string& entry)
{
    return UnicodeToAnsi(QString::fromStdString(entry));
}

} // namespace

const std::vector<SessionCommand> SessionCommands = {
    {"Button1", &SessionModel::SortAscending, 7}, {"Button2", &SessionModel::SortDescending, 7},
    {"Button3", &SessionModel::Add, 22},          {"Button4", &SessionModel::Delete, 12},
    {"Button5", &SessionModel::Load, 4},
};

SessionModel::SessionModel(std::vector<std::string> file) : FEntries(file), FFile(std::move(file)) {}

// The list box's binary insertion puts each item in front of the items that compare equal to
// it, so runs of equal items come out reversed. The locale comparison calls only identical
// texts equal, so a reversed run looks the same as the run: a plain sort by the comparison
// gives the texts in the list box's order.
SessionOutcome SessionModel::SortAscending()
{
    std::sort(FEntries.begin(), FEntries.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    FSelected = -1;
    return {};
}

SessionOutcome SessionModel::SortDescending()
{
    std::sort(FEntries.begin(), FEntries.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(b.c_str(), a.c_str()) < 0; });
    FSelected = -1;
    return {};
}

SessionOutcome SessionModel::Add()
{
    const std::u32string characters = QString::fromStdString(FEntry).toStdU32String();
    FEntries.push_back(QString::fromStdU32String(characters.substr(0, TStrings::MaxTextLength)).toStdString());
    FFile = FEntries;
    const bool turns = !FUtf8 && !std::all_of(FFile.begin(), FFile.end(), [](const std::string& entry) {
        return InCodePage(entry).has_value();
    });
    FUtf8 = FUtf8 || turns;
    FTurnsIntoUtf8 += turns ? 1 : 0;
    return {.Saved = true, .Box = turns};
}

std::vector<std::string> SessionModel::FileLines() const
{
    if (FUtf8)
        return FFile;
    std::vector<std::string> lines;
    for (const std::string& entry : FFile)
        lines.push_back(*InCodePage(entry));
    return lines;
}

SessionOutcome SessionModel::Delete()
{
    if (FSelected < 0)
        return {.Saved = false, .Box = true};
    FEntries.erase(FEntries.begin() + FSelected);
    FSelected = -1;
    FFile = FEntries;
    return {.Saved = true, .Box = false};
}

SessionOutcome SessionModel::Load()
{
    FEntries = FFile;
    FSelected = -1;
    // A file in UTF-8 reads as UTF-8 only while it holds a character beyond ASCII; one of ASCII
    // alone reads, and is saved again, in the code page.
    FUtf8 = FUtf8 && std::any_of(FFile.begin(), FFile.end(), [](const std::string& entry) {
                return std::any_of(entry.begin(), entry.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            });
    return {};
}
