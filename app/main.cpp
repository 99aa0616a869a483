// The phone list program: the application object creates the main window from its stored
// description and runs the message loop until the window is closed. Nothing is saved on the
// way out; the exit code is 0.

#include "FirstPaintExit.h"
#include "StartUp.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    TApplication application;
    StartUp();
    if (Form1)
        ExitAfterFirstPaintWhenAsked(Form1->Handle());
    return Application->Run();
}
