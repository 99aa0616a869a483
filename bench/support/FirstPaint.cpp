/*
 * Installs an event filter on the application that waits for a paint event of a top-level widget,
 * then takes itself off and queues the given code on the event loop with that widget.
 */
#include "bench/support/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace {

// Watches every event of the program for the first paint of a window.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QObject* parent, std::function<void(QWidget&)> code) : QObject(parent), FCode(std::move(code)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            // Taken off before the code is queued, so that later paints do not queue it again.
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [code = FCode, widget] { code(*widget); }, Qt::QueuedConnection);
        }
        // The event still goes on to its receiver, so the paint itself takes place.
        return false;
    }

private:
    std::function<void(QWidget&)> FCode;
};

} // namespace

void CallAtFirstPaint(std::function<void(QWidget& window)> code)
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(application, std::move(code)));
}
