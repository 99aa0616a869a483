#include "app/EntryNotice.h"

#include "app/EntryCharacters.h"
#include "platform/controls/AccessibleNotice.h"
#include "platform/controls/TWinControl.h"
#include "platform/lists/TStrings.h"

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
    ShowAccessibleNotice(*window, notice, toolTip);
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
