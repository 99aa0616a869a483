// The phone list program: the application object creates the main window from its stored
// description and runs the message loop until the window is closed. Nothing is saved on the
// way out; the exit code is 0.

#include "app/FirstPaintExit.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "platform/application/TApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "phonelist: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "to run it on a virtual one: xvfb-run -a phonelist\n");
        return 1;
    }
    QApplication qtApplication(argc, argv);
    TApplication application;
    StartUp();
    if (Form1)
        ExitAfterFirstPaintWhenAsked(Form1->Handle());
    return Application->Run();
}
