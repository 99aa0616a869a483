#include "app/EntryNotice.h"

#include "app/ListFile.h"
#include "platform/controls/TWinControl.h"
#include "platform/lists/TStrings.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QChar>
#include <QPointer>
#include <QString>
#include <QToolTip>

#include <algorithm>
#include <iterator>

namespace {

// The character as the notice names it.
QString CharacterName(char32_t character)
{
    const auto* unkept = std::find_if(std::begin(ListFileCannotKeep), std::end(ListFileCannotKeep),
                                      [character](const TUnkeptCharacter& c) { return c.Character == character; });
    if (unkept != std::end(ListFileCannotKeep))
        return QString::fromLatin1(unkept->Name);
    if (QChar::isLetterOrNumber(character) || QChar::isPunct(character) || QChar::isSymbol(character))
        return u'"' + QString::fromUcs4(&character, 1) + u'"';
    return QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
}

QString LengthNotice()
{
    return QStringLiteral("Only the first %1 characters are kept.").arg(TStrings::MaxTextLength);
}

// The tooltip window on the screen, if one shows.
QWidget* ShownToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            return window;
    return nullptr;
}

// The notice as a screen reader meets it while its tooltip shows: a notification named by its
// text, in the field's window. Orca, with its default settings, reads no tooltips but speaks a
// notification as it shows; and Qt does not report a tooltip window's showing at all. (A change
// of the field's accessible description, which Orca speaks too, reaches it from Qt 6.4 without
// its text.)
class TNoticeAccessible final : public QAccessibleObject {
public:
    TNoticeAccessible(QObject& notice, QWidget& field, const QString& text)
        : QAccessibleObject(&notice), FField(&field), FText(text)
    {
    }

    QWindow* window() const override { return FField ? FField->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FField ? QAccessible::queryAccessibleInterface(FField->window()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? FText : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> FField;
    QString FText;
};

// A notice while its tooltip shows: reported shown to assistive technology when it is made, and
// hidden when the tooltip goes, or a newer notice takes its place.
class TShownNotice final : public QObject {
public:
    TShownNotice(QWidget& field, QWidget& toolTip, const QString& text)
        : QObject(&field), FAccessible(new TNoticeAccessible(*this, field, text))
    {
        // The interface goes with this object.
        QAccessible::registerAccessibleInterface(FAccessible);
        toolTip.installEventFilter(this);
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

// The notice on show, the one before it taken down.
void ReportNotice(QWidget& field, QWidget& toolTip, const QString& notice)
{
    static QPointer<TShownNotice> shown;
    delete shown;
    shown = new TShownNotice(field, toolTip, notice);
}

// Shows the notice in a tooltip at the field, under its text cursor, and within the field's
// width where it fits: the tooltip would otherwise run out of the window at a cursor near the
// field's right edge, or past it (the line edit scrolls its text to the cursor only when it next
// paints, so right after a paste it reports a cursor beyond its edge).
void ShowNotice(TWinControl& field, const QString& notice)
{
    QWidget* window = field.Handle();
    const QRect cursor = window->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at(std::clamp(cursor.center().x(), 0, window->width() - 1),
                    std::clamp(cursor.center().y(), 0, window->height() - 1));
    QToolTip::showText(window->mapToGlobal(at), notice, window);
    QWidget* toolTip = ShownToolTip();
    if (!toolTip)
        return;
    const QRect fieldArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect shown = toolTip->frameGeometry();
    if (shown.right() > fieldArea.right())
        toolTip->move(std::max(fieldArea.left(), fieldArea.right() + 1 - shown.width()), shown.y());
    ReportNotice(*window, *toolTip, notice);
}

} // namespace

void SayRefused(TWinControl& field, char32_t character)
{
    QApplication::beep();
    ShowNotice(field, CharacterName(character) + QStringLiteral(" cannot be kept in the phone list file."));
}

void SayLengthKept(TWinControl& field, std::size_t length)
{
    if (length > TStrings::MaxTextLength)
        ShowNotice(field, LengthNotice());
    else if (QToolTip::isVisible() && QToolTip::text() == LengthNotice())
        QToolTip::hideText();
}
