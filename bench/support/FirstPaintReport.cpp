// Loaded into a program by the startup benchmark (LD_PRELOAD), so that the program measured is
// the one that ships: as soon as the program's first window has been painted, it writes the line
// "painted" to standard output and quits. Any Qt Widgets program will do; it needs nothing of
// the program but Qt.

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>

namespace {

// Watches every event of the program for the first paint of a window. The report is queued, so
// that it runs once that paint has reached the screen.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// Runs when the program makes its application object.
void WatchForFirstPaint()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstPaint)
