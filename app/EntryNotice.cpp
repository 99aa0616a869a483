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

// Tells a screen reader that the tooltip is showing, so that it reads the notice (the
// tooltip's accessible name is its text): Qt does not report a tooltip window's showing itself.
void ReportToolTipShown()
{
    if (!QAccessible::isActive())
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::ToolTip && window->isVisible()) {
            QAccessibleEvent shown(window, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        }
    }
}

// Shows the notice in a tooltip at the field, where its text cursor is.
void ShowNotice(TWinControl& field, const QString& notice)
{
    QWidget* window = field.Handle();
    const QRect cursor = window->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QToolTip::showText(window->mapToGlobal(cursor.center()), notice, window);
    ReportToolTipShown();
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
