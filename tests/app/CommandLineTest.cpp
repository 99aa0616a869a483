// The program's command line: its own options read, Qt's left to Qt, and the help it prints.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// One row gives the arguments and all four results expected from them, so a row also pins what
// must stay empty: "-style fusion" is accepted yet shows up in neither Display nor Platform.
struct TCommandLineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    QStringList Arguments;
    TCommandLine::TRequest Request;
    // The whole message, compared exactly; empty in each row whose Request is not BadArguments.
    QString Error;
    QString Display;
    QString Platform;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// row's type; without it a failing row would be printed as raw bytes.
void PrintTo(const TCommandLineCase& row, std::ostream* out)
{
    *out << row.Name;
}

class CommandLine : public testing::TestWithParam<TCommandLineCase> {};

TEST_P(CommandLine, ReadsTheProgramsOptionsAndLeavesQtsToQt)
{
    const TCommandLineCase& row = GetParam();
    // The program's name goes first, as in argv, and must not count as an argument: the row
    // "nothing" passes {"phonelist"} alone and expects Window with no error.
    const TCommandLine commandLine = ParseCommandLine(QStringList{"phonelist"} + row.Arguments);
    EXPECT_EQ(commandLine.Request, row.Request);
    EXPECT_EQ(commandLine.Error, row.Error);
    EXPECT_EQ(commandLine.Display, row.Display);
    EXPECT_EQ(commandLine.Platform, row.Platform);
}

using T = TCommandLine;
// The rows also fix which request wins. Help beats version even when it comes second, and an
// unknown option beats help. After "--", "--help" is a plain argument and so an error.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLine,
    testing::Values(
        TCommandLineCase{"nothing", {}, T::Window, "", "", ""},
        TCommandLineCase{"help", {"--help"}, T::Help, "", "", ""},
        TCommandLineCase{"help_short", {"-h"}, T::Help, "", "", ""},
        TCommandLineCase{"version", {"--version"}, T::Version, "", "", ""},
        TCommandLineCase{"version_short", {"-v"}, T::Version, "", "", ""},
        TCommandLineCase{"help_before_version", {"--version", "--help"}, T::Help, "", "", ""},
        TCommandLineCase{"list_folder", {"--list-folder"}, T::ListFolder, "", "", ""},
        TCommandLineCase{"qt_platform", {"-platform", "offscreen"}, T::Window, "", "", "offscreen"},
        TCommandLineCase{"qt_platform_joined", {"--platform=offscreen"}, T::Window, "", "", "offscreen"},
        TCommandLineCase{"qt_display_and_others",
                         {"-display", ":5", "-style", "fusion", "-reverse", "-qwindowtitle", "x y"},
                         T::Window,
                         "",
                         ":5",
                         ""},
        // A Qt option's value is its own, never one of the program's options.
        TCommandLineCase{"qt_value_like_an_option", {"-stylesheet", "--help"}, T::Window, "", "", ""},
        TCommandLineCase{"unknown", {"--bogus"}, T::BadArguments, "Unknown option 'bogus'.", "", ""},
        TCommandLineCase{"unknown_single_dash", {"-p", "-l"}, T::BadArguments, "Unknown options: p, l.", "", ""},
        TCommandLineCase{
            "unknown_beside_help", {"--help", "--bogus"}, T::BadArguments, "Unknown option 'bogus'.", "", ""},
        TCommandLineCase{"missing_value", {"-display"}, T::BadArguments, "Missing value after '-display'.", "", ""},
        TCommandLineCase{"unexpected_value",
                         {"--list-folder=x"},
                         T::BadArguments,
                         "Unexpected value after '--list-folder'.",
                         "",
                         ""},
        TCommandLineCase{"argument",
                         {"list.dat"},
                         T::BadArguments,
                         "Unexpected argument 'list.dat': the program takes none.",
                         "",
                         ""},
        TCommandLineCase{"argument_after_dashes",
                         {"--", "--help"},
                         T::BadArguments,
                         "Unexpected argument '--help': the program takes none.",
                         "",
                         ""}),
    [](const testing::TestParamInfo<TCommandLineCase>& info) { return std::string(info.param.Name); });

TEST(CommandLineHelp, NamesTheCommandTheOptionsAndEveryExitCodeButNotQtsOptions)
{
    const QString help = HelpText();
    EXPECT_TRUE(help.startsWith("Usage: phonelist [options]\n")) << help.toStdString();
    // The option strings stop at the space after the name, leaving the description free to change.
    // The exit code strings have a line break at both ends, so each must be a whole line, the last
    // one included.
    for (const char* line : {"  -h, --help ", "  -v, --version ", "  --list-folder ", "\n  0  the window was closed\n",
                             "\n  1  no usable display, or the window could not be made\n",
                             "\n  2  a bad command line\n", "\n  3  the list is open in another phone list window\n"})
        EXPECT_TRUE(help.contains(line)) << line;
    // A substring search, so "-stylesheet" in the help would fail it too.
    EXPECT_FALSE(help.contains("-style")) << help.toStdString();
}

} // namespace
