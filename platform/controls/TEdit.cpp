#include "platform/controls/TEdit.h"

#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"
#include "platform/text/CodePage.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <limits>
#include <optional>
#include <utility>

namespace {

// Refuses every edit that would bring in a character the entry field does not take; it never
// changes a text (no fixup), so an edit is taken whole or not at all. It keeps the first
// character it refused, for the field to report once the line edit has undone the edit.
class TEditValidator final : public QValidator {
public:
    TEditValidator(const TEdit& field, QObject* parent) : QValidator(parent), FField(field) {}

    State validate(QString& input, int&) const override
    {
        for (const char32_t character : input.toUcs4()) {
            if (!FField.AcceptsChar(character)) {
                FRefused = character;
                return Invalid;
            }
        }
        return Acceptable;
    }

    // The character of the last edit refused, once.
    std::optional<char32_t> TakeRefused() { return std::exchange(FRefused, std::nullopt); }

private:
    const TEdit& FField;
    mutable std::optional<char32_t> FRefused;
};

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
    auto* edit = new QLineEdit(AnsiToUnicode(FText), parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    auto* validator = new TEditValidator(*this, edit);
    edit->setValidator(validator);
    edit->setFrame(params.Style & WS_BORDER);
    edit->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The validator lets in only what the code page holds.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        FText = UnicodeToAnsi(text).value_or(FText);
        Dispatch([this] { Change(); });
    });
    // Typing, pasting, dropping and input methods all end here when the validator refused.
    QObject::connect(edit, &QLineEdit::inputRejected, this, [this, validator] {
        const std::optional<char32_t> refused = validator->TakeRefused();
        if (refused && FOnRefuse)
            Dispatch([&] { FOnRefuse(this, *refused); });
    });
    return edit;
}
