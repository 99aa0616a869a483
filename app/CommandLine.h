#pragma once
// The program's command line: its own options beside Qt's, what each asks for, the help and
// version texts and the exit codes. Nothing here needs a display, so that --help, --version and
// --list-folder work on a machine without one.

#include <QString>
#include <QStringList>

// The program's name, as the user types it.
inline constexpr char ProgramName[] = "phonelist";
// The program's id on the desktop: its menu entry's file name without ".desktop".
inline constexpr char DesktopFileName[] = PHONELIST_APP_ID;
inline constexpr char ProgramVersion[] = PHONELIST_VERSION;

// The program's exit codes, as --help and the manual page list them.
enum TExitCode : int {
    ExitClosed = 0,         // the window was closed
    ExitNoWindow = 1,       // no usable display, or the window could not be made (--list-folder: no folder)
    ExitBadCommandLine = 2, // an option or argument the program does not take
    ExitListInUse = 3,      // the list is open in another phone list window
};

struct TCommandLine {
    enum TRequest { Window, Help, Version, ListFolder, BadArguments };
    TRequest Request = Window;
    // For BadArguments: one line naming what is wrong, without the program's name.
    QString Error;
    // The display and the platform named by Qt's own options -display and -platform (empty
    // when not given); Qt itself takes them from the arguments.
    QString Display;
    QString Platform;
};

// Reads the arguments, the program's path first. Qt's own options (-platform, -display, -style
// and the like) are accepted and left to Qt.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The arguments of main as text, in the local 8-bit encoding.
QStringList ArgumentsOf(int argc, char** argv);

// The usage, the options and the exit codes, as --help prints them.
QString HelpText();
// "phonelist 1.0.0".
QString VersionText();
