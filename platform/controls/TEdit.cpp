#include "platform/controls/TEdit.h"

#include "platform/controls/WindowStyles.h"
#include "platform/text/CodePage.h"

#include <QLineEdit>
#include <QValidator>

#include <limits>

namespace {

// Refuses every edit that would bring in a character the entry field does not take; it never
// changes a text (no fixup), so an edit is taken whole or not at all.
class TEditValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (const QChar character : input)
            if (!TEdit::AcceptsChar(character.unicode()))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(QObject* owner) : TWinControl(owner) {}

void TEdit::SetText(const std::string& text)
{
    FText = text;
    if (auto* edit = static_cast<QLineEdit*>(AllocatedHandle()))
        edit->setText(AnsiToUnicode(FText));
}

bool TEdit::AcceptsChar(char16_t character)
{
    if (character == u'\r' || character == u'\n' || character == u'\x1A' || character == u'\0')
        return false;
    return UnicodeCharToAnsi(character).has_value();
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
    edit->setValidator(new TEditValidator(edit));
    edit->setFrame(params.Style & WS_BORDER);
    edit->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The validator lets in only what the code page holds.
    QObject::connect(edit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { FText = UnicodeToAnsi(text).value_or(FText); });
    return edit;
}
