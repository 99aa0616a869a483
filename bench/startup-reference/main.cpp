// The startup benchmark's reference: the smallest Qt Widgets program that shows an empty window
// of the phone list window's client size. Like the phone list under the benchmark's switch, it
// writes "painted" to standard output once its window has been painted for the first time, and
// quits.

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPainted)
            return;
        FPainted = true;
        // Queued, so that it runs once this paint has reached the screen.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                std::puts("painted");
                std::fflush(stdout);
                QApplication::quit();
            },
            Qt::QueuedConnection);
    }

private:
    bool FPainted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    EmptyWindow window;
    window.setWindowTitle("phone list");
    window.setFixedSize(573, 175);
    window.show();
    return application.exec();
}
