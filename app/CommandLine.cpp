#include "app/CommandLine.h"

#include "app/ListFile.h"
#include "platform/text/CodePage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

const QCommandLineOption HelpOption({"h", "help"}, "Prints this help and exits.");
const QCommandLineOption VersionOption({"v", "version"}, "Prints the program's version and exits.");
const QCommandLineOption ListFolderOption("list-folder",
                                          QString("Prints the folder that stands for %1, where the list is kept, "
                                                  "and exits. Needs no display.")
                                              .arg(AnsiToUnicode(ListFolderPath())));

// Qt's own options, which QApplication takes from the arguments after this parser has read them:
// known here so that they are not unknown options, and hidden from the help, which names only
// the two a user of this program may need.
const QCommandLineOption DisplayOption("display", "", "display");
const QCommandLineOption PlatformOption("platform", "", "platform");
const char* const QtOptionsWithValue[] = {
    "style",        "stylesheet", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session",    "geometry",           "name",          "visual", "qmljsdebugger",
};
const char* const QtSwitches[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

QCommandLineOption Hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

void AddOptions(QCommandLineParser& parser)
{
    // Qt's options start with a single dash and are words: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Keeps a phone list: one window with the list, an entry field and buttons\n"
                                     "to add, delete, load and sort the entries. Qt's own options are taken\n"
                                     "as well, such as -platform NAME and -display DISPLAY.");
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    parser.addOption(ListFolderOption);
    parser.addOption(Hidden(DisplayOption));
    parser.addOption(Hidden(PlatformOption));
    for (const char* name : QtOptionsWithValue)
        parser.addOption(Hidden(QCommandLineOption(name, "", "value")));
    for (const char* name : QtSwitches)
        parser.addOption(Hidden(QCommandLineOption(name)));
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    AddOptions(parser);
    TCommandLine commandLine;
    if (!parser.parse(arguments)) {
        commandLine.Request = TCommandLine::BadArguments;
        commandLine.Error = parser.errorText();
    } else if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        commandLine.Request = TCommandLine::BadArguments;
        commandLine.Error = QString("Unexpected argument '%1': the program takes none.").arg(extra.first());
    } else if (parser.isSet(HelpOption)) {
        commandLine.Request = TCommandLine::Help;
    } else if (parser.isSet(VersionOption)) {
        commandLine.Request = TCommandLine::Version;
    } else if (parser.isSet(ListFolderOption)) {
        commandLine.Request = TCommandLine::ListFolder;
    }
    commandLine.Display = parser.value(DisplayOption);
    commandLine.Platform = parser.value(PlatformOption);
    return commandLine;
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString HelpText()
{
    QCommandLineParser parser;
    AddOptions(parser);
    // The parser names the program after the running executable, which an installed program
    // reaches through its launcher: the usage names the command the user types.
    const QString text = parser.helpText();
    return QString("Usage: %1 [options]").arg(ProgramName) + text.mid(text.indexOf('\n')) +
        "\n"
        "Exit codes:\n"
        "  0  the window was closed\n"
        "  1  no usable display, or the window could not be made\n"
        "  2  a bad command line\n"
        "  3  the list is open in another phone list window\n";
}

QString VersionText()
{
    return QString("%1 %2").arg(ProgramName, ProgramVersion);
}
