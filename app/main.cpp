// The phone list program: the application object creates the main window from its stored
// description and runs the message loop until the window is closed. Nothing is saved on the
// way out; the exit code is 0.
//
// "phonelist --list-folder" prints the host folder that stands for c:\tolmar, where the list is
// kept, and exits; it needs no display. The run command and an installer use it to prepare that
// folder.

#include "app/ListDrive.h"
#include "app/ListFile.h"
#include "app/ListLock.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "platform/application/TApplication.h"
#include "platform/files/DosPath.h"
#include "platform/files/FileSizeLimit.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the program has somewhere to show its window: a display, or a Qt platform chosen
// explicitly (such as offscreen). Without one Qt would abort.
bool HasDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

bool AskedForListFolder(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--list-folder") == 0)
            return true;
    return false;
}

int PrintListFolder()
{
    const std::optional<QString> folder = DosPathToHost(ListFolderPath);
    if (!folder) {
        std::fprintf(stderr, "phonelist: there is no folder for the list: set %s or HOME\n", DriveCVariable);
        return 1;
    }
    std::printf("%s\n", QFile::encodeName(*folder).constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    MapDriveC();
    if (AskedForListFolder(argc, argv))
        return PrintListFolder();
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "phonelist: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "to run it on a virtual one: xvfb-run -a phonelist\n");
        return 1;
    }
    MakeFileSizeLimitAnError();
    QApplication qtApplication(argc, argv);
    TApplication application;
    TListLock lock;
    if (!OpenListAlone(lock))
        return ExitListOpenElsewhere;
    StartUp();
    return Application->Run();
}
