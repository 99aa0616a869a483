// The startup benchmark's reference: the smallest Qt Widgets program that shows an empty window
// of the phone list window's client size. The benchmark has it report its first paint as it has
// the phone list program report it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("phone list");
    window.setFixedSize(573, 175);
    window.show();
    return application.exec();
}
