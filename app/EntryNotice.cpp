#include "app/EntryNotice.h"

#include "app/ListFile.h"
#include "platform/controls/TWinControl.h"
#include "platform/lists/TStrings.h"

#include <QAccessible>
#include <QApplication>
#include <QChar>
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

// Sets the field's accessible description, and says so to a screen reader.
void SetDescription(QWidget& field, const QString& description)
{
    field.setAccessibleDescription(description);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(&field, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Takes the field's accessible description down again when the tooltip that showed it goes.
class TDescriptionWhileShown final : public QObject {
public:
    TDescriptionWhileShown(QWidget& field, QWidget& toolTip) : QObject(&field), FField(field)
    {
        toolTip.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Destroy) {
            SetDescription(FField, {});
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& FField;
};

// Tells a screen reader the notice. A screen reader that reads tooltips hears the tooltip
// shown (its accessible name is its text): Qt does not report a tooltip window's showing
// itself. Orca, by default, reads no tooltips, but speaks a change of the focused field's
// description: the field carries the notice as its description while the tooltip shows. It
// is emptied first, so that the same notice twice is a change twice.
void ReportNotice(QWidget& field, const QString& notice)
{
    QWidget* toolTip = ShownToolTip();
    if (!toolTip)
        return;
    SetDescription(field, {});
    SetDescription(field, notice);
    new TDescriptionWhileShown(field, *toolTip);
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(toolTip, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

// Shows the notice in a tooltip at the field, where its text cursor is; inside the field when
// the cursor is beyond its edge (the line edit scrolls its text to the cursor only when it next
// paints, so right after a paste it reports a cursor past its right edge).
void ShowNotice(TWinControl& field, const QString& notice)
{
    QWidget* window = field.Handle();
    const QRect cursor = window->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at(std::clamp(cursor.center().x(), 0, window->width() - 1),
                    std::clamp(cursor.center().y(), 0, window->height() - 1));
    QToolTip::showText(window->mapToGlobal(at), notice, window);
    ReportNotice(*window, notice);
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
