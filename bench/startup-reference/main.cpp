// The startup benchmark's reference: the smallest Qt Widgets program that shows an empty window
// of the phone list window's client size. It reports its first paint through the same switch
// and the same code as the phone list program.

#include "app/FirstPaintExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("phone list");
    window.setFixedSize(573, 175);
    ExitAfterFirstPaintWhenAsked(&window);
    window.show();
    return application.exec();
}
