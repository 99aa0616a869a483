#include "app/FirstPaintExit.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Watches the window for its first paint event. The report is queued, so that it runs once
// that paint has reached the screen.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void ExitAfterFirstPaintWhenAsked(QWidget* window)
{
    if (std::getenv("PHONELIST_EXIT_AFTER_FIRST_PAINT"))
        new FirstPaintWatcher(window);
}
