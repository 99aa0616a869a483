#include "platform/controls/TEdit.h"

#include "platform/controls/EditWindow.h"
#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"
#include "platform/text/CodePage.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <limits>

TEdit::TEdit(QObject* owner) : TWinControl(owner) {}

void TEdit::SetText(const std::string& text)
{
    if (text == FText)
        return;
    FText = text;
    if (auto* edit = static_cast<QLineEdit*>(AllocatedHandle())) {
        // A text set in code is neither the user's change nor a refused edit of theirs.
        const QSignalBlocker blocker(edit);
        edit->setText(AnsiToUnicode(FText));
    }
    Change();
}

bool TEdit::AcceptsChar(char32_t character) const
{
    // Beyond 16 bits nothing is in the code page.
    if (character > 0xFFFF || !UnicodeCharToAnsi(static_cast<char16_t>(character)))
        return false;
    return !FCharFilter || FCharFilter(character);
}

void TEdit::Change()
{
    if (FOnChange)
        FOnChange(this);
}

void TEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.Style |= WS_BORDER | WS_TABSTOP;
}

QWidget* TEdit::CreateWindowHandle(const TCreateParams& params, QWidget* parent)
{
    auto* edit = new TEditWindow(*this, AnsiToUnicode(FText), parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(params.Style & WS_BORDER);
    edit->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Every change of the line edit's text ends here, however it came: typing, pasting,
    // dropping or an input method (the accessibility interface checks its edits before it
    // makes them, see EditWindow.h). So the check is made here, on the text as it now stands.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) { TakeText(*edit, text); });
    // Where a refused edit puts the cursor back to: the line edit moves it only after the text.
    FCursorPosition = edit->cursorPosition();
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, this,
                     [this](int, int position) { FCursorPosition = position; });
    return edit;
}

std::optional<char32_t> TEdit::FirstRefused(const QString& text) const
{
    for (const char32_t character : text.toUcs4())
        if (!AcceptsChar(character))
            return character;
    return std::nullopt;
}

bool TEdit::TakesText(const QString& text)
{
    const std::optional<char32_t> refused = FirstRefused(text);
    if (refused && FOnRefuse)
        Dispatch([&] { FOnRefuse(this, *refused); });
    return !refused;
}

void TEdit::TakeText(QLineEdit& edit, const QString& text)
{
    if (!TakesText(text)) {
        // The edit is undone whole: the line edit shows the text as it was, and reports that
        // as a change of its text after the edit's own report, so that a screen reader's copy
        // is right again. The undo history goes with it (the line edit keeps none across a
        // text set as a whole).
        const QSignalBlocker blocker(&edit);
        edit.setText(AnsiToUnicode(FText));
        edit.setCursorPosition(FCursorPosition);
        return;
    }
    // Every character is in the code page now.
    std::string ansi = *UnicodeToAnsi(text);
    if (ansi == FText)
        return;
    FText = std::move(ansi);
    Dispatch([this] { Change(); });
}
