#include "platform/controls/AccessibleNotice.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

// The notice as a screen reader meets it: a notification named by its text, in the window of
// the widget it was given at.
class TNoticeAccessible final : public QAccessibleObject {
public:
    TNoticeAccessible(QObject& notice, QWidget& at, const QString& text)
        : QAccessibleObject(&notice), FAt(&at), FText(text)
    {
    }

    QWindow* window() const override { return FAt ? FAt->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FAt ? QAccessible::queryAccessibleInterface(FAt->window()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? FText : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> FAt;
    QString FText;
};

// A notice while it is up: reported shown when it is made, and hidden when it goes.
class TShownNotice final : public QObject {
public:
    TShownNotice(QWidget& at, const QString& text, QWidget* during)
        : QObject(&at), FAccessible(new TNoticeAccessible(*this, at, text))
    {
        // The interface goes with this object.
        QAccessible::registerAccessibleInterface(FAccessible);
        if (during)
            during->installEventFilter(this);
        Report(QAccessible::ObjectShow);
    }
    ~TShownNotice() override { Report(QAccessible::ObjectHide); }

    TShownNotice(const TShownNotice&) = delete;
    TShownNotice& operator=(const TShownNotice&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Destroy) {
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void Report(QAccessible::Event type)
    {
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent event(FAccessible, type);
        QAccessible::updateAccessibility(&event);
    }

    TNoticeAccessible* FAccessible;
};

} // namespace

void ShowAccessibleNotice(QWidget& at, const QString& text, QWidget* during)
{
    static QPointer<TShownNotice> shown;
    delete shown;
    shown = new TShownNotice(at, text, during);
}
