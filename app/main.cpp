// The phone list program, in the order of its start: maps drive C:, answers the command line
// (--help, --version and --list-folder end here), makes a file size limit an error, opens the
// window system and Qt's translations, takes the lock on the list (a second start on the same
// list ends here, after asking the open window to come to the front), makes the main window from
// its stored description and loads the list into it, answers later second starts, and runs the
// message loop until the window is closed. Nothing is saved on the way out: every add and delete
// saved already. The options and exit codes are those of CommandLine.h.

#include "app/CommandLine.h"
#include "app/ListDrive.h"
#include "app/ListFile.h"
#include "app/OpenWindow.h"
#include "app/QtTranslations.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "app/TListLock.h"
#include "app/WindowSystem.h"
#include "platform/application/TApplication.h"
#include "platform/files/DosPath.h"
#include "platform/files/FileSizeLimit.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int PrintListFolder()
{
    const std::optional<QString> folder = DosPathToHost(ListFolderPath());
    if (!folder) {
        if (const char* variable = FindDriveC().NotAFileName)
            std::fprintf(stderr, "%s: %s is not a file name in this system's encoding\n", ProgramName, variable);
        else
            std::fprintf(stderr, "%s: there is no folder for the list: set %s or HOME\n", ProgramName, DriveCVariable);
        return ExitNoWindow;
    }
    std::printf("%s\n", QFile::encodeName(*folder).constData());
    return ExitClosed;
}

// What a second start's request does: the window comes to the front. On Wayland a program may
// activate its window only with an activation token, which the second start passes on when the
// desktop gave it one; without one the window cannot say it is in front.
bool BringForm1ToFront(const QByteArray& activationToken)
{
    Form1->BringToFront(activationToken);
    return !activationToken.isEmpty() || QGuiApplication::platformName() != QLatin1String("wayland");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(ProgramVersion);
    // The window and the menu entry that started it are one application on the desktop.
    QGuiApplication::setDesktopFileName(DesktopFileName);
    MapDriveC();

    const TCommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    switch (commandLine.Request) {
    case TCommandLine::Help:
        std::fputs(HelpText().toLocal8Bit().constData(), stdout);
        return ExitClosed;
    case TCommandLine::Version:
        std::printf("%s\n", VersionText().toLocal8Bit().constData());
        return ExitClosed;
    case TCommandLine::ListFolder:
        return PrintListFolder();
    case TCommandLine::BadArguments:
        std::fprintf(stderr, "%s: %s\n%s", ProgramName, commandLine.Error.toLocal8Bit().constData(),
                     HelpText().toLocal8Bit().constData());
        return ExitBadCommandLine;
    case TCommandLine::Window:
        break;
    }

    // A file size limit makes a save fail with "Stream write error" instead of ending the program.
    MakeFileSizeLimitAnError();
    const std::unique_ptr<QApplication> qtApplication = OpenWindowSystem(argc, argv, commandLine);
    if (!qtApplication)
        return ExitNoWindow;
    LoadQtTranslations(*qtApplication);
    TApplication application;
    TListLock lock;
    if (!OpenListAlone(lock))
        return ExitListInUse;
    StartUp();
    // A second start on this list asks this window to come to the front.
    std::unique_ptr<TOpenWindowServer> openWindow;
    if (const std::optional<QString> socket = lock.OpenWindowSocket(); socket && Form1)
        openWindow = std::make_unique<TOpenWindowServer>(*socket, BringForm1ToFront);
    return Application->Run();
}
