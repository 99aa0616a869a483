#include "platform/controls/TEdit.h"

#include "platform/controls/TEditWindow.h"
#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"
#include "platform/text/Utf8.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <limits>
#include <utility>

namespace {

// Refuses every edit of the line edit's own (typing, pasting, dropping, an input method) that
// would bring in a character the entry field does not allow. It never changes a text (no
// fixup), so the line edit takes an edit whole or undoes it exactly, its undo history kept. It
// keeps what it refused, for the field to report when the line edit gives the edit up.
class TEditValidator final : public QValidator {
public:
    TEditValidator(const TEdit& field, QObject* parent) : QValidator(parent), FField(field) {}

    State validate(QString& input, int&) const override
    {
        const std::optional<char32_t> refused = FField.FirstDisallowed(input);
        if (!refused)
            return Acceptable;
        FRefused = {input, *refused};
        return Invalid;
    }

    // The text of the last edit refused and its first character refused, once.
    struct TRefused {
        QString Text;
        char32_t Character;
    };
    std::optional<TRefused> TakeRefused() { return std::exchange(FRefused, std::nullopt); }

private:
    const TEdit& FField;
    mutable std::optional<TRefused> FRefused;
};

// The line edit reports a refused edit's changes to accessibility as it makes them, and not
// their undoing: so a screen reader hears the text put back to the one before the edit, and
// its copy is right again.
void ReportUndone(QLineEdit& edit, const QString& refusedText, const QString& textBefore, int cursorBefore)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(&edit, 0, refusedText, textBefore);
    event.setCursorPosition(cursorBefore);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TEdit::TEdit(QObject* owner) : TWinControl(owner) {}

void TEdit::SetText(const std::string& text)
{
    if (text == FText)
        return;
    FText = text;
    if (auto* edit = static_cast<QLineEdit*>(AllocatedHandle())) {
        // A text set in code is neither the user's change nor a refused edit of theirs.
        const QSignalBlocker blocker(edit);
        edit->setText(Utf8ToQString(FText));
    }
    Change();
}

bool TEdit::IsAllowed(char32_t character) const
{
    if (QChar::isSurrogate(character))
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
    auto* edit = new TEditWindow(*this, Utf8ToQString(FText), parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(params.Style & WS_BORDER);
    edit->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    auto* validator = new TEditValidator(*this, edit);
    edit->setValidator(validator);
    // The line edit's own edits that the validator refused (the accessible interface puts its
    // edits to the rule before it makes them, see TEditWindow.h).
    QObject::connect(edit, &QLineEdit::inputRejected, this, [this, edit, validator] {
        if (const std::optional<TEditValidator::TRefused> refused = validator->TakeRefused()) {
            // The line edit undoes the edit to the text before it, which is Text.
            ReportUndone(*edit, refused->Text, Utf8ToQString(FText), FCursorPosition);
            ReportRefused(refused->Character);
        }
    });
    // Every change of the line edit's text ends here, a text set on it directly too, which
    // the validator sees and refuses, but cannot keep out: the rule is put once more to the
    // text as it now stands.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
        if (FirstDisallowed(text))
            PutWindowTextBack(*edit);
        else
            AdoptWindowText(text);
    });
    // Where a refused text puts the cursor back to: the line edit moves it only after the text.
    FCursorPosition = edit->cursorPosition();
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, this,
                     [this](int, int position) { FCursorPosition = position; });
    return edit;
}

std::optional<char32_t> TEdit::FirstDisallowed(const QString& text) const
{
    // By code units, as toUcs4 would make an unpaired surrogate U+FFFD, which is a character.
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t character = text[at].unicode();
        if (QChar::isHighSurrogate(character) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        }
        if (!IsAllowed(character))
            return character;
    }
    return std::nullopt;
}

void TEdit::ReportRefused(char32_t character)
{
    if (FOnRefuse)
        Dispatch(this, [&] { FOnRefuse(this, character); });
}

void TEdit::PutWindowTextBack(QLineEdit& edit)
{
    // Only a text set on the line edit directly comes here: the validator has refused it
    // already, and the line edit keeps it all the same. Undone whole (a text set as a whole
    // keeps no undo history anyway).
    const QSignalBlocker blocker(&edit);
    edit.setText(Utf8ToQString(FText));
    edit.setCursorPosition(FCursorPosition);
}

void TEdit::AdoptWindowText(const QString& text)
{
    // Every character is allowed, so none is an unpaired surrogate.
    std::string utf8 = QStringToUtf8(text);
    if (utf8 == FText)
        return;
    FText = std::move(utf8);
    Dispatch(this, [this] { Change(); });
}
